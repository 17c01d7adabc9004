// SPDX-License-Identifier: MIT
#include "cli/ReportCommand.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "app/HeadlessView.h"
#include "app/WindowDefaults.h"
#include "app/ZoneList.h"
#include "cli/DayRow.h"
#include "cli/CsvOutput.h"
#include "cli/JsonOutput.h"
#include "cli/ReportOutput.h"
#include "cli/TextTable.h"
#include "cli/ZoneClock.h"
#include "core/DateSerial.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "core/State.h"
#include "plot/Analemma.h"
#include "plot/PlotPaint.h"
#include "plot/QPainterSurface.h"
#include "report/SunReport.h"
#include "report/TimeText.h"

#ifndef ZENTHRA_VERSION
#error "ZENTHRA_VERSION must name the project version"
#endif

namespace zenthra {

namespace {

constexpr const char* kProgramName = "zenthra-report";
constexpr long double kSecondsPerHour = 3600.0L;
constexpr long double kDegreesPerHour = 15.0L;
// A zone whose clock is further than this from the place's mean solar time is worth a note.
constexpr long double kFarZoneHours = 3.0L;
// An argument echoed in a message is cut after this many bytes.
constexpr size_t kMostEchoedBytes = 60;
// The zone list entry the analemma computes in when an IANA zone gives the clock: GMT itself.
constexpr size_t kGmtZoneIndex = 13;

struct TAnalemmaViewName {
  const char* Name;
  TAnalemmaType Type;
};
constexpr TAnalemmaViewName kAnalemmaViewNames[] = {
    {"shadow", TAnalemmaType::Shadow},
    {"south", TAnalemmaType::CameraSouth},
    {"sun", TAnalemmaType::CameraAtSun},
};

// The options zenthra-report knows: its long name, a one-letter name or none, and whether it
// takes a value.
enum class TOptionId : uint8_t {
  Lat, North, South, Lon, East, West, Place, Date, Time, Zone, Dst, Tz, From, To, Year,
  Analemma, Csv, Json, Png, ListZones, Precise, Help, Version,
};
struct TOptionEntry {
  TOptionId Id;
  const char* Long;
  const char* Short;
  bool TakesValue;
};
constexpr TOptionEntry kOptionEntries[] = {
    {TOptionId::Lat, "lat", nullptr, true},
    {TOptionId::North, "north", nullptr, false},
    {TOptionId::South, "south", nullptr, false},
    {TOptionId::Lon, "lon", nullptr, true},
    {TOptionId::East, "east", nullptr, false},
    {TOptionId::West, "west", nullptr, false},
    {TOptionId::Place, "place", nullptr, true},
    {TOptionId::Date, "date", nullptr, true},
    {TOptionId::Time, "time", nullptr, true},
    {TOptionId::Zone, "zone", nullptr, true},
    {TOptionId::Dst, "dst", nullptr, true},
    {TOptionId::Tz, "tz", nullptr, true},
    {TOptionId::From, "from", nullptr, true},
    {TOptionId::To, "to", nullptr, true},
    {TOptionId::Year, "year", nullptr, true},
    {TOptionId::Analemma, "analemma", nullptr, true},
    {TOptionId::Csv, "csv", nullptr, false},
    {TOptionId::Json, "json", nullptr, false},
    {TOptionId::Png, "png", nullptr, true},
    {TOptionId::ListZones, "list-zones", nullptr, false},
    {TOptionId::Precise, "precise", nullptr, false},
    {TOptionId::Help, "help", "h", false},
    {TOptionId::Version, "version", "v", false},
};
constexpr size_t kOptionCount = std::size(kOptionEntries);

const TOptionEntry* OptionEntryNamed(std::string_view name) {
  for (const TOptionEntry& entry : kOptionEntries) {
    if (name == entry.Long || (entry.Short != nullptr && name == entry.Short)) return &entry;
  }
  return nullptr;
}

// Arguments are carried through Qt's parser byte for byte: Latin-1 maps every byte to one
// character and back, so a value that is no valid UTF-8 (a file name) stays what it was.
QString BytesToQString(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string QStringToBytes(const QString& text) { return text.toLatin1().toStdString(); }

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

// A signed decimal number of degrees: an optional sign, digits, optionally a point and digits;
// no exponent, no blanks. Within [-limit, limit].
std::optional<double> ReadDecimalDegrees(std::string_view text, double limit) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  const size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  const auto allDigits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || whole.size() > 3 || !allDigits(whole) || !allDigits(fraction) ||
      (point != std::string_view::npos && fraction.empty()) || fraction.size() > 15) {
    return std::nullopt;
  }
  // from_chars takes no leading '+'.
  const std::string_view number = text.front() == '+' ? text.substr(1) : text;
  double value = 0;
  if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc{}) {
    return std::nullopt;
  }
  if (!(std::fabs(value) <= limit)) return std::nullopt;
  return value;
}

