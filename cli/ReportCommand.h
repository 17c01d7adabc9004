// SPDX-License-Identifier: MIT
// zenthra-report: the sun report (or the analemma) for inputs given as command-line options,
// printed the way the window appends it; a table of day rows for a range of dates; the same as
// CSV or JSON. Argument reading and the run are kept apart from the program's main() so that
// tests and fuzzers can call them.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/Inputs.h"
#include "core/Regional.h"
#include "app/WindowDefaults.h"
#include "app/ZoneList.h"

namespace zenthra {

// The window's input controls as the options set them; every default is the window's own.
struct TReportOptions {
  std::string LatitudeText = kDefaultLatitudeText;
  int32_t NorthSouthIndex = kDefaultNorthSouthIndex;  // 0 North, 1 South
  std::string LongitudeText = kDefaultLongitudeText;
  int32_t EastWestIndex = kDefaultEastWestIndex;      // 0 East, 1 West
  std::optional<double> DateSerial;                   // none: today
  double ClockTime = kDefaultClockTime;               // fraction of a day
  int32_t ZoneIndex = kDefaultZoneIndex;              // index into the window's zone list, 0 to 29
  int32_t DaylightIndex = kDefaultDaylightIndex;      // 0, 1 or 2 hours added to local time
  std::optional<int32_t> AnalemmaIndex;               // the analemma view instead of the report
  bool Csv = false;                                   // the analemma's data, not its explanation
  std::optional<std::string> PngFile;                 // also write the plot box as a PNG image
  bool Help = false;
  bool Version = false;

  // A place in signed decimal degrees (--place LAT,LON), north and east positive; it stands for
  // the coordinate texts and hemispheres the window would hold for it.
  struct TPlace {
    double Latitude = 0;
    double Longitude = 0;
  };
  std::optional<TPlace> Place;
  std::optional<std::string> TimeZone;  // an IANA zone name, or "system"; replaces zone and dst
  bool ZoneGiven = false;               // --zone was given: the zone is the user's own choice
  std::optional<double> FromSerial;     // a table of the dates from FromSerial to ToSerial
  std::optional<double> ToSerial;
  bool Json = false;                    // JSON instead of the lines or the table
  bool ListZones = false;               // print the known IANA zone names
  bool Precise = false;                 // the precise solar model instead of the closed formulas
};

// A usage error: its description and the option whose output helps ("--help").
struct TUsageError {
  std::string Text;
  std::string Hint = "--help";
};

// Reads the arguments (without the program name) into `options`. False on a usage error, with a
// one-line description in `error`: an unknown option, a missing value, a value that cannot be
// read (date, time, zone, time-zone name, place, year, daylight-saving offset, analemma view),
// or options that cannot go together.
bool ParseReportArgs(const std::vector<std::string>& args, TReportOptions& options,
                     TUsageError& error);
bool ParseReportArgs(const std::vector<std::string>& args, TReportOptions& options,
                     std::string& error);

// The raw control values the options stand for; `todaySerial` is the date when none is given.
// A --place becomes the D M S texts a user would type for it, seconds written with
// `decimalSeparator` to the micro-arcsecond: --place -33.8688,151.2093 gives "33 52 7.68" South
// and "151 12 33.48" East.
TRawInputs RawInputsOf(const TReportOptions& options, double todaySerial,
                       const std::string& decimalSeparator = ".");

// Runs read options: --help, --version and --list-zones print their text; otherwise the report's
// lines (or the analemma's explanation or data, or the table) go to `out`, one LF-ended line
// each, and nothing else. Exit status 0 when done (notes, such as a zone far from the place's
// mean solar time, go to `err` as lines beginning "zenthra-report: note: "); 2 for unreadable
// coordinates (each message on `err`, longitude first); 1 for an error of the computation, of
// writing the image or of writing `out` (its message on `err`; nothing on `out`, except that a
// table written row by row stops at the row the error arose in). Writing a PNG needs a
// QGuiApplication.
int RunReport(const TReportOptions& options, std::ostream& out, std::ostream& err,
              const TRegionalSettings& regional, double todaySerial);

// ParseReportArgs, then RunReport; a usage error is exit status 2 with its line on `err`.
int RunZenthraReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const TRegionalSettings& regional, double todaySerial);

// The prefix of every note a successful run writes on `err`.
inline constexpr const char* kReportNotePrefix = "zenthra-report: note: ";

// The usage text of --help, and the line of --version ("zenthra-report 2.0.0").
std::string ReportHelpText();
std::string ReportVersionText();

// Before a QGuiApplication is made for painting: when QT_QPA_PLATFORM is unset, names Qt's
// offscreen platform, behind the window system's own when a display is named, so that the
// image is painted also where no window system can be reached.
void PreparePaintingPlatform();

}  // namespace zenthra
