// SPDX-License-Identifier: MIT
// zenthra-report's list of events, the precise model's observer options and the day table's
// further columns: the list against the table, the second sunset of a date, the rounded times,
// the shadow, the elevation, and the values the options refuse.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "core/DateSerial.h"
#include "core/SunModel.h"
#include "core/Units.h"
#include "report/TimeText.h"
#include "tests/cli/CsvRows.h"
#include "tests/support/StartupValues.h"

namespace zenthra {
namespace {

using Args = std::vector<std::string>;
using testing::CsvRows;
// Runs RunZenthraReport inside the test process with argument lists and checks its exit status and
// the text it wrote to its two streams. A test builds its arguments, often by extending a common
// base list, and reads the result as CSV rows, JSON or plain lines. Many expectations set two
// outputs for the same inputs against each other, such as the list against the table or a high
// observer against one at sea level, so few literal times are needed. One test instead calls the
// sun model directly, because it needs the instant before rounding. The tests share constants only
// and can run in any order.
const TRegionalSettings kC{".", ":", "M/d/yyyy", "h:mm:ss AP", "C"};

// What one run leaves behind. The tests expect status 0 with data in out, or status 2 with a
// message in err and nothing in out.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};
// The streams are local, so text from an earlier run cannot leak into a later check. Regional
// settings and default date are passed in as constants, which keeps the compared text the same
// from run to run.
Outcome RunWith(Args args) {
  std::ostringstream out, err;
  const int status = RunZenthraReport(args, out, err, kC, testing::kDefaultDate);
  return {status, out.str(), err.str()};
}
// Takes the list by value and extends that copy. The caller's base list stays as it was, so one
// base can serve for the table run and then for the list run.
Args With(Args args, std::initializer_list<std::string> more) {
  args.insert(args.end(), more);
  return args;
}

// The day table's column of each event name, and the sense the list gives it.
const std::map<std::string, std::string> kDirectionOf = {
    {"sunrise", "rising"},
    {"sunset", "setting"},
    {"solar_noon", "transit"},
    {"civil_dawn", "rising"},
    {"civil_dusk", "setting"},
    {"nautical_dawn", "rising"},
    {"nautical_dusk", "setting"},
    {"astronomical_dawn", "rising"},
    {"astronomical_dusk", "setting"},
    {"blue_hour_morning_start", "rising"},
    {"blue_hour_morning_end", "rising"},
    {"golden_hour_morning_start", "rising"},
    {"golden_hour_morning_end", "rising"},
    {"golden_hour_evening_start", "setting"},
    {"golden_hour_evening_end", "setting"},
    {"blue_hour_evening_start", "setting"},
    {"blue_hour_evening_end", "setting"},
    {"altitude_rising", "rising"},
    {"altitude_setting", "setting"},
};

// Each date's first climb and last sinking of every level in the list are the day table's
// cells, to the second; the list is in time order, its dates are those of its local times, and
// every name has its sense.
TEST(ReportEvents, TheListHoldsTheDayTablesEventsAndEveryOtherCrossing) {
  const Args places[] = {
      // Berlin across both changes of its clocks.
      {"--precise", "--place", "52.52,13.405", "--tz", "Europe/Berlin", "--from", "2026-03-28",
       "--to", "2026-03-30", "--altitude", "20"},
      {"--precise", "--place", "52.52,13.405", "--tz", "Europe/Berlin", "--from", "2026-10-24",
       "--to", "2026-10-26"},
      // The far north in spring: rise-only dates and twilight all night.
      {"--precise", "--place", "78,15", "--zone", "14", "--from", "2026-04-16", "--to",
       "2026-04-21"},
      // A date of two sunsets on a UTC clock.
      {"--precise", "--place", "29,-81", "--tz", "UTC", "--from", "2019-08-18", "--to",
       "2019-08-20"},
      // The closed formulas list their own events.
      {"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--from", "2026-10-24", "--to",
       "2026-10-26"},
      // Events in the last half second of a date: civil dusk of 13 February, the sunset of
      // 1 May seen from 1000 m.
      {"--precise", "--place", "-20,-75", "--tz", "UTC", "--from", "2026-02-12", "--to",
       "2026-02-15"},
      {"--precise", "--place", "40,-75", "--tz", "UTC", "--elevation", "1000", "--from",
       "2026-04-30", "--to", "2026-05-03"},
      // A date of two upper transits.
      {"--precise", "--place", "0,179.9", "--tz", "UTC", "--from", "2020-04-15", "--to",
       "2020-04-17"},
  };
  for (const Args& place : places) {
    const Outcome table = RunWith(With(place, {"--csv"}));
    const Outcome list = RunWith(With(place, {"--csv", "--events"}));
    ASSERT_EQ(table.status, 0) << table.err;
    ASSERT_EQ(list.status, 0) << list.err;
    const auto rows = CsvRows(table.out);
    const auto events = CsvRows(list.out);
    ASSERT_FALSE(events.empty()) << place[2];
    std::map<std::string, std::map<std::string, std::string>> first, last;
    std::string previousUtc;
    for (const auto& e : events) {
      const std::string where = place[2] + " " + e.at("time") + " " + e.at("event");
      EXPECT_EQ(kDirectionOf.at(e.at("event")), e.at("direction")) << where;
      EXPECT_EQ(e.at("time").substr(0, 10), e.at("date")) << where;
      EXPECT_GE(e.at("utc"), previousUtc) << where;
      previousUtc = e.at("utc");
      const std::string time = e.at("time").substr(11, 8);
      if (!first[e.at("date")].count(e.at("event"))) first[e.at("date")][e.at("event")] = time;
      last[e.at("date")][e.at("event")] = time;
    }
    size_t compared = 0;
    for (const auto& row : rows) {
      for (const auto& [key, cell] : row) {
        if (!kDirectionOf.count(key)) continue;
        const std::string where = place[2] + " " + row.at("date") + " " + key;
        const bool rising = kDirectionOf.at(key) != "setting";
        const auto& listed = rising ? first[row.at("date")] : last[row.at("date")];
        if (cell.empty()) {
          EXPECT_EQ(listed.count(key), 0u) << where;
        } else {
          ASSERT_EQ(listed.count(key), 1u) << where;
          EXPECT_EQ(listed.at(key), cell) << where;
          ++compared;
        }
      }
    }
    EXPECT_GT(compared, rows.size() * 4) << place[2];
  }
}

TEST(ReportEvents, ADateWithTwoSunsetsListsBothAndItsRowSaysSo) {
  const Args at = {"--precise", "--place", "29,-81", "--tz", "UTC", "--date", "2019-08-19"};
  const auto events = CsvRows(RunWith(With(at, {"--events", "--csv"})).out);
  std::vector<std::string> sunsets;
  for (const auto& e : events) {
    if (e.at("event") == "sunset") sunsets.push_back(e.at("time"));
  }
  ASSERT_EQ(sunsets.size(), 2u);
  // Leaves off the last digit of the seconds, so any first sunset from 00:00:50 to 00:00:59
  // passes.
  EXPECT_EQ(sunsets[0].substr(0, 18), "2019-08-19T00:00:5");
  EXPECT_EQ(sunsets[1].substr(11, 5), "23:59");
  const auto rows = CsvRows(RunWith(With(at, {"--csv"})).out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("sun_state"), "more-than-one");
  // The day's length is its two spans above the horizon: from midnight to the first sunset and
  // from the sunrise to the second.
  const auto hours = [](const std::string& t) {
    return std::stoi(t.substr(0, 2)) + std::stoi(t.substr(3, 2)) / 60.0 +
           std::stoi(t.substr(6, 2)) / 3600.0;
  };
  // The row's sunset is the second one, so the sum is the first sunset's time since midnight plus
  // sunset minus sunrise. Three times rounded to the second can be off by 1.5 seconds together,
  // which the two seconds allow for.
  EXPECT_NEAR(std::stod(rows[0].at("day_length_h")),
              hours(sunsets[0].substr(11, 8)) + hours(rows[0].at("sunset")) -
                  hours(rows[0].at("sunrise")),
              2 / 3600.0);
}

// An event of a date's last half second is written as 00:00:00 of the next date and stands
// there once in every output: the list, the table's CSV, JSON and text rows, the date's report.
TEST(ReportEvents, AnEventOfADatesLastHalfSecondIsTheNextDatesFirstSecond) {
  struct Case {
    const char* what;
    Args at;               // the place and the dates
    std::string event;     // the event and the date it is written on
    std::string date;
    std::string dayBefore;
    const char* textRow;   // the text table's row of the date begins so
    std::string state;     // the state key and value of the date's row
    std::string stateIs;
  };
  const Case cases[] = {
      {"civil dusk at 23:59:59.9 of 13 February, the 14th's second dusk",
       {"--precise", "--place", "-20,-75", "--tz", "UTC", "--from", "2026-02-12", "--to",
        "2026-02-15"},
       "civil_dusk", "2026-02-14", "2026-02-13", "2/14/2026", "twilight_state", "more-than-one"},
      {"sunset at 23:59:59.9 of 1 May seen from 1000 m",
       {"--precise", "--place", "40,-75", "--tz", "UTC", "--elevation", "1000", "--from",
        "2026-04-30", "--to", "2026-05-03"},
       "sunset", "2026-05-02", "2026-05-01", "5/2/2026    09:53 AM     68.1  12:00 AM",
       "sun_state", "rise-set"},
  };
  for (const Case& c : cases) {
    const auto list = CsvRows(RunWith(With(c.at, {"--events", "--csv"})).out);
    const std::string midnight = c.date + "T00:00:00+00:00";
    size_t atMidnight = 0, onDate = 0;
    for (const auto& e : list) {
      if (e.at("event") != c.event) continue;
      atMidnight += e.at("time") == midnight;
      onDate += e.at("date") == c.date;
    }
    EXPECT_EQ(atMidnight, 1u) << c.what;
    const auto rows = CsvRows(RunWith(With(c.at, {"--csv"})).out);
    const QJsonArray json =
        QJsonDocument::fromJson(QByteArray::fromStdString(RunWith(With(c.at, {"--json"})).out))
            .array();
    ASSERT_EQ(json.size(), static_cast<qsizetype>(rows.size())) << c.what;
    bool found = false;
    for (size_t i = 0; i < rows.size(); ++i) {
      const auto& row = rows[i];
      const QJsonObject o = json[static_cast<qsizetype>(i)].toObject();
      EXPECT_EQ(o[QString::fromStdString(c.event)].toString().toStdString(), row.at(c.event))
          << c.what << " " << row.at("date");
      // The date before keeps an event of its own hours, if any, never the one of its last
      // half second.
      if (row.at("date") == c.dayBefore) {
        EXPECT_NE(row.at(c.event), "00:00:00") << c.what;
      }
      if (row.at("date") != c.date) continue;
      found = true;
      EXPECT_EQ(row.at(c.state), c.stateIs) << c.what;
      // The row shows the date's last sinking: the one of the date's first second when it is
      // the date's only one.
      if (onDate == 1) {
        EXPECT_EQ(row.at(c.event), "00:00:00") << c.what;
        EXPECT_EQ(o[QString::fromStdString(c.event + "_instant")].toString().toStdString(),
                  midnight)
            << c.what;
      }
    }
    EXPECT_TRUE(found) << c.what;
    const Outcome text = RunWith(c.at);
    EXPECT_NE(text.out.find(std::string("\n") + c.textRow), std::string::npos)
        << c.what << "\n" << text.out;
  }
  // The date's report: the sunset of its first second, none the day before.
  const Args high = {"--precise", "--place", "40,-75", "--tz", "UTC", "--elevation", "1000",
                     "--time", "12:00:00"};
  const Outcome second = RunWith(With(high, {"--date", "2026-05-02"}));
  EXPECT_NE(second.out.find("Sunset:      12:00 AM, Azimuth  291.8"), std::string::npos)
      << second.out;
  const Outcome first = RunWith(With(high, {"--date", "2026-05-01"}));
  EXPECT_NE(first.out.find("Sunset:      none on 5/1/2026"), std::string::npos) << first.out;
}

// Near the date line in mid-April the solar day is shorter than the date: the list has both
// transits of 16 April 2020, the table's row and the report the first.
TEST(ReportEvents, ADateWithTwoUpperTransitsListsBothAndItsRowTheFirst) {
  const Args at = {"--precise", "--place", "0,179.9", "--tz", "UTC", "--date", "2020-04-16"};
  std::vector<std::string> noons;
  for (const auto& e : CsvRows(RunWith(With(at, {"--events", "--csv"})).out)) {
    if (e.at("event") == "solar_noon") noons.push_back(e.at("time"));
  }
  ASSERT_EQ(noons.size(), 2u);
  EXPECT_EQ(noons[0].substr(0, 17), "2020-04-16T00:00:");
  EXPECT_EQ(noons[1].substr(0, 17), "2020-04-16T23:59:");
  const auto rows = CsvRows(RunWith(With(at, {"--csv"})).out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("solar_noon"), noons[0].substr(11, 8));
  const Outcome report = RunWith(With(at, {"--time", "12:00:00"}));
  EXPECT_NE(report.out.find("Solar noon: 12:00:"), std::string::npos) << report.out;
}

// The day's length is the sun's time above the horizon within the date, in both models:
// a date whose sunset falls on the next date counts to its end, one whose sunrise fell on the
// one before counts from its start.
TEST(ReportEvents, TheDaysLengthIsTheSunsTimeAboveTheHorizonWithinTheDate) {
  const auto hours = [](const std::string& t) {
    return std::stoi(t.substr(0, 2)) + std::stoi(t.substr(3, 2)) / 60.0 +
           std::stoi(t.substr(6, 2)) / 3600.0;
  };
  for (const char* model : {"--precise", "--closed"}) {
    Args args = {"--place", "78,15", "--zone", "14", "--from", "2026-04-14", "--to",
                 "2026-04-22", "--csv"};
    // "--closed" is only a label for the messages and is not passed on: the closed formulas are
    // what runs without --precise.
    if (std::string(model) == "--precise") args.push_back(model);
    for (const auto& row : CsvRows(RunWith(args).out)) {
      const std::string where = std::string(model) + " " + row.at("date");
      const double length = std::stod(row.at("day_length_h"));
      const std::string& rise = row.at("sunrise");
      const std::string& set = row.at("sunset");
      // Stands for a date with neither event. In these April dates at 78 N that is polar day; a
      // date in polar night would need 0 here.
      double want = 24;
      if (!rise.empty() && !set.empty()) {
        // A sunset earlier on the clock than the sunrise ends the light of the day before. With a
        // set at 00:30 and a rise at 01:30 the sun is down for one hour, so the length is 23.
        want = hours(set) > hours(rise) ? hours(set) - hours(rise)
                                         : 24 - (hours(rise) - hours(set));
      } else if (!rise.empty()) {
        want = 24 - hours(rise);
      } else if (!set.empty()) {
        want = hours(set);
      }
      EXPECT_NEAR(length, want, 2 / 3600.0) << where;
    }
  }
}

// Times in CSV and JSON are the nearest second of the model's instant, not the second it
// began.
TEST(ReportEvents, MachineReadableTimesAreRoundedToTheNearestSecond) {
  // Counts the days on which rounding and cutting off give different seconds.
  size_t roundedUp = 0;
  for (int32_t day = 1; day <= 20; ++day) {
    const double serial = EncodeDateSerial(2026, 3, day);
    const Outcome table = RunWith({"--precise", "--place", "40,-75", "--zone", "13", "--date",
                                   IsoDateText(DecodeDateSerial(serial)), "--csv"});
    ASSERT_EQ(table.status, 0) << table.err;
    const auto rows = CsvRows(table.out);
    ASSERT_EQ(rows.size(), 1u);
    TSunQuery query;
    query.Day = {2026, DayOfYearOf(serial)};
    query.Longitude = -75;
    query.Latitude = LatitudeTermsOf(40);
    query.ClockHours = 12;
    query.ZoneHours = 0;
    TSunResult result;
    ComputeSunResult(TSunModel::Precise, query, result);
    const TSunEvent& rise = result.Day.Level(TSunLevel::Horizon).Rise;
    const double seconds = static_cast<double>(rise.ClockHours) * 3600;
    // 40859.7 becomes 40860. Hours, minutes and seconds are all taken from this rounded number, so
    // the text reads 11:21:00 and the carry reaches the minute.
    const auto whole = static_cast<int64_t>(std::floor(seconds + 0.5));
    roundedUp += std::floor(seconds) != static_cast<double>(whole);
    EXPECT_EQ(rows[0].at("sunrise"), HourMinuteText(whole) + ":" + TwoDigits(whole % 60))
        << day << " " << seconds;
  }
  // Without such a sunrise, output that merely cut off the fraction would pass the comparisons
  // above as well.
  EXPECT_GT(roundedUp, 0u) << "some of the twenty sunrises lie in the second half of a second";
}

TEST(ReportEvents, TheListInEveryFormat) {
  const Args at = {"--precise", "--place", "52.52,13.405", "--tz", "Europe/Berlin", "--date",
                   "2026-06-21", "--events"};
  const Outcome csv = RunWith(With(at, {"--csv"}));
  const Outcome json = RunWith(With(at, {"--json"}));
  const Outcome text = RunWith(at);
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
            "date,time,utc,event,altitude_deg,direction,azimuth_deg");
  const auto rows = CsvRows(csv.out);
  const QJsonArray objects = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
  // The loop below indexes both lists with one counter, so their sizes must agree first.
  ASSERT_EQ(objects.size(), static_cast<qsizetype>(rows.size()));
  std::istringstream lines(text.out);
  std::string line;
  // The text form has two lines ahead of the events, the place and the column heads. After them it
  // is read one line per CSV row, in the same order.
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("ZENTHRA: Longitude: 13 24", 0), 0u) << line;
  std::getline(lines, line);
  EXPECT_EQ(line.rfind("date        time ", 0), 0u) << line;
  // No astronomical night in Berlin at midsummer: no astronomical dawn or dusk on the list.
  std::set<std::string> names;
  for (size_t i = 0; i < rows.size(); ++i) {
    const QJsonObject o = objects[static_cast<qsizetype>(i)].toObject();
    const auto& row = rows[i];
    names.insert(row.at("event"));
    EXPECT_EQ(o["event"].toString().toStdString(), row.at("event"));
    EXPECT_EQ(o["time"].toString().toStdString(), row.at("time"));
    EXPECT_EQ(o["utc"].toString().toStdString(), row.at("utc"));
    EXPECT_EQ(row.at("utc").back(), 'Z');
    EXPECT_NEAR(o["altitude_deg"].toDouble(), std::stod(row.at("altitude_deg")), 1e-6);
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_NE(line.find(row.at("time")), std::string::npos) << line;
    EXPECT_NE(line.find(row.at("event")), std::string::npos) << line;
  }
  // At midnight the sun is about 90 - 52.52 - 23.44 = 14 degrees below the horizon: past the 12
  // degrees of nautical twilight, short of the 18 of astronomical.
  EXPECT_EQ(names.count("astronomical_dawn"), 0u);
  EXPECT_EQ(names.count("nautical_dawn"), 1u);
  EXPECT_EQ(names.count("golden_hour_evening_end"), 1u);
}

