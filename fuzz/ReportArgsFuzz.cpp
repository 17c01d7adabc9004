// SPDX-License-Identifier: MIT
// zenthra-report's command line: any list of arguments, read and run the way the program runs
// them, the plot box painted (into /dev/null) whenever --png is asked for.
//
// Exit status 0 writes no error; 2 is a usage error or unreadable coordinates, each with its
// line; 1 is exactly one of the system's error messages with nothing on the output. Any other
// status or error text (such as a foreign exception the run caught) is a fault.
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "core/Inputs.h"
#include "fuzz/FuzzSupport.h"

namespace {

using zenthra::fuzz::Fail;
using zenthra::fuzz::Require;

constexpr size_t kMaxArguments = 24;
constexpr double kTodaySerial = 45'000;  // 15 March 2023

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

zenthra::TRegionalSettings RegionalFor(bool comma) {
  if (!comma) return {};
  return zenthra::TRegionalSettings{",", ".", "dd.MM.yyyy", "HH:mm:ss", "de_DE"};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Lives for the whole run: painting needs the application's fonts.
  static std::unique_ptr<QGuiApplication> application(new QGuiApplication(*argc, *argv));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace zenthra;
  if (size == 0) return 0;
  const bool comma = (bytes[0] & 1) != 0;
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

  // Images go nowhere: the paint runs, no file is left behind.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--png") args[i + 1] = "/dev/null";
  }
  for (std::string& arg : args) {
    if (arg.rfind("--png=", 0) == 0) arg = "--png=/dev/null";
  }
  TReportOptions options;
  std::string error;
  const bool parsed = ParseReportArgs(args, options, error);
  Require(parsed || !error.empty(), "a refused command line must say why");
  if (parsed && options.PngFile && *options.PngFile != "/dev/null") {
    return 0;  // an image file would be written: not this target's business
  }

  std::ostringstream out;
  std::ostringstream err;
  int status = -1;
  fuzz::ResultOrSystemError(
      [&] { status = RunZenthraReport(args, out, err, RegionalFor(comma), kTodaySerial); });
  const std::vector<std::string> errLines = Lines(err.str());
  switch (status) {
    case 0:
      Require(errLines.empty(), "a run that succeeded wrote an error: " + err.str());
      break;
    case 2:
      Require(!errLines.empty(), "a refused run must say why");
      if (!parsed) {
        // A usage error is one line, whatever control characters the arguments hold.
        Require(errLines.size() == 1 && errLines[0].rfind("zenthra-report: ", 0) == 0 &&
                    errLines[0].find_first_of("\r\x1B") == std::string::npos,
                "a usage error must be one plain line: " + fuzz::Escaped(err.str()));
        break;
      }
      for (const std::string& line : errLines) {
        Require(line == kInvalidLongitudeMessage || line == kInvalidLatitudeMessage,
                "foreign line about the coordinates: " + line);
      }
      break;
    case 1:
      Require(out.str().empty(), "a failed run wrote output");
      Require(errLines.size() == 1 && fuzz::IsSystemMessage(errLines[0]),
              "a failed run must end with one of the system's messages, not: " + err.str());
      break;
    default:
      Fail("exit status " + std::to_string(status));
  }
  return 0;
}