// LAT,LON in signed decimal degrees, latitude first (the order of ISO 6709).
std::optional<TReportOptions::TPlace> ReadPlace(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<double> lat = ReadDecimalDegrees(text.substr(0, comma), 90);
  const std::optional<double> lon = ReadDecimalDegrees(text.substr(comma + 1), 180);
  if (!lat || !lon) return std::nullopt;
  return TReportOptions::TPlace{*lat, *lon};
}

// The shape of an IANA zone name: parts of letters, digits, '_', '-' and '+' separated by single
// slashes, each beginning with a letter. Nothing else reaches the zone data, so that a name can
// never stand for a path outside it ("..", a leading "/").
bool IsZoneNameShape(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  bool partStart = true;
  for (const char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (partStart) {
      if (!letter) return false;
      partStart = false;
      continue;
    }
    if (c == '/') {
      partStart = true;
    } else if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-' && c != '+') {
      return false;
    }
  }
  return !partStart;
}

// The zone a --tz value names; invalid when it names none.
QTimeZone ZoneNamed(const std::string& name) {
  if (name == "system") return QTimeZone::systemTimeZone();
  if (!IsZoneNameShape(name)) return QTimeZone();
  return QTimeZone(QByteArray::fromStdString(name));
}

// An argument in quotes for a one-line message: control characters (a newline, an escape
// sequence) are written as \xHH, so that the message stays one line and changes no terminal; a
// long argument is cut after kMostEchoedBytes characters as shown (an escaped byte counts four),
// never inside a UTF-8 character, and says how long it was.
std::string Quoted(std::string_view text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  const auto isControl = [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F;
  };
  size_t cut = 0;
  for (size_t shown = 0; cut < text.size(); ++cut) {
    shown += isControl(text[cut]) ? 4 : 1;
    if (shown > kMostEchoedBytes) break;
  }
  if (cut < text.size()) {
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  }
  std::string quoted = "'";
  for (const char c : text.substr(0, cut)) {
    const auto code = static_cast<unsigned char>(c);
    if (isControl(c)) {
      quoted += "\\x";
      quoted += kHexDigits[code >> 4];
      quoted += kHexDigits[code & 0xF];
    } else {
      quoted += c;
    }
  }
  if (cut < text.size()) {
    return quoted + "...' (" + std::to_string(text.size()) + " bytes)";
  }
  return quoted + "'";
}

// The first argument Qt's parser refused, in the order of the command line and in the words of
// zenthra-report's messages (Qt's own text names its last complaint first and says it
// differently). Follows Qt's reading: "--name[=value]", clusters of one-letter options after
// one dash, a value option taking the next argument, nothing read as an option after "--".
std::string FirstRefusedArgument(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") break;
    if (arg.rfind("--", 0) == 0) {
      const size_t eq = arg.find('=');
      const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      const TOptionEntry* entry = OptionEntryNamed(name);
      if (entry == nullptr) return "unknown option " + Quoted(arg);
      if (eq != std::string::npos) {
        if (!entry->TakesValue) return "option --" + name + " takes no value";
      } else if (entry->TakesValue) {
        if (i + 1 == args.size()) return "option --" + name + " needs a value";
        ++i;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      for (size_t pos = 1; pos < arg.size(); ++pos) {
        const TOptionEntry* entry = OptionEntryNamed(std::string(1, arg[pos]));
        if (entry == nullptr) return "unknown option " + Quoted(arg);
        if (pos + 1 < arg.size() && arg[pos + 1] == '=') {
          return "option -" + std::string(1, arg[pos]) + " takes no value";
        }
      }
    }
  }
  return {};
}

// D M S text of an angle's magnitude to the micro-arcsecond, as a user would type it: "33 52
// 7.68"; seconds with `decimalSeparator`, trailing zeros dropped.
std::string DmsTextOf(double degrees, const std::string& decimalSeparator) {
  constexpr int64_t kMicroPerSecond = 1'000'000;
  const auto micro = static_cast<int64_t>(
      std::llround(std::fabs(static_cast<long double>(degrees)) * 3600.0L * kMicroPerSecond));
  const int64_t wholeSeconds = micro / kMicroPerSecond;
  std::string text = std::to_string(wholeSeconds / 3600) + " " +
                     std::to_string(wholeSeconds / 60 % 60) + " " +
                     std::to_string(wholeSeconds % 60);
  std::string fraction = std::to_string(micro % kMicroPerSecond + kMicroPerSecond).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += decimalSeparator + fraction;
  return text;
}

// What writes to `out` left: the stream's state after a flush; a failed write is an error with
// the cause the system gave.
int FinishOutput(std::ostream& out, std::ostream& err) {
  out.flush();
  if (out) return 0;
  const int cause = errno;
  err << kProgramName << ": cannot write the output: "
      << (cause != 0 ? std::strerror(cause) : "write error") << '\n';
  return 1;
}