TEST(ReportEvents, TheShadowOfAnObjectAtTheEnteredInstant) {
  const Args at = {"--precise", "--place", "52.52,13.405", "--zone", "14", "--date",
                   "2026-06-21", "--shadow", "2"};
  const Outcome noon = RunWith(With(at, {"--time", "13:00"}));
  ASSERT_EQ(noon.status, 0) << noon.err;
  const size_t line = noon.out.find("Shadow of a vertical object 2 high: length ");
  ASSERT_NE(line, std::string::npos) << noon.out;
  // From the instant's own line: "Azimuth: 183.6, Altitude:  60.8": the shadow is 2 / tan of
  // the apparent altitude long and points away from the sun.
  const size_t instant = noon.out.find("local time,  Azimuth: ");
  ASSERT_NE(instant, std::string::npos);
  // 22 is the length of the searched label, as 10 and 43 are below. stod skips the padding blanks
  // and stops at the comma, so the number needs no cutting out. A change to the report's wording
  // must change these offsets too.
  const double azimuth = std::stod(noon.out.substr(instant + 22));
  const double altitude = std::stod(noon.out.substr(noon.out.find("Altitude: ", instant) + 10));
  const double length = std::stod(noon.out.substr(line + 43));
  // For 60.8 degrees the length is 2 / 1.789 = 1.118. The altitude is read to a tenth of a degree,
  // which shifts this by about 0.002, well within the tolerance.
  EXPECT_NEAR(length, 2 / std::tan(altitude * kDegToRadDouble), 0.01);
  const size_t direction = noon.out.find("direction ", line);
  // 183.6 + 180 = 363.6, which fmod brings back to 3.6. The tolerance lets the two printed values
  // differ by one tenth from rounding.
  EXPECT_NEAR(std::stod(noon.out.substr(direction + 10)), std::fmod(azimuth + 180, 360), 0.11);
  const Outcome night = RunWith(With(at, {"--time", "23:30"}));
  EXPECT_NE(night.out.find("Shadow of a vertical object 2 high: no shadow, the sun is below the "
                           "horizon"),
            std::string::npos)
      << night.out;
}

