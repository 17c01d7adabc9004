// SPDX-License-Identifier: MIT
// zenthra-report's tables, CSV and JSON, its IANA zones and its notes, run through the library
// as the program runs them. Machine-readable output is parsed back; text is cross-checked with
// the report the window writes for the same date.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "cli/ReportOutput.h"
#include "places/PlaceDatabase.h"
#include "tests/cli/CsvRows.h"
#include "core/NumberText.h"
#include "core/DateSerial.h"
#include "app/SunState.h"
#include "app/ZoneList.h"
#include "report/TimeText.h"

namespace zenthra {
namespace {

const TRegionalSettings kC{".", ":", "M/d/yyyy", "h:mm:ss AP", "C"};
const TRegionalSettings kGerman{",", ":", "dd.MM.yy", "HH:mm:ss", "de_DE"};
using Args = std::vector<std::string>;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome RunWith(const Args& args, const TRegionalSettings& regional = kC) {
  std::ostringstream out, err;
  const int status = RunZenthraReport(args, out, err, regional, 37027);
  return {status, out.str(), err.str()};
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

using testing::Cells;
using testing::CsvRows;

QJsonDocument ParsedJson(const std::string& text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << text;
  return doc;
}

// "06:15 AM" of a "06:15:29" text: how the report's clock text writes the same time.
std::string TwelveHourText(const std::string& iso) {
  const int hour = std::stoi(iso.substr(0, 2));
  const int dial = hour % 12 == 0 ? 12 : hour % 12;
  return (dial < 10 ? "0" : "") + std::to_string(dial) + ":" + iso.substr(3, 2) +
         (hour < 12 ? " AM" : " PM");
}

const QRegularExpression kIsoTime(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$"));
bool IsIsoTime(const std::string& text) {
  return kIsoTime.match(QString::fromStdString(text)).hasMatch();
}

TEST(ReportTables, CsvTableAcrossAYearEndAndALeapDayParsesBack) {
  const Outcome run = RunWith({"--from", "2023-12-30", "--to", "2024-03-01", "--csv"}, kGerman);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(LinesOf(run.out).front(),
            "date,sunrise,sunrise_azimuth_deg,sunset,sunset_azimuth_deg,civil_dawn,civil_dusk,"
            "solar_noon,noon_altitude_deg,day_length_h,eq_of_time_min,declination_deg,"
            "sun_state,twilight_state,utc_offset");
  const auto rows = CsvRows(run.out);
  ASSERT_EQ(rows.size(), 2U + 31 + 29 + 1);  // 30 and 31 December, January, a leap February
  EXPECT_EQ(rows[0].at("date"), "2023-12-30");
  EXPECT_EQ(rows[2].at("date"), "2024-01-01");
  EXPECT_EQ(rows[2 + 31 + 28].at("date"), "2024-02-29");
  EXPECT_EQ(rows.back().at("date"), "2024-03-01");
  for (const auto& row : rows) {
    for (const char* time : {"sunrise", "sunset", "civil_dawn", "civil_dusk", "solar_noon"}) {
      EXPECT_TRUE(IsIsoTime(row.at(time))) << row.at("date") << " " << time << " " << row.at(time);
    }
    // "." decimals although the regional settings write ",".
    EXPECT_NE(row.at("declination_deg").find('.'), std::string::npos);
    EXPECT_EQ(row.at("declination_deg").find(','), std::string::npos);
    EXPECT_EQ(row.at("sun_state"), "rise-set");
    EXPECT_EQ(row.at("utc_offset"), "-05:00");
  }
  // The table's times are the report's, to the minute the report shows.
  const std::vector<std::string> report = LinesOf(RunWith({"--date", "2024-02-29"}).out);
  EXPECT_EQ(report.at(2).substr(13, 8), TwelveHourText(rows[2 + 31 + 28].at("sunrise")));
  EXPECT_EQ(report.at(3).substr(13, 8), TwelveHourText(rows[2 + 31 + 28].at("sunset")));
}

TEST(ReportTables, CsvAloneIsTheOneRowTableOfTheEnteredDate) {
  const Outcome alone = RunWith({"--csv", "--date", "2001-05-16", "--zone", "14"});
  const Outcome range =
      RunWith({"--csv", "--from", "2001-05-16", "--to", "2001-05-16", "--zone", "14"});
  ASSERT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(LinesOf(alone.out).size(), 2U);
  EXPECT_EQ(alone.out, range.out);
  EXPECT_EQ(CsvRows(alone.out).at(0).at("date"), "2001-05-16");
}

TEST(ReportTables, PolarRowsAt78NorthLeaveTheMissingEventsEmpty) {
  const Args place = {"--lat", "78", "--lon", "15", "--east", "--zone", "14"};
  Args csvArgs = place, jsonArgs = place;
  csvArgs.insert(csvArgs.end(), {"--from", "2026-04-10", "--to", "2026-04-30", "--csv"});
  jsonArgs.insert(jsonArgs.end(), {"--from", "2026-04-10", "--to", "2026-04-30", "--json"});
  const Outcome csv = RunWith(csvArgs);
  const Outcome json = RunWith(jsonArgs);
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(json.status, 0) << json.err;
  const auto rows = CsvRows(csv.out);
  const QJsonArray objects = ParsedJson(json.out).array();
  ASSERT_EQ(rows.size(), 21U);
  ASSERT_EQ(objects.size(), 21);
  int polarDays = 0, twilightNights = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    const QJsonObject o = objects[static_cast<qsizetype>(i)].toObject();
    EXPECT_EQ(o["date"].toString().toStdString(), row.at("date"));
    EXPECT_EQ(o["sun_state"].toString().toStdString(), row.at("sun_state"));
    if (row.at("sun_state") == "polar-day") {
      ++polarDays;
      EXPECT_EQ(row.at("sunrise"), "");
      EXPECT_EQ(row.at("sunset"), "");
      EXPECT_EQ(row.at("sunrise_azimuth_deg"), "");
      EXPECT_EQ(row.at("day_length_h"), "24.000000");
      EXPECT_TRUE(o["sunrise"].isNull());
      EXPECT_TRUE(o["sunset_azimuth_deg"].isNull());
    } else {
      EXPECT_EQ(row.at("sun_state"), "rise-set");
      EXPECT_TRUE(IsIsoTime(row.at("sunrise")));
      EXPECT_TRUE(o["sunrise"].isString());
    }
    if (row.at("twilight_state") == "no-civil-sunset") {
      ++twilightNights;
      EXPECT_EQ(row.at("civil_dawn"), "");
      EXPECT_EQ(row.at("civil_dusk"), "");
      EXPECT_TRUE(o["civil_dusk"].isNull());
    }
  }
  // The sun stops setting within these three weeks, and twilight lasts all night before that.
  EXPECT_GT(polarDays, 0);
  EXPECT_LT(polarDays, 21);
  EXPECT_EQ(rows.front().at("sun_state"), "rise-set");
  EXPECT_EQ(rows.back().at("sun_state"), "polar-day");
  EXPECT_GT(twilightNights, polarDays);
}

// The CSV and the JSON rows are the same columns written two ways: each CSV cell is its JSON
// member (an empty cell a null, a number to its six decimals), and JSON adds the noon azimuth.
TEST(ReportTables, CsvAndJsonRowsHoldTheSameColumns) {
  const Args ranges[] = {
      {"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--from", "2026-03-28", "--to",
       "2026-03-30"},
      {"--lat", "78", "--lon", "15", "--east", "--zone", "14", "--from", "2026-04-10", "--to",
       "2026-04-30"},
      {"--place", "27.7172,85.324", "--tz", "Asia/Kathmandu", "--from", "2026-06-20", "--to",
       "2026-06-21", "--precise"},
  };
  for (const Args& range : ranges) {
    Args csvArgs = range, jsonArgs = range;
    csvArgs.push_back("--csv");
    jsonArgs.push_back("--json");
    const Outcome csv = RunWith(csvArgs);
    const Outcome json = RunWith(jsonArgs);
    ASSERT_EQ(csv.status, 0) << csv.err;
    ASSERT_EQ(json.status, 0) << json.err;
    const auto rows = CsvRows(csv.out);
    const QJsonArray objects = ParsedJson(json.out).array();
    ASSERT_EQ(objects.size(), static_cast<qsizetype>(rows.size())) << range[1];
    ASSERT_FALSE(rows.empty());
    for (size_t i = 0; i < rows.size(); ++i) {
      const QJsonObject o = objects[static_cast<qsizetype>(i)].toObject();
      const std::string where = range[1] + " " + rows[i].at("date");
      // JSON holds the noon's azimuth and each event's ISO 8601 instant besides: the row's date
      // and the CSV's time, with the offset in force at the event.
      qsizetype instants = 0;
      for (const QString& key : o.keys()) {
        if (!key.endsWith("_instant")) continue;
        ++instants;
        const std::string event = key.chopped(8).toStdString();
        ASSERT_EQ(rows[i].count(event), 1u) << where << " " << event;
        const std::string& time = rows[i].at(event);
        if (time.empty()) {
          EXPECT_TRUE(o[key].isNull()) << where << " " << event;
          continue;
        }
        const QString instant = o[key].toString();
        const QString start = QString::fromStdString(rows[i].at("date") + "T" + time);
        EXPECT_TRUE(instant.startsWith(start) &&
                    QRegularExpression("^[+-][0-9]{2}:[0-9]{2}$").match(instant.mid(19)).hasMatch())
            << where << " " << event << " " << instant.toStdString();
      }
      EXPECT_GE(instants, 5) << where;
      EXPECT_EQ(o.size(), static_cast<qsizetype>(rows[i].size()) + 1 + instants) << where;
      EXPECT_TRUE(o["noon_azimuth_deg"].isDouble()) << where;
      for (const auto& [key, cell] : rows[i]) {
        const QJsonValue value = o[QString::fromStdString(key)];
        if (cell.empty()) {
          EXPECT_TRUE(value.isNull()) << where << " " << key;
        } else if (value.isDouble()) {
          EXPECT_NEAR(std::stod(cell), value.toDouble(), 5.1e-7) << where << " " << key;
        } else {
          EXPECT_EQ(value.toString().toStdString(), cell) << where << " " << key;
        }
      }
    }
  }
}

TEST(ReportTables, TextTableLinesUpAndAgreesWithTheReport) {
  const Outcome run = RunWith({"--from", "2001-05-15", "--to", "2001-05-17"}, kGerman);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = LinesOf(run.out);
  ASSERT_EQ(lines.size(), 2U + 3);
  EXPECT_EQ(lines[0],
            "ZENTHRA: Longitude:-70 11  0,00, Latitude: 32 45 22,00  Time zone: GMT-05:00 "
            "Eastern Time (US & Canada), Indiana(East), Bogota, Lima");
  // Every row as long as the header less the state's heading (nothing to say on these days):
  // the columns stand under their headings.
  const std::string stateHeading = "  State";
  ASSERT_EQ(lines[1].substr(lines[1].size() - stateHeading.size()), stateHeading);
  for (size_t i = 2; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), lines[1].size() - stateHeading.size()) << lines[i];
  }
  const std::vector<std::string> report = LinesOf(RunWith({"--date", "2001-05-16"}, kGerman).out);
  const std::string sunrise = report.at(2).substr(13, 8);  // "Sunrise:     04:41 AM"
  const std::string sunset = report.at(3).substr(13, 8);
  EXPECT_EQ(lines[3].rfind("16.05.01", 0), 0U) << lines[3];
  EXPECT_NE(lines[3].find("  " + sunrise + "  "), std::string::npos) << lines[3];
  EXPECT_NE(lines[3].find("  " + sunset + "  "), std::string::npos) << lines[3];
}

TEST(ReportTables, JsonReportParsesBackAndAgreesWithTheTextReport) {
  const Args args = {"--date", "2001-05-16", "--time", "06:15"};
  Args jsonArgs = args;
  jsonArgs.push_back("--json");
  const Outcome json = RunWith(jsonArgs);
  ASSERT_EQ(json.status, 0) << json.err;
  const QJsonObject o = ParsedJson(json.out).object();
  const QJsonObject input = o["input"].toObject();
  EXPECT_NEAR(input["latitude_deg"].toDouble(), 32 + 45 / 60.0 + 22 / 3600.0, 1e-12);
  EXPECT_NEAR(input["longitude_deg"].toDouble(), -(70 + 11 / 60.0), 1e-12);
  EXPECT_EQ(input["datetime"].toString(), "2001-05-16T06:15:00-05:00");
  EXPECT_EQ(input["utc_offset"].toString(), "-05:00");
  EXPECT_EQ(input["local_time"].toString(), "unique");
  EXPECT_EQ(o["model"].toString(), "closed-formula");
  const QJsonObject day = o["day"].toObject();
  EXPECT_EQ(day["sun_state"].toString(), "rise-set");
  EXPECT_EQ(day["twilight_state"].toString(), "dawn-dusk");

  const std::vector<std::string> report = LinesOf(RunWith(args).out);
  ASSERT_EQ(report.size(), 12U);
  EXPECT_EQ(report[2], "Sunrise:     " + TwelveHourText(day["sunrise"].toString().toStdString()) +
                           ", Azimuth " + NumberText(day["sunrise_azimuth_deg"].toDouble(), 6, 1, ".") +
                           " degrees from North");
  EXPECT_EQ(report[5].substr(report[5].size() - 8),
            TwelveHourText(day["civil_dusk"].toString().toStdString()));
  const QJsonObject at = o["at_time"].toObject();
  EXPECT_EQ(report[10], "6:15:00 AM local time,  Azimuth: " +
                            NumberText(at["azimuth_deg"].toDouble(), 5, 1, ".") + ", Altitude: " +
                            NumberText(at["altitude_deg"].toDouble(), 5, 1, ".") + ",  ");
  const QJsonObject v = at["position_vector"].toObject();
  EXPECT_EQ(report[11], "Position Vector (E,N,Up): " + NumberText(v["east"].toDouble(), 6, 3, ".") +
                            "," + NumberText(v["north"].toDouble(), 6, 3, ".") + "," +
                            NumberText(v["up"].toDouble(), 6, 3, "."));
}

TEST(ReportTables, JsonAnalemmaHoldsTheSamplesOfItsCsv) {
  const Args args = {"--analemma", "south", "--date", "2001-05-16"};
  Args csvArgs = args, jsonArgs = args;
  csvArgs.push_back("--csv");
  jsonArgs.push_back("--json");
  const std::vector<std::string> csv = LinesOf(RunWith(csvArgs).out);
  const Outcome json = RunWith(jsonArgs);
  ASSERT_EQ(json.status, 0) << json.err;
  const QJsonObject o = ParsedJson(json.out).object();
  EXPECT_EQ(o["view"].toString(), "south");
  const QJsonArray samples = o["samples"].toArray();
  ASSERT_EQ(static_cast<size_t>(samples.size()) + 2, csv.size());
  for (qsizetype i = 0; i < samples.size(); ++i) {
    const QJsonObject s = samples[i].toObject();
    EXPECT_EQ(csv[static_cast<size_t>(i) + 1],
              std::to_string(s["day"].toInt()) + "," +
                  NumberText(s["azimuth_deg"].toDouble(), 0, 6, ".") + "," +
                  NumberText(s["altitude_deg"].toDouble(), 0, 6, ".") + "," +
                  std::to_string(s["x"].toInt()) + "," + std::to_string(s["y"].toInt()));
  }
  EXPECT_EQ(o["mark"].toObject()["day"].toInt(), 136);
}

TEST(ReportTables, ZoneReportOnBerlinsChangeDays) {
  // 52.5 N, 90 E on Berlin's clock: sunrise before the change, sunset after it. The report's
  // lines are the window's, each clock time in the offset in force at its instant.
  struct Case {
    const char* date;
    long double riseZone, setZone;
  };
  const Case cases[] = {{"2026-03-29", 1, 2}, {"2026-10-25", 2, 1}, {"2026-06-21", 2, 2}};
  for (const Case& c : cases) {
    const Outcome run = RunWith({"--place", "52.5,90", "--tz", "Europe/Berlin", "--date", c.date});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = LinesOf(run.out);
    ASSERT_EQ(lines.size(), 12U) << run.out;
    const int32_t day = DayOfYearOf(*std::optional<double>(EncodeDateSerial(
        std::stoi(std::string(c.date).substr(0, 4)), std::stoi(std::string(c.date).substr(5, 2)),
        std::stoi(std::string(c.date).substr(8, 2)))));
    TSunState rise, set;
    TPositionVector position;
    ComputeSun(day, 90, 52.5L, 12, c.riseZone, 0, rise, position);
    ComputeSun(day, 90, 52.5L, 12, c.setZone, 0, set, position);
    EXPECT_EQ(lines[2].substr(0, 21), "Sunrise:     " + ClockText(rise.RiseTime, kC)) << c.date;
    EXPECT_EQ(lines[3].substr(0, 21), "Sunset:      " + ClockText(set.SetTime, kC)) << c.date;
    EXPECT_EQ(run.err, "") << c.date;
  }
}

TEST(ReportTables, SkippedAndRepeatedLocalTimesFollowTheDocumentedRule) {
  struct Case {
    const char* date;
    const char* datetime;  // as the JSON input names the instant taken
    const char* reading;
    const char* line11;    // the report's local time
    const char* note;
  };
  const Case cases[] = {
      {"2026-03-29", "2026-03-29T03:30:00+02:00", "skipped", "3:30:00 AM local time",
       "zenthra-report: note: 02:30 does not exist on 2026-03-29 in Europe/Berlin (the clocks "
       "skip it); using 03:30+02:00, the time after the change\n"},
      {"2026-10-25", "2026-10-25T02:30:00+02:00", "repeated", "2:30:00 AM local time",
       "zenthra-report: note: 02:30 occurs twice on 2026-10-25 in Europe/Berlin; using the "
       "first, at +02:00\n"},
  };
  for (const Case& c : cases) {
    const Args args = {"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--date", c.date,
                       "--time", "02:30"};
    const Outcome text = RunWith(args);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(LinesOf(text.out).at(10).rfind(c.line11, 0), 0U) << LinesOf(text.out).at(10);
    EXPECT_EQ(text.err, c.note);
    Args jsonArgs = args;
    jsonArgs.push_back("--json");
    const QJsonObject input = ParsedJson(RunWith(jsonArgs).out).object()["input"].toObject();
    EXPECT_EQ(input["datetime"].toString().toStdString(), c.datetime);
    EXPECT_EQ(input["local_time"].toString().toStdString(), c.reading);
  }
}

// Apia's clocks skipped 30 December 2011 whole: its row is there, "skipped", with no event and
// nothing of its noon; the 29th and the 31st are the rows they are on their own.
TEST(ReportTables, ADateTheClocksSkipWholeIsSkippedInEveryFormat) {
  const Args apia = {"--place", "-13.83,-171.76", "--tz", "Pacific/Apia"};
  const auto with = [&](Args more) {
    Args args = apia;
    args.insert(args.end(), more.begin(), more.end());
    const Outcome run = RunWith(args);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
  };
  const Args range = {"--from", "2011-12-29", "--to", "2011-12-31"};
  for (const Args& model : {Args{}, Args{"--precise", "--altitude", "20"}}) {
    const std::string what = model.empty() ? "closed" : "precise";
    Args csv = range;
    csv.insert(csv.end(), model.begin(), model.end());
    csv.push_back("--csv");
    const auto rows = CsvRows(with(csv));
    ASSERT_EQ(rows.size(), 3U) << what;
    const auto& skipped = rows[1];
    EXPECT_EQ(skipped.at("date"), "2011-12-30");
    size_t stateColumns = 0;
    for (const auto& [key, cell] : skipped) {
      if (key == "date" || key == "day_length_h") continue;
      const bool state = key.size() > 6 && key.substr(key.size() - 6) == "_state";
      stateColumns += state;
      EXPECT_EQ(cell, state ? "skipped" : "") << what << " " << key;
    }
    // The sun's and the twilight's; with the precise model the six further levels' and the
    // altitude's.
    EXPECT_EQ(stateColumns, model.empty() ? 2U : 9U) << what;
    EXPECT_EQ(skipped.at("day_length_h"), "0.000000") << what;
    for (const size_t i : {size_t{0}, size_t{2}}) {
      Args one = {"--date", rows[i].at("date"), "--csv"};
      one.insert(one.end(), model.begin(), model.end());
      EXPECT_EQ(rows[i], CsvRows(with(one)).at(0)) << what << " " << rows[i].at("date");
    }

    Args json = range;
    json.insert(json.end(), model.begin(), model.end());
    json.push_back("--json");
    const QJsonObject day = ParsedJson(with(json)).array().at(1).toObject();
    EXPECT_EQ(day["sun_state"].toString().toStdString(), "skipped") << what;
    EXPECT_EQ(day["twilight_state"].toString().toStdString(), "skipped") << what;
    for (const char* key : {"sunrise", "solar_noon_instant", "eq_of_time_min", "declination_deg",
                            "utc_offset"}) {
      EXPECT_TRUE(day[key].isNull()) << what << " " << key;
    }

    Args text = range;
    text.insert(text.end(), model.begin(), model.end());
    const std::vector<std::string> lines = LinesOf(with(text));
    ASSERT_EQ(lines.size(), 5U) << what;
    EXPECT_EQ(lines[3].rfind("12/30/2011", 0), 0U) << lines[3];
    EXPECT_EQ(lines[3].substr(lines[3].size() - 9), "  skipped") << lines[3];

    // The list of events: no line of the 30th, those of the 29th and the 31st as on their own.
    Args events = range;
    events.insert(events.end(), model.begin(), model.end());
    events.insert(events.end(), {"--events", "--csv"});
    std::map<std::string, std::vector<std::map<std::string, std::string>>> byDate;
    for (const auto& e : CsvRows(with(events))) byDate[e.at("date")].push_back(e);
    EXPECT_EQ(byDate.count("2011-12-30"), 0U) << what;
    for (const char* date : {"2011-12-29", "2011-12-31"}) {
      Args one = {"--date", date, "--events", "--csv"};
      one.insert(one.end(), model.begin(), model.end());
      EXPECT_EQ(byDate[date], CsvRows(with(one))) << what << " " << date;
    }
  }
}

TEST(ReportTables, ZoneTableRowsOfBerlinsChangeDays) {
  const Outcome run = RunWith({"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--from",
                               "2026-03-28", "--to", "2026-03-30", "--csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = CsvRows(run.out);
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_EQ(rows[0].at("utc_offset"), "+01:00");
  EXPECT_EQ(rows[1].at("utc_offset"), "+02:00");
  // Solar noon moves by the hour the clocks moved, less the equation of time's few seconds.
  const auto seconds = [](const std::string& t) {
    return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 + std::stoi(t.substr(6));
  };
  const int step = seconds(rows[1].at("solar_noon")) - seconds(rows[0].at("solar_noon"));
  EXPECT_GT(step, 3600 - 30);
  EXPECT_LT(step, 3600);
}

TEST(ReportTables, AFarDefaultZoneGetsOneNote) {
  const Args sydney = {"--place", "-33.8688,151.2093", "--date", "2001-05-16"};
  const Outcome noted = RunWith(sydney);
  ASSERT_EQ(noted.status, 0);
  EXPECT_EQ(noted.err,
            "zenthra-report: note: the default zone -05:00 is 15.1 hours from the mean solar "
            "time at longitude 151.21; name the place's zone with --tz NAME (see --list-zones) "
            "or --zone N\n");
  // The output is that of the same place typed as the window's texts.
  EXPECT_EQ(noted.out, RunWith({"--lat", "33 52 7.68", "--south", "--lon", "151 12 33.48",
                                "--east", "--date", "2001-05-16"}).out);
  for (const Args& chosen : {Args{"--zone", "27"}, Args{"--tz", "Australia/Sydney"}}) {
    Args args = sydney;
    args.insert(args.end(), chosen.begin(), chosen.end());
    EXPECT_EQ(RunWith(args).err, "") << chosen.front();
  }
  EXPECT_EQ(RunWith({"--date", "2001-05-16"}).err, "");  // the window's place is near its zone
}

// Counts what is written and keeps nothing; fails (as a full disk does) after `limit` bytes.
class TCountingSink : public std::streambuf {
 public:
  explicit TCountingSink(size_t limit = SIZE_MAX) : Limit(limit) {}
  size_t Bytes = 0;
  size_t Lines = 0;

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return 0;
    if (Bytes >= Limit) {
      errno = ENOSPC;
      return traits_type::eof();
    }
    ++Bytes;
    Lines += c == '\n';
    return c;
  }

 private:
  size_t Limit;
};

TEST(ReportTables, AHundredYearsStreamRowByRow) {
  TCountingSink sink;
  std::ostream out(&sink);
  std::ostringstream err;
  const auto start = std::chrono::steady_clock::now();
  const int status = RunZenthraReport({"--from", "1950-01-01", "--to", "2049-12-31", "--csv"}, out,
                                      err, kC, 37027);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(status, 0) << err.str();
  EXPECT_EQ(sink.Lines, 1U + 36'525);
  EXPECT_LT(seconds, 10) << "a hundred years of rows";

  // A failing output ends the table at once with the cause, instead of computing on.
  TCountingSink full(10'000);
  std::ostream fullOut(&full);
  std::ostringstream fullErr;
  const auto failStart = std::chrono::steady_clock::now();
  EXPECT_EQ(RunZenthraReport({"--from", "1950-01-01", "--to", "2049-12-31", "--csv"}, fullOut,
                             fullErr, kC, 37027),
            1);
  EXPECT_EQ(fullErr.str(), "zenthra-report: cannot write the output: No space left on device\n");
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - failStart).count(),
            seconds / 4 + 0.05);
}

TEST(ReportTables, FailedOutputOfEveryKindIsAnError) {
  for (const Args& args : {Args{}, Args{"--help"}, Args{"--version"}, Args{"--json"},
                           Args{"--analemma", "shadow", "--csv"}, Args{"--year", "2026"}}) {
    TCountingSink full(0);
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(RunZenthraReport(args, out, err, kC, 37027), 1) << (args.empty() ? "" : args[0]);
    EXPECT_EQ(err.str(), "zenthra-report: cannot write the output: No space left on device\n");
  }
}

}  // namespace
}  // namespace zenthra

