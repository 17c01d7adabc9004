// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "core/DateSerial.h"
#include "core/Inputs.h"
#include "core/NumberText.h"
#include "app/SunState.h"
#include "plot/Analemma.h"
#include "report/NamedZone.h"
#include "report/SunReport.h"
#include "app/ZoneList.h"
#include "tests/report/RecordingView.h"
#include "tests/support/StartupValues.h"

namespace zenthra {
namespace {

// Separators, date format, time format and locale name are passed in by hand, so the expected
// texts do not depend on the machine's locale. With "M/d/yyyy" the date of day 37027 is written
// 5/16/2001.
const TRegionalSettings kC{".", ":", "M/d/yyyy", "h:mm:ss AP", "C"};
// Differs from kC in the decimal separator and in both formats: the same day is written 16.05.01,
// and 22.00 seconds become 22,00.
const TRegionalSettings kGerman{",", ":", "dd.MM.yy", "HH:mm:ss", "de_DE"};
// Days counted from 1899-12-30. 2001-01-01 is 36892 and May 16 is the 136th day of that year, so
// 36892 + 135 = 37027.
constexpr double k16May2001 = 37027;
// The place line for the default coordinates. A western longitude is written with a minus sign, so
// "70 11 " West becomes -70 11  0.00.
const char* const kDefaultLine2 =
    "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  5/16/2001";

// What one call of RunZenthraReport gave back. The call runs inside the test process, so the
// status is the function's return value and both texts come from string streams.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Calls the command directly, with `today` in place of the clock. A test that gives no --date
// therefore still has a fixed result, by default the report for 2001-05-16.
Outcome RunWith(const std::vector<std::string>& args, const TRegionalSettings& regional = kC,
            double today = k16May2001) {
  std::ostringstream out, err;
  const int status = RunZenthraReport(args, out, err, regional, today);
  return {status, out.str(), err.str()};
}

// The LF-ended lines of a text; a text that does not end in LF keeps its last piece apart.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Each round takes the text up to the next LF and moves on past it, so an empty line is kept as
  // an empty string: "a\n\n" gives "a" and "". An empty text gives no lines.
  for (size_t lf; (lf = text.find('\n', start)) != std::string::npos; start = lf + 1) {
    lines.push_back(text.substr(start, lf - start));
  }
  // The marker makes a missing final LF visible: "a\nb" gives "a" and "<unterminated>b", which
  // matches no expected line. Without it, output cut off before its last LF would compare equal to
  // complete output.
  if (start != text.size()) lines.push_back("<unterminated>" + text.substr(start));
  return lines;
}

// What the window appends for "Compute Sunrise/Sunset" with these raw inputs.
std::vector<std::string> WindowReport(const TRawInputs& raw, const TRegionalSettings& regional) {
  TZenthraState state;
  state.Regional = regional;
  // No plot mode is set because the report lines alone are compared here.
  state.Plot.PlotMode = TPlotMode::None;
  TRecordingView view(state);
  view.Raw = raw;
  // The click handler takes its inputs from view.Raw and leaves its lines in view.Report, so Raw
  // and the regional settings must be filled in before this call.
  ShowBtnClick(state, view);
  return view.Report;
}

// The spot checks pin the wording of a few lines; the comparison with WindowReport at the end then
// covers all twelve. A change to the report text made for just one of the two front ends fails
// here.
TEST(RunZenthraReport, PrintsTheWindowsReportForItsDefaults) {
  const Outcome run = RunWith({"--date", "2001-05-16"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = LinesOf(run.out);
  ASSERT_EQ(lines.size(), 12U) << run.out;
  EXPECT_EQ(lines[0], "**********************************");
  EXPECT_EQ(lines[1], kDefaultLine2);
  EXPECT_EQ(lines[9], "");
  EXPECT_EQ(lines[10].rfind("12:00:00 PM local time,  Azimuth: ", 0), 0U) << lines[10];

  EXPECT_EQ(lines, WindowReport(testing::StartRawInputs(), kC));
}

TEST(RunZenthraReport, WithoutADateItReportsToday) {
  // 38524 is 2005-06-21: 2005-01-01 is 38353 and June 21 is the 172nd day. It differs from
  // RunWith's default, so a report that ignored `today` would show another date.
  const Outcome run = RunWith({}, kC, 38524);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(LinesOf(run.out).at(1),
            "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  6/21/2005");
}

// A zone named with --tz is named in the report's first line, with the offset in force at the
// entered instant, as the window's report names a zone chosen by its name; the report is the
// window's for that zone. A zone of the list (--zone) is named nowhere in the report.
TEST(RunZenthraReport, ANamedZoneIsNamedInTheReportsFirstLineAsTheWindowNamesIt) {
  const struct {
    const char* zone;
    const char* date;
    double serial;
    const char* lat;  // north
    const char* lon;  // east, or west with a leading "-"
    const char* label;
  } cases[] = {
      {"America/Anchorage", "2027-01-03", EncodeDateSerial(2027, 1, 3), "61 13", "-149 54",
       "America/Anchorage (UTC-09:00)"},
      {"America/Anchorage", "2027-07-03", EncodeDateSerial(2027, 7, 3), "61 13", "-149 54",
       "America/Anchorage (UTC-08:00)"},
      {"Asia/Kathmandu", "2027-01-03", EncodeDateSerial(2027, 1, 3), "27 42", "85 19",
       "Asia/Kathmandu (UTC+05:45)"},
      // Half an hour of daylight saving: no choice of the list, added to the zone's hours.
      {"Australia/Lord_Howe", "2027-01-03", EncodeDateSerial(2027, 1, 3), "31 33", "159 05",
       "Australia/Lord_Howe (UTC+11:00)"},
  };
  for (const auto& c : cases) {
    const bool west = c.lon[0] == '-';
    const std::string lon = west ? c.lon + 1 : c.lon;
    const std::vector<std::string> where = {"--lat", c.lat, "--lon", lon, west ? "--west" : "--east",
                                            "--date", c.date};
    std::vector<std::string> named = where;
    named.insert(named.end(), {"--tz", c.zone});
    const Outcome run = RunWith(named);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = LinesOf(run.out);
    ASSERT_GE(lines.size(), 2U) << run.out;
    std::vector<std::string> listed = where;
    listed.insert(listed.end(), {"--zone", "3"});
    EXPECT_EQ(lines[1], LinesOf(RunWith(listed).out).at(1) + "  " + c.label);

    TRawInputs raw = testing::StartRawInputs();
    raw.PickedDate = c.serial;
    raw.LatitudeText = c.lat;
    raw.LongitudeText = lon;
    raw.EastWestIndex = west ? 1 : 0;
    raw.NamedZone =
        NamedZoneReadingAt(QTimeZone(QByteArray(c.zone)), c.serial, raw.PickedTime).Time;
    EXPECT_EQ(lines, WindowReport(raw, kC)) << c.zone;
  }
}

// Without --date, a zone named by --tz takes today on its own clock at the present instant, not
// the system's date: at 22:50 on 3 January in Anchorage it is 07:50 UTC on the 4th. A zone of
// the list, and a run that is given no instant, keep the system's date.
TEST(RunZenthraReport, WithoutADateANamedZoneTakesTodayOnItsOwnClock) {
  // 2027-01-04 07:50:00 UTC: 22:50 on 3 January in Anchorage.
  constexpr int64_t kAt0750Utc = 1799049000;
  const double k3Jan2027 = EncodeDateSerial(2027, 1, 3);
  const double k4Jan2027 = EncodeDateSerial(2027, 1, 4);
  const struct {
    std::vector<std::string> args;
    std::optional<int64_t> now;
    double systemDate;
    const char* date;  // the report's date, or the list's, the table's or the JSON's
  } cases[] = {
      {{"--tz", "America/Anchorage"}, kAt0750Utc, k4Jan2027, "  1/3/2027  "},
      {{"--tz", "America/Anchorage", "--precise", "--events"}, kAt0750Utc, k4Jan2027,
       "\n2027-01-03  "},
      {{"--tz", "America/Anchorage", "--csv"}, kAt0750Utc, k4Jan2027, "\n2027-01-03,"},
      {{"--tz", "America/Anchorage", "--json"}, kAt0750Utc, k4Jan2027,
       "\"date\": \"2027-01-03\""},
      {{"--tz", "Etc/GMT+12"}, kAt0750Utc, k4Jan2027, "  1/3/2027  "},
      // East of the system's zone the zone's date is already the next one.
      {{"--tz", "Pacific/Kiritimati"}, kAt0750Utc - 12 * 3600, k3Jan2027, "  1/4/2027  "},
      // An entered date is the date.
      {{"--tz", "America/Anchorage", "--date", "2027-01-04"}, kAt0750Utc, k4Jan2027,
       "  1/4/2027  "},
      // A zone of the list: the system's date, as before; and so without an instant.
      {{"--zone", "3"}, kAt0750Utc, k4Jan2027, "  1/4/2027"},
      {{"--tz", "America/Anchorage"}, std::nullopt, k4Jan2027, "  1/4/2027  "},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--place", "61.2181,-149.9003"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    ASSERT_EQ(RunZenthraReport(args, out, err, kC, c.systemDate, c.now), 0) << err.str();
    EXPECT_NE(out.str().find(c.date), std::string::npos)
        << c.args[1] << " " << c.args.back() << ": " << out.str().substr(0, 300);
  }
}

TEST(RunZenthraReport, WithoutADateOrATimeANamedZoneTakesNowOnItsOwnClock) {
  // 2027-01-04 07:50:31 UTC: 22:50:31 on 3 January in Anchorage, 08:50:31 in Berlin.
  constexpr int64_t kAt075031Utc = 1799049031;
  const double k4Jan2027 = EncodeDateSerial(2027, 1, 4);
  const struct {
    std::vector<std::string> args;
    const char* time;  // the report's line of the sun at the entered time
  } cases[] = {
      {{"--tz", "America/Anchorage"}, "10:50:31 PM local time"},
      {{"--tz", "Europe/Berlin"}, "8:50:31 AM local time"},
      // An entered time, or a date alone, keeps the default clock time of the date.
      {{"--tz", "America/Anchorage", "--time", "09:30"}, "9:30:00 AM local time"},
      {{"--tz", "America/Anchorage", "--date", "2027-01-03"}, "12:00:00 PM local time"},
      // A zone of the list keeps the default time.
      {{"--zone", "3"}, "12:00:00 PM local time"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--place", "61.2181,-149.9003"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    ASSERT_EQ(RunZenthraReport(args, out, err, kC, k4Jan2027, kAt075031Utc), 0) << err.str();
    EXPECT_NE(out.str().find(c.time), std::string::npos)
        << c.args[1] << " " << c.args.back() << ": " << out.str();
  }
}

// Gives a value for each input of the report and compares the result with the window's report for
// the same values, set field by field in TRawInputs below. An option that was parsed but not
// passed on would make the two differ.
TEST(RunZenthraReport, EveryOptionReachesTheReport) {
  const std::vector<std::string> args = {"--lat", "10",   "--south", "--lon",  "20 30",
                                         "--east", "--zone", "21",     "--dst",  "1",
                                         "--time", "06:15:30", "--date", "2005-06-21"};
  const Outcome run = RunWith(args);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = LinesOf(run.out);
  ASSERT_EQ(lines.size(), 12U);
  EXPECT_EQ(lines[1], "ZENTHRA: Longitude: 20 30  0.00, Latitude:-10  0  0.00  6/21/2005");
  EXPECT_EQ(lines[10].rfind("6:15:30 AM local time", 0), 0U) << lines[10];

  TRawInputs raw;
  raw.PickedDate = 38524;
  // The window holds the text of the chosen zone entry, while the option takes its number; this is
  // the entry that --zone 21 has to select.
  raw.ZoneEntry = "GMT+05:30 Bombay, Calcutta, Madras, New Delhi, Colombo";
  raw.LongitudeText = "20 30";
  // Index 0 is East, as --east gives; for the latitude, index 1 is South.
  raw.EastWestIndex = 0;
  raw.LatitudeText = "10";
  raw.NorthSouthIndex = 1;
  raw.DaylightIndex = 1;
  // The time is a fraction of a day: 6:15:30 is 22530 seconds, and 22530 / 86400 is about 0.2608.
  raw.PickedTime = (6 * 3600 + 15 * 60 + 30) / 86400.0;
  EXPECT_EQ(lines, WindowReport(raw, kC));
}

TEST(RunZenthraReport, NotesShortenTheReport) {
  struct Case {
    std::vector<std::string> args;
    size_t lineCount;
    const char* line3;
  };
  // The full report has 12 lines. When the sun never sets or never rises, a note stands in third
  // place and the report shrinks to 10 lines. At 62 degrees in June the sunrise line is still
  // third, but the report is one line short.
  const Case cases[] = {
      {{"--lat", "70", "--lon", "15", "--east", "--zone", "14", "--date", "2001-06-21"}, 10,
       "For 6/21/2001 the sun Sun never sets"},
      {{"--lat", "80", "--lon", "15", "--east", "--zone", "14", "--date", "2001-12-21"}, 10,
       "For 12/21/2001 the sun Sun never rises"},
      {{"--lat", "62", "--lon", "15", "--east", "--zone", "14", "--date", "2001-06-21"}, 11,
       "Sunrise:     "},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = LinesOf(run.out);
    ASSERT_EQ(lines.size(), c.lineCount) << run.out;
    // rfind with position 0 can match just at the start of the line, so this is a prefix test.
    EXPECT_EQ(lines[2].rfind(c.line3, 0), 0U) << lines[2];
  }
}

TEST(RunZenthraReport, WritesInTheRegionalSettings) {
  const Outcome run = RunWith({"--date", "2001-05-16"}, kGerman);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(LinesOf(run.out).at(1),
            "ZENTHRA: Longitude:-70 11  0,00, Latitude: 32 45 22,00  16.05.01");
  // Seconds of a coordinate are read with the regional decimal separator too.
  EXPECT_EQ(LinesOf(RunWith({"--lat", "32 45 22,5", "--date", "2001-05-16"}, kGerman).out).at(1),
            "ZENTHRA: Longitude:-70 11  0,00, Latitude: 32 45 22,50  16.05.01");
  // The comma is accepted because it is the regional separator, not in general: with "." as the
  // separator the same text is a usage error. The reverse does not hold, since the next test reads
  // 52.52 under the German settings.
  EXPECT_EQ(RunWith({"--lat", "32 45 22,5"}, kC).status, 2);
}

TEST(RunZenthraReport, ReadsCoordinatesAsPeopleHaveThem) {
  struct Case {
    std::vector<std::string> args;
    // A reference is enough here: kC and kGerman are constants of the namespace and outlive the
    // cases.
    const TRegionalSettings& regional;
    const char* line2;  // the place as the report writes it back
  };
  // 52.52 degrees are 52 degrees and 0.52 * 60 = 31.2 minutes, and 0.2 * 60 gives 12 seconds. In
  // the same way 13.405 becomes 13 24 18. The decimal, decimal-minute and D M S spellings must all
  // end in this one line.
  const char* const kBerlin =
      "ZENTHRA: Longitude: 13 24 18.00, Latitude: 52 31 12.00  5/16/2001";
  // The sign rules are the subtle part. "-33.8688" gives South with or without --south, so sign
  // and option do not cancel each other. "-33 52 7.68" without --south comes out as 33 North,
  // because the sign of D M S text is dropped.
  const Case cases[] = {
      {{"--lat", "52.52", "--lon", "13.405", "--east"}, kC, kBerlin},
      {{"--lat", "52 31.2", "--lon", "13 24.3", "--east"}, kC, kBerlin},
      {{"--lat", "52 31 12", "--lon", "13 24 18", "--east"}, kC, kBerlin},
      {{"--lat=52.52", "--lon=13 24.3", "--east"}, kC, kBerlin},
      {{"--lat", "40 42 51", "--lon", "74 0 21"}, kC,
       "ZENTHRA: Longitude:-74  0 21.00, Latitude: 40 42 51.00  5/16/2001"},
      {{"--lat", "-33.8688", "--south", "--lon", "151.2093", "--east"}, kC,
       "ZENTHRA: Longitude:151 12 33.48, Latitude:-33 52  7.68  5/16/2001"},
      // Decimal degrees as maps give them: the minus sign gives the side (the default
      // longitude's hemisphere is West, which --east turns); in D M S text it has none.
      {{"--lat", "-33.8688", "--lon", "151.2093", "--east"}, kC,
       "ZENTHRA: Longitude:151 12 33.48, Latitude:-33 52  7.68  5/16/2001"},
      {{"--lat", "-33 52 7.68", "--lon", "-151 12 33.48", "--east"}, kC,
       "ZENTHRA: Longitude:151 12 33.48, Latitude: 33 52  7.68  5/16/2001"},
      {{"--lat", "90", "--lon", "0.0001", "--east"}, kC,
       "ZENTHRA: Longitude:  0  0  0.36, Latitude: 90  0  0.00  5/16/2001"},
      {{"--lat", "52,52", "--lon", "13 24,3", "--east"}, kGerman,
       "ZENTHRA: Longitude: 13 24 18,00, Latitude: 52 31 12,00  16.05.01"},
      {{"--lat", "52.52", "--lon", "13.405", "--east"}, kGerman,
       "ZENTHRA: Longitude: 13 24 18,00, Latitude: 52 31 12,00  16.05.01"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--date", "2001-05-16", "--zone", "14"});
    const Outcome run = RunWith(args, c.regional);
    ASSERT_EQ(run.status, 0) << c.args.at(1) << ": " << run.err;
    EXPECT_EQ(run.err, "") << c.args.at(1);
    ASSERT_GE(LinesOf(run.out).size(), 2U) << c.args.at(1);
    EXPECT_EQ(LinesOf(run.out)[1], c.line2) << c.args.at(1);
  }
  // The window reads its fields the same way: the same report, byte for byte.
  TRawInputs raw = testing::StartRawInputs();
  // The two coordinates use different spellings on purpose, decimal minutes for the latitude and
  // decimal degrees for the longitude, so that both go through the window's reading as well.
  raw.LatitudeText = "52 31.2";
  raw.LongitudeText = "13.405";
  raw.EastWestIndex = 0;
  raw.ZoneEntry = kTimeZoneEntries[14];
  const std::vector<std::string> window = WindowReport(raw, kC);
  EXPECT_EQ(LinesOf(RunWith({"--lat", "52 31.2", "--lon", "13.405", "--east", "--date",
                             "2001-05-16", "--zone", "14"})
                        .out),
            window);
}

// The two coordinates follow different rules. A latitude is refused as soon as it passes 90, even
// by a hundredth of a second as in "90 0 0.01"; a longitude past 180 is accepted and means the
// same meridian counted the other way.
TEST(RunZenthraReport, ALatitudeBeyondAPoleIsRefusedAndALongitudeGoesRound) {
  const std::string beyond = "must be 0 to 90 degrees (see zenthra-report --help)\n";
  for (const char* latitude : {"95", "90.0001", "90 0 0.01", "-95"}) {
    for (const char* output : {"--csv", "--json", "--date"}) {
      std::vector<std::string> args = {"--lat", latitude, output};
      // --date needs a value, unlike --csv and --json. It stands for the plain report here, so the
      // refusal is checked for three forms of output.
      if (std::string(output) == "--date") args.push_back("2026-06-21");
      const Outcome run = RunWith(args);
      EXPECT_EQ(run.status, 2) << latitude << " " << output;
      EXPECT_EQ(run.out, "") << latitude << " " << output;
      EXPECT_EQ(run.err, "zenthra-report: invalid latitude '" + std::string(latitude) + "', " +
                             beyond)
          << latitude << " " << output;
    }
  }
  // 190 degrees east is 170 west: the report's times and the sun's place agree, to the minute
  // and to the tenth of a degree they are written with; only the place line writes what was
  // given.
  for (const char* model : {"--zone", "--precise"}) {
    std::vector<std::string> east = {"--lon", "190", "--east", "--date", "2026-06-21"};
    std::vector<std::string> west = {"--lon", "170", "--west", "--date", "2026-06-21"};
    // "--zone" is just the label of the run with the default model; no such option is added. Only
    // "--precise" goes into the arguments.
    if (std::string(model) == "--precise") {
      east.push_back(model);
      west.push_back(model);
    }
    const std::vector<std::string> e = LinesOf(RunWith(east).out);
    const std::vector<std::string> w = LinesOf(RunWith(west).out);
    ASSERT_EQ(e.size(), w.size()) << model;
    ASSERT_GE(e.size(), 12U) << model;
    EXPECT_EQ(e[1], "ZENTHRA: Longitude:190  0  0.00, Latitude: 32 45 22.00  6/21/2026");
    // Index 1 is left out because it is the place line, which writes 190 for one run and -170 for
    // the other.
    for (size_t i : {2, 3, 4, 5, 10}) EXPECT_EQ(e[i], w[i]) << model << " line " << i + 1;
  }
}

// Status 2 stands for input refused as a usage error, 1 for a calculation that failed on accepted
// input, and 0 for success.
TEST(RunZenthraReport, ExitStatusAndMessages) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // A refused coordinate is a usage error in the window's words, each coordinate's own line.
  const auto refused = [](const std::string& coordinate, const std::string& text,
                          const std::string& rule) {
    return "zenthra-report: invalid " + coordinate + " '" + text + "', " + rule +
           " (see zenthra-report --help)\n";
  };
  const std::string kNumbers = "must be 1 to 3 numbers separated by spaces";
  // Messages come in a fixed order, longitude before latitude, even when --lat was given first.
  // The size of a number matters differently too: 1e4931 seconds fail the latitude's range check
  // with status 2, but a longitude has no such range and ends in an overflow with status 1. The
  // 2^31 degrees pass with --analemma, whose output has no place line.
  const Case cases[] = {
      {{"--lon", "70 1l"}, 2, refused("longitude", "70 1l", kNumbers)},
      {{"--lat", ""}, 2, refused("latitude", "", kNumbers)},
      {{"--lat", "   ", "--lon", "- 70"}, 2,
       refused("longitude", "- 70", kNumbers) + refused("latitude", "   ", kNumbers)},
      {{"--lon", "x", "--analemma", "shadow"}, 2, refused("longitude", "x", kNumbers)},
      {{"--lon", "x", "--analemma", "south", "--csv"}, 2, refused("longitude", "x", kNumbers)},
      {{"--lon", "x", "--year", "2026"}, 2, refused("longitude", "x", kNumbers)},
      {{"--lat", "95", "--json"}, 2, refused("latitude", "95", "must be 0 to 90 degrees")},
      {{"--lat", "0 0 1e4931"}, 2, refused("latitude", "0 0 1e4931", "must be 0 to 90 degrees")},
      {{"--lat", "\x1b[31m"}, 2, refused("latitude", "\\x1B[31m", kNumbers)},
      {{"--zone", "31"}, 2,
       "zenthra-report: invalid zone '31', expected 0 to 29 (see zenthra-report --help)\n"},
      {{"--frobnicate"}, 2,
       "zenthra-report: unknown option '--frobnicate' (see zenthra-report --help)\n"},
      // 2^31 degrees cannot be written as D M S.
      {{"--lon", "2147483647 60"}, 1, "Range check error\n"},
      {{"--lon", "2147483647 60", "--analemma", "shadow"}, 0, ""},
      {{"--date", "0001-01-01"}, 2,
       "zenthra-report: invalid date '0001-01-01', expected YYYY-MM-DD from 0002-01-01 to "
       "9999-12-31 (see zenthra-report --help)\n"},
      {{"--lon", "0 0 1e4931"}, 1, "Floating point overflow\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunWith(c.args);
    // The modulo keeps the index valid for the case with a single argument: 1 % 1 is 0, while
    // longer lists give 1.
    EXPECT_EQ(run.status, c.status) << c.args.front() << " " << c.args.at(1 % c.args.size());
    EXPECT_EQ(run.err, c.err) << c.args.front();
    // A failed run must leave standard output empty, so that a caller never takes a partial report
    // for a result.
    if (c.status != 0) {
      EXPECT_EQ(run.out, "") << c.args.front();
    }
  }
}

// -q and --quiet leave out the notes of a run that succeeded (a job run by cron mails every line
// it writes) and nothing else: the output is the same, and errors still reach stderr.
TEST(RunZenthraReport, QuietLeavesOutTheNotesAndKeepsTheErrors) {
  const std::vector<std::string> noted[] = {
      // The default zone far from the place's mean solar time: the report, the table, the list.
      {"--place", "52.52,13.405", "--date", "2026-06-21"},
      {"--place", "52.52,13.405", "--from", "2026-06-21", "--to", "2026-06-22"},
      {"--place", "52.52,13.405", "--date", "2026-06-21", "--events"},
      {"--place", "52.52,13.405", "--date", "2026-06-21", "--analemma", "sun"},
      // A local time the clocks skip.
      {"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--date", "2026-03-29", "--time",
       "02:30"},
  };
  for (const std::vector<std::string>& args : noted) {
    const Outcome loud = RunWith(args);
    ASSERT_EQ(loud.status, 0) << args.back() << ": " << loud.err;
    ASSERT_NE(loud.err.find("zenthra-report: note: "), std::string::npos) << args.back();
    for (const char* quiet : {"-q", "--quiet"}) {
      std::vector<std::string> quietArgs = args;
      quietArgs.insert(quietArgs.begin() + 2, quiet);
      const Outcome run = RunWith(quietArgs);
      EXPECT_EQ(run.status, 0) << quiet << " " << args.back();
      EXPECT_EQ(run.out, loud.out) << quiet << " " << args.back();
      EXPECT_EQ(run.err, "") << quiet << " " << args.back();
    }
  }
  const struct {
    std::vector<std::string> args;
    int status;
    const char* err;
  } failing[] = {
      {{"-q", "--lat", "95"}, 2,
       "zenthra-report: invalid latitude '95', must be 0 to 90 degrees (see zenthra-report "
       "--help)\n"},
      {{"--quiet", "--zone", "31"}, 2,
       "zenthra-report: invalid zone '31', expected 0 to 29 (see zenthra-report --help)\n"},
      {{"-q", "--lon", "2147483647 60"}, 1, "Range check error\n"},
  };
  for (const auto& c : failing) {
    const Outcome run = RunWith(c.args);
    EXPECT_EQ(run.status, c.status) << c.args.at(1);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(RunZenthraReport, AnalemmaPrintsItsExplanationInsteadOfTheReport) {
  std::string want;
  for (const std::string& line : AnalemmaExplanationLines()) want += line + "\n";
  // Pins the count, so that an empty explanation could not match an empty output below.
  ASSERT_EQ(AnalemmaExplanationLines().size(), 15U);
  for (const char* view : {"shadow", "south", "sun"}) {
    const Outcome run = RunWith({"--analemma", view, "--date", "2001-05-16"});
    EXPECT_EQ(run.status, 0) << view;
    EXPECT_EQ(run.out, want) << view;
    EXPECT_EQ(run.err, "") << view;
  }
}

// Splits a CSV row at its commas.
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::istringstream in(row);
  // getline yields nothing after a trailing comma, so "a,b," gives two fields. Callers check for
  // five fields before they index, which also catches a row whose last value is missing.
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

TEST(RunZenthraReport, AnalemmaDataAsCsv) {
  // In Newfoundland's half-hour zone, where the sun stands high at noon all year.
  const Outcome run = RunWith({"--analemma", "south", "--csv", "--date", "2001-05-16", "--zone", "9"},
                          kGerman);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> rows = LinesOf(run.out);
  // One header, 74 samples and the row for the entered day.
  ASSERT_EQ(rows.size(), 1 + 74 + 1U);
  EXPECT_EQ(rows.front(), "day,azimuth,altitude,x,y");
  // West is negative, as in the report. The literals are long double because the results are
  // compared as text with six decimals.
  const long double lon = -(70 + 11 / 60.0L), lat = 32 + 45 / 60.0L + 22 / 3600.0L;
  for (size_t i = 1; i <= 74; ++i) {
    const std::vector<std::string> f = Fields(rows[i]);
    ASSERT_EQ(f.size(), 5U) << rows[i];
    // Samples lie five days apart, from day 5 to day 370, so the last one runs past the end of the
    // year.
    const int32_t day = static_cast<int32_t>(5 * i);
    EXPECT_EQ(f[0], std::to_string(day));
    // The sample at the entered clock time in the zone's full offset, written with "." and six
    // decimals whatever the regional settings.
    TSunState sun;
    TPositionVector position;
    // Noon at an offset of -3.5 hours. An offset cut to whole hours would move the sun by half an
    // hour and change the azimuth and altitude compared below.
    ComputeSun(day, lon, lat, 12, -3.5L, 0, sun, position);
    // The decimal point is fixed although the run uses kGerman; a decimal comma would split the
    // number into two fields.
    EXPECT_EQ(f[1], NumberText(sun.Azimuth, 0, 6, ".")) << rows[i];
    EXPECT_EQ(f[2], NumberText(sun.Altitude, 0, 6, ".")) << rows[i];
    // Scaled into the 265 x 265 plot box, within 90% of it.
    EXPECT_GE(std::stoi(f[3]), 13);
    // 90% of 265 leaves a margin of 5%, about 13.25, on each side, so pixels run from 13 to 252
    // after rounding.
    EXPECT_LE(std::stoi(f[3]), 252);
    EXPECT_GE(std::stoi(f[4]), 13);
    EXPECT_LE(std::stoi(f[4]), 252);
  }
  const std::vector<std::string> mark = Fields(rows.back());
  ASSERT_EQ(mark.size(), 5U);
  EXPECT_EQ(mark[0], "mark");
  TSunState sun;
  TPositionVector position;
  // May 16 is day 31 + 28 + 31 + 30 + 16 = 136. It is no multiple of five, so the mark has to be
  // computed for itself and cannot be copied from a sample.
  ComputeSun(136, lon, lat, 12, -3.5L, 0, sun, position);
  EXPECT_EQ(mark[1], NumberText(sun.Azimuth, 0, 6, "."));
  EXPECT_EQ(mark[2], NumberText(sun.Altitude, 0, 6, "."));
}

// At midnight the sun is below the horizon in all samples at the default latitude. That is a
// success with no data: the mark row is missing too, so a reader of the CSV cannot count on a last
// row named "mark".
TEST(RunZenthraReport, AnalemmaWithoutASampleAboveTheHorizonIsTheHeaderAlone) {
  const Outcome run = RunWith({"--analemma", "shadow", "--csv", "--time", "00:00"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "day,azimuth,altitude,x,y\n");
  EXPECT_EQ(run.err, "");
}

TEST(RunZenthraReport, PaintingNeedsAGuiApplication) {
  // No QGuiApplication exists in this test program; the run says so instead of crashing.
  const Outcome run = RunWith({"--png", "never-written.png"});
  EXPECT_EQ(run.status, 1);
  // The report itself could have been computed, yet nothing is printed: a failed image keeps the
  // text back as well.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "zenthra-report: painting the plot box needs a QGuiApplication\n");
}

TEST(RunZenthraReport, HelpAndVersion) {
  const Outcome help = RunWith({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* option : {"--lat TEXT", "--north, --south", "--lon TEXT", "--east, --west",
                             "--date YYYY-MM-DD", "--time HH:MM[:SS]", "--zone N", "--dst N",
                             "--analemma VIEW", "--csv", "--png FILE", "--help", "--version",
                             "(default \"32 45 22\")", "(default \"70 11 \")", "(default today)",
                             "(default 12:00:00)", "(default 7)", "(default --west)"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // The zone entries are the manual page's; the help ends with its examples.
  for (size_t i = 0; i < kTimeZoneEntries.size(); ++i) {
    // Searches for the full text of each entry, so listing the zones in the help again would fail
    // here.
    EXPECT_EQ(help.out.find(kTimeZoneEntries[i]), std::string::npos) << i;
  }
  const std::vector<std::string> lines = LinesOf(help.out);
  const auto examples = std::find(lines.begin(), lines.end(), "Examples:");
  ASSERT_NE(examples, lines.end());
  for (auto line = examples + 1; line != lines.end(); ++line) {
    // An example starts with two spaces and the program's name; a line indented by six spaces
    // continues it. Text of another shape after the heading fails the test.
    EXPECT_TRUE(line->rfind("  zenthra-report ", 0) == 0 || line->rfind("      ", 0) == 0)
        << "after the examples: " << *line;
  }
  // The distance counts the heading itself, so at least five lines must follow it. Without this
  // bound, a heading with nothing below it would pass the loop.
  EXPECT_GE(lines.end() - examples, 6);
  const Outcome version = RunWith({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zenthra-report 2.0.0\n");
}

}  // namespace
}  // namespace zenthra