TEST(ReportEvents, AnObserverAboveTheLevelAndTheAirAreNamedAndMoveTheHorizon) {
  const Args at = {"--precise", "--place", "52,0", "--zone", "13", "--date", "2026-03-20",
                   "--csv"};
  const auto sea = CsvRows(RunWith(at).out);
  const auto high = CsvRows(RunWith(With(at, {"--elevation", "1000"})).out);
  ASSERT_EQ(sea.size(), 1u);
  ASSERT_EQ(high.size(), 1u);
  // Times of the form HH:MM:SS compare as text in clock order. The higher observer sees the sun
  // earlier and loses it later.
  EXPECT_LT(high[0].at("sunrise"), sea[0].at("sunrise"));
  EXPECT_GT(high[0].at("sunset"), sea[0].at("sunset"));
  // Civil dawn stays the same to the second, although the height also lowers the default pressure:
  // elevation shifts the horizon events and not this twilight level.
  EXPECT_EQ(high[0].at("civil_dawn"), sea[0].at("civil_dawn"));
  const Outcome report = RunWith({"--precise", "--place", "52,0", "--zone", "13", "--date",
                                  "2026-03-20", "--elevation", "100", "--pressure", "990",
                                  "--temperature", "-5.5"});
  ASSERT_EQ(report.status, 0) << report.err;
  // The dip agrees with the usual 1.76 arc minutes times the square root of the height in metres:
  // 1.76 * 10 = 17.6.
  EXPECT_NE(report.out.find("altitudes with refraction (990 hPa, -5.5 C). The observer stands "
                            "100 m above the surrounding level: the horizon dips 17.6'"),
            std::string::npos)
      << report.out;
  // Without --pressure the standard atmosphere's at the height.
  EXPECT_NE(RunWith({"--precise", "--date", "2026-03-20", "--elevation", "1000"})
                .out.find("(895.9 hPa, 10 C)"),
            std::string::npos);
}