namespace zenthra {
namespace {

// The words of a shell command line: blanks separate, double quotes group.
Args ShellWords(const std::string& line) {
  Args words;
  std::string word;
  bool quoted = false, any = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

TEST(ReportHelp, ShowsEveryOptionAndItsExamplesRun) {
  const std::string help = ReportHelpText();
  for (const char* option : {"--place LAT,LON", "--city NAME", "--list-cities PATTERN",
                             "--tz NAME", "--list-zones", "--from YYYY-MM-DD",
                             "--to YYYY-MM-DD", "--year YYYY", "--json", "-h, --help",
                             "-v, --version", "(--place -33.8688,151.2093)", "(--tz Europe/Berlin)",
                             "(--city \"Berlin, Germany\")", "(--list-cities Spring)",
                             "(--year 2026)"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  // The place examples read the test's small location file, which holds their places.
  setenv(kLocationsFileVariable, ZENTHRA_SOURCE_DIR "/tests/places/Locations.xml", 1);
  // Every example, its continuation lines joined, runs as it stands.
  const std::vector<std::string> lines = LinesOf(help);
  const auto examples = std::find(lines.begin(), lines.end(), "Examples:");
  ASSERT_NE(examples, lines.end());
  int run = 0;
  for (auto it = examples + 1; it != lines.end() && !it->empty(); ++it) {
    std::string command = *it;
    while (!command.empty() && command.back() == '\\' && it + 1 != lines.end()) {
      command.pop_back();
      command += *++it;
    }
    Args words = ShellWords(command);
    ASSERT_EQ(words.at(0), "zenthra-report") << command;
    words.erase(words.begin());
    // A chart's examples paint and write files: they run as the program (ReportChartTest).
    if (std::find(words.begin(), words.end(), "--chart") != words.end()) continue;
    // The image example paints; this test program has no QGuiApplication for it.
    const auto png = std::find(words.begin(), words.end(), "--png");
    if (png != words.end()) words.erase(png, png + 2);
    const Outcome outcome = RunWith(words);
    EXPECT_EQ(outcome.status, 0) << command << ": " << outcome.err;
    EXPECT_EQ(outcome.err, "") << command;
    ++run;
  }
  unsetenv(kLocationsFileVariable);
  EXPECT_GE(run, 5);
}

TEST(ReportHelp, TheManualPageDocumentsEveryOption) {
  std::ifstream in(std::string(ZENTHRA_SOURCE_DIR) + "/data/zenthra-report.1");
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(page.empty());
  // Every long option of the help text, as roff writes it.
  const std::string help = ReportHelpText();
  const QRegularExpression option(QStringLiteral("  (?:-[a-z], )?--([a-z-]+)"));
  int documented = 0;
  for (auto match = option.globalMatch(QString::fromStdString(help)); match.hasNext();) {
    std::string name = match.next().captured(1).toStdString();
    std::string roff = "\\-\\-";
    for (const char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    // On a bold line (.B, .BI, .BR) as a whole option: no letter or "\-" follows.
    bool found = false;
    std::istringstream lines(page);
    for (std::string line; !found && std::getline(lines, line);) {
      if (line.rfind(".B", 0) != 0) continue;
      for (size_t at = line.find(roff); at != std::string::npos; at = line.find(roff, at + 1)) {
        const size_t end = at + roff.size();
        if (end == line.size() || (!std::isalpha(static_cast<unsigned char>(line[end])) &&
                                   line[end] != '\\')) {
          found = true;
        }
      }
    }
    EXPECT_TRUE(found) << "--" << name;
    ++documented;
  }
  EXPECT_GE(documented, 20);
}

TEST(ReportHelp, TheManualPageListsTheEntriesOfZone) {
  // --help leaves the window's zone list to the manual page: each entry under its number.
  std::ifstream in(std::string(ZENTHRA_SOURCE_DIR) + "/data/zenthra-report.1");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const auto zone = std::find(lines.begin(), lines.end(), ".BI \\-\\-zone \" N\"");
  ASSERT_NE(zone, lines.end());
  for (size_t i = 0; i < kTimeZoneEntries.size(); ++i) {
    std::string roff;
    for (const char c : std::string(kTimeZoneEntries[i])) {
      roff += c == '-' ? std::string("\\-") : std::string(1, c);
    }
    while (!roff.empty() && roff.back() == ' ') roff.pop_back();
    const auto number = std::find(zone, lines.end(), ".B " + std::to_string(i));
    ASSERT_NE(number, lines.end()) << i;
    ASSERT_NE(number + 1, lines.end()) << i;
    EXPECT_EQ(*(number + 1), roff) << i;
  }
}

TEST(ReportTables, AnalemmaInAnIanaZoneIsTheAnalemmaOfItsOffset) {
  // Kolkata's +05:30 is also an entry of the window's list: the two runs sample the same sun.
  const Outcome zone = RunWith({"--analemma", "south", "--csv", "--zone", "21", "--place",
                                "22.57,88.36", "--date", "2026-02-01"});
  const Outcome tz = RunWith({"--analemma", "south", "--csv", "--tz", "Asia/Kolkata", "--place",
                              "22.57,88.36", "--date", "2026-02-01"});
  ASSERT_EQ(zone.status, 0) << zone.err;
  ASSERT_EQ(tz.status, 0) << tz.err;
  EXPECT_EQ(tz.out, zone.out);
  // Kathmandu's +05:45 is not: the mark is the report's sun at the same instant.
  const Args kathmandu = {"--tz", "Asia/Kathmandu", "--place", "27.7172,85.324", "--date",
                          "2026-06-21", "--time", "09:00", "--json"};
  Args analemma = kathmandu;
  analemma.insert(analemma.end(), {"--analemma", "shadow"});
  const QJsonObject mark = ParsedJson(RunWith(analemma).out).object()["mark"].toObject();
  const QJsonObject at = ParsedJson(RunWith(kathmandu).out).object()["at_time"].toObject();
  EXPECT_NEAR(mark["azimuth_deg"].toDouble(), at["azimuth_deg"].toDouble(), 1e-8);
  EXPECT_NEAR(mark["altitude_deg"].toDouble(), at["altitude_deg"].toDouble(), 1e-8);
}

TEST(ReportTables, APlaceTheReportCannotWriteFailsEveryOutputAlike) {
  // 1e26 seconds of longitude, 2.8e22 degrees: the report fails writing it ("Range check
  // error"); every table and the JSON fail with the same error and write nothing, where they
  // once printed rows of empty events (and, on the way, converted an unchecked 2e19 days).
  const Args place = {"--lon", "0 0 1e26", "--date", "2026-06-21"};
  const Outcome report = RunWith(place);
  ASSERT_EQ(report.status, 1);
  ASSERT_EQ(report.err, "Range check error\n");
  const Args outputs[] = {{"--csv"},
                          {"--csv", "--tz", "UTC"},
                          {"--json"},
                          {"--json", "--tz", "Europe/Berlin"},
                          {"--precise", "--csv"}};
  for (const Args& output : outputs) {
    Args args = place;
    args.insert(args.end(), output.begin(), output.end());
    const Outcome run = RunWith(args);
    EXPECT_EQ(run.status, 1) << output.front();
    EXPECT_EQ(run.out, "") << output.front();
    EXPECT_EQ(run.err, report.err) << output.front();
  }
  const Outcome range = RunWith({"--lon", "0 0 1e26", "--from", "2026-06-20", "--to", "2026-06-22"});
  EXPECT_EQ(range.status, 1);
  EXPECT_EQ(range.out, "");
  EXPECT_EQ(range.err, report.err);
}

TEST(ReportTables, TheFirstAndLastDatesOfTheCalendarGiveWholeRows) {
  // At 175 W in GMT+12:00 a date's events are those of the run for the date before it, which
  // for 0002-01-01 lies in the year 1; at 175 E in GMT its sunrise is that of the run for the date
  // after it, and after 9999-12-31 there is none: that one sunrise is absent, nothing fails.
  const struct {
    Args range;
    bool lastSunrise;  // whether the range's last date has its sunrise
  } cases[] = {
      {{"--place", "0,-175", "--zone", "29", "--from", "0002-01-01", "--to", "0002-01-03"}, true},
      {{"--place", "0,-175", "--zone", "29", "--from", "9999-12-29", "--to", "9999-12-31"}, true},
      {{"--place", "0,175", "--zone", "13", "--from", "9999-12-29", "--to", "9999-12-31"}, false},
  };
  for (const auto& c : cases) {
    for (const bool precise : {false, true}) {
      Args args = c.range;
      args.push_back("--csv");
      if (precise) args.push_back("--precise");
      const std::string where = c.range[1] + " " + c.range[5] + (precise ? " precise" : "");
      const Outcome run = RunWith(args);
      ASSERT_EQ(run.status, 0) << where << ": " << run.err;
      const auto rows = testing::CsvRows(run.out);
      ASSERT_EQ(rows.size(), 3u) << where;
      for (size_t i = 0; i < rows.size(); ++i) {
        const bool last = i + 1 == rows.size();
        // The precise model finds every event within its own date.
        EXPECT_EQ(rows[i].at("sunrise") != "", precise || !last || c.lastSunrise)
            << where << " " << rows[i].at("date");
        EXPECT_NE(rows[i].at("sunset"), "") << where << " " << rows[i].at("date");
      }
    }
  }
}

TEST(ReportTables, EverySunriseAndSunsetTheReportShowsIsOnItsDatesRow) {
  // At 15 N, 15 E in GMT-05:00 sunrise comes just after midnight: the closed formulas bring its
  // negative angle up by a turn, and the table once took the clock time past 24 hours literally,
  // leaving 15 March 2026 without the sunrise its report shows. On a grid of places and dates,
  // the row of a date holds the sunrise and sunset the report shows, to the minute.
  const auto minuteOf = [](const std::string& clock12) {  // "12:09 AM" as minutes of the day
    const int hours =
        std::stoi(clock12.substr(0, 2)) % 12 + (clock12.substr(6, 2) == "PM" ? 12 : 0);
    return hours * 60 + std::stoi(clock12.substr(3, 2));
  };
  const auto rowMinuteOf = [](const std::string& iso) {  // "00:09:19", cut to the minute
    return std::stoi(iso.substr(0, 2)) * 60 + std::stoi(iso.substr(3, 2));
  };
  int checked = 0;
  for (const char* place : {"15,15", "-10,15", "30,14", "0,165", "15,-20"}) {
    for (const char* zone : {"7", "13"}) {
      for (const char* date : {"2026-03-15", "2026-06-21", "2026-12-21"}) {
        const std::string where = std::string(place) + " zone " + zone + " " + date;
        const Outcome report = RunWith({"--place", place, "--zone", zone, "--date", date});
        const Outcome table = RunWith({"--place", place, "--zone", zone, "--date", date, "--csv"});
        ASSERT_EQ(report.status, 0) << where;
        ASSERT_EQ(table.status, 0) << where;
        const std::vector<std::string> lines = LinesOf(report.out);
        const auto rows = testing::CsvRows(table.out);
        ASSERT_EQ(rows.size(), 1u) << where;
        using TLine = std::pair<std::string, std::string>;  // the report's prefix, the column
        for (const auto& [prefix, column] :
             {TLine{"Sunrise:     ", "sunrise"}, TLine{"Sunset:      ", "sunset"}}) {
          ASSERT_EQ(lines.at(2 + (column == "sunset")).rfind(prefix, 0), 0u) << where;
          const std::string shown = lines.at(2 + (column == "sunset")).substr(prefix.size(), 8);
          const std::string cell = rows[0].at(column);
          ASSERT_NE(cell, "") << where << " " << column << ": the report shows " << shown;
          // The row's time is the report's, or the neighbouring solar day's at its instant on
          // the date: a minute or two apart.
          const int gap = std::abs(rowMinuteOf(cell) - minuteOf(shown));
          EXPECT_LE(std::min(gap, 24 * 60 - gap), 2) << where << " " << column << ": " << cell
                                                     << " against " << shown;
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 60);
  const Outcome table = RunWith(
      {"--place", "15,15", "--zone", "7", "--from", "2026-03-14", "--to", "2026-03-16", "--csv"});
  const auto rows = testing::CsvRows(table.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].at("sunrise").substr(0, 5), "00:09");
  EXPECT_EQ(rows[1].at("sun_state"), "rise-set");
}

TEST(ReportTables, ADateOfTwentyFiveHoursKeepsTheEventsOfItsFirstHour) {
  // 25 October 2026 in Berlin runs from 00:00+02:00 to 24:00+01:00. At 0 N, 97.5 E civil dawn
  // comes at 00:49+02:00 and again at 23:49+01:00; the precise model's run in the noon offset
  // covers only the date's last 24 hours and once kept the second. The first is the date's.
  const Outcome run = RunWith({"--precise", "--place", "0,97.5", "--tz", "Europe/Berlin", "--from",
                               "2026-10-24", "--to", "2026-10-26", "--csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = testing::CsvRows(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].at("date"), "2026-10-25");
  EXPECT_EQ(rows[1].at("civil_dawn").substr(0, 5), "00:49") << rows[1].at("civil_dawn");
  // Both dawns are the date's: its state says it holds more than one.
  EXPECT_EQ(rows[1].at("twilight_state"), "more-than-one");
  // The day before and after keep their own dawns, a day apart.
  EXPECT_EQ(rows[0].at("civil_dawn").substr(0, 5), "00:49");
  EXPECT_EQ(rows[2].at("civil_dawn").substr(0, 5), "23:49");
  // The same date's JSON row says the same.
  const Outcome json = RunWith({"--precise", "--place", "0,97.5", "--tz", "Europe/Berlin",
                                "--date", "2026-10-25", "--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_NE(json.out.find("\"civil_dawn\": \"00:49"), std::string::npos) << json.out;
  // And the date's report, which shows the events of the date's row (to the nearest minute).
  const Outcome report = RunWith({"--precise", "--place", "0,97.5", "--tz", "Europe/Berlin",
                                  "--date", "2026-10-25"});
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_NE(report.out.find("Civil Twilight - AM (For VFR pilots  - 6 degrees below horizon) : "
                            "    12:50 AM\n"),
            std::string::npos)
      << report.out;
}

}  // namespace
}  // namespace zenthra
