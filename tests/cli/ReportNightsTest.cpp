// SPDX-License-Identifier: MIT
// zenthra-report's table of nights: each night's dusks are its date's and its dawns the next
// date's in the day table, its lengths real time between instants across a change of the
// clocks, and the polar night and the midnight sun named as such.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cmath>
#include <map>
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

// Seconds of UTC of an ISO 8601 date, time and offset.
int64_t UtcSecondsOf(const QJsonValue& iso) {
  const QDateTime at = QDateTime::fromString(iso.toString(), Qt::ISODate);
  EXPECT_TRUE(at.isValid()) << iso.toString().toStdString();
  return at.toSecsSinceEpoch();
}

struct TNightCase {
  const char* Name;
  Args Place;  // the place, zone and model; the range is added
  const char* From;
  const char* To;
  bool Deeper;  // the model finds nautical and astronomical twilight
};
const TNightCase kCases[] = {
    {"Berlin, closed formulas, into summer time",
     {"--place", "52.52,13.405", "--tz", "Europe/Berlin"}, "2026-03-26", "2026-03-30", false},
    {"Berlin, precise, out of summer time",
     {"--precise", "--place", "52.52,13.405", "--tz", "Europe/Berlin"}, "2026-10-23",
     "2026-10-26", true},
    {"La Palma, precise, into summer time",
     {"--precise", "--place", "28.76,-17.89", "--tz", "Atlantic/Canary"}, "2026-03-27",
     "2026-03-30", true},
};

// A night's evening cells are its date's row of the day table and its morning cells the next
// date's, for both models and across a change of the clocks.
TEST(ReportNights, DusksAreTheDatesAndDawnsTheNextDatesOfTheDayTable) {
  const std::map<std::string, std::string> evening = {
      {"sunset", "sunset"}, {"civil_dusk", "civil_dusk"},
      {"nautical_dusk", "nautical_dusk"}, {"astronomical_dusk", "astronomical_dusk"}};
  const std::map<std::string, std::string> morning = {
      {"sunrise", "sunrise"}, {"civil_dawn", "civil_dawn"},
      {"nautical_dawn", "nautical_dawn"}, {"astronomical_dawn", "astronomical_dawn"}};
  for (const TNightCase& c : kCases) {
    const Outcome nights = RunWith(With(c.Place, {"--nights", "--csv", "--from", c.From, "--to", c.To}));
    ASSERT_EQ(nights.status, 0) << c.Name << nights.err;
    // The day table of the same dates and the one after.
    const Outcome days = RunWith(With(c.Place, {"--csv", "--from", c.From, "--to", c.To}));
    ASSERT_EQ(days.status, 0) << days.err;
    auto dayRows = CsvRows(days.out);
    const auto nightRows = CsvRows(nights.out);
    ASSERT_EQ(nightRows.size(), dayRows.size()) << c.Name;
    // The morning of the last night is the day after --to.
    const Outcome beyond = RunWith(With(c.Place, {"--nights", "--json", "--from", c.To, "--to", c.To}));
    const QJsonArray lastNight = QJsonDocument::fromJson(QByteArray::fromStdString(beyond.out)).array();
    ASSERT_EQ(lastNight.size(), 1);
    const std::string dayAfter =
        lastNight[0].toObject()["sunrise_instant"].toString().left(10).toStdString();
    const auto dayAfterRows = CsvRows(RunWith(With(c.Place, {"--csv", "--from", dayAfter, "--to", dayAfter})).out);
    ASSERT_EQ(dayAfterRows.size(), 1u);
    dayRows.push_back(dayAfterRows[0]);
    for (size_t i = 0; i < nightRows.size(); ++i) {
      const auto& night = nightRows[i];
      const std::string where = std::string(c.Name) + " " + night.at("date");
      EXPECT_EQ(night.at("date"), dayRows[i].at("date")) << where;
      for (const auto& [nightKey, dayKey] : evening) {
        if (!c.Deeper && nightKey.find("al_") != std::string::npos) {
          EXPECT_EQ(night.at(nightKey), "") << where << " " << nightKey;
          continue;
        }
        EXPECT_EQ(night.at(nightKey), dayRows[i].at(dayKey)) << where << " " << nightKey;
      }
      for (const auto& [nightKey, dayKey] : morning) {
        if (!c.Deeper && nightKey.find("al_") != std::string::npos) {
          EXPECT_EQ(night.at(nightKey), "") << where << " " << nightKey;
          continue;
        }
        EXPECT_EQ(night.at(nightKey), dayRows[i + 1].at(dayKey)) << where << " " << nightKey;
      }
      EXPECT_EQ(night.at("sun_state"), "rise-set") << where;
      EXPECT_EQ(night.at("astronomical_night_h").empty(), !c.Deeper) << where;
    }
  }
}