TEST(ReportEvents, ValuesAndCombinationsTheOptionsRefuse) {
  const struct {
    Args args;
    const char* message;
  } cases[] = {
      {{"--precise", "--elevation", "-1"}, "invalid elevation '-1'"},
      {{"--precise", "--elevation", "10001"}, "invalid elevation '10001'"},
      {{"--precise", "--elevation", "nan"}, "invalid elevation 'nan'"},
      {{"--precise", "--elevation", "1e3"}, "invalid elevation '1e3'"},
      {{"--precise", "--pressure", "0"}, "invalid pressure '0'"},
      {{"--precise", "--temperature", "100"}, "invalid temperature '100'"},
      {{"--precise", "--blue", "-4,-6"}, "invalid blue hour '-4,-6'"},
      {{"--precise", "--golden", "-4"}, "invalid golden hour '-4'"},
      {{"--precise", "--altitude", "95"}, "invalid altitude '95'"},
      {{"--precise", "--shadow", "0"}, "invalid height '0'"},
      {{"--precise", "--shadow", "-2"}, "invalid height '-2'"},
      {{"--elevation", "-1"}, "invalid elevation '-1'"},
      {{"--events", "--png", "x.png"}, "option --events cannot be used with --png"},
      {{"--events", "--time", "12:00"}, "option --events cannot be used with --time"},
      {{"--events", "--analemma", "sun"}, "option --events cannot be used with --analemma"},
      {{"--precise", "--shadow", "2", "--year", "2026"},
       "option --shadow cannot be used with --year"},
  };
  for (const auto& c : cases) {
    const Outcome o = RunWith(c.args);
    EXPECT_EQ(o.status, 2) << c.message;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_TRUE(o.out.empty());
  }
}