// Writes the image through a temporary file renamed into place: on any failure the file that
// was there stays as it was and nothing is left behind. Only a regular file (or none) is
// replaced; a device, a pipe or a directory is refused rather than renamed over. The image is
// encoded in memory first, so that a failing write is met by this function (with the system's
// cause) and not inside libpng, which would print its own message.
bool SavePngAtomically(const QImage& image, const std::string& path, std::string& cause) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    cause = "not a regular file";
    return false;
  }
  QByteArray png;
  {
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
      cause = "the image could not be encoded";
      return false;
    }
  }
  QSaveFile file(QString::fromLocal8Bit(path.c_str()));
  // Unbuffered, so that the write reaches the temporary file at once and a failure is seen
  // here: Qt 6.4's commit() does not notice a write that fails in the flush of its own buffer,
  // and would rename a cut image into place.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    cause = file.errorString().toStdString();
    return false;
  }
  errno = 0;
  const qint64 written = file.write(png);
  if (written != png.size() || !file.flush()) {
    const int code = errno;
    cause = file.error() != QFileDevice::NoError ? file.errorString().toStdString()
            : code != 0                          ? std::strerror(code)
                                                 : "write error";
    file.cancelWriting();  // the temporary file is removed, the earlier file left alone
    return false;
  }
  if (!file.commit()) {
    cause = file.errorString().toStdString();
    return false;
  }
  return true;
}

// What every part of a run reads and writes.
struct TRunContext {
  const TReportOptions& Options;
  std::ostream& Out;
  std::ostream& Err;
  const TRegionalSettings& Regional;
  double TodaySerial;
};

// The zone's clock of a run and the words the output names it with.
struct TRunClock {
  TZoneClock Clock;
  std::string Name;
  QTimeZone Zone;  // valid for --tz
};

TRunClock RunClockOf(const TReportOptions& options, const TObserverInput& input,
                     double firstSerial, double lastSerial) {
  if (options.TimeZone) {
    const QTimeZone zone = ZoneNamed(*options.TimeZone);
    return {TZoneClock::OfZone(zone, firstSerial, lastSerial), zone.id().toStdString(), zone};
  }
  std::string name = kTimeZoneEntries.at(static_cast<size_t>(options.ZoneIndex));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (input.DaylightHours != 0) {
    name += ", daylight saving " + std::to_string(input.DaylightHours) + " h";
  }
  return {TZoneClock::Fixed(input.ZoneHours, input.DaylightHours), name, QTimeZone()};
}

int64_t SecondsOfDayOf(double clockTime) {
  return std::llround(clockTime * kSecondsPerDay);
}

// The solar model the options ask for.
TSunModel ModelOf(const TReportOptions& options) {
  return options.Precise ? TSunModel::Precise : TSunModel::Closed;
}

TRunInputs RunInputsOf(const TObserverInput& input, const TRunClock& clock,
                       const TLocalInstant& instant, const TReportOptions& options) {
  TRunInputs inputs;
  inputs.Model = options.Precise ? kPreciseModelName : kClosedFormulaModelName;
  inputs.Latitude = input.Latitude;
  inputs.Longitude = input.Longitude;
  inputs.DateSerial = input.DateSerial;
  inputs.Instant = instant;
  inputs.ZoneName = clock.Name;
  if (clock.Zone.isValid()) {
    inputs.DaylightSeconds = clock.Zone.daylightTimeOffset(
        QDateTime::fromSecsSinceEpoch(instant.UtcSeconds, QTimeZone::utc()));
  } else {
    inputs.DaylightSeconds = input.DaylightHours * 3600;
  }
  return inputs;
}

// Notes for a successful run: a skipped or repeated local time, a zone far from the place's
// mean solar time.
std::vector<std::string> NotesFor(const TReportOptions& options, const TObserverInput& input,
                                  const TRunClock& clock, const TLocalInstant& instant,
                                  bool atEnteredTime) {
  std::vector<std::string> notes;
  const std::string date = IsoDateText(DecodeDateSerial(input.DateSerial));
  const int64_t asked = SecondsOfDayOf(input.ClockTime);
  if (atEnteredTime && instant.Reading == TLocalReading::Skipped) {
    notes.push_back(HourMinuteText(asked) + " does not exist on " + date + " in " + clock.Name +
                    " (the clocks skip it); using " +
                    HourMinuteText(instant.CivilSeconds() - LocalSecondsOf(input.DateSerial, 0)) +
                    OffsetText(instant.OffsetSeconds) + ", the time after the change");
  } else if (atEnteredTime && instant.Reading == TLocalReading::Repeated) {
    notes.push_back(HourMinuteText(asked) + " occurs twice on " + date + " in " + clock.Name +
                    "; using the first, at " + OffsetText(instant.OffsetSeconds));
  }
  if (!options.TimeZone && !options.ZoneGiven && std::fabs(input.Longitude) <= 180) {
    const long double zone = input.ZoneHours + input.DaylightHours;
    const long double meanSolar = input.Longitude / kDegreesPerHour;
    if (std::fabs(zone - meanSolar) > kFarZoneHours) {
      notes.push_back("the default zone " + OffsetText(static_cast<int32_t>(std::lround(
                                                zone * kSecondsPerHour))) +
                      " is " + NumberText(std::fabs(zone - meanSolar), 0, 1, ".") +
                      " hours from the mean solar time at longitude " +
                      NumberText(input.Longitude, 0, 2, ".") +
                      "; name the place's zone with --tz NAME (see --list-zones) or --zone N");
    }
  }
  return notes;
}

