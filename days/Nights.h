// SPDX-License-Identifier: MIT
// The night of a local date: from the sun's upper transit on the date to its upper transit on
// the next date, the evening's dusks and the next morning's dawns, and how long the sun stays
// below the horizon and below astronomical twilight in that span. Made from the two dates' lists
// of events (days/DateEvents.h), so that every front end's night is the same; the lengths are
// real time between instants, whatever the clocks do in between.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "app/ZoneClock.h"
#include "core/DateSerial.h"
#include "core/Instant.h"
#include "core/SunDay.h"
#include "days/DateEvents.h"

namespace zenthra {

// The levels a night is read at, in order: the horizon (sunset and sunrise), civil, nautical
// and astronomical twilight.
inline constexpr std::array<TSunLevel, 4> kNightLevels{
    TSunLevel::Horizon, TSunLevel::Civil, TSunLevel::Nautical, TSunLevel::Astronomical};
inline constexpr size_t kNightLevelCount = kNightLevels.size();

// A dusk or a dawn of the night: absent where the sun does not cross the level in the night's
// span. Shown is the second the texts show it at, with the offset in force then.
struct TNightEvent {
  bool Present = false;
  TInstant At;
  TLocalInstant Shown;
};

// How the sun meets one level in the night's span. The state is a TDayKind read over the
// night: RiseAndSet a dusk then a dawn, SetOnly a dusk without a dawn before the next transit
// (the first of a polar night), RiseOnly the reverse, AlwaysAbove no dusk (the sun stays above
// the level all night: polar day, a white night), AlwaysBelow no dawn and no dusk with the sun
// below the level at both transits, MoreThanOne where the level is crossed more than twice or a
// dawn comes before the dusk (the first dusk and the last dawn shown). Found is false where the
// model does not look for the level (the closed formulas find the horizon and civil twilight
// alone): no event, no state.
struct TNightLevel {
  bool Found = false;
  TNightEvent Dusk, Dawn;
  TDayKind State = TDayKind::RiseAndSet;
  // Seconds the sun's centre stays below the level within the night's span.
  long double BelowSeconds = 0;
};

struct TNight {
  double DateSerial = 0;  // the evening's local date
  TCivilDate Date;
  TInstant Start, End;    // the two transits (a date without one: its local noon)
  std::array<TNightLevel, kNightLevelCount> Levels;
  // With the moon (the dates' events hold it): the astronomical night's time with the moon
  // below the horizon and its longest such span (DarkNightOf).
  bool HasMoon = false;
  long double MoonlessHours = 0;
  TNightEvent DarkStart, DarkEnd;

  const TNightLevel& Level(size_t i) const { return Levels[i]; }
  // The night's length: the time below the horizon; the astronomical night's: below
  // astronomical twilight, none where the model does not find it.
  long double NightHours() const;
  std::optional<long double> AstronomicalHours() const;
};

// The night from the evening of `evening`'s date to the morning of `morning`'s (the next date),
// from their events and noon runs; `eveningClock` is the evening date's clock, for the local noon
// of a date without a transit.
TNight NightOf(const TDateEvents& evening, const TDateEvents& morning,
               const TZoneClock& eveningClock, const TZoneClock& morningClock);

}  // namespace zenthra
