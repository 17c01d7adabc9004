// SPDX-License-Identifier: MIT
// The day result both models fill: how the sun meets the horizon and civil twilight's level on
// dates around the solstices far north, which events are present, how often the level is
// crossed, and every event's instant from its clock time.
#include "core/SunDay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/DateSerial.h"
#include "core/PreciseSun.h"
#include "core/SunModel.h"

namespace zenthra {
namespace {

using K = TDayKind;

const char* ModelName(TSunModel model) {
  return model == TSunModel::Closed ? "closed formulas" : "precise model";
}

// The query for a local date at 15 E, zone +1, no daylight saving, at noon.
TSunQuery QueryOf(int32_t year, int32_t month, int32_t day, long double latitude) {
  TSunQuery query;
  query.Day = {year, DayOfYearOf(EncodeDateSerial(year, month, day))};
  query.Longitude = 15;
  query.Latitude = LatitudeTermsOf(latitude);
  query.ClockHours = 12;
  query.ZoneHours = 1;
  return query;
}

// A level's kind says which of its events are present, and how often it is crossed.
void ExpectConsistent(const TLevelCrossings& level, const std::string& where) {
  switch (level.Kind) {
    case K::RiseAndSet:
      EXPECT_TRUE(level.Rise.Present && level.Set.Present) << where;
      EXPECT_GE(level.Count, 2) << where;
      break;
    case K::RiseOnly:
      EXPECT_TRUE(level.Rise.Present && !level.Set.Present) << where;
      EXPECT_GE(level.Count, 1) << where;
      break;
    case K::SetOnly:
      EXPECT_TRUE(!level.Rise.Present && level.Set.Present) << where;
      EXPECT_GE(level.Count, 1) << where;
      break;
    case K::AlwaysAbove:
    case K::AlwaysBelow:
      EXPECT_FALSE(level.Rise.Present || level.Set.Present) << where;
      EXPECT_EQ(level.Count, 0) << where;
      break;
    case K::Neither:
    case K::MoreThanOne:
    case K::Skipped:
      ADD_FAILURE() << where << ": a model's run finds one of the first five kinds only";
      break;
  }
}

// The outputs' word for each kind: the horizon's and civil twilight's own words for the sun
// above or below all date and for one crossing, every other level's plain ones.
TEST(DayKindName, EachLevelsWordsAsTheOutputsWriteThem) {
  const struct {
    TDayKind Kind;
    std::optional<TSunLevel> Level;
    const char* Word;
  } cases[] = {
      {K::RiseAndSet, TSunLevel::Horizon, "rise-set"},
      {K::AlwaysAbove, TSunLevel::Horizon, "polar-day"},
      {K::AlwaysBelow, TSunLevel::Horizon, "polar-night"},
      {K::RiseOnly, TSunLevel::Horizon, "rise-only"},
      {K::SetOnly, TSunLevel::Horizon, "set-only"},
      {K::RiseAndSet, TSunLevel::Civil, "dawn-dusk"},
      {K::AlwaysAbove, TSunLevel::Civil, "no-civil-sunset"},
      {K::AlwaysBelow, TSunLevel::Civil, "no-civil-sunrise"},
      {K::RiseOnly, TSunLevel::Civil, "dawn-only"},
      {K::SetOnly, TSunLevel::Civil, "dusk-only"},
      {K::AlwaysAbove, TSunLevel::Astronomical, "always-above"},
      {K::AlwaysBelow, TSunLevel::GoldenHourHigh, "always-below"},
      {K::RiseAndSet, TSunLevel::Nautical, "rise-set"},
      {K::AlwaysAbove, std::nullopt, "always-above"},
      {K::SetOnly, std::nullopt, "set-only"},
      {K::Neither, TSunLevel::Civil, "none"},
      {K::MoreThanOne, TSunLevel::Horizon, "more-than-one"},
      {K::Skipped, std::nullopt, "skipped"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(DayKindName(c.Kind, c.Level), c.Word)
        << static_cast<int>(c.Kind) << " at " << (c.Level ? static_cast<int>(*c.Level) : -1);
  }
}

TEST(SunDayResult, FarNorthAroundTheSolsticesBothModels) {
  const struct {
    long double lat;
    int32_t month, day;
    TSunModel model;
    K horizon;
    int32_t horizonCount;
    K civil;
  } cases[] = {
      // Midsummer: polar day, no civil night.
      {68, 6, 21, TSunModel::Closed, K::AlwaysAbove, 0, K::AlwaysAbove},
      {68, 6, 21, TSunModel::Precise, K::AlwaysAbove, 0, K::AlwaysAbove},
      {78, 6, 21, TSunModel::Closed, K::AlwaysAbove, 0, K::AlwaysAbove},
      {78, 6, 21, TSunModel::Precise, K::AlwaysAbove, 0, K::AlwaysAbove},
      // Midwinter: polar night; at 68 N the noon sun stands 1.4 degrees down, in civil twilight;
      // at 78 N 11.4 degrees down, below it.
      {68, 12, 21, TSunModel::Closed, K::AlwaysBelow, 0, K::RiseAndSet},
      {68, 12, 21, TSunModel::Precise, K::AlwaysBelow, 0, K::RiseAndSet},
      {78, 12, 21, TSunModel::Closed, K::AlwaysBelow, 0, K::AlwaysBelow},
      {78, 12, 21, TSunModel::Precise, K::AlwaysBelow, 0, K::AlwaysBelow},
      // A month before midsummer at 68 N: a short night, twilight all of it.
      {68, 5, 20, TSunModel::Closed, K::RiseAndSet, 2, K::AlwaysAbove},
      {68, 5, 20, TSunModel::Precise, K::RiseAndSet, 2, K::AlwaysAbove},
      // The first date of polar day at 78 N: the sun rises after midnight and does not set
      // again on the date. The closed formulas' arcs always come in pairs.
      {78, 4, 19, TSunModel::Closed, K::RiseAndSet, 2, K::AlwaysAbove},
      {78, 4, 19, TSunModel::Precise, K::RiseOnly, 1, K::AlwaysAbove},
      // The first date of night after it: the sun sets before midnight, the rise is the next
      // date's.
      {78, 8, 24, TSunModel::Closed, K::RiseAndSet, 2, K::AlwaysAbove},
      {78, 8, 24, TSunModel::Precise, K::SetOnly, 1, K::AlwaysAbove},
  };
  for (const auto& c : cases) {
    const std::string where = std::string(ModelName(c.model)) + " at " +
                              std::to_string(static_cast<int>(c.lat)) + " N on 2026-" +
                              std::to_string(c.month) + "-" + std::to_string(c.day);
    TSunResult result;
    ComputeSunResult(c.model, QueryOf(2026, c.month, c.day, c.lat), result);
    const TLevelCrossings& horizon = result.Day.Level(TSunLevel::Horizon);
    const TLevelCrossings& civil = result.Day.Level(TSunLevel::Civil);
    EXPECT_EQ(horizon.Kind, c.horizon) << where;
    EXPECT_EQ(horizon.Count, c.horizonCount) << where;
    EXPECT_EQ(civil.Kind, c.civil) << where;
    ExpectConsistent(horizon, where);
    ExpectConsistent(civil, where);
    EXPECT_TRUE(result.Day.Transit.Present) << where;
    EXPECT_EQ(result.Day.Year, 2026) << where;
  }
}

TEST(SunDayResult, EventInstantsAreTheirClockTimesInTheModelsOffset) {
  // 16 May 2001 at the window's default place, zone -5 with an hour of daylight saving: local
  // clock = UTC - 4 hours.
  for (const TSunModel model : {TSunModel::Closed, TSunModel::Precise}) {
    TSunQuery query;
    query.Day = {2001, 136};
    query.Longitude = -(70 + 11 / 60.0L);
    query.Latitude = LatitudeTermsOf(32 + 45 / 60.0L + 22 / 3600.0L);
    query.ClockHours = 12;
    query.ZoneHours = -5;
    query.DaylightHours = 1;
    TSunResult result;
    ComputeSunResult(model, query, result);
    const double midnightUtc = (37027 - kUnixEpochSerial) * kSecondsPerDay + 4 * 3600.0;
    const TLevelCrossings& horizon = result.Day.Level(TSunLevel::Horizon);
    const TSunEvent* const events[] = {&horizon.Rise, &horizon.Set, &result.Day.Transit};
    for (const TSunEvent* event : events) {
      ASSERT_TRUE(event->Present) << ModelName(model);
      EXPECT_NEAR(static_cast<double>(event->At.Seconds()),
                  midnightUtc + static_cast<double>(event->ClockHours) * 3600.0, 1e-3)
          << ModelName(model);
    }
    // Sunrise at about 04:41 of the zone's standard time, 05:41 on the clock set ahead: 09:41
    // UTC.
    EXPECT_NEAR(static_cast<double>(horizon.Rise.At.Seconds()) - (37027 - kUnixEpochSerial) * kSecondsPerDay,
                9.7 * 3600, 0.1 * 3600)
        << ModelName(model);
  }
}


// The precise model's further levels: how the twilights, the photographers' bands and an
// altitude of the user's own meet the sun at places and dates whose answer is known.
TEST(SunDayResult, EveryLevelOfThePreciseModel) {
  const struct {
    long double lat;
    int32_t month, day;
    K nautical, astronomical;
  } cases[] = {
      // A June night at 52 N is nautical twilight at its darkest: the sun stays above -18.
      {52, 6, 21, K::RiseAndSet, K::AlwaysAbove},
      // 60 to 66 N in June: no astronomical and no nautical night either from 56 N on.
      {60, 6, 21, K::AlwaysAbove, K::AlwaysAbove},
      {66, 6, 21, K::AlwaysAbove, K::AlwaysAbove},
      {70, 6, 21, K::AlwaysAbove, K::AlwaysAbove},
      // A March night at 52 N is astronomical night for hours.
      {52, 3, 20, K::RiseAndSet, K::RiseAndSet},
      // Midwinter at 78 N: the sun climbs to 11.4 degrees down at noon and sinks to 35.4 at
      // midnight, through both.
      {78, 12, 21, K::RiseAndSet, K::RiseAndSet},
      // At 89 N in December the sun stays near 23 degrees down all day.
      {89, 12, 21, K::AlwaysBelow, K::AlwaysBelow},
  };
  for (const auto& c : cases) {
    const std::string where = std::to_string(static_cast<int>(c.lat)) + " N on 2026-" +
                              std::to_string(c.month) + "-" + std::to_string(c.day);
    TSunResult result;
    ComputeSunResult(TSunModel::Precise, QueryOf(2026, c.month, c.day, c.lat), result);
    const TSunDayResult& day = result.Day;
    EXPECT_EQ(day.Level(TSunLevel::Nautical).Kind, c.nautical) << where;
    EXPECT_EQ(day.Level(TSunLevel::Astronomical).Kind, c.astronomical) << where;
    const struct {
      TSunLevel level;
      long double altitude;
    } levels[] = {{TSunLevel::Horizon, -50 / 60.0L}, {TSunLevel::Civil, -6},
                  {TSunLevel::Nautical, -12},         {TSunLevel::Astronomical, -18},
                  {TSunLevel::BlueHourLow, -6},       {TSunLevel::BlueHourHigh, -4},
                  {TSunLevel::GoldenHourLow, -4},     {TSunLevel::GoldenHourHigh, 6}};
    for (const auto& l : levels) {
      const TLevelCrossings& level = day.Level(l.level);
      const std::string at = where + " level " + std::to_string(static_cast<int>(l.level));
      EXPECT_TRUE(level.Found) << at;
      EXPECT_NEAR(static_cast<double>(level.AltitudeDeg), static_cast<double>(l.altitude), 1e-12)
          << at;
      ExpectConsistent(level, at);
      // The list holds every crossing in time order, climbs and sinkings alternating, and the
      // pair is its first climb and its last sinking.
      // Each is an event record of its level.
      ASSERT_EQ(level.EachCount, level.Count) << at;
      for (int32_t i = 0; i < level.EachCount; ++i) {
        const TSkyEvent& e = level.Each[i];
        EXPECT_EQ(e.Level, l.level) << at;
        EXPECT_EQ(e.Altitude, -1) << at;
        EXPECT_EQ(e.AltitudeDeg, static_cast<double>(level.AltitudeDeg)) << at;
        EXPECT_NE(e.Direction, TEventDirection::Transit) << at;
        ASSERT_TRUE(e.AzimuthDeg.has_value()) << at;
        if (i == 0) continue;
        EXPECT_LT(level.Each[i - 1].At, e.At) << at;
        EXPECT_NE(level.Each[i - 1].Direction, e.Direction) << at;
      }
      if (level.Rise.Present) {
        const auto first = std::find_if(
            level.Each.begin(), level.Each.begin() + level.EachCount,
            [](const TSkyEvent& e) { return e.Direction == TEventDirection::Rising; });
        EXPECT_EQ(first->At, level.Rise.At) << at;
        EXPECT_EQ(*first->AzimuthDeg, static_cast<double>(level.Rise.AzimuthDeg)) << at;
      }
    }
    // Deeper levels are met earlier in the morning, in the order of their altitudes.
    const auto rise = [&](TSunLevel level) { return day.Level(level).Rise; };
    if (rise(TSunLevel::Astronomical).Present && rise(TSunLevel::Nautical).Present) {
      EXPECT_LT(rise(TSunLevel::Astronomical).ClockHours, rise(TSunLevel::Nautical).ClockHours)
          << where;
    }
    if (rise(TSunLevel::Civil).Present && rise(TSunLevel::GoldenHourHigh).Present) {
      EXPECT_LT(rise(TSunLevel::Civil).ClockHours, rise(TSunLevel::BlueHourHigh).ClockHours);
      EXPECT_LT(rise(TSunLevel::Horizon).ClockHours, rise(TSunLevel::GoldenHourHigh).ClockHours);
    }
  }
}

TEST(SunDayResult, TheObserversSettingsMoveTheirLevels) {
  TObserverSettings settings;
  settings.BlueHour = {-7, -3};
  settings.GoldenHour = {-2, 10};
  settings.AltitudesDeg = {20, -6, 20};
  TSunQuery query = QueryOf(2026, 3, 20, 52);
  TSunResult usual;
  ComputeSunResult(TSunModel::Precise, query, usual);
  query.Settings = &settings;
  TSunResult own;
  ComputeSunResult(TSunModel::Precise, query, own);
  EXPECT_EQ(own.Day.Level(TSunLevel::BlueHourLow).AltitudeDeg, -7);
  EXPECT_EQ(own.Day.Level(TSunLevel::GoldenHourHigh).AltitudeDeg, 10);
  // A lower bound is met earlier in the morning.
  EXPECT_LT(own.Day.Level(TSunLevel::BlueHourLow).Rise.ClockHours,
            usual.Day.Level(TSunLevel::BlueHourLow).Rise.ClockHours);
  ASSERT_EQ(own.Day.Altitudes.size(), 3u);
  // The user's -6 is civil twilight's, and the two 20s are one and the same.
  EXPECT_EQ(own.Day.Altitudes[1].Rise.ClockHours, own.Day.Level(TSunLevel::Civil).Rise.ClockHours);
  EXPECT_EQ(own.Day.Altitudes[0].Rise.ClockHours, own.Day.Altitudes[2].Rise.ClockHours);
  // Each crossing of a user's altitude is an event of that altitude, none of a level, even where
  // the model found it as civil twilight's.
  for (size_t i = 0; i < own.Day.Altitudes.size(); ++i) {
    const TLevelCrossings& altitude = own.Day.Altitudes[i];
    ASSERT_GT(altitude.EachCount, 0) << i;
    for (int32_t k = 0; k < altitude.EachCount; ++k) {
      EXPECT_FALSE(altitude.Each[k].Level.has_value()) << i;
      EXPECT_EQ(altitude.Each[k].Altitude, static_cast<int32_t>(i));
      EXPECT_EQ(altitude.Each[k].AltitudeDeg, settings.AltitudesDeg[i]);
    }
  }
  // 20 degrees up on the equinox at 52 N: about 2 h 30 min after sunrise, symmetric about noon.
  const TLevelCrossings& twenty = own.Day.Altitudes[0];
  ASSERT_EQ(twenty.Kind, K::RiseAndSet);
  EXPECT_NEAR(static_cast<double>(twenty.Rise.ClockHours + twenty.Set.ClockHours) / 2,
              static_cast<double>(own.Day.Transit.ClockHours), 0.05);
  // Nothing else moves: the horizon and the instant are the usual ones.
  EXPECT_EQ(own.Day.Level(TSunLevel::Horizon).Rise.ClockHours,
            usual.Day.Level(TSunLevel::Horizon).Rise.ClockHours);
  EXPECT_EQ(own.At.AltitudeDeg, usual.At.AltitudeDeg);
  // The closed formulas find the horizon and civil twilight only, also in a result that held a
  // precise run before.
  ComputeSunResult(TSunModel::Closed, query, own);
  EXPECT_TRUE(own.Day.Level(TSunLevel::Civil).Found);
  EXPECT_FALSE(own.Day.Level(TSunLevel::Nautical).Found);
  EXPECT_TRUE(own.Day.Altitudes.empty());
}

TEST(SunDayResult, AnObserverAboveTheLevelSeesTheSunLonger) {
  // On the equinox at 52 N the sun climbs 15 cos 52 = 9.2 degrees an hour at the horizon: the
  // dip of 1000 m (55.7') moves sunrise about 6 minutes earlier and sunset as much later.
  TSunQuery query = QueryOf(2026, 3, 20, 52);
  TSunResult sea;
  ComputeSunResult(TSunModel::Precise, query, sea);
  double lastGain = 0;
  for (const double metres : {100.0, 1000.0, 3000.0}) {
    TObserverSettings settings;
    settings.ElevationMetres = metres;
    query.Settings = &settings;
    TSunResult high;
    ComputeSunResult(TSunModel::Precise, query, high);
    const TLevelCrossings& horizon = high.Day.Level(TSunLevel::Horizon);
    EXPECT_NEAR(static_cast<double>(horizon.AltitudeDeg),
                -(50 + 1.76 * std::sqrt(metres)) / 60, 1e-12);
    EXPECT_EQ(high.Day.ElevationMetres, metres);
    const double earlier = static_cast<double>(
        sea.Day.Level(TSunLevel::Horizon).Rise.ClockHours - horizon.Rise.ClockHours);
    const double later = static_cast<double>(horizon.Set.ClockHours -
                                             sea.Day.Level(TSunLevel::Horizon).Set.ClockHours);
    EXPECT_GT(earlier, lastGain);
    EXPECT_NEAR(earlier, later, 0.01);
    lastGain = earlier;
    if (metres == 1000.0) {
      EXPECT_NEAR(earlier * 60, 6.0, 0.3);
    }
    // Twilight is the sun's depth alone: unchanged.
    EXPECT_EQ(high.Day.Level(TSunLevel::Civil).Rise.ClockHours,
              sea.Day.Level(TSunLevel::Civil).Rise.ClockHours);
  }
}

// 29 N 81 W on 19 August 2019 on a UTC clock: the sunset of the evening before falls a minute
// after midnight (20:00:58 on Eastern Daylight Time), and the date has another a second before
// its end (19:59:59 on the 19th).
TEST(SunDayResult, ADateWithTwoSunsetsListsBoth) {
  TSunQuery query;
  query.Day = {2019, DayOfYearOf(EncodeDateSerial(2019, 8, 19))};
  query.Longitude = -81;
  query.Latitude = LatitudeTermsOf(29);
  query.ClockHours = 12;
  TSunResult result;
  ComputeSunResult(TSunModel::Precise, query, result);
  const TLevelCrossings& horizon = result.Day.Level(TSunLevel::Horizon);
  ASSERT_EQ(horizon.Count, 3);
  ASSERT_EQ(horizon.EachCount, 3);
  const double midnight = (EncodeDateSerial(2019, 8, 19) - kUnixEpochSerial) * kSecondsPerDay;
  const auto& each = horizon.Each;
  EXPECT_EQ(each[0].Direction, TEventDirection::Setting);
  EXPECT_NEAR(static_cast<double>(each[0].At.Seconds()) - midnight, 58, 30);
  EXPECT_EQ(each[1].Direction, TEventDirection::Rising);
  EXPECT_EQ(each[2].Direction, TEventDirection::Setting);
  EXPECT_NEAR((static_cast<double>(each[2].At.Seconds()) - midnight) / 3600, 24, 0.01);
  // The pair keeps the day's climb and its last sinking; the list keeps the first sinking too.
  EXPECT_EQ(horizon.Rise.At, each[1].At);
  EXPECT_EQ(horizon.Set.At, each[2].At);
  EXPECT_EQ(horizon.Kind, K::RiseAndSet);
  // An event's instant is its clock time on the UTC clock of the date.
  EXPECT_NEAR(static_cast<double>(horizon.Set.At.Seconds()),
              midnight + static_cast<double>(horizon.Set.ClockHours) * 3600, 1e-3);
}


// The air and the horizon of an observer above the surrounding level: the standard
// atmosphere (701.1 hPa at 3000 m from 1013.25 at sea level) scaled to the refraction's 1010.
TEST(SunDayResult, TheAirAndTheHorizonOfAnElevation) {
  const struct {
    double metres, horizonDeg, pressureHpa;
  } cases[] = {
      {0, -50 / 60.0, 1010},
      {100, -(50 + 17.6) / 60, 998.1},
      {1000, -(50 + 55.66) / 60, 895.9},
      {3000, -(50 + 96.40) / 60, 698.8},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(HorizonAltitudeDeg(c.metres), c.horizonDeg, 1e-4) << c.metres;
    EXPECT_NEAR(StandardPressureHpa(c.metres), c.pressureHpa, 0.1) << c.metres;
  }
  // Below the dipped horizon the sun is not seen, and has no refraction.
  EXPECT_GT(RefractionDeg(-1.2, 1010, 10, HorizonAltitudeDeg(1000)), 0.5);
  EXPECT_EQ(RefractionDeg(-1.2, 1010, 10), 0);
  EXPECT_EQ(RefractionDeg(-1.8, 1010, 10, HorizonAltitudeDeg(1000)), 0);
}

}  // namespace
}  // namespace zenthra