// The night's length is the time from sunset to the next sunrise in real hours, also when the
// clocks jump in between: one hour less than the clocks show in spring, one more in autumn.
TEST(ReportNights, ANightAcrossAChangeOfTheClocksCountsRealHours) {
  struct TChange {
    Args Run;
    const char* Date;
    int64_t ClockJump;  // seconds the clocks move forward in the night
  };
  const TChange changes[] = {
      {{"--place", "52.52,13.405", "--tz", "Europe/Berlin"}, "2026-03-28", 3600},
      {{"--precise", "--place", "52.52,13.405", "--tz", "Europe/Berlin"}, "2026-10-24", -3600},
      {{"--precise", "--place", "28.76,-17.89", "--tz", "Atlantic/Canary"}, "2026-03-28", 3600},
  };
  for (const TChange& change : changes) {
    const Outcome out = RunWith(With(change.Run, {"--nights", "--json", "--from", change.Date,
                                                  "--to", change.Date}));
    ASSERT_EQ(out.status, 0) << out.err;
    const QJsonArray nights = QJsonDocument::fromJson(QByteArray::fromStdString(out.out)).array();
    ASSERT_EQ(nights.size(), 1);
    const QJsonObject night = nights[0].toObject();
    const int64_t real =
        UtcSecondsOf(night["sunrise_instant"]) - UtcSecondsOf(night["sunset_instant"]);
    EXPECT_NEAR(night["night_length_h"].toDouble() * 3600, static_cast<double>(real), 1.0)
        << change.Date;
    // What the clocks show: from the sunset's reading to the next morning's.
    const auto clockSeconds = [](const QJsonValue& time) {
      const std::string t = time.toString().toStdString();
      return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(3, 2)) * 60 +
             std::stoi(t.substr(6, 2));
    };
    const int64_t shown = 24 * 3600 - clockSeconds(night["sunset"]) + clockSeconds(night["sunrise"]);
    EXPECT_EQ(shown - real, change.ClockJump) << change.Date;
    if (night["astronomical_night_h"].isDouble()) {
      const int64_t dark = UtcSecondsOf(night["astronomical_dawn_instant"]) -
                           UtcSecondsOf(night["astronomical_dusk_instant"]);
      EXPECT_NEAR(night["astronomical_night_h"].toDouble() * 3600, static_cast<double>(dark), 1.0);
    }
  }
}

// Beyond the polar circle: under the midnight sun no dusk and a night of no length; in the
// polar night no sunset or sunrise and a night as long as the span between two transits, whose
// astronomical night still has its dusk and dawn.
TEST(ReportNights, ThePolarNightAndTheMidnightSun) {
  const Args tromso = {"--precise", "--place", "69.65,18.96", "--tz", "Europe/Oslo", "--nights",
                       "--csv"};
  const auto summer = CsvRows(RunWith(With(tromso, {"--date", "2026-06-21"})).out);
  ASSERT_EQ(summer.size(), 1u);
  EXPECT_EQ(summer[0].at("sun_state"), "polar-day");
  EXPECT_EQ(summer[0].at("civil_state"), "no-civil-sunset");
  EXPECT_EQ(summer[0].at("astronomical_state"), "always-above");
  EXPECT_EQ(summer[0].at("sunset"), "");
  EXPECT_EQ(summer[0].at("night_length_h"), "0.000000");
  EXPECT_EQ(summer[0].at("astronomical_night_h"), "0.000000");
  const auto winter = CsvRows(RunWith(With(tromso, {"--date", "2026-12-21"})).out);
  ASSERT_EQ(winter.size(), 1u);
  EXPECT_EQ(winter[0].at("sun_state"), "polar-night");
  EXPECT_EQ(winter[0].at("sunset"), "");
  EXPECT_EQ(winter[0].at("sunrise"), "");
  EXPECT_NEAR(std::stod(winter[0].at("night_length_h")), 24.0, 0.01);
  EXPECT_EQ(winter[0].at("astronomical_state"), "rise-set");
  EXPECT_NE(winter[0].at("astronomical_dusk"), "");
  const double dark = std::stod(winter[0].at("astronomical_night_h"));
  EXPECT_GT(dark, 10.0);
  EXPECT_LT(dark, 16.0);
  // The text table names the states as words.
  const Outcome text = RunWith({"--precise", "--place", "69.65,18.96", "--tz", "Europe/Oslo",
                                "--nights", "--date", "2026-06-21"});
  EXPECT_NE(text.out.find("polar-day, no-civil-sunset, nautical always-above"), std::string::npos)
      << text.out;
}

