// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "app/ZoneList.h"
#include "cli/RunContext.h"
#include "core/DateSerial.h"
#include "core/Inputs.h"
#include "core/ZoneOffset.h"

namespace zenthra {
namespace {

using Args = std::vector<std::string>;

// Parses arguments that are expected to be accepted and hands back the options for checks. The
// expectations are not fatal, so a refused list is reported with the parser's own error and the
// half-filled options are still returned; the checks that follow then fail too. The error text has
// to stay empty on success, not merely be ignored.
TReportOptions Parsed(const Args& args) {
  TReportOptions options;
  std::string error;
  EXPECT_TRUE(ParseReportArgs(args, options, error)) << error;
  EXPECT_TRUE(error.empty());
  return options;
}

// An empty list leaves each field at the value TReportOptions starts with. Other tests in this
// file lean on these defaults, for instance when they give no zone or no date, so a changed
// default shows up here first.
TEST(ParseReportArgs, NoArgumentsAreTheWindowsDefaults) {
  const TReportOptions o = Parsed({});
  EXPECT_EQ(o.LatitudeText, "32 45 22");
  EXPECT_EQ(o.NorthSouthIndex, 0);
  EXPECT_EQ(o.LongitudeText, "70 11 ");
  EXPECT_EQ(o.EastWestIndex, 1);
  // The date is left unset, not set to today, because the parser isn't told the day.
  // ReportInputsOf puts in the run's today later.
  EXPECT_FALSE(o.DateSerial.has_value());
  // Times are fractions of a day, so 0.5 is noon.
  EXPECT_EQ(o.ClockTime, 0.5);
  EXPECT_EQ(o.ZoneIndex, 7);
  EXPECT_EQ(o.DaylightIndex, 0);
  // Unset has to differ from 0, since 0 is the index of the shadow view.
  EXPECT_FALSE(o.AnalemmaIndex.has_value());
  EXPECT_FALSE(o.Csv);
  EXPECT_FALSE(o.PngFile.has_value());
  EXPECT_FALSE(o.Help || o.Version);
}

TEST(ParseReportArgs, ReadsEveryOption) {
  struct Case {
    Args args;
    bool (*holds)(const TReportOptions&);
    const char* what;
  };
  const Case cases[] = {
      {{"--lat", "-0 30"}, [](const TReportOptions& o) { return o.LatitudeText == "-0 30"; },
       "a value may begin with a minus sign"},
      {{"--lat=10 20"}, [](const TReportOptions& o) { return o.LatitudeText == "10 20"; },
       "--name=value"},
      {{"--lon", ""}, [](const TReportOptions& o) { return o.LongitudeText.empty(); },
       "an empty text is the window's empty field"},
      {{"--south"}, [](const TReportOptions& o) { return o.NorthSouthIndex == 1; }, "south"},
      {{"--south", "--north"}, [](const TReportOptions& o) { return o.NorthSouthIndex == 0; },
       "the last choice holds"},
      {{"--east"}, [](const TReportOptions& o) { return o.EastWestIndex == 0; }, "east"},
      {{"--date", "2001-05-16"}, [](const TReportOptions& o) { return o.DateSerial == 37027.0; },
       "16 May 2001"},
      {{"--date", "2000-02-29"}, [](const TReportOptions& o) { return o.DateSerial == 36585.0; },
       "a leap day"},
      {{"--date", "1899-12-30"}, [](const TReportOptions& o) { return o.DateSerial == 0.0; },
       "day 0"},
      {{"--time", "06:15"}, [](const TReportOptions& o) { return o.ClockTime == 22500.0 / 86400; },
       "HH:MM"},
      {{"--time", "6:15"}, [](const TReportOptions& o) { return o.ClockTime == 22500.0 / 86400; },
       "one hour digit"},
      {{"--time", "23:59:59"}, [](const TReportOptions& o) { return o.ClockTime == 86399.0 / 86400; },
       "HH:MM:SS"},
      {{"--time", "00:00"}, [](const TReportOptions& o) { return o.ClockTime == 0; }, "midnight"},
      {{"--zone", "0"}, [](const TReportOptions& o) { return o.ZoneIndex == 0; }, "first entry"},
      {{"--zone", "29"}, [](const TReportOptions& o) { return o.ZoneIndex == 29; }, "last entry"},
      {{"--dst", "2"}, [](const TReportOptions& o) { return o.DaylightIndex == 2; }, "dst"},
      {{"--analemma", "shadow"}, [](const TReportOptions& o) { return o.AnalemmaIndex == 0; },
       "shadow view"},
      {{"--analemma", "south"}, [](const TReportOptions& o) { return o.AnalemmaIndex == 1; },
       "camera pointing south"},
      {{"--analemma=sun"}, [](const TReportOptions& o) { return o.AnalemmaIndex == 2; },
       "camera pointing at the sun"},
      {{"--csv", "--analemma", "south"},
       [](const TReportOptions& o) { return o.Csv && o.AnalemmaIndex == 1; }, "csv before"},
      {{"--png", "plot.png"}, [](const TReportOptions& o) { return o.PngFile == "plot.png"; },
       "png"},
      {{"--help", "--zone", "3"}, [](const TReportOptions& o) { return o.Help && o.ZoneIndex == 3; },
       "help"},
      {{"--version"}, [](const TReportOptions& o) { return o.Version; }, "version"},
      // Once unknown and a usage error; now the standard short forms and the one-row table.
      {{"-h"}, [](const TReportOptions& o) { return o.Help; }, "-h is --help"},
      {{"-v"}, [](const TReportOptions& o) { return o.Version; }, "-v is --version"},
      {{"--csv"}, [](const TReportOptions& o) { return o.Csv && !o.AnalemmaIndex; },
       "csv alone: the table of the entered date"},
      // The grammar: a value option takes the next word whatever it looks like, "=" gives the
      // rest of the word, one-letter flags cluster, a one-letter name after two dashes.
      {{"--lat", "--lon"}, [](const TReportOptions& o) { return o.LatitudeText == "--lon"; },
       "the next word is the value"},
      {{"--lat=1=2"}, [](const TReportOptions& o) { return o.LatitudeText == "1=2"; },
       "the value runs from the first ="},
      {{"--lat", "1", "--lat=2"}, [](const TReportOptions& o) { return o.LatitudeText == "2"; },
       "the last value holds"},
      {{"-qh"}, [](const TReportOptions& o) { return o.Quiet && o.Help && !o.Version; },
       "a cluster of flags"},
      {{"--q"}, [](const TReportOptions& o) { return o.Quiet; }, "--q is -q"},
      {{"--png", "\xff.png"}, [](const TReportOptions& o) { return o.PngFile == "\xff.png"; },
       "a file name's bytes as given"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.holds(Parsed(c.args))) << c.what;
  }
}

// The observer's numbers take the decimal separators --lat takes: the point, and the regional
// separator where it is another (a comma, the Arabic decimal separator).
TEST(ParseReportArgs, TheObserversNumbersTakeTheDecimalSeparatorsTheLatitudeTakes) {
  struct Option {
    const char* Name;
    const char* Whole;
    const char* Decimals;
    double (*Read)(const TReportOptions&);
  };
  const Option options[] = {
      {"--elevation", "1200", "5", [](const TReportOptions& o) { return o.Observer.ElevationMetres; }},
      {"--pressure", "985", "5", [](const TReportOptions& o) { return *o.Observer.PressureHpa; }},
      {"--temperature", "-12", "5", [](const TReportOptions& o) { return o.Observer.TemperatureC; }},
      {"--shadow", "1", "8", [](const TReportOptions& o) { return *o.ShadowHeight; }},
      {"--altitude", "-3", "5",
       [](const TReportOptions& o) { return o.Observer.AltitudesDeg.at(0); }},
  };
  const std::string separators[] = {".", ",", "\u066B"};
  for (const std::string& regional : separators) {
    for (const std::string& written : separators) {
      long double latitude = 0;
      const bool latitudeRead = ReadCoordinate("52" + written + "5", 0, TCoordinateKind::Latitude,
                                               regional, latitude) == TCoordinateFault::None;
      ASSERT_EQ(latitudeRead, latitude == 52.5L);
      for (const Option& option : options) {
        const std::string text = std::string(option.Whole) + written + option.Decimals;
        const std::string what = std::string(option.Name) + " " + text + " with '" + regional +
                                 "' the regional separator";
        TReportOptions o;
        TUsageError error;
        const bool read = ParseReportArgs({option.Name, text}, o, error, regional);
        EXPECT_EQ(read, latitudeRead) << what << ": " << error.Text;
        if (!read) continue;
        EXPECT_EQ(option.Read(o), std::stod(std::string(option.Whole) + "." + option.Decimals))
            << what;
      }
    }
  }

  // The bands' LOW,HIGH, where the regional separator is the pair's comma too: split at the one
  // comma that leaves two numbers, LOW below HIGH.
  struct Band {
    const char* Separator;
    const char* Text;
    double Low, High;  // NaN: refused
  };
  const double kRefused = std::nan("");
  const Band bands[] = {
      {",", "-6,5,-4", -6.5, -4},
      {",", "-6,5,-4,5", -6.5, -4.5},
      {",", "-4,10", -4, 10},
      {",", "-4.5,10,5", -4.5, 10.5},
      {",", "4,5,10", kRefused, kRefused},  // 4 to 5.10 or 4.5 to 10
      {",", "-4,-6", kRefused, kRefused},
      {".", "-6,5,-4", kRefused, kRefused},
      {".", "-6.5,-4", -6.5, -4},
      {"\u066B", "-6\u066B5,-4", -6.5, -4},
  };
  for (const Band& b : bands) {
    const std::string what = std::string("--blue ") + b.Text + " with '" + b.Separator + "'";
    TReportOptions o;
    TUsageError error;
    const bool read = ParseReportArgs({"--blue", b.Text}, o, error, b.Separator);
    EXPECT_EQ(read, !std::isnan(b.Low)) << what << ": " << error.Text;
    if (read) {
      EXPECT_EQ(o.Observer.BlueHour.LowDeg, b.Low) << what;
      EXPECT_EQ(o.Observer.BlueHour.HighDeg, b.High) << what;
    } else if (std::string(b.Separator) == ",") {
      EXPECT_NE(error.Text.find("decimals with a point"), std::string::npos) << error.Text;
    }
  }
}

// An altitude given twice is one level, named as first written; the column names' decimals
// have a point, whatever separator they were written with.
TEST(ParseReportArgs, EqualAltitudesCountOnce) {
  struct Case {
    Args args;
    const char* separator;
    std::vector<double> altitudes;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {{"--altitude", "5", "--altitude", "5.0"}, ".", {5}, {"5"}},
      {{"--altitude", "-0", "--altitude", "0"}, ".", {0}, {"-0"}},
      {{"--altitude", "5,5", "--altitude", "5.5", "--altitude", "5.50"}, ",", {5.5}, {"5.5"}},
      {{"--altitude", "20", "--altitude", "-3,5", "--altitude", "20"}, ",", {20, -3.5},
       {"20", "-3.5"}},
      {{"--altitude", "5", "--altitude", "-5"}, ".", {5, -5}, {"5", "-5"}},
      // A name keeps what the point reads; only a separator read as one becomes a point.
      {{"--altitude", "15", "--altitude", "1.5"}, "5", {15, 1.5}, {"15", "1.5"}},
      {{"--altitude", "1.5", "--altitude", "2"}, "", {1.5, 2}, {"1.5", "2"}},
  };
  for (const Case& c : cases) {
    TReportOptions o;
    std::string error;
    ASSERT_TRUE(ParseReportArgs(c.args, o, error, c.separator)) << error;
    EXPECT_EQ(o.Observer.AltitudesDeg, c.altitudes) << c.args[1] << " " << c.args[3];
    EXPECT_EQ(o.AltitudeTexts, c.names) << c.args[1] << " " << c.args[3];
  }
}

// Runs command lines that must be refused and compares the whole message. The wording, with the
// echoed value and the expected form, is therefore part of what is tested: a reworded message in
// the parser needs the same change here.
TEST(ParseReportArgs, UsageErrorsNameWhatIsWrong) {
  struct Case {
    Args args;
    const char* error;
  };
  // Several rows sit just past a limit: 24:00, 12:60, zone 30, dst 3. 1900-02-29 is refused while
  // 2000-02-29 is accepted above, since a century is a leap year only when 400 divides it.
  // "+001-01-01" has the ten characters of YYYY-MM-DD, so a check of length and dashes alone would
  // let it through.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"70 11"}, "unexpected argument '70 11'"},
      // Control characters are written out, so that the description stays one plain line.
      {{"--bogus\x1b[2J"}, "unknown option '--bogus\\x1B[2J'"},
      {{"--zone", "1\n2"}, "invalid zone '1\\x0A2', expected 0 to 29"},
      {{"--lat"}, "option --lat needs a value"},
      {{"--zone"}, "option --zone needs a value"},
      {{"--north=1"}, "option --north takes no value"},
      {{"--date", "2001-5-16"}, "invalid date '2001-5-16', expected YYYY-MM-DD"},
      {{"--date", "2001-02-29"}, "invalid date '2001-02-29', expected YYYY-MM-DD"},
      {{"--date", "1900-02-29"}, "invalid date '1900-02-29', expected YYYY-MM-DD"},
      {{"--date", "2001-13-01"}, "invalid date '2001-13-01', expected YYYY-MM-DD"},
      {{"--date", "2001-04-31"}, "invalid date '2001-04-31', expected YYYY-MM-DD"},
      {{"--date", "0000-01-01"}, "invalid date '0000-01-01', expected YYYY-MM-DD"},
      {{"--date", "+001-01-01"}, "invalid date '+001-01-01', expected YYYY-MM-DD"},
      {{"--date", "5/16/2001"}, "invalid date '5/16/2001', expected YYYY-MM-DD"},
      {{"--time", "12"}, "invalid time '12', expected HH:MM or HH:MM:SS"},
      {{"--time", "24:00"}, "invalid time '24:00', expected HH:MM or HH:MM:SS"},
      {{"--time", "12:60"}, "invalid time '12:60', expected HH:MM or HH:MM:SS"},
      {{"--time", "12:5"}, "invalid time '12:5', expected HH:MM or HH:MM:SS"},
      {{"--time", "12:00:60"}, "invalid time '12:00:60', expected HH:MM or HH:MM:SS"},
      {{"--time", "12:00:"}, "invalid time '12:00:', expected HH:MM or HH:MM:SS"},
      {{"--time", "-1:00"}, "invalid time '-1:00', expected HH:MM or HH:MM:SS"},
      {{"--time", "12:00 PM"}, "invalid time '12:00 PM', expected HH:MM or HH:MM:SS"},
      {{"--zone", "30"}, "invalid zone '30', expected 0 to 29"},
      {{"--zone", "-1"}, "invalid zone '-1', expected 0 to 29"},
      {{"--zone", "7x"}, "invalid zone '7x', expected 0 to 29"},
      {{"--zone", ""}, "invalid zone '', expected 0 to 29"},
      {{"--dst", "3"}, "invalid dst '3', expected 0, 1 or 2"},
      {{"--dst", "01"}, "invalid dst '01', expected 0, 1 or 2"},
      {{"--analemma", "north"}, "invalid analemma view 'north', expected shadow, south or sun"},
      {{"--png", ""}, "option --png needs a file name"},
  };
  // Options and error are made anew for each row, so a message left by one row can't satisfy the
  // next. The first argument labels a failure, which needs every row to hold at least one.
  for (const Case& c : cases) {
    TReportOptions options;
    std::string error;
    EXPECT_FALSE(ParseReportArgs(c.args, options, error)) << c.args.front();
    EXPECT_EQ(error, c.error);
  }
}

// The inputs a run computes with, for parsed options and today's date serial.
TObserverInput InputsOf(const TReportOptions& o, double today, bool* readable = nullptr,
                        std::string* messages = nullptr) {
  std::ostringstream out, err;
  const TRegionalSettings regional;
  const TRunContext run{o, out, err, regional, today, std::nullopt};
  TObserverInput input;
  const bool ok = ReportInputsOf(run, input);
  if (readable != nullptr) *readable = ok;
  if (messages != nullptr) *messages = err.str();
  return input;
}

// Follows options through both stages, from the command line to the numbers of the calculation,
// with values whose results are exact in binary so that they can be compared with ==.
TEST(ReportInputsOf, TheInputsHoldTheOptionsValues) {
  const TReportOptions o =
      Parsed({"--lat", "10", "--south", "--lon", "20 30", "--east", "--zone", "21", "--dst", "1",
              "--time", "06:00"});
  // Starts as false, so the check below passes only if the call really reported success.
  bool readable = false;
  const TObserverInput input = InputsOf(o, 40000, &readable);
  EXPECT_TRUE(readable);
  EXPECT_EQ(input.DateSerial, 40000);  // today when no date is given
  EXPECT_EQ(input.ZoneHours, 5.5L);    // "GMT+05:30 Bombay, Calcutta, Madras, New Delhi, Colombo"
  // The hemisphere chosen by --south becomes the sign: 10 degrees south is -10.
  EXPECT_EQ(input.Latitude, -10);
  // Degrees and minutes are joined: 20 + 30 / 60 = 20.5, positive for east.
  EXPECT_EQ(input.Longitude, 20.5L);
  EXPECT_EQ(input.DaylightHours, 1);
  // 06:00 is 21600 of 86400 seconds, a quarter of the day.
  EXPECT_EQ(input.ClockTime, 0.25);
  // A date that was given wins over the run's today, which is 40000 here.
  EXPECT_EQ(InputsOf(Parsed({"--date", "2001-05-16"}), 40000).DateSerial, 37027);
  // 16 May in a common year: 31 + 28 + 31 + 30 + 16 = 136.
  EXPECT_EQ(InputsOf(Parsed({"--date", "2001-05-16"}), 40000).DayOfYear, 136);
  // With no zone option the hours come from the list entry at the default index, looked up here
  // through the same table so that no number is repeated. The run's today is 0, a serial like any
  // other.
  EXPECT_EQ(InputsOf(Parsed({}), 0).ZoneHours, ZoneHoursOf(kTimeZoneEntries[kDefaultZoneIndex]));
}

// These command lines pass the parser, which keeps coordinates as text, and are refused only when
// the text is turned into numbers. That is why Parsed can be used here although the run ends in a
// usage error.
TEST(ReportInputsOf, RefusedCoordinatesAreUsageErrorsInTheWindowsWords) {
  // Both faults of the first row are reported in one go, the longitude before the latitude
  // although --lat comes first on the command line. The order of the two messages is thus fixed by
  // ReportInputsOf and not by the arguments.
  const struct {
    Args args;
    std::string messages;
  } cases[] = {
      {{"--lat", "north", "--lon", "1 2 3 4"},
       "zenthra-report: invalid longitude '1 2 3 4', must be 1 to 3 numbers separated by spaces "
       "(see zenthra-report --help)\n"
       "zenthra-report: invalid latitude 'north', must be 1 to 3 numbers separated by spaces "
       "(see zenthra-report --help)\n"},
      {{"--lat", "95.5", "--south"},
       "zenthra-report: invalid latitude '95.5', must be 0 to 90 degrees (see zenthra-report "
       "--help)\n"},
  };
  for (const auto& c : cases) {
    // Starts as true, the opposite of what is expected, so that a call which never set it would
    // fail the check.
    bool readable = true;
    std::string messages;
    InputsOf(Parsed(c.args), 40000, &readable, &messages);
    // The second argument, the latitude's text in both rows, tells the rows apart, as each begins
    // with --lat.
    EXPECT_FALSE(readable) << c.args.at(1);
    EXPECT_EQ(messages, c.messages);
  }
}

}  // namespace
}  // namespace zenthra