// The observer's options belong to the precise model and turn it on: each alone gives what it
// gives with --precise, in the report, the table and the list of events.
TEST(ReportEvents, TheObserversOptionsTurnOnThePreciseModel) {
  const Args at = {"--place", "46.5575,7.9056", "--tz", "Europe/Zurich", "--date", "2026-06-21"};
  const Args options[] = {
      {"--elevation", "3450"}, {"--pressure", "700"},  {"--temperature", "-5"},
      {"--blue", "-8,-4"},     {"--golden", "-4,10"},  {"--altitude", "20"},
      {"--shadow", "1.8", "--time", "15:00"},
  };
  const Args outputs[] = {{}, {"--csv"}, {"--events"}, {"--json"}};
  for (const Args& option : options) {
    for (const Args& output : outputs) {
      if (option.front() == "--shadow" && !output.empty()) continue;  // the report's alone
      Args alone = at;
      alone.insert(alone.end(), option.begin(), option.end());
      alone.insert(alone.end(), output.begin(), output.end());
      Args precise = alone;
      precise.push_back("--precise");
      const Outcome o = RunWith(alone);
      const std::string what = option.front() + (output.empty() ? "" : " " + output.front());
      EXPECT_EQ(o.status, 0) << what << ": " << o.err;
      EXPECT_FALSE(o.out.empty()) << what;
      EXPECT_EQ(o.out, RunWith(precise).out) << what;
    }
  }
  // The report names the model it computed with.
  EXPECT_NE(RunWith(With(at, {"--elevation", "3450"})).out.find("Computed with the precise solar "
                                                                "model"),
            std::string::npos);
}

