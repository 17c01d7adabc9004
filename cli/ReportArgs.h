// SPDX-License-Identifier: MIT
// zenthra-report's options: what they set, and the reading of a command line into them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/WindowDefaults.h"
#include "app/ZoneList.h"
#include "chart/ChartKind.h"
#include "chart/ChartSize.h"
#include "cli/DegreesPlace.h"
#include "cli/PresentTime.h"
#include "core/SunModel.h"
#include "report/TimeText.h"

namespace zenthra {

// The window's input controls as the options set them; every default is the window's own.
struct TReportOptions {
  std::string LatitudeText = kDefaultLatitudeText;
  int32_t NorthSouthIndex = kDefaultNorthSouthIndex;  // 0 North, 1 South
  std::string LongitudeText = kDefaultLongitudeText;
  int32_t EastWestIndex = kDefaultEastWestIndex;      // 0 East, 1 West
  std::optional<double> DateSerial;                   // none: today
  double ClockTime = kDefaultClockTime;               // fraction of a day
  bool ClockTimeGiven = false;                        // --time was given
  int32_t ZoneIndex = kDefaultZoneIndex;              // index into the window's zone list, 0 to 29
  int32_t DaylightIndex = kDefaultDaylightIndex;      // 0, 1 or 2 hours added to local time
  std::optional<int32_t> AnalemmaIndex;               // the analemma view instead of the report
  bool Csv = false;                                   // the analemma's data, not its explanation
  std::optional<std::string> PngFile;                 // also write the plot box as a PNG image
  bool Help = false;
  bool Version = false;
  bool Quiet = false;                                 // no notes on standard error

  // A place in signed decimal degrees (--place LAT,LON), north and east positive.
  using TPlace = TDegreesPlace;
  std::optional<TPlace> Place;
  // A place by name (--city NAME), which sets Place and, unless --tz or --zone names the zone,
  // TimeZone when the run looks it up in the location data (cli/CityRun.h).
  std::optional<std::string> City;
  std::string PlaceName;  // the place --city found, as the charts' titles name it (UTF-8)
  std::optional<std::string> TimeZone;  // an IANA zone name, or "system"; replaces zone and dst
  bool ZoneGiven = false;               // --zone was given: the zone is the user's own choice
  std::optional<double> FromSerial;     // a table of the dates from FromSerial to ToSerial
  std::optional<double> ToSerial;
  bool Json = false;                    // JSON instead of the lines or the table
  bool ListZones = false;               // print the known IANA zone names
  std::optional<std::string> ListCities;  // print the places whose names begin with this text
  bool Precise = false;                 // the precise solar model instead of the closed formulas
  bool Moon = false;                    // the moon's events, columns and place too (--moon; with
                                        // the precise model, which it turns on)
  bool Events = false;                  // the list of every event of the dates
  bool Nights = false;                  // the table of nights, each from a date's evening
  TClockFace Clock = TClockFace::Regional;  // the clock of the tables' and lists' times
  // The precise model's observer: elevation, air, bands and altitudes of the user's own, each
  // altitude once (also as first written, decimals with a point, for the table's column names).
  TObserverSettings Observer;
  std::vector<std::string> AltitudeTexts;
  std::optional<double> ShadowHeight;   // the report's shadow of a vertical object this high
  // A chart instead of the report (--chart), with the precise model, written to the files of
  // --png, --svg and --pdf at --size pixels.
  std::optional<TChartKind> Chart;
  std::optional<std::string> SvgFile;
  std::optional<std::string> PdfFile;
  int32_t ChartWidth = kDefaultChartWidthPx;
  int32_t ChartHeight = kDefaultChartHeightPx;

  // For scripts: a command instead of the report (poll: the part of the day now; wait: sleep
  // until an event), the present of --at, --date's relative forms and --time now (resolved by
  // WithPresentResolved, cli/PresentTime.h), a choice of events by name (--only, wait's event),
  // wait's --offset and --dry-run, poll's --is, and the calendar file of --ics.
  enum class TCommand : uint8_t { None, Poll, Wait };
  TCommand Command = TCommand::None;
  std::optional<TAtInstant> At;
  std::optional<int32_t> RelativeDays;  // --date today, tomorrow, yesterday, +N, -N
  bool TimeNow = false;                 // --time now
  std::vector<std::string> OnlyNames;   // none: every event
  int64_t OffsetSeconds = 0;            // wait's target after (or before) the event
  bool DryRun = false;
  std::optional<std::string> IsPart;    // poll --is: day, night, golden_hour, ...
  std::optional<std::string> IcsFile;   // "-": standard output
};

// The parts of the day poll tells and --is takes: the five parts by the sun's altitude, then the
// two bands, which hold beside them.
inline constexpr const char* kDayPartNames[] = {
    "day", "civil_twilight", "nautical_twilight", "astronomical_twilight", "night",
    "golden_hour", "blue_hour"};

// A usage error: its description and the option whose output helps ("--help").
struct TUsageError {
  std::string Text;
  std::string Hint = "--help";
};

// The line a usage error is written as, without its line end:
// "zenthra-report: invalid zone '31', expected 0 to 29 (see zenthra-report --help)".
std::string UsageErrorLine(const TUsageError& error);

// Reads the arguments (without the program name) into `options`. False on a usage error, with a
// one-line description in `error`: an unknown option, a missing value, a value that cannot be
// read (date, time, zone, time-zone name, place, year, daylight-saving offset, analemma view),
// or options that cannot go together. A --city name is only kept: the run looks it up. The
// observer's numbers take their decimals after a point or `decimalSeparator`, the regional one
// the coordinates are read with (--lat "52,52" and --elevation "1200,5" alike).
bool ParseReportArgs(const std::vector<std::string>& args, TReportOptions& options,
                     TUsageError& error, std::string_view decimalSeparator = ".");
bool ParseReportArgs(const std::vector<std::string>& args, TReportOptions& options,
                     std::string& error, std::string_view decimalSeparator = ".");

}  // namespace zenthra
