// SPDX-License-Identifier: MIT
// The day result both models fill: how the sun meets the horizon and civil twilight's level on
// dates around the solstices far north, which events are present, how often the level is
// crossed, and every event's instant from its clock time.
#include "core/SunDay.h"

#include <gtest/gtest.h>

#include <string>

#include "core/DateSerial.h"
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
      EXPECT_NEAR(event->UtcSeconds,
                  midnightUtc + static_cast<double>(event->ClockHours) * 3600.0, 1e-3)
          << ModelName(model);
    }
    // Sunrise at about 04:41 of the zone's standard time, 05:41 on the clock set ahead: 09:41
    // UTC.
    EXPECT_NEAR(horizon.Rise.UtcSeconds - (37027 - kUnixEpochSerial) * kSecondsPerDay,
                9.7 * 3600, 0.1 * 3600)
        << ModelName(model);
  }
}

}  // namespace
}  // namespace zenthra
