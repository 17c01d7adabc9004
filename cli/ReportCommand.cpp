// SPDX-License-Identifier: MIT
#include "cli/ReportCommand.h"

#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <charconv>
#include <cstdlib>
#include <exception>
#include <ostream>
#include <sstream>

#include "app/HeadlessView.h"
#include "app/WindowDefaults.h"
#include "app/ZoneList.h"
#include "core/DateSerial.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/State.h"
#include "plot/Analemma.h"
#include "plot/PlotPaint.h"
#include "plot/QPainterSurface.h"
#include "report/SunReport.h"

#ifndef ZENTHRA_VERSION
#error "ZENTHRA_VERSION must name the project version"
#endif

namespace zenthra {

namespace {

constexpr const char* kProgramName = "zenthra-report";

struct TAnalemmaViewName {
  const char* Name;
  TAnalemmaType Type;
};
constexpr TAnalemmaViewName kAnalemmaViewNames[] = {
    {"shadow", TAnalemmaType::Shadow},
    {"south", TAnalemmaType::CameraSouth},
    {"sun", TAnalemmaType::CameraAtSun},
};

// A whole number of 1 to `maxDigits` decimal digits, nothing else.
bool ReadUnsigned(std::string_view text, size_t maxDigits, int32_t& value) {
  if (text.empty() || text.size() > maxDigits) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{};
}

// YYYY-MM-DD of years 1 to 9999 as a date serial.
std::optional<double> ReadIsoDate(std::string_view text) {
  int32_t year = 0, month = 0, day = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      !ReadUnsigned(text.substr(0, 4), 4, year) || !ReadUnsigned(text.substr(5, 2), 2, month) ||
      !ReadUnsigned(text.substr(8, 2), 2, day)) {
    return std::nullopt;
  }
  // Qt's calendar is the proleptic Gregorian one of the date serial, but it has years before 1.
  if (year < 1 || !QDate::isValid(year, month, day)) return std::nullopt;
  return EncodeDateSerial(year, month, day);
}

// HH:MM or HH:MM:SS of a 24-hour clock as a fraction of a day, as the time picker holds it.
std::optional<double> ReadClockTime(std::string_view text) {
  int32_t hour = 0, minute = 0, second = 0;
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || !ReadUnsigned(text.substr(0, colon), 2, hour)) {
    return std::nullopt;
  }
  std::string_view rest = text.substr(colon + 1);
  const size_t colon2 = rest.find(':');
  if (colon2 != std::string_view::npos) {
    const std::string_view seconds = rest.substr(colon2 + 1);
    if (seconds.size() != 2 || !ReadUnsigned(seconds, 2, second)) return std::nullopt;
    rest = rest.substr(0, colon2);
  }
  if (rest.size() != 2 || !ReadUnsigned(rest, 2, minute)) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return DayFractionOfClockTime(hour, minute, second);
}

// An argument in quotes for a one-line message: control characters (a newline, an escape
// sequence) are written as \xHH, so that the message stays one line and changes no terminal.
std::string Quoted(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string quoted = "'";
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7F) {
      quoted += "\\x";
      quoted += kHexDigits[code >> 4];
      quoted += kHexDigits[code & 0xF];
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// The analemma's data: the header, a row per accepted sample, the mark.
void WriteAnalemmaCsv(const TAnalemmaTrace& trace, std::ostream& out) {
  const auto row = [&out](const std::string& first, const TAnalemmaSample& s) {
    out << first << ',' << NumberText(s.Azimuth, 0, 6, ".") << ','
        << NumberText(s.Altitude, 0, 6, ".") << ',' << s.Pixel.X << ',' << s.Pixel.Y << '\n';
  };
  out << "day,azimuth,altitude,x,y\n";
  for (const TAnalemmaSample& s : trace.Samples) row(std::to_string(s.Day), s);
  if (trace.HasMark) row("mark", trace.Mark);
}

}  // namespace

