// SPDX-License-Identifier: MIT
// zenthra-report's command line: any list of arguments, read and run the way the program runs
// them, the plot box or a chart painted (into scratch files, removed after each run) whenever
// --png, --svg or --pdf is asked for.
//
// Exit status 0 writes no error, only notes; 2 is a usage error (one plain line of bounded
// length), unreadable coordinates, each with its line, or a --city name of no place (one line)
// or of several (a line, then one line per place); 1 is exactly one of the system's error
// messages with nothing on the output, --list-cities finding no place, or poll --is answering
// no; 3 is wait finding no event within a year, in one line. A JSON output parses
// back; every CSV row has the header's number of cells. Any other status or error text (such as
// a foreign exception the run caught) is a fault. Places are looked up in the tests' small
// location file.
#include <QByteArray>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QList>
#include <QLocale>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "core/Inputs.h"
#include "days/ListedEvents.h"
#include "report/TimeText.h"
#include "fuzz/FuzzSupport.h"
#include "places/PlaceDatabase.h"

#ifndef ZENTHRA_SOURCE_DIR
#error "ZENTHRA_SOURCE_DIR must name the source folder"
#endif

namespace {

using zenthra::fuzz::Fail;
using zenthra::fuzz::Require;

constexpr size_t kMaxArguments = 24;
constexpr double kTodaySerial = 45'000;  // 15 March 2023
// The present instant on that date, noon in UTC: what poll, wait --dry-run, the relative dates
// and a calendar's DTSTAMP count from.
constexpr int64_t kNowUtcSeconds = 1'678'881'600;
// Tables longer than this are not run: a century is a test's business, not every input's.
constexpr double kMostTableDays = 800;
// Nor charts larger than this many pixels: a poster is a test's business.
constexpr double kMostChartPixels = 640.0 * 400.0;
// A usage error echoes its argument cut short: the line stays within this many bytes.
constexpr size_t kMostUsageLineBytes = 400;

// The scratch directory images and charts are written into.
const std::string& ScratchDirectory() {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() / "zenthra-fuzz-XXXXXX").string();
    if (mkdtemp(d.data()) == nullptr) zenthra::fuzz::Fail("no scratch directory");
    return d;
  }();
  return dir;
}
const std::string& ScratchImage() {
  static const std::string path = ScratchDirectory() + "/plot.png";
  return path;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The regional settings of a run, chosen by the input's first byte: 0 the C locale's, 1 a
// fixed German set with a comma, any other value one of the locales Qt knows, read as the
// program reads the system's (decimal separators, date orders and time formats no test names).
zenthra::TRegionalSettings RegionalFor(uint8_t choice) {
  if (choice == 0) return {};
  if (choice == 1) return zenthra::TRegionalSettings{",", ".", "dd.MM.yyyy", "HH:mm:ss", "de_DE"};
  static const QList<QLocale> kLocales = QLocale::matchingLocales(
      QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  if (kLocales.isEmpty()) return {};
  const QLocale& locale = kLocales[static_cast<qsizetype>(choice - 2) % kLocales.size()];
  return zenthra::RegionalSettingsFromLocale(locale);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv(zenthra::kLocationsFileVariable, ZENTHRA_SOURCE_DIR "/tests/places/Locations.xml", 1);
  // Lives for the whole run: painting needs the application's fonts.
  static std::unique_ptr<QGuiApplication> application(new QGuiApplication(*argc, *argv));
  return 0;
}

namespace {

// The arguments of an input: its bytes after the first, split at each zero byte.
std::vector<std::string> ArgumentsOf(const uint8_t* bytes, size_t size) {
  std::vector<std::string> args;
  std::string current;
  for (size_t i = 1; i < size && args.size() < kMaxArguments; ++i) {
    if (bytes[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(bytes[i]);
    }
  }
  if (args.size() < kMaxArguments && size > 1) args.push_back(current);
  return args;
}

// Images and a chart's files go to scratch files: the paint and the write run, nothing is left
// behind.
void RedirectImages(std::vector<std::string>& args, const std::string& image) {
  const std::string dir = ScratchDirectory();
  const auto target = [&](const std::string& option) {
    return option == "--png" ? image : dir + "/chart." + option.substr(2);
  };
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--png" || args[i] == "--svg" || args[i] == "--pdf") {
      args[i + 1] = target(args[i]);
    }
    // A calendar file too, unless it goes to the output.
    if (args[i] == "--ics" && args[i + 1] != "-") args[i + 1] = dir + "/calendar.ics";
  }
  for (std::string& arg : args) {
    for (const char* option : {"--png", "--svg", "--pdf"}) {
      if (arg.rfind(std::string(option) + "=", 0) == 0) arg = std::string(option) + "=" + target(option);
    }
    if (arg.rfind("--ics=", 0) == 0 && arg != "--ics=-") arg = "--ics=" + dir + "/calendar.ics";
  }
}

// Exit status 0: only notes on stderr, and the JSON or CSV asked for is well formed.
void CheckSucceeded(bool parsed, const zenthra::TReportOptions& options, const std::string& out,
                    const std::string& err) {
  using namespace zenthra;
  for (const std::string& line : Lines(err)) {
    Require(line.rfind(kReportNotePrefix, 0) == 0, "a run that succeeded wrote an error: " + err);
  }
  // --help, --version, --list-zones and --list-cities print their own text, whatever else is
  // asked.
  const bool data = parsed && !options.Help && !options.Version && !options.ListZones &&
                    !options.ListCities;
  if (data && options.Json) {
    QJsonParseError jsonError;
    QJsonDocument::fromJson(QByteArray::fromStdString(out), &jsonError);
    Require(jsonError.error == QJsonParseError::NoError,
            "the JSON output does not parse: " + jsonError.errorString().toStdString());
  }
  if (data && options.Csv) {
    const std::vector<std::string> rows = Lines(out);
    Require(!rows.empty(), "a CSV output without its header");
    const auto cells = [](const std::string& row) { return std::count(row.begin(), row.end(), ','); };
    for (const std::string& row : rows) {
      Require(cells(row) == cells(rows.front()), "a CSV row unlike its header: " + row);
    }
  }
}

// A usage error's line: the program's name, plain and short whatever control characters the
// arguments hold, and the option whose output helps.
// An unknown event's name is refused with the names there are, a list as long as the list of
// events' names (and the spans' three).
bool IsUsageLine(const std::string& line) {
  size_t names = 0;
  if (line.find("unknown event '") != std::string::npos) {
    for (const std::string& name : zenthra::ListedEventNames()) names += name.size() + 2;
    names += std::string(", golden_hour, blue_hour, night").size();
  }
  return line.rfind("zenthra-report: ", 0) == 0 &&
         line.find_first_of("\r\x1B") == std::string::npos &&
         line.size() <= kMostUsageLineBytes + names;
}

// Exit status 2 of --city: a name of no place in one line, or of several: a line, then the
// places in lines of three fields.
void CheckPlaceRefused(const std::vector<std::string>& errLines) {
  const std::string& first = errLines.front();
  Require(first.rfind("zenthra-report: ", 0) == 0 && first.find_first_of("\r\x1B") == std::string::npos,
          "a refused place must be said in a plain line: " + zenthra::fuzz::Escaped(first));
  if (first.rfind("zenthra-report: unknown place '", 0) == 0) {
    Require(errLines.size() == 1, "an unknown place takes one line");
    return;
  }
  Require(first.find(" places; give --city the name one of these lines begins with:") !=
                  std::string::npos &&
              errLines.size() >= 3,
          "a name of several places lists them: " + first);
  for (size_t i = 1; i < errLines.size(); ++i) {
    Require(std::count(errLines[i].begin(), errLines[i].end(), '\t') == 2,
            "a place's line has three fields: " + zenthra::fuzz::Escaped(errLines[i]));
  }
}

// Exit status 2: a usage error in one plain, short line, a usage error's line for each refused
// coordinate, the longitude's first, or the lines of a --city name of no place or of several.
void CheckRefused(bool parsed, const zenthra::TReportOptions& options, const std::string& err) {
  using namespace zenthra;
  const std::vector<std::string> errLines = Lines(err);
  Require(!errLines.empty(), "a refused run must say why");
  if (parsed && options.City) {
    CheckPlaceRefused(errLines);
    return;
  }
  if (!parsed) {
    Require(errLines.size() == 1 && IsUsageLine(errLines[0]),
            "a usage error must be one plain, short line: " + fuzz::Escaped(err));
    return;
  }
  // A relative date beyond the calendar is known only once the present is.
  if (options.RelativeDays && errLines.size() == 1 &&
      errLines[0].find(" days from today lies beyond the dates") != std::string::npos) {
    Require(IsUsageLine(errLines[0]), "a usage error must be one plain, short line: " + err);
    return;
  }
  const std::string hint = " (see zenthra-report --help)";
  Require(errLines.size() <= 2, "more than two lines about the coordinates: " + fuzz::Escaped(err));
  for (size_t i = 0; i < errLines.size(); ++i) {
    const std::string& line = errLines[i];
    const bool longitude = line.rfind("zenthra-report: invalid longitude '", 0) == 0;
    const bool latitude = line.rfind("zenthra-report: invalid latitude '", 0) == 0;
    Require(IsUsageLine(line) && (longitude || latitude) && (i == 0 || latitude) &&
                line.size() > hint.size() &&
                line.compare(line.size() - hint.size(), hint.size(), hint) == 0,
            "foreign line about the coordinates: " + fuzz::Escaped(line));
  }
}

// Exit status 1: one of the system's messages, and no output but a table's rows before it.
void CheckFailed(bool parsed, const zenthra::TReportOptions& options, const std::string& out,
                 const std::string& err) {
  const std::vector<std::string> errLines = Lines(err);
  // poll --is answers 1 for a part of the day that does not hold now, without a word.
  if (parsed && options.IsPart && out.empty() && err.empty()) return;
  // A table is written row by row and stops at the row an error arose in.
  Require(out.empty() || (parsed && options.FromSerial), "a failed run wrote output");
  if (parsed && options.ListCities && !options.Help && !options.Version && !options.ListZones) {
    Require(errLines.size() == 1 &&
                errLines[0].rfind("zenthra-report: no place begins with '", 0) == 0,
            "--list-cities fails only for a pattern of no place, not: " + err);
    return;
  }
  Require(errLines.size() == 1 && zenthra::fuzz::IsSystemMessage(errLines[0]),
          "a failed run must end with one of the system's messages, not: " + err);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace zenthra;
  if (size == 0) return 0;
  const uint8_t regionalChoice = bytes[0];
  std::vector<std::string> args = ArgumentsOf(bytes, size);
  const std::string& image = ScratchImage();
  RedirectImages(args, image);
  const TRegionalSettings regional = RegionalFor(regionalChoice);
  TReportOptions options;
  std::string error;
  // Read as the run reads them: the observer's numbers take the regional decimal separator.
  const bool parsed = ParseReportArgs(args, options, error, regional.DecimalSeparator);
  Require(parsed || !error.empty(), "a refused command line must say why");
  if (parsed && options.PngFile && *options.PngFile != image) {
    return 0;  // an image file would be written elsewhere: not this target's business
  }
  if (parsed && options.FromSerial && *options.ToSerial - *options.FromSerial > kMostTableDays) {
    return 0;
  }
  if (parsed && options.Chart &&
      static_cast<double>(options.ChartWidth) * options.ChartHeight > kMostChartPixels) {
    return 0;
  }
  // A wait sleeps on the real clock until its event: only its dry run is this target's.
  if (parsed && options.Command == TReportOptions::TCommand::Wait && !options.DryRun) return 0;

  std::ostringstream out;
  std::ostringstream err;
  int status = -1;
  fuzz::ResultOrSystemError(
      [&] { status = RunZenthraReport(args, out, err, regional, kTodaySerial, kNowUtcSeconds); });
  std::filesystem::remove(image);
  std::filesystem::remove(ScratchDirectory() + "/calendar.ics");
  for (const char* chart : {"/chart.svg", "/chart.pdf"}) {
    std::filesystem::remove(ScratchDirectory() + chart);
  }
  switch (status) {
    case 0: CheckSucceeded(parsed, options, out.str(), err.str()); break;
    case 2: CheckRefused(parsed, options, err.str()); break;
    case 1: CheckFailed(parsed, options, out.str(), err.str()); break;
    case 3:
      // wait found no such event within a year: one line that says why, nothing else.
      Require(parsed && options.Command == TReportOptions::TCommand::Wait && out.str().empty() &&
                  Lines(err.str()).size() == 1 &&
                  err.str().rfind("zenthra-report: no ", 0) == 0,
              "exit status 3 is wait's event not found, not: " + fuzz::Escaped(err.str()));
      break;
    default: Fail("exit status " + std::to_string(status));
  }
  return 0;
}