// The closed formulas' outputs keep their columns: the further ones come with the precise model.
TEST(ReportEvents, TheFurtherColumnsComeWithThePreciseModel) {
  const Args at = {"--place", "52.52,13.405", "--zone", "14", "--date", "2026-06-21", "--csv"};
  const std::string closed = RunWith(at).out;
  // Compares the whole heading line, so a column added, dropped or moved in the closed formulas'
  // CSV fails here.
  EXPECT_EQ(closed.substr(0, closed.find('\n')),
            "date,sunrise,sunrise_azimuth_deg,sunset,sunset_azimuth_deg,civil_dawn,civil_dusk,"
            "solar_noon,noon_altitude_deg,day_length_h,eq_of_time_min,declination_deg,sun_state,"
            "twilight_state,utc_offset");
  // --altitude may be repeated. Each value gets columns of its own, named with the degrees as
  // entered.
  const auto precise = CsvRows(RunWith(With(at, {"--precise", "--altitude", "10",
                                                 "--altitude", "-3.5"})).out);
  ASSERT_EQ(precise.size(), 1u);
  const auto& row = precise[0];
  EXPECT_TRUE(row.at("astronomical_dawn").empty());
  // "always-above" refers to the twilight level and not the horizon: the sun sets on this date but
  // does not sink to the astronomical level, which is why the dawn cell is empty.
  EXPECT_EQ(row.at("astronomical_state"), "always-above");
  EXPECT_EQ(row.at("nautical_state"), "rise-set");
  EXPECT_FALSE(row.at("altitude_rising_10").empty());
  // A climbing sun passes -3.5 degrees before 10, whatever the order of the options.
  EXPECT_LT(row.at("altitude_rising_-3.5"), row.at("altitude_rising_10"));
  EXPECT_EQ(row.at("altitude_state_10"), "rise-set");
  // The blue hour's morning span ends where the golden hour's begins.
  EXPECT_EQ(row.at("blue_hour_morning_end"), row.at("golden_hour_morning_start"));
  EXPECT_EQ(row.at("blue_hour_morning_start"), row.at("civil_dawn"));
}

