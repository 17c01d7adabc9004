// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "app/ZoneList.h"

namespace zenthra {
namespace {

using Args = std::vector<std::string>;

TReportOptions Parsed(const Args& args) {
  TReportOptions options;
  std::string error;
  EXPECT_TRUE(ParseReportArgs(args, options, error)) << error;
  EXPECT_TRUE(error.empty());
  return options;
}

TEST(ParseReportArgs, NoArgumentsAreTheWindowsDefaults) {
  const TReportOptions o = Parsed({});
  EXPECT_EQ(o.LatitudeText, "32 45 22");
  EXPECT_EQ(o.NorthSouthIndex, 0);
  EXPECT_EQ(o.LongitudeText, "70 11 ");
  EXPECT_EQ(o.EastWestIndex, 1);
  EXPECT_FALSE(o.DateSerial.has_value());
  EXPECT_EQ(o.ClockTime, 0.5);
  EXPECT_EQ(o.ZoneIndex, 7);
  EXPECT_EQ(o.DaylightIndex, 0);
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
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.holds(Parsed(c.args))) << c.what;
  }
}

TEST(ParseReportArgs, UsageErrorsNameWhatIsWrong) {
  struct Case {
    Args args;
    const char* error;
  };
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
  for (const Case& c : cases) {
    TReportOptions options;
    std::string error;
    EXPECT_FALSE(ParseReportArgs(c.args, options, error)) << c.args.front();
    EXPECT_EQ(error, c.error);
  }
}

TEST(RawInputsOf, TheControlsHoldTheOptionsValues) {
  const TReportOptions o =
      Parsed({"--lat", "10", "--south", "--lon", "20 30", "--east", "--zone", "21", "--dst", "1",
              "--time", "06:00"});
  const TRawInputs raw = RawInputsOf(o, 40000);
  EXPECT_EQ(raw.PickedDate, 40000);  // today when no date is given
  EXPECT_EQ(raw.ZoneEntry, "GMT+05:30 Bombay, Calcutta, Madras, New Delhi, Colombo");
  EXPECT_EQ(raw.LatitudeText, "10");
  EXPECT_EQ(raw.NorthSouthIndex, 1);
  EXPECT_EQ(raw.LongitudeText, "20 30");
  EXPECT_EQ(raw.EastWestIndex, 0);
  EXPECT_EQ(raw.DaylightIndex, 1);
  EXPECT_EQ(raw.PickedTime, 0.25);
  EXPECT_EQ(RawInputsOf(Parsed({"--date", "2001-05-16"}), 40000).PickedDate, 37027);
  EXPECT_EQ(RawInputsOf(Parsed({}), 0).ZoneEntry, kTimeZoneEntries[kDefaultZoneIndex]);
}

}  // namespace
}  // namespace zenthra