void WriteNotes(const std::vector<std::string>& notes, std::ostream& err) {
  for (const std::string& note : notes) err << kReportNotePrefix << note << '\n';
}

// Reads the coordinates as the window does; false with the window's messages on `err`.
bool GatherReportInputs(const TRunContext& run, const TRawInputs& raw, TObserverInput& input) {
  std::vector<std::string> messages;
  const bool ok = GatherInputs(raw, run.Regional.DecimalSeparator,
                               [&messages](const std::string& m) { messages.push_back(m); }, input);
  for (const std::string& m : messages) run.Err << m << '\n';
  return ok;
}

// The table of the dates from..to: the first row is computed before anything is written, so
// that an error every row would meet leaves the output empty; then row by row, stopping when
// the output fails.
int RunTable(const TRunContext& run, const TRawInputs& raw) {
  TObserverInput input;
  if (!GatherReportInputs(run, raw, input)) return 2;
  const double first = run.Options.FromSerial.value_or(raw.PickedDate);
  const double last = run.Options.ToSerial.value_or(raw.PickedDate);
  const TRunClock clock = RunClockOf(run.Options, input, first, last);
  const TDayPlace place = DayPlaceOf(input.Longitude, input.Latitude, ModelOf(run.Options));
  TDayRow row = ComputeDayRow(place, first, clock.Clock);
  const TRunInputs inputs = RunInputsOf(input, clock, row.Day.Instant, run.Options);
  std::unique_ptr<TRowWriter> writer = run.Options.Json  ? JsonRowWriter()
                                       : run.Options.Csv ? CsvRowWriter()
                                                         : TextRowWriter(inputs, run.Regional);
  writer->Begin(run.Out);
  for (double serial = first;;) {
    writer->Row(run.Out, row);
    if (!run.Out) return FinishOutput(run.Out, run.Err);
    serial += 1;
    if (serial > last) break;
    row = ComputeDayRow(place, serial, clock.Clock);
  }
  writer->End(run.Out);
  const int status = FinishOutput(run.Out, run.Err);
  if (status == 0) WriteNotes(NotesFor(run.Options, input, clock, row.Day.Instant, false), run.Err);
  return status;
}

// The sun report for one date and time: the window's own run, or with an IANA zone the model
// run through ComputeDayRow and the window's lines for it. Also the JSON report.
int RunSunReport(const TRunContext& run, const TRawInputs& raw, TZenthraState& state,
                 THeadlessView& view, std::ostream& text) {
  const TReportOptions& options = run.Options;
  if (!options.TimeZone && !options.Json) {
    // Exactly what the window appends for "Compute Sunrise/Sunset".
    ShowBtnClick(state, view);
    if (!view.Messages.empty()) {
      for (const std::string& message : view.Messages) run.Err << message << '\n';
      return 2;
    }
    for (const std::string& line : view.Report) text << line << '\n';
    return 0;
  }
  TObserverInput& input = state.Input;
  if (!GatherReportInputs(run, raw, input)) return 2;
  const TRunClock clock = RunClockOf(options, input, input.DateSerial, input.DateSerial);
  const TDayRow row =
      ComputeDayRow(DayPlaceOf(input.Longitude, input.Latitude, ModelOf(options)),
                    input.DateSerial, clock.Clock, SecondsOfDayOf(input.ClockTime));
  const TSolarDay& day = row.Day;
  if (options.Json) {
    text << JsonText(ReportJson(RunInputsOf(input, clock, day.Instant, options), row));
  }
  // The window's state as the run leaves it, in the offset in force at the entered instant:
  // what the sun-path paint computes its hours with.
  input.ZoneHours = day.ZoneHours;
  input.DaylightHours = day.DaylightHours;
  input.ClockTime = static_cast<double>(day.Instant.CivilSeconds() -
                                        LocalSecondsOf(input.DateSerial, 0)) /
                    kSecondsPerDay;
  view.Raw.PickedTime = input.ClockTime;
  state.Sun = day.ModelSun;
  state.Events = day.Events;
  state.Plot.LastReport = 'S';
  ShowSunPath(state, view);
  if (!options.Json) {
    // The lines of the run with each clock time in the offset in force at it.
    TZenthraState shown = state;
    shown.Sun = day.Sun;
    for (const std::string& line : SunReportLines(shown, day.Position)) text << line << '\n';
  }
  return 0;
}

