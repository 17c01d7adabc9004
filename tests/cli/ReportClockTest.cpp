// SPDX-License-Identifier: MIT
// zenthra-report's --clock: the tables' and lists' times on the local 12-hour or 24-hour clock
// or in UTC, each the same instant as the event's ISO 8601 instant, and the options it refuses.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

#include <sstream>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "tests/cli/CsvRows.h"
#include "tests/cli/ReportRun.h"
#include "tests/support/StartupValues.h"

namespace zenthra {
namespace {

using testing::Args;
using testing::CsvRows;
using testing::Outcome;
using testing::RunWith;
using testing::With;
QJsonArray JsonArrayOf(const std::string& text) {
  return QJsonDocument::fromJson(QByteArray::fromStdString(text)).array();
}

// The UTC time of day of an ISO 8601 instant with its offset, "04:15:30".
std::string UtcTimeOf(const QJsonValue& iso) {
  return QDateTime::fromString(iso.toString(), Qt::ISODate)
      .toTimeZone(QTimeZone::utc())
      .time()
      .toString("HH:mm:ss")
      .toStdString();
}

// "06:15:30 PM" on a 24-hour clock.
std::string TwentyFourHourOf(const std::string& twelve) {
  EXPECT_EQ(twelve.size(), 11u) << twelve;
  int hour = std::stoi(twelve.substr(0, 2)) % 12;
  if (twelve.substr(9) == "PM") hour += 12;
  return (hour < 10 ? "0" : "") + std::to_string(hour) + twelve.substr(2, 6);
}

const Args kRuns[] = {
    {"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--from", "2026-03-27", "--to",
     "2026-03-30"},
    {"--precise", "--place", "52.52,13.405", "--tz", "Europe/Berlin", "--from", "2026-10-23",
     "--to", "2026-10-26"},
    {"--precise", "--place", "35.68,139.69", "--tz", "Asia/Tokyo", "--from", "2026-06-20",
     "--to", "2026-06-21"},
};

// Every time of the day table and of the nights in UTC is its ISO instant's UTC time marked
// "Z", and on the 12-hour clock the default 24-hour time: across a change of the clocks, for
// both models and a zone whose mornings are the previous date in UTC.
TEST(ReportClock, EveryTimeIsItsInstantOnTheChosenClock) {
  for (const Args& run : kRuns) {
    for (const bool nights : {false, true}) {
      const Args table = nights ? With(run, {"--nights"}) : run;
      const QJsonArray plain = JsonArrayOf(RunWith(With(table, {"--json"})).out);
      const QJsonArray utc = JsonArrayOf(RunWith(With(table, {"--json", "--clock", "utc"})).out);
      const QJsonArray twelve = JsonArrayOf(RunWith(With(table, {"--json", "--clock=12h"})).out);
      const QJsonArray day = JsonArrayOf(RunWith(With(table, {"--json", "--clock=24h"})).out);
      ASSERT_FALSE(plain.isEmpty()) << run[2];
      ASSERT_EQ(utc.size(), plain.size());
      ASSERT_EQ(twelve.size(), plain.size());
      EXPECT_EQ(day, plain) << run[2];
      size_t compared = 0;
      for (qsizetype i = 0; i < plain.size(); ++i) {
        const QJsonObject p = plain[i].toObject(), u = utc[i].toObject(), t = twelve[i].toObject();
        for (auto it = p.begin(); it != p.end(); ++it) {
          const QString instantKey = it.key() + "_instant";
          if (!p.contains(instantKey)) continue;
          const std::string where = run[2] + " " + it.key().toStdString();
          if (it->isNull()) {
            EXPECT_TRUE(u[it.key()].isNull()) << where;
            continue;
          }
          EXPECT_EQ(u[it.key()].toString().toStdString(), UtcTimeOf(p[instantKey]) + "Z") << where;
          EXPECT_EQ(TwentyFourHourOf(t[it.key()].toString().toStdString()),
                    it->toString().toStdString())
              << where;
          EXPECT_EQ(u[instantKey], p[instantKey]) << where;
          ++compared;
        }
      }
      EXPECT_GE(compared, static_cast<size_t>(plain.size()) * 4) << run[2];
      // The CSV's cells are the JSON's.
      const auto csv = CsvRows(RunWith(With(table, {"--csv", "--clock", "utc"})).out);
      ASSERT_EQ(csv.size(), static_cast<size_t>(utc.size()));
      for (size_t i = 0; i < csv.size(); ++i) {
        for (const auto& [key, cell] : csv[i]) {
          const QJsonValue json = utc[static_cast<qsizetype>(i)].toObject()[QString::fromStdString(key)];
          if (json.isString()) {
            EXPECT_EQ(cell, json.toString().toStdString()) << key;
          }
        }
      }
    }
  }
}

// The text table's times on the three clocks, and the list's time column.
TEST(ReportClock, TheTextTablesAndTheListShowTheChosenClock) {
  const Args at = {"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--from", "2026-06-21",
                   "--to", "2026-06-21"};
  // The row's words: the date, then the sunrise and its azimuth, the sunset and its azimuth.
  const auto words = [&](const char* clock) {
    std::istringstream lines(RunWith(With(at, {"--clock", clock})).out);
    std::string line;
    for (int i = 0; i < 3; ++i) std::getline(lines, line);
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
  };
  const std::vector<std::string> h24 = words("24h"), h12 = words("12h"), utc = words("utc");
  ASSERT_GE(h24.size(), 5u);
  ASSERT_GE(h12.size(), 7u);
  ASSERT_GE(utc.size(), 5u);
  EXPECT_EQ(h24[1].substr(0, 2), "04");  // summer time, two hours east of UTC
  EXPECT_EQ(h12[1] + " " + h12[2], h24[1] + " AM");
  EXPECT_EQ(utc[1], "02" + h24[1].substr(2) + "Z");
  EXPECT_EQ(h24[3].substr(0, 2), "21");
  EXPECT_EQ(h12[4] + " " + h12[5], "09" + h24[3].substr(2) + " PM");
  EXPECT_EQ(utc[3], "19" + h24[3].substr(2) + "Z");
  // The list's time column in UTC is its utc column's time.
  const Outcome list = RunWith(With(at, {"--events", "--clock", "utc"}));
  ASSERT_EQ(list.status, 0) << list.err;
  std::istringstream lines(list.out);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  size_t listed = 0;
  while (std::getline(lines, line)) {
    std::istringstream cells(line);
    std::string date, time, utc;
    cells >> date >> time >> utc;
    EXPECT_EQ(time, utc.substr(11)) << line;
    ++listed;
  }
  EXPECT_EQ(listed, 5u);
}

TEST(ReportClock, TheOptionsItRefuses) {
  const struct {
    Args Run;
    const char* Error;
  } refused[] = {
      {{"--clock", "25h", "--csv"}, "invalid clock '25h', expected 12h, 24h or utc"},
      {{"--clock", "regional", "--csv"}, "invalid clock 'regional'"},
      {{"--clock", "utc"}, "option --clock needs a table or a list"},
      {{"--clock", "utc", "--json"}, "option --clock needs a table or a list"},
      {{"--clock", "utc", "--analemma", "sun", "--csv"}, "--clock cannot be used with --analemma"},
  };
  for (const auto& r : refused) {
    const Outcome out = RunWith(r.Run);
    EXPECT_EQ(out.status, 2) << r.Error;
    EXPECT_NE(out.err.find(r.Error), std::string::npos) << out.err;
  }
  EXPECT_EQ(RunWith({"--clock", "utc", "--year", "2026"}).status, 0);
}

}  // namespace
}  // namespace zenthra
