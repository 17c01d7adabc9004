// SPDX-License-Identifier: MIT
// The night of a date from two dates' events: its span from transit to transit, the first dusk
// and the last dawn of each level, the time below a level counted over every crossing, and the
// state of a level the sun does not cross.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>

#include "app/ZoneClock.h"
#include "core/DateSerial.h"
#include "days/Nights.h"

namespace zenthra {
namespace {

constexpr int64_t kHour = 3600;
// The evening date's transit, seconds of UTC.
constexpr int64_t kNoon = 1'767'268'800;  // 2026-01-01T12:00Z

struct TCrossing {
  TSunLevel Level;
  TEventDirection Direction;
  int64_t AfterNoon;  // seconds after the evening's transit
};

// The evening's and the morning's events of a night on a UTC clock: each date's transit (the
// sun 10 degrees up) and the crossings, each put on the date it falls on.
struct TNightFixture {
  TDateEvents Evening, Morning;
  TZoneClock Clock = TZoneClock::Fixed(0, 0);

  TNightFixture(std::initializer_list<TCrossing> crossings, bool deeper = true) {
    const double date = EncodeDateSerial(2026, 1, 1);
    for (TDateEvents* d : {&Evening, &Morning}) {
      d->Noon.DateSerial = d == &Evening ? date : date + 1;
      for (const TSunLevel level : kNightLevels) {
        TLevelCrossings& l = d->Noon.ModelResult.Day.Level(level);
        l.Found = deeper || level == TSunLevel::Horizon || level == TSunLevel::Civil;
        l.AltitudeDeg = level == TSunLevel::Horizon ? -0.833 : -6.0 * static_cast<int>(level);
      }
      TListedEvent transit;
      transit.Direction = TEventDirection::Transit;
      transit.AltitudeDeg = 10;
      transit.At = TInstant::OfWholeSeconds(d == &Evening ? kNoon : kNoon + 24 * kHour);
      d->Events.push_back(transit);
    }
    for (const TCrossing& c : crossings) {
      TListedEvent e;
      e.Level = c.Level;
      e.Direction = c.Direction;
      e.At = TInstant::OfWholeSeconds(kNoon + c.AfterNoon);
      e.Shown = {kNoon + c.AfterNoon, 0};
      (c.AfterNoon < 12 * kHour ? Evening : Morning).Events.push_back(e);
    }
    SortEvents(Evening.Events);
    SortEvents(Morning.Events);
  }
  TNight Night() const { return NightOf(Evening, Morning, Clock, Clock); }
};

using enum TSunLevel;
using enum TEventDirection;

TEST(Nights, DuskToDawnAndTheLevelsTheSunDoesNotCross) {
  const TNight night = TNightFixture({{Horizon, Setting, 5 * kHour},
                                      {Civil, Setting, 5 * kHour + 1800},
                                      {Civil, Rising, 19 * kHour - 1800},
                                      {Horizon, Rising, 19 * kHour}})
                           .Night();
  EXPECT_EQ(night.Start.Microseconds, kNoon * kMicrosecondsPerSecond);
  EXPECT_EQ(night.End.Microseconds, (kNoon + 24 * kHour) * kMicrosecondsPerSecond);
  EXPECT_EQ(night.Level(0).State, TDayKind::RiseAndSet);
  EXPECT_EQ(night.Level(0).Dusk.Shown.UtcSeconds, kNoon + 5 * kHour);
  EXPECT_EQ(night.Level(0).Dawn.Shown.UtcSeconds, kNoon + 19 * kHour);
  EXPECT_EQ(night.NightHours(), 14);
  EXPECT_EQ(night.Level(1).BelowSeconds, 13 * kHour);
  // Never down to nautical twilight: a night without nautical darkness.
  EXPECT_EQ(night.Level(2).State, TDayKind::AlwaysAbove);
  EXPECT_FALSE(night.Level(2).Dusk.Present);
  EXPECT_EQ(night.AstronomicalHours(), 0);
}

TEST(Nights, ASunsetWithoutASunriseAndASkimmingSunAndLevelsNotLookedFor) {
  // The first night of a polar night: the sun sets and stays down until the next transit.
  const TNight first = TNightFixture({{Horizon, Setting, 6 * kHour}}).Night();
  EXPECT_EQ(first.Level(0).State, TDayKind::SetOnly);
  EXPECT_FALSE(first.Level(0).Dawn.Present);
  EXPECT_EQ(first.NightHours(), 18);
  // Down, up again for an hour, and down until the morning: the first dusk and the last dawn,
  // and the time below counted over both spans.
  const TNight skimming = TNightFixture({{Horizon, Setting, 6 * kHour},
                                         {Horizon, Rising, 8 * kHour},
                                         {Horizon, Setting, 9 * kHour},
                                         {Horizon, Rising, 20 * kHour}})
                              .Night();
  EXPECT_EQ(skimming.Level(0).State, TDayKind::MoreThanOne);
  EXPECT_EQ(skimming.Level(0).Dusk.Shown.UtcSeconds, kNoon + 6 * kHour);
  EXPECT_EQ(skimming.Level(0).Dawn.Shown.UtcSeconds, kNoon + 20 * kHour);
  EXPECT_EQ(skimming.NightHours(), 13);
  // The closed formulas do not look for the deeper twilights: no state, no astronomical night.
  const TNight closed = TNightFixture({{Horizon, Setting, 6 * kHour}}, false).Night();
  EXPECT_FALSE(closed.Level(3).Found);
  EXPECT_EQ(closed.AstronomicalHours(), std::nullopt);
}

}  // namespace
}  // namespace zenthra