// The analemma as the window runs it; with an IANA zone, sampled in GMT at the entered instant's
// UTC time of day.
int RunAnalemma(const TRunContext& run, TRawInputs raw, TZenthraState& state,
                THeadlessView& view, TAnalemmaTrace& trace, std::ostream& text) {
  const TReportOptions& options = run.Options;
  // The inputs as the JSON output describes them (the analemma's run reports unreadable ones).
  TObserverInput input;
  GatherInputs(raw, run.Regional.DecimalSeparator, nullptr, input);
  const TRunClock clock = RunClockOf(options, input, input.DateSerial, input.DateSerial);
  const TLocalInstant instant =
      clock.Clock.Resolve(LocalSecondsOf(input.DateSerial, SecondsOfDayOf(input.ClockTime)));
  const TRunInputs inputs = RunInputsOf(input, clock, instant, options);
  if (options.TimeZone) {
    // The model's sun depends on the clock time less the zone alone: the same figure is sampled
    // at the instant's UTC time of day in GMT, which any offset (+05:45 too) can be given as.
    int64_t utcOfDay = (instant.UtcSeconds - LocalSecondsOf(input.DateSerial, 0)) % kSecondsPerDay;
    if (utcOfDay < 0) utcOfDay += kSecondsPerDay;
    raw.ZoneEntry = kTimeZoneEntries[kGmtZoneIndex];
    raw.DaylightIndex = 0;
    raw.PickedTime = static_cast<double>(utcOfDay) / kSecondsPerDay;
    view.Raw = raw;
  }
  AnalemmaBtnClick(state, view, &trace);
  if (!view.Messages.empty()) {
    for (const std::string& message : view.Messages) run.Err << message << '\n';
    return 2;
  }
  const char* viewName = kAnalemmaViewNames[static_cast<size_t>(*options.AnalemmaIndex)].Name;
  if (options.Json) {
    text << JsonText(AnalemmaJson(inputs, viewName, trace));
  } else if (options.Csv) {
    WriteAnalemmaCsv(trace, text);
  } else {
    for (const std::string& line : view.Report) text << line << '\n';
  }
  return 0;
}

std::string ZoneListText() {
  QList<QByteArray> ids = QTimeZone::availableTimeZoneIds();
  std::sort(ids.begin(), ids.end());
  std::string text;
  for (const QByteArray& id : ids) text += id.toStdString() + "\n";
  return text;
}

}  // namespace

