// SPDX-License-Identifier: MIT
// The sun behind a skyline on a local date: its appearances and disappearances in the date's
// list with the other events, and the row's visible sunrise, visible sunset and hours of direct
// sun.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/DateSerial.h"
#include "core/HorizonProfile.h"
#include "days/DayRow.h"
#include "days/ListedEvents.h"
#include "report/NamedZone.h"

namespace zenthra {
namespace {

struct TSkylinePlace {
  double Lon, Lat;
  const char* Zone;
  TCivilDate Date;
};

struct TSkylineRun {
  TObserverSettings Settings;
  TZoneClock Clock;
  double Serial;
  TDayRow Row;
  std::vector<TListedEvent> Events;
};

std::unique_ptr<TSkylineRun> RunAt(const TSkylinePlace& p,
                                   std::vector<THorizonPoint> points) {
  auto run = std::make_unique<TSkylineRun>();
  if (!points.empty()) {
    run->Settings.Horizon = std::make_shared<const THorizonProfile>(std::move(points), "test");
  }
  run->Serial = EncodeDateSerial(p.Date.Year, p.Date.Month, p.Date.Day);
  run->Clock = ZoneClockOf(QTimeZone(p.Zone), run->Serial - 1, run->Serial + 1);
  const TDayPlace place = DayPlaceOf(p.Lon, p.Lat, TSunModel::Precise, &run->Settings);
  run->Row = ComputeDayRow(place, run->Serial, run->Clock);
  run->Events = PreciseEventsOfDate(place, run->Serial, run->Clock, run->Row.Day);
  return run;
}

std::vector<const TListedEvent*> Named(const std::vector<TListedEvent>& events,
                                       const char* name) {
  std::vector<const TListedEvent*> out;
  for (const TListedEvent& e : events) {
    if (std::strcmp(e.Name, name) == 0) out.push_back(&e);
  }
  return out;
}

double HoursOn(const TSkylineRun& run, const TListedEvent& e) {
  const TLocalInstant midnight = run.Clock.Resolve(LocalSecondsOf(run.Serial, 0));
  return static_cast<double>(e.At.Seconds() - static_cast<long double>(midnight.UtcSeconds)) /
         3600;
}

constexpr TSkylinePlace kZurichMidwinter{8.5, 47.3, "Europe/Zurich", {2025, 12, 21}};

TEST(SkylineDay, ANotchShowsTheSunOnceAroundNoon) {
  // A wall of 25 degrees with a V-shaped notch due south, 5 degrees at its floor.
  const auto run = RunAt(kZurichMidwinter, {{0, 25}, {178, 25}, {180, 5}, {182, 25}});
  const auto appears = Named(run->Events, "sun_appears");
  const auto disappears = Named(run->Events, "sun_disappears");
  ASSERT_EQ(appears.size(), 1u);
  ASSERT_EQ(disappears.size(), 1u);
  // In time order with the others: after sunrise, around the transit, before sunset.
  const auto at = [&](const char* name) { return Named(run->Events, name).at(0)->At; };
  EXPECT_LT(at("sunrise"), appears[0]->At);
  EXPECT_LT(appears[0]->At, at("solar_noon"));
  EXPECT_LT(at("solar_noon"), disappears[0]->At);
  EXPECT_LT(disappears[0]->At, at("sunset"));
  EXPECT_TRUE(appears[0]->Skyline);
  EXPECT_EQ(appears[0]->Direction, TEventDirection::Rising);

  const TDayRow& row = run->Row;
  ASSERT_TRUE(row.HasSkyline);
  ASSERT_TRUE(row.VisibleSunrise.Present);
  ASSERT_TRUE(row.VisibleSunset.Present);
  EXPECT_NEAR(static_cast<double>(row.VisibleSunrise.Hours), HoursOn(*run, *appears[0]), 1e-9);
  EXPECT_NEAR(static_cast<double>(row.VisibleSunset.Hours), HoursOn(*run, *disappears[0]), 1e-9);
  const double direct = HoursOn(*run, *disappears[0]) - HoursOn(*run, *appears[0]);
  EXPECT_NEAR(static_cast<double>(row.DirectSunHours), direct, 1e-9);
  EXPECT_GT(direct * 60, 5);
  EXPECT_LT(direct * 60, 30);
}

TEST(SkylineDay, PolarDayBehindARidgeNeverShowsTheSun) {
  // Tromso at midsummer: polar day, the sun 3 degrees up at midnight, 44 at noon; the ridge 8
  // degrees high to the north and 50 elsewhere.
  const auto run = RunAt({18.96, 69.65, "Europe/Oslo", {2025, 6, 21}},
                         {{0, 8}, {90, 50}, {180, 50}, {270, 50}});
  EXPECT_EQ(run->Row.SunState, TDayKind::AlwaysAbove);
  EXPECT_NEAR(static_cast<double>(run->Row.DayLengthHours), 24, 1e-9);
  EXPECT_TRUE(Named(run->Events, "sun_appears").empty());
  EXPECT_TRUE(Named(run->Events, "sun_disappears").empty());
  EXPECT_TRUE(run->Row.HasSkyline);
  EXPECT_FALSE(run->Row.VisibleSunrise.Present);
  EXPECT_FALSE(run->Row.VisibleSunset.Present);
  EXPECT_EQ(run->Row.DirectSunHours, 0);
}

TEST(SkylineDay, AFlatSkylineAtZeroIsNotTheAlmanacsSunrise) {
  // The apparent centre on the horizon comes after sunrise (the centre 50' below it, true) and
  // goes before sunset: a few minutes each at 47 degrees north.
  const auto run = RunAt({8.5, 47.3, "Europe/Zurich", {2025, 3, 20}}, {{0, 0}, {120, 0}, {240, 0}});
  const TDayRow& row = run->Row;
  ASSERT_TRUE(row.VisibleSunrise.Present);
  ASSERT_TRUE(row.Sunrise.Present);
  const double lateMinutes = static_cast<double>(row.VisibleSunrise.Hours - row.Sunrise.Hours) * 60;
  const double earlyMinutes = static_cast<double>(row.Sunset.Hours - row.VisibleSunset.Hours) * 60;
  for (const double minutes : {lateMinutes, earlyMinutes}) {
    EXPECT_GT(minutes, 1);
    EXPECT_LT(minutes, 5);
  }
  EXPECT_NEAR(static_cast<double>(row.DirectSunHours),
              static_cast<double>(row.VisibleSunset.Hours - row.VisibleSunrise.Hours), 1e-9);
  EXPECT_EQ(Named(run->Events, "sun_appears").size(), 1u);
}

TEST(SkylineDay, WithoutAProfileTheDateHasNoSkyline) {
  const auto run = RunAt(kZurichMidwinter, {});
  EXPECT_FALSE(run->Row.HasSkyline);
  EXPECT_FALSE(run->Row.Day.HasSkyline);
  for (const TListedEvent& e : run->Events) EXPECT_FALSE(e.Skyline) << e.Name;
}

TEST(SkylineDay, TheListKnowsTheSkylinesNames) {
  const std::vector<std::string>& names = ListedEventNames();
  for (const char* name : {"sun_appears", "sun_disappears"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }
}

}  // namespace
}  // namespace zenthra