namespace zenthra {
namespace {

TEST(ParseReportArgs, ReadsTheOptionsForRealUse) {
  struct Case {
    Args args;
    bool (*holds)(const TReportOptions&);
    const char* what;
  };
  const Case cases[] = {
      {{"--place", "-33.8688,151.2093"},
       [](const TReportOptions& o) {
         return o.Place && o.Place->Latitude == -33.8688 && o.Place->Longitude == 151.2093;
       },
       "south and east by their signs"},
      {{"--place=52.52,-0.5"},
       [](const TReportOptions& o) { return o.Place && o.Place->Longitude == -0.5; },
       "--place=value"},
      {{"--place", "+90,-180"},
       [](const TReportOptions& o) { return o.Place && o.Place->Latitude == 90; }, "the limits"},
      // Any number of decimals, as a program writes a double: Python's repr gives 17
      // significant digits, 16 or 17 of them decimals below 10 degrees.
      {{"--place", "0.12345678901234568,-1.2345678901234567"},
       [](const TReportOptions& o) {
         return o.Place && o.Place->Latitude == 0.12345678901234568 &&
                o.Place->Longitude == -1.2345678901234567;
       },
       "17 significant digits"},
      {{"--place", "52.520008000000004,13.404954"},
       [](const TReportOptions& o) {
         return o.Place && o.Place->Latitude == 52.520008000000004 &&
                o.Place->Longitude == 13.404954;
       },
       "Python's repr of a latitude"},
      {{"--place", "-33.86880000000000000000000000001,151.2093"},
       [](const TReportOptions& o) { return o.Place && o.Place->Latitude == -33.8688; },
       "more decimals than a double holds: the nearest double"},
      {{"--tz", "Asia/Kathmandu"},
       [](const TReportOptions& o) { return o.TimeZone == "Asia/Kathmandu"; }, "an IANA name"},
      {{"--tz=UTC"}, [](const TReportOptions& o) { return o.TimeZone == "UTC"; }, "UTC"},
      {{"--tz", "system"}, [](const TReportOptions& o) { return o.TimeZone == "system"; },
       "the system's zone"},
      // Aliases the time-zone database keeps as files of their own.
      {{"--tz", "US/Eastern"}, [](const TReportOptions& o) { return o.TimeZone == "US/Eastern"; },
       "an alias of the database"},
      {{"--tz", "Etc/GMT+5"}, [](const TReportOptions& o) { return o.TimeZone == "Etc/GMT+5"; },
       "a fixed zone of the database"},
      {{"--year", "2024"},
       [](const TReportOptions& o) {
         return o.FromSerial == EncodeDateSerial(2024, 1, 1) &&
                o.ToSerial == EncodeDateSerial(2024, 12, 31);
       },
       "a leap year's 366 dates"},
      {{"--from", "2026-12-30", "--to=2027-01-02"},
       [](const TReportOptions& o) {
         return o.FromSerial == EncodeDateSerial(2026, 12, 30) &&
                o.ToSerial == EncodeDateSerial(2027, 1, 2);
       },
       "a range"},
      {{"--from", "2026-01-01", "--to", "2026-01-01"},
       [](const TReportOptions& o) { return o.FromSerial == o.ToSerial; }, "one date"},
      {{"--json"}, [](const TReportOptions& o) { return o.Json; }, "json"},
      {{"--json", "--analemma", "sun"},
       [](const TReportOptions& o) { return o.Json && o.AnalemmaIndex == 2; }, "json analemma"},
      {{"--list-zones"}, [](const TReportOptions& o) { return o.ListZones; }, "list-zones"},
      {{"--city", "Springfield, Illinois"},
       [](const TReportOptions& o) {
         return o.City == "Springfield, Illinois" && !o.Place && !o.TimeZone;
       },
       "a place's name, looked up by the run"},
      {{"--city", "Berlin", "--zone", "14", "--dst", "1"},
       [](const TReportOptions& o) { return o.City && o.ZoneIndex == 14 && o.DaylightIndex == 1; },
       "a place's name with a zone of the list"},
      {{"--list-cities", ""}, [](const TReportOptions& o) { return o.ListCities == ""; },
       "list-cities takes an empty pattern"},
      {{"-hv"}, [](const TReportOptions& o) { return o.Help && o.Version; }, "a cluster"},
      {{"-q"}, [](const TReportOptions& o) { return o.Quiet; }, "quiet"},
      {{"--quiet"}, [](const TReportOptions& o) { return o.Quiet && !o.Precise; }, "--quiet"},
      {{"--elevation", "100"},
       [](const TReportOptions& o) { return o.Precise && o.Observer.ElevationMetres == 100; },
       "an observer's option turns the precise model on"},
      {{"--chart", "year", "--png", "y.png", "--temperature", "-5"},
       [](const TReportOptions& o) { return o.Chart && o.Observer.TemperatureC == -5; },
       "a chart's air"},
      {{"--zone", "3"}, [](const TReportOptions& o) { return o.ZoneGiven; }, "zone chosen"},
      {{"--dst", "1"}, [](const TReportOptions& o) { return !o.ZoneGiven; }, "dst alone"},
      {{"--lat", "--north"}, [](const TReportOptions& o) { return o.LatitudeText == "--north"; },
       "a value option takes the next argument whatever it is"},
      {{"--"}, [](const TReportOptions& o) { return !o.Help; }, "the end of the options"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.holds(Parsed(c.args))) << c.what;
  }
}

TEST(ParseReportArgs, RefusesWhatCannotGoTogether) {
  struct Case {
    Args args;
    const char* error;
  };
  const Case cases[] = {
      {{"--place", "1,2", "--lat", "3"}, "option --place cannot be used with --lat"},
      {{"--lon", "3", "--place", "1,2"}, "option --place cannot be used with --lon"},
      {{"--place", "1,2", "--south"}, "option --place cannot be used with --south"},
      {{"--west", "--place", "1,2"}, "option --place cannot be used with --west"},
      {{"--city", "Berlin", "--place", "1,2"}, "option --city cannot be used with --place"},
      {{"--lat", "3", "--city", "Berlin"}, "option --city cannot be used with --lat"},
      {{"--city", "Berlin", "--east"}, "option --city cannot be used with --east"},
      {{"--city", "Berlin", "--dst", "1"},
       "option --dst needs --zone with --city: the place's own zone keeps its daylight saving"},
      {{"--city", " "}, "option --city needs a place's name"},
      {{"--tz", "UTC", "--zone", "3"}, "option --tz cannot be used with --zone"},
      {{"--dst", "1", "--tz", "UTC"}, "option --tz cannot be used with --dst"},
      {{"--year", "2026", "--from", "2026-01-01", "--to", "2026-02-01"},
       "option --year cannot be used with --from"},
      {{"--csv", "--json"}, "option --csv cannot be used with --json"},
      {{"--year", "2026", "--analemma", "shadow"}, "option --analemma cannot be used with --year"},
      {{"--year", "2026", "--png", "a.png"}, "option --png cannot be used with --year"},
      {{"--year", "2026", "--date", "2026-01-01"}, "option --date cannot be used with --year"},
      {{"--from", "2026-01-01", "--to", "2026-01-02", "--time", "10:00"},
       "option --time cannot be used with --from"},
      // --csv alone is the entered date's one-row table: nothing to paint, its rows at noon.
      {{"--csv", "--png", "a.png"}, "option --png cannot be used with --csv"},
      {{"--png=a.png", "--csv"}, "option --png cannot be used with --csv"},
      {{"--csv", "--time", "10:00"}, "option --time cannot be used with --csv"},
      {{"--from", "2026-01-01"}, "option --from needs --to"},
      {{"--to", "2026-01-01"}, "option --to needs --from"},
      {{"--from", "2026-02-01", "--to", "2026-01-31"},
       "the range ends before it begins: --from 2026-02-01 lies after --to 2026-01-31"},
      {{"--from", "2026-02-30", "--to", "2026-03-01"},
       "invalid date '2026-02-30' for --from, expected YYYY-MM-DD"},
      {{"--year", "26"}, "invalid year '26', expected YYYY (0002 to 9999)"},
      {{"--year", "0000"}, "invalid year '0000', expected YYYY (0002 to 9999)"},
      // A date's day of the year counts from the year before: the year 1 has none to count from.
      {{"--year", "0001"}, "invalid year '0001', expected YYYY (0002 to 9999)"},
      {{"--date", "0001-06-01"},
       "invalid date '0001-06-01', expected YYYY-MM-DD from 0002-01-01 to 9999-12-31"},
      {{"--from", "0001-12-31", "--to", "0002-01-31"},
       "invalid date '0001-12-31' for --from, expected YYYY-MM-DD from 0002-01-01 to 9999-12-31"},
      {{"--precise", "--analemma", "sun", "--date", "9999-03-01"},
       "the precise analemma samples days 5 to 370 of the date's year, into the next one: the "
       "last year it can show is 9998"},
      {{"--place", "91,0"}, "invalid place '91,0', expected LAT,LON in decimal degrees, north and "
                            "east positive (-90 to 90, -180 to 180)"},
      {{"--place", "0,180.5"}, "invalid place '0,180.5', expected LAT,LON in decimal degrees, "
                               "north and east positive (-90 to 90, -180 to 180)"},
      {{"--place", "1e1,2"}, "invalid place '1e1,2', expected LAT,LON in decimal degrees, north "
                             "and east positive (-90 to 90, -180 to 180)"},
      {{"--place", "52.5"}, "invalid place '52.5', expected LAT,LON in decimal degrees, north and "
                            "east positive (-90 to 90, -180 to 180)"},
      {{"--place", "52.5, 13"}, "invalid place '52.5, 13', expected LAT,LON in decimal degrees, "
                                "north and east positive (-90 to 90, -180 to 180)"},
      {{"--place", "nan,0"}, "invalid place 'nan,0', expected LAT,LON in decimal degrees, north "
                             "and east positive (-90 to 90, -180 to 180)"},
      {{"--tz", "Mars/Olympus_Mons"}, "unknown time zone 'Mars/Olympus_Mons'"},
      // A name is never a path: nothing outside the zone data is opened.
      {{"--tz", "../../../etc/passwd"}, "unknown time zone '../../../etc/passwd'"},
      {{"--tz", "/usr/share/zoneinfo/UTC"}, "unknown time zone '/usr/share/zoneinfo/UTC'"},
      {{"--tz", ""}, "unknown time zone ''"},
      // Only the database's names: never a rule string read by the shape of a POSIX rule, whose
      // letters name no zone ("Tokyo" ran in UTC, "utc+5" at -05:00), nor the leap-second files.
      {{"--tz", "Tokyo"}, "unknown time zone 'Tokyo', did you mean Asia/Tokyo?"},
      {{"--tz", "berlin"}, "unknown time zone 'berlin', did you mean Europe/Berlin?"},
      {{"--tz", "CEST"}, "unknown time zone 'CEST'"},
      {{"--tz", "SYSTEM"}, "unknown time zone 'SYSTEM'"},
      {{"--tz", "UTC+5"}, "unknown time zone 'UTC+5'"},
      {{"--tz", "utc+5"}, "unknown time zone 'utc+5'"},
      {{"--tz", "XXX-99"}, "unknown time zone 'XXX-99'"},
      {{"--tz", "right/Europe/Berlin"}, "unknown time zone 'right/Europe/Berlin'"},
      {{"--tz"}, "option --tz needs a value"},
      {{"--json=1"}, "option --json takes no value"},
      {{"-x"}, "unknown option '-x'"},
      {{"-hx"}, "unknown option '-hx'"},
      {{"-h=1"}, "option -h takes no value"},
      {{"-hq="}, "option -q takes no value"},
      {{"-x=h"}, "unknown option '-x=h'"},
      {{"--=1"}, "unknown option '--=1'"},
      {{"--LAT", "1"}, "unknown option '--LAT'"},
      {{"-"}, "unexpected argument '-'"},
      // The first fault in the order of the command line; an argument that is no option only
      // once every option has been read.
      {{"--bogus", "--lat"}, "unknown option '--bogus'"},
      {{"--lat", "1", "--csv=1", "--bogus"}, "option --csv takes no value"},
      {{"70 11", "--bogus"}, "unknown option '--bogus'"},
      {{"70 11", "--lat"}, "option --lat needs a value"},
      {{"--lat", "1", "70 11", "71"}, "unexpected argument '70 11'"},
      {{"--", "70 11"}, "unexpected argument '70 11'"},
      {{"--", "--bogus"}, "unexpected argument '--bogus'"},
  };
  for (const Case& c : cases) {
    TReportOptions options;
    std::string error;
    EXPECT_FALSE(ParseReportArgs(c.args, options, error)) << c.args.front();
    EXPECT_EQ(error, c.error);
  }
}

// An echoed argument is cut to 60 shown characters, followed by three dots and its full size in
// bytes. The three inputs reach that limit with plain letters, with a two-byte character across
// it, and with control characters alone.
TEST(ParseReportArgs, EchoesALongArgumentCutToAReadableLength) {
  // The two dashes and 100000 letters make the 100002 bytes of the message. The dashes count
  // towards the 60 as well, which leaves 58 letters to show.
  const std::string huge = "--" + std::string(100'000, 'x');
  TReportOptions options;
  std::string error;
  // The assertion is fatal because the text compared next means nothing unless the parser refused
  // the argument. The same error string serves all three calls, and since the whole text is
  // compared, each call has to replace what the last one left.
  ASSERT_FALSE(ParseReportArgs({huge}, options, error));
  EXPECT_EQ(error, "unknown option '--" + std::string(58, 'x') + "...' (100002 bytes)");
  // Cut before a character of several bytes, never inside it; a control character still
  // shown, and counted as the four characters it shows as.
  const std::string umlauts = "\x1b" + std::string(55, 'a') + "\xC3\xA4\xC3\xA4" + std::string(50, 'b');
  // The escape character shows as four characters and with the 55 letters makes 59. The next
  // character takes two bytes and would reach 61, so the cut comes at 59. The size counts the
  // bytes as given, not as shown: 1 + 55 + 4 + 50 = 110.
  ASSERT_FALSE(ParseReportArgs({"--zone", umlauts}, options, error));
  EXPECT_EQ(error, "invalid zone '\\x1B" + std::string(55, 'a') + "...' (110 bytes), expected 0 to 29");
  // Each of these bytes shows as four characters, so 60 / 4 = 15 of the 500 fit and no escape is
  // cut in the middle.
  const std::string controls(500, '\x15');
  ASSERT_FALSE(ParseReportArgs({"--place", controls}, options, error));
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += "\\x15";
  EXPECT_EQ(error, "invalid place '" + fifteen +
                       "...' (500 bytes), expected LAT,LON in decimal degrees, north and east "
                       "positive (-90 to 90, -180 to 180)");
}

// Goes through the whole command and not just the parser, to check what the user sees: exit status
// 2, nothing on standard output, and the hint. For a zone name the hint leads to --list-zones,
// where the refused coordinates above lead to --help.
TEST(RunZenthraReport, AnUnknownZoneNamePointsToTheList) {
  std::ostringstream out, err;
  EXPECT_EQ(RunZenthraReport({"--tz", "Europe/Atlantis"}, out, err, {}, 37027), 2);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "zenthra-report: unknown time zone 'Europe/Atlantis' (see zenthra-report --list-zones)\n");
}

// Fills in the place directly, without the parser, so that the test is about the step from options
// to inputs alone.
TEST(ReportInputsOf, APlaceIsTakenAsItsNumbers) {
  // Signed decimal degrees as they stand, with no D M S text between: -0 is the northern and
  // eastern 0.
  const struct {
    // The rows cover both signs, a zero with a minus sign, a longitude only just west of 0, and
    // values at or close to the upper limits.
    double lat, lon;
  } cases[] = {{-33.8688, 151.2093}, {52.52, -13.405}, {-0.0, -0.000001}, {89.9999999, 180}};
  for (const auto& c : cases) {
    TReportOptions o;
    o.Place = TReportOptions::TPlace{c.lat, c.lon};
    bool readable = false;
    const TObserverInput input = InputsOf(o, 40000, &readable);
    EXPECT_TRUE(readable) << c.lat;
    // Widening a double to long double is exact, so equality here shows that the value arrived
    // without being rounded or split into degrees, minutes and seconds on the way.
    EXPECT_EQ(input.Latitude, static_cast<long double>(c.lat)) << c.lat;
    // The equality above can't see this, because -0.0 == 0.0 holds. Only the sign bit tells the
    // two zeros apart; for -33.8688 the bit is set as well, and the second condition lets that
    // pass.
    EXPECT_FALSE(std::signbit(input.Latitude) && input.Latitude == 0) << c.lat;
    EXPECT_EQ(input.Longitude, static_cast<long double>(c.lon)) << c.lon;
    EXPECT_EQ(input.DateSerial, 40000);
  }
}

}  // namespace
}  // namespace zenthra