bool ParseReportArgs(const std::vector<std::string>& args, TReportOptions& options,
                     TUsageError& error) {
  QCommandLineParser parser;
  for (const TOptionEntry& entry : kOptionEntries) {
    QStringList names;
    if (entry.Short != nullptr) names << QString::fromLatin1(entry.Short);
    names << QString::fromLatin1(entry.Long);
    parser.addOption(entry.TakesValue ? QCommandLineOption(names, QString(), QStringLiteral("value"))
                                     : QCommandLineOption(names));
  }
  QStringList arguments{QString::fromLatin1(kProgramName)};
  for (const std::string& arg : args) arguments << BytesToQString(arg);
  if (!parser.parse(arguments)) {
    error.Text = FirstRefusedArgument(args);
    if (error.Text.empty()) error.Text = parser.errorText().toStdString();
    return false;
  }
  if (!parser.positionalArguments().isEmpty()) {
    error.Text =
        "unexpected argument " + Quoted(QStringToBytes(parser.positionalArguments().front()));
    return false;
  }

  // Each option in the order of the command line, so that the last of two choices holds and
  // the first unreadable value is the one named.
  bool given[kOptionCount] = {};
  size_t valuesRead[kOptionCount] = {};
  const auto refuse = [&error](std::string text) {
    error.Text = std::move(text);
    return false;
  };
  for (const QString& found : parser.optionNames()) {
    const TOptionEntry* entry = OptionEntryNamed(QStringToBytes(found));
    if (entry == nullptr) continue;  // Qt found only what it was given
    const auto index = static_cast<size_t>(entry->Id);
    given[index] = true;
    std::string text;
    if (entry->TakesValue) {
      const QStringList values = parser.values(QString::fromLatin1(entry->Long));
      text = QStringToBytes(values.value(static_cast<qsizetype>(valuesRead[index]++)));
    }
    switch (entry->Id) {
      case TOptionId::Help: options.Help = true; break;
      case TOptionId::Version: options.Version = true; break;
      case TOptionId::ListZones: options.ListZones = true; break;
      case TOptionId::Csv: options.Csv = true; break;
      case TOptionId::Json: options.Json = true; break;
      case TOptionId::Precise: options.Precise = true; break;
      case TOptionId::North: options.NorthSouthIndex = 0; break;
      case TOptionId::South: options.NorthSouthIndex = 1; break;
      case TOptionId::East: options.EastWestIndex = 0; break;
      case TOptionId::West: options.EastWestIndex = 1; break;
      case TOptionId::Lat: options.LatitudeText = text; break;
      case TOptionId::Lon: options.LongitudeText = text; break;
      case TOptionId::Place:
        options.Place = ReadPlace(text);
        if (!options.Place) {
          return refuse("invalid place " + Quoted(text) +
                        ", expected LAT,LON in decimal degrees, north and east positive "
                        "(-90 to 90, -180 to 180)");
        }
        break;
      case TOptionId::Date:
        options.DateSerial = ReadIsoDate(text);
        if (!options.DateSerial) {
          return refuse("invalid date " + Quoted(text) + ", expected YYYY-MM-DD");
        }
        break;
      case TOptionId::From:
      case TOptionId::To: {
        const std::optional<double> serial = ReadIsoDate(text);
        if (!serial) {
          return refuse("invalid date " + Quoted(text) + " for --" + entry->Long +
                        ", expected YYYY-MM-DD");
        }
        (entry->Id == TOptionId::From ? options.FromSerial : options.ToSerial) = serial;
        break;
      }
      case TOptionId::Year: {
        int32_t year = 0;
        if (!ReadUnsigned(text, 4, year) || text.size() != 4 || year < 1) {
          return refuse("invalid year " + Quoted(text) + ", expected YYYY (0001 to 9999)");
        }
        options.FromSerial = EncodeDateSerial(year, 1, 1);
        options.ToSerial = EncodeDateSerial(year, 12, 31);
        break;
      }
      case TOptionId::Time: {
        const std::optional<double> time = ReadClockTime(text);
        if (!time) return refuse("invalid time " + Quoted(text) + ", expected HH:MM or HH:MM:SS");
        options.ClockTime = *time;
        break;
      }
      case TOptionId::Zone:
        if (!ReadUnsigned(text, 2, options.ZoneIndex) ||
            options.ZoneIndex >= static_cast<int32_t>(kTimeZoneEntries.size())) {
          return refuse("invalid zone " + Quoted(text) + ", expected 0 to 29");
        }
        options.ZoneGiven = true;
        break;
      case TOptionId::Dst:
        if (!ReadUnsigned(text, 1, options.DaylightIndex) || options.DaylightIndex > 2) {
          return refuse("invalid dst " + Quoted(text) + ", expected 0, 1 or 2");
        }
        break;
      case TOptionId::Tz:
        if (!ZoneNamed(text).isValid()) {
          error.Hint = "--list-zones";
          return refuse("unknown time zone " + Quoted(text));
        }
        options.TimeZone = text;
        break;
      case TOptionId::Analemma:
        options.AnalemmaIndex.reset();
        for (const TAnalemmaViewName& view : kAnalemmaViewNames) {
          if (text == view.Name) options.AnalemmaIndex = static_cast<int32_t>(view.Type);
        }
        if (!options.AnalemmaIndex) {
          return refuse("invalid analemma view " + Quoted(text) + ", expected shadow, south or sun");
        }
        break;
      case TOptionId::Png:
        if (text.empty()) return refuse("option --png needs a file name");
        options.PngFile = text;
        break;
    }
  }

  const auto has = [&given](TOptionId id) { return given[static_cast<size_t>(id)]; };
  const auto conflict = [&](TOptionId a, std::initializer_list<TOptionId> others) {
    for (const TOptionId b : others) {
      if (has(a) && has(b)) {
        error.Text = std::string("option --") + kOptionEntries[static_cast<size_t>(a)].Long +
                     " cannot be used with --" + kOptionEntries[static_cast<size_t>(b)].Long;
        return true;
      }
    }
    return false;
  };
  using enum TOptionId;
  if (conflict(Place, {Lat, Lon, North, South, East, West}) || conflict(Tz, {Zone, Dst}) ||
      conflict(Year, {From, To}) || conflict(Csv, {Json})) {
    return false;
  }
  const bool range = has(Year) || has(From) || has(To);
  if (range && (conflict(Analemma, {From, To, Year}) || conflict(Png, {From, To, Year}) ||
                conflict(Date, {From, To, Year}) || conflict(Time, {From, To, Year}))) {
    return false;
  }
  if (has(From) != has(To)) {
    return refuse(has(From) ? "option --from needs --to" : "option --to needs --from");
  }
  if (options.FromSerial && *options.FromSerial > *options.ToSerial) {
    return refuse("the range ends before it begins: --from " +
                  IsoDateText(DecodeDateSerial(*options.FromSerial)) + " lies after --to " +
                  IsoDateText(DecodeDateSerial(*options.ToSerial)));
  }
  return true;
}