// The closed formulas find no deeper twilight, and say so; --nights goes with no other list.
TEST(ReportNights, TheClosedFormulasNoteTheirMissingTwilightsAndOptionsConflict) {
  const Outcome closed = RunWith({"--place", "52.52,13.405", "--tz", "Europe/Berlin", "--nights",
                                  "--date", "2026-01-10"});
  ASSERT_EQ(closed.status, 0);
  EXPECT_NE(closed.err.find("--precise"), std::string::npos) << closed.err;
  const Outcome precise = RunWith({"--precise", "--place", "52.52,13.405", "--tz",
                                   "Europe/Berlin", "--nights", "--date", "2026-01-10"});
  EXPECT_EQ(precise.err.find("--precise"), std::string::npos) << precise.err;
  for (const char* other : {"--events", "--time=12:00", "--analemma=sun"}) {
    const Outcome refused = RunWith({"--nights", other});
    EXPECT_EQ(refused.status, 2) << other;
    EXPECT_NE(refused.err.find("--nights cannot be used with"), std::string::npos) << refused.err;
  }
}

}  // namespace
}  // namespace zenthra

namespace zenthra {
namespace {

// The moon's rises and sets cross its own horizon: with --moon the nights are the sun's as
// they are without it (a moonset read as a sunset shortened the night and called it
// "more-than-one"), and the moon's columns follow, the night's dark hours those of the day
// table's row of its evening.
TEST(ReportNights, TheMoonLeavesTheSunsNightsAsTheyAreAndAddsTheDarkHours) {
  const Args place = {"--place", "28.76,-17.89", "--tz", "Atlantic/Canary", "--from",
                      "2026-01-01", "--to", "2026-02-15", "--csv"};
  const Outcome sun = RunWith(With(place, {"--precise", "--nights"}));
  const Outcome withMoon = RunWith(With(place, {"--moon", "--nights"}));
  const Outcome days = RunWith(With(place, {"--moon"}));
  ASSERT_EQ(sun.status, 0) << sun.err;
  ASSERT_EQ(withMoon.status, 0) << withMoon.err;
  ASSERT_EQ(days.status, 0) << days.err;
  const auto sunRows = CsvRows(sun.out);
  const auto moonRows = CsvRows(withMoon.out);
  const auto dayRows = CsvRows(days.out);
  ASSERT_EQ(moonRows.size(), sunRows.size());
  ASSERT_EQ(dayRows.size(), sunRows.size());
  size_t moonless = 0;
  for (size_t i = 0; i < sunRows.size(); ++i) {
    for (const auto& [key, value] : sunRows[i]) {
      ASSERT_EQ(moonRows[i].count(key), 1U) << key;
      EXPECT_EQ(moonRows[i].at(key), value) << key << " of " << value;
    }
    EXPECT_EQ(moonRows[i].size(), sunRows[i].size() + 3);
    for (const char* key : {"dark_hours", "dark_start", "dark_end"}) {
      EXPECT_EQ(moonRows[i].at(key), dayRows[i].at(key)) << key << " of " << dayRows[i].at("date");
    }
    moonless += moonRows[i].at("dark_hours") != "0.000000";
  }
  // Six weeks hold a moonless stretch and a full moon's nights.
  EXPECT_GT(moonless, 20U);
  EXPECT_LT(moonless, sunRows.size());
}

}  // namespace
}  // namespace zenthra