bool ParseReportArgs(const std::vector<std::string>& args, TReportOptions& options,
                     std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> attached;  // --name=value
    if (name.rfind("--", 0) == 0) {
      const size_t eq = name.find('=');
      if (eq != std::string::npos) {
        attached = name.substr(eq + 1);
        name.resize(eq);
      }
    }
    const auto flag = [&](bool& value) {
      if (attached) {
        error = "option " + name + " takes no value";
        return false;
      }
      value = true;
      return true;
    };
    const auto value = [&](std::string& text) {
      if (attached) {
        text = *attached;
      } else if (i + 1 < args.size()) {
        text = args[++i];
      } else {
        error = "option " + name + " needs a value";
        return false;
      }
      return true;
    };

    std::string text;
    bool set = false;
    if (name == "--help") {
      if (!flag(options.Help)) return false;
    } else if (name == "--version") {
      if (!flag(options.Version)) return false;
    } else if (name == "--csv") {
      if (!flag(options.Csv)) return false;
    } else if (name == "--north" || name == "--south") {
      if (!flag(set)) return false;
      options.NorthSouthIndex = name == "--north" ? 0 : 1;
    } else if (name == "--east" || name == "--west") {
      if (!flag(set)) return false;
      options.EastWestIndex = name == "--east" ? 0 : 1;
    } else if (name == "--lat") {
      if (!value(options.LatitudeText)) return false;
    } else if (name == "--lon") {
      if (!value(options.LongitudeText)) return false;
    } else if (name == "--date") {
      if (!value(text)) return false;
      options.DateSerial = ReadIsoDate(text);
      if (!options.DateSerial) {
        error = "invalid date " + Quoted(text) + ", expected YYYY-MM-DD";
        return false;
      }
    } else if (name == "--time") {
      if (!value(text)) return false;
      const std::optional<double> time = ReadClockTime(text);
      if (!time) {
        error = "invalid time " + Quoted(text) + ", expected HH:MM or HH:MM:SS";
        return false;
      }
      options.ClockTime = *time;
    } else if (name == "--zone") {
      if (!value(text)) return false;
      if (!ReadUnsigned(text, 2, options.ZoneIndex) ||
          options.ZoneIndex >= static_cast<int32_t>(kTimeZoneEntries.size())) {
        error = "invalid zone " + Quoted(text) + ", expected 0 to 29";
        return false;
      }
    } else if (name == "--dst") {
      if (!value(text)) return false;
      if (!ReadUnsigned(text, 1, options.DaylightIndex) || options.DaylightIndex > 2) {
        error = "invalid dst " + Quoted(text) + ", expected 0, 1 or 2";
        return false;
      }
    } else if (name == "--analemma") {
      if (!value(text)) return false;
      options.AnalemmaIndex.reset();
      for (const TAnalemmaViewName& view : kAnalemmaViewNames) {
        if (text == view.Name) options.AnalemmaIndex = static_cast<int32_t>(view.Type);
      }
      if (!options.AnalemmaIndex) {
        error = "invalid analemma view " + Quoted(text) + ", expected shadow, south or sun";
        return false;
      }
    } else if (name == "--png") {
      if (!value(text)) return false;
      if (text.empty()) {
        error = "option --png needs a file name";
        return false;
      }
      options.PngFile = text;
    } else if (name.rfind("-", 0) == 0) {
      error = "unknown option " + Quoted(args[i]);
      return false;
    } else {
      error = "unexpected argument " + Quoted(args[i]);
      return false;
    }
  }
  if (options.Csv && !options.AnalemmaIndex) {
    error = "option --csv needs --analemma";
    return false;
  }
  return true;
}

TRawInputs RawInputsOf(const TReportOptions& options, double todaySerial) {
  TRawInputs raw;
  raw.PickedDate = options.DateSerial.value_or(todaySerial);
  raw.ZoneEntry = kTimeZoneEntries.at(static_cast<size_t>(options.ZoneIndex));
  raw.LongitudeText = options.LongitudeText;
  raw.EastWestIndex = options.EastWestIndex;
  raw.LatitudeText = options.LatitudeText;
  raw.NorthSouthIndex = options.NorthSouthIndex;
  raw.DaylightIndex = options.DaylightIndex;
  raw.PickedTime = options.ClockTime;
  return raw;
}