bool ParseReportArgs(const std::vector<std::string>& args, TReportOptions& options,
                     std::string& error) {
  TUsageError usage;
  const bool ok = ParseReportArgs(args, options, usage);
  error = usage.Text;
  return ok;
}

TRawInputs RawInputsOf(const TReportOptions& options, double todaySerial,
                       const std::string& decimalSeparator) {
  TRawInputs raw;
  raw.PickedDate = options.DateSerial.value_or(todaySerial);
  raw.ZoneEntry = kTimeZoneEntries.at(static_cast<size_t>(options.ZoneIndex));
  raw.LongitudeText = options.LongitudeText;
  raw.EastWestIndex = options.EastWestIndex;
  raw.LatitudeText = options.LatitudeText;
  raw.NorthSouthIndex = options.NorthSouthIndex;
  if (options.Place) {
    raw.LatitudeText = DmsTextOf(options.Place->Latitude, decimalSeparator);
    raw.NorthSouthIndex = options.Place->Latitude < 0 ? 1 : 0;
    raw.LongitudeText = DmsTextOf(options.Place->Longitude, decimalSeparator);
    raw.EastWestIndex = options.Place->Longitude < 0 ? 1 : 0;
  }
  raw.DaylightIndex = options.DaylightIndex;
  raw.PickedTime = options.ClockTime;
  return raw;
}

int RunReport(const TReportOptions& options, std::ostream& out, std::ostream& err,
              const TRegionalSettings& regional, double todaySerial) {
  errno = 0;
  if (options.Help) {
    out << ReportHelpText();
    return FinishOutput(out, err);
  }
  if (options.Version) {
    out << ReportVersionText() << '\n';
    return FinishOutput(out, err);
  }
  if (options.ListZones) {
    const std::string zones = ZoneListText();
    if (zones.empty()) {
      err << kProgramName << ": no time zone data found (the tzdata package)\n";
      return 1;
    }
    out << zones;
    return FinishOutput(out, err);
  }
  if (options.PngFile && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    err << kProgramName << ": painting the plot box needs a QGuiApplication\n";
    return 1;
  }

  const TRawInputs raw = RawInputsOf(options, todaySerial, regional.DecimalSeparator);
  const TRunContext run{options, out, err, regional, todaySerial};
  // The window just after its first activation, its controls holding the options' values.
  THeadlessView view(raw, options.AnalemmaIndex.value_or(kDefaultAnalemmaTypeIndex));
  TZenthraState state = FirstActivatedState(regional, view.PlotWidth(), view.PlotHeight());
  state.Model = ModelOf(options);

  std::ostringstream text;  // reaches `out` only when the whole run succeeded
  std::vector<std::string> notes;
  try {
    if (options.FromSerial || (options.Csv && !options.AnalemmaIndex)) {
      return RunTable(run, raw);
    }
    TAnalemmaTrace trace;
    int status = 0;
    if (options.AnalemmaIndex) {
      status = RunAnalemma(run, raw, state, view, trace, text);
    } else {
      status = RunSunReport(run, raw, state, view, text);
    }
    if (status != 0) return status;
    {
      // The notes of a run that succeeded: the entered time on the zone's clock, the zone.
      TObserverInput input;
      GatherInputs(raw, regional.DecimalSeparator, nullptr, input);
      const TRunClock clock = RunClockOf(options, input, input.DateSerial, input.DateSerial);
      const TLocalInstant instant =
          clock.Clock.Resolve(LocalSecondsOf(input.DateSerial, SecondsOfDayOf(input.ClockTime)));
      notes = NotesFor(options, input, clock, instant, true);
    }
    if (options.PngFile) {
      const QImage image = PaintPlotImage(state, view);
      std::string cause;
      if (!SavePngAtomically(image, *options.PngFile, cause)) {
        err << kProgramName << ": cannot write " << Quoted(*options.PngFile) << ": " << cause
            << '\n';
        return 1;
      }
    }
  } catch (const TRunError& e) {
    err << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    err << kProgramName << ": " << e.what() << '\n';
    return 1;
  }
  out << text.str();
  const int status = FinishOutput(out, err);
  if (status == 0) WriteNotes(notes, err);
  return status;
}

int RunZenthraReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const TRegionalSettings& regional, double todaySerial) {
  TReportOptions options;
  TUsageError error;
  if (!ParseReportArgs(args, options, error)) {
    err << kProgramName << ": " << error.Text << " (see " << kProgramName << " " << error.Hint
        << ")\n";
    return 2;
  }
  return RunReport(options, out, err, regional, todaySerial);
}