// An altitude given again is one level: one set of columns and one rising and setting a date.
TEST(ReportEvents, AnAltitudeGivenTwiceIsListedOnce) {
  const Args at = {"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--from", "2026-06-20",
                   "--to", "2026-06-21", "--altitude", "5", "--altitude", "5.0"};
  const Outcome table = RunWith(With(at, {"--csv"}));
  ASSERT_EQ(table.status, 0) << table.err;
  const auto rows = CsvRows(table.out);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].count("altitude_rising"), 1u) << table.out.substr(0, table.out.find('\n'));
  EXPECT_EQ(rows[0].count("altitude_rising_5.0"), 0u);
  EXPECT_EQ(rows[0], CsvRows(RunWith(With(at, {"--altitude", "5", "--csv"})).out).at(0));

  const Outcome list = RunWith(With(at, {"--events", "--csv"}));
  ASSERT_EQ(list.status, 0) << list.err;
  std::map<std::string, int> risings;
  for (const auto& e : CsvRows(list.out)) risings[e.at("date")] += e.at("event") == "altitude_rising";
  EXPECT_EQ(risings, (std::map<std::string, int>{{"2026-06-20", 1}, {"2026-06-21", 1}}));
}

// In the regional settings' decimals: the observer's numbers as --lat takes them.
TEST(ReportEvents, TheObserversNumbersTakeTheRegionalDecimals) {
  const TRegionalSettings german{",", ":", "dd.MM.yy", "HH:mm:ss", "de_DE"};
  const auto run = [&](const Args& args) {
    std::ostringstream out, err;
    EXPECT_EQ(RunZenthraReport(args, out, err, german, testing::kDefaultDate), 0) << err.str();
    return out.str();
  };
  const Args at = {"--place", "46.5575,7.9056", "--tz", "Europe/Zurich", "--date", "2026-06-21"};
  const std::string point =
      run(With(at, {"--elevation", "3450.5", "--temperature", "-5.5", "--golden", "-4.5,10.5"}));
  EXPECT_EQ(run(With(at, {"--elevation", "3450,5", "--temperature", "-5,5", "--golden",
                          "-4,5,10,5"})),
            point);
  EXPECT_NE(point.find("3450,5"), std::string::npos) << point;
}

}  // namespace
}  // namespace zenthra