int RunReport(const TReportOptions& options, std::ostream& out, std::ostream& err,
              const TRegionalSettings& regional, double todaySerial) {
  if (options.Help) {
    out << ReportHelpText();
    return 0;
  }
  if (options.Version) {
    out << ReportVersionText() << '\n';
    return 0;
  }
  if (options.PngFile && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    err << kProgramName << ": painting the plot box needs a QGuiApplication\n";
    return 1;
  }

  // The window just after its first activation, its controls holding the options' values.
  THeadlessView view(RawInputsOf(options, todaySerial),
                     options.AnalemmaIndex.value_or(kDefaultAnalemmaTypeIndex));
  TZenthraState state = FirstActivatedState(regional, view.PlotWidth(), view.PlotHeight());

  std::ostringstream text;  // reaches `out` only when the whole run succeeded
  try {
    TAnalemmaTrace trace;
    if (options.AnalemmaIndex) {
      AnalemmaBtnClick(state, view, &trace);
    } else {
      ShowBtnClick(state, view);
    }
    if (!view.Messages.empty()) {
      for (const std::string& message : view.Messages) err << message << '\n';
      return 2;
    }
    if (options.PngFile) {
      const QImage image = PaintPlotImage(state, view);
      if (!image.save(QString::fromStdString(*options.PngFile), "PNG")) {
        err << kProgramName << ": cannot write " << Quoted(*options.PngFile) << '\n';
        return 1;
      }
    }
    if (options.Csv) {
      WriteAnalemmaCsv(trace, text);
    } else {
      for (const std::string& line : view.Report) text << line << '\n';
    }
  } catch (const TRunError& e) {
    err << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    err << kProgramName << ": " << e.what() << '\n';
    return 1;
  }
  out << text.str();
  return 0;
}

int RunZenthraReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const TRegionalSettings& regional, double todaySerial) {
  TReportOptions options;
  std::string error;
  if (!ParseReportArgs(args, options, error)) {
    err << kProgramName << ": " << error << " (see " << kProgramName << " --help)\n";
    return 2;
  }
  return RunReport(options, out, err, regional, todaySerial);
}

std::string ReportHelpText() {
  std::string help =
      "Usage: zenthra-report [OPTION]...\n"
      "Prints the sun report for one place, date and local time, the lines that Zenthra's\n"
      "\"Compute Sunrise/Sunset\" appends, written in the system's regional settings.\n"
      "\n"
      "  --lat TEXT          latitude as degrees, minutes and seconds (default \"" +
      std::string(kDefaultLatitudeText) +
      "\")\n"
      "  --north, --south    hemisphere of the latitude (default --north)\n"
      "  --lon TEXT          longitude as degrees, minutes and seconds (default \"" +
      std::string(kDefaultLongitudeText) +
      "\")\n"
      "  --east, --west      hemisphere of the longitude (default --west)\n"
      "  --date YYYY-MM-DD   date (default today)\n"
      "  --time HH:MM[:SS]   local clock time, daylight saving included (default 12:00:00)\n"
      "  --zone N            time zone, an entry of the list below (default " +
      std::to_string(kDefaultZoneIndex) +
      ")\n"
      "  --dst N             hours of daylight saving added to local time: 0, 1 or 2\n"
      "                      (default 0)\n"
      "  --analemma VIEW     print the analemma's explanation instead of the report; VIEW is\n"
      "                      shadow, south (camera pointing south) or sun (camera pointing at\n"
      "                      the sun on the input date and time)\n"
      "  --csv               with --analemma: print the analemma's samples and mark as CSV\n"
      "  --png FILE          also write the plot box, " +
      std::to_string(kPlotBoxPixels) + " x " + std::to_string(kPlotBoxPixels) +
      ", as a PNG image\n"
      "  --help              print this help and exit\n"
      "  --version           print the version and exit\n"
      "\n"
      "Exit status: 0 done; 1 an error of the computation; 2 unreadable coordinates or a\n"
      "usage error.\n"
      "\n"
      "Time zones:\n";
  for (size_t i = 0; i < kTimeZoneEntries.size(); ++i) {
    help += (i < 10 ? "   " : "  ") + std::to_string(i) + "  " + kTimeZoneEntries[i] + "\n";
  }
  return help;
}

std::string ReportVersionText() { return std::string(kProgramName) + " " + ZENTHRA_VERSION; }

void PreparePaintingPlatform() {
  const auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
  };
  if (named("QT_QPA_PLATFORM")) return;
  // Qt tries the platforms in order and takes the first that starts.
  const char* platforms = named("WAYLAND_DISPLAY") ? "wayland;xcb;offscreen"
                          : named("DISPLAY")       ? "xcb;offscreen"
                                                   : "offscreen";
  setenv("QT_QPA_PLATFORM", platforms, 1);
}

}  // namespace zenthra