std::string ReportHelpText() {
  std::string help =
      "Usage: zenthra-report [OPTION]...\n"
      "Prints the sun report for one place, date and local time, the lines that Zenthra's\n"
      "\"Compute Sunrise/Sunset\" appends, written in the system's regional settings; or a\n"
      "table of the sun's times for a range of dates; either of them also as CSV or JSON.\n"
      "\n"
      "Place:\n"
      "  --lat TEXT          latitude as degrees, minutes and seconds (default \"" +
      std::string(kDefaultLatitudeText) +
      "\")\n"
      "  --north, --south    hemisphere of the latitude (default --north)\n"
      "  --lon TEXT          longitude as degrees, minutes and seconds (default \"" +
      std::string(kDefaultLongitudeText) +
      "\")\n"
      "  --east, --west      hemisphere of the longitude (default --west)\n"
      "  --place LAT,LON     instead of the four above: signed decimal degrees, north and\n"
      "                      east positive, latitude first (--place -33.8688,151.2093)\n"
      "\n"
      "Date and time:\n"
      "  --date YYYY-MM-DD   date (default today)\n"
      "  --time HH:MM[:SS]   local clock time, daylight saving included (default 12:00:00)\n"
      "\n"
      "Time zone:\n"
      "  --zone N            time zone, an entry of the list below (default " +
      std::to_string(kDefaultZoneIndex) +
      ")\n"
      "  --dst N             hours of daylight saving added to local time: 0, 1 or 2\n"
      "                      (default 0)\n"
      "  --tz NAME           instead of --zone and --dst: an IANA time zone (Europe/Berlin,\n"
      "                      Asia/Kathmandu, UTC) or \"system\", with the offset and daylight\n"
      "                      saving in force at the local date and time; every clock time is\n"
      "                      the zone's civil time at its instant. A local time the clocks\n"
      "                      skip is taken as the time after the change (02:30 as 03:30), one\n"
      "                      they show twice as its first occurrence (--tz Europe/Berlin)\n"
      "  --list-zones        print the names --tz knows and exit\n"
      "\n"
      "Tables (one row per local date):\n"
      "  --from YYYY-MM-DD, --to YYYY-MM-DD\n"
      "                      the dates from..to, both included: sunrise and sunset with\n"
      "                      their azimuths, civil dawn and dusk, solar noon, noon altitude,\n"
      "                      day length, equation of time, declination and the day's state\n"
      "                      (polar day or night, a sunrise or sunset only); an event that\n"
      "                      falls on another date is shown on that date's row\n"
      "                      (--from 2026-12-30 --to 2027-01-02)\n"
      "  --year YYYY         every date of a year (--year 2026)\n"
      "\n"
      "Output:\n"
      "  --analemma VIEW     print the analemma's explanation instead of the report; VIEW is\n"
      "                      shadow, south (camera pointing south) or sun (camera pointing at\n"
      "                      the sun on the input date and time)\n"
      "  --csv               with --analemma: print the analemma's samples and mark as CSV;\n"
      "                      otherwise the table as CSV (ISO dates, HH:MM:SS, \".\" decimals,\n"
      "                      empty cells for absent events), the entered date alone when no\n"
      "                      range is given\n"
      "  --json              the report, the analemma or the table as JSON (a table is an\n"
      "                      array with one row object per line)\n"
      "  --precise           compute with the precise solar model (the sun's apparent place\n"
      "                      from the VSOP87 series, nutation and Delta T; events found on\n"
      "                      the real altitude, times to the nearest minute, altitudes with\n"
      "                      refraction) instead of the closed formulas (--precise --year 2026)\n"
      "  --png FILE          also write the plot box, " +
      std::to_string(kPlotBoxPixels) + " x " + std::to_string(kPlotBoxPixels) +
      ", as a PNG image; an earlier\n"
      "                      file is replaced only once the whole image is written\n"
      "\n"
      "Program:\n"
      "  -h, --help          print this help and exit\n"
      "  -v, --version       print the version and exit\n"
      "\n"
      "Examples:\n"
      "  zenthra-report --place -33.8688,151.2093 --tz Australia/Sydney --date 2026-06-21\n"
      "  zenthra-report --place 52.52,13.405 --tz Europe/Berlin --year 2026 --csv\n"
      "  zenthra-report --lat \"78 13\" --lon \"15 39\" --east --zone 14 --from 2026-04-15 \\\n"
      "      --to 2026-05-01\n"
      "  zenthra-report --place 27.7172,85.324 --tz Asia/Kathmandu --json\n"
      "  zenthra-report --analemma shadow --csv --png analemma.png\n"
      "  zenthra-report --place 68.35,18.83 --tz Europe/Stockholm --precise --date 2026-05-26\n"
      "\n"
      "Exit status: 0 done; 1 an error of the computation or of writing the output or the\n"
      "image; 2 unreadable coordinates or a usage error.\n"
      "\n"
      "Time zones of --zone:\n";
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
