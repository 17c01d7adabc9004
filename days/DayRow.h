// SPDX-License-Identifier: MIT
// The sun on one local date of one place: what a row of a table holds and what the JSON report
// writes. Every row and the JSON report come from ComputeDayRow; SolarDayOf is the one place
// where the solar model is run for them.
//
// Clock times are hours after the date's local midnight on the zone's civil clock at the
// event's own instant: on the day daylight saving starts or ends, an event before the change
// has the old offset and one after it the new. An event whose civil time falls on another date
// belongs to that date's row, never to this one.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "app/ZoneClock.h"
#include "core/DateSerial.h"
#include "core/Solar.h"
#include "core/SunDay.h"
#include "core/SunModel.h"
#include "days/SolarDay.h"

namespace zenthra {


// How the sun meets each level on a row's date is a TDayKind (core/SunDay.h), its word
// DayKindName's: the horizon's AlwaysAbove is polar day ("Sun never sets"), civil twilight's
// twilight all night ("no-civil-sunset"); MoreThanOne where the date holds more than one
// crossing of a sense (the first climb and the last sinking shown), Skipped where the zone's
// clocks skip the whole date.

// An event of the date: present only when it happens on this date's civil clock.
struct TDayEvent {
  bool Present = false;
  long double Hours = 0;      // civil clock hours after the date's midnight, 0 <= Hours < 24
  int32_t OffsetSeconds = 0;  // the offset in force at the event
  long double Azimuth = 0;    // degrees from north, for sunrise and sunset
};

// A further level's climb and sinking on the date, and its state.
struct TLevelEvents {
  TDayEvent Rise, Set;
  TDayKind State = TDayKind::RiseAndSet;
};
// The precise model's further levels, Nautical to GoldenHourHigh of TSunLevel.
inline constexpr size_t kFurtherLevelCount = kSunLevelCount - kClosedLevelCount;

struct TDayRow {
  double DateSerial = 0;
  TCivilDate Date;
  // The zone's clocks skip the whole date (TZoneClock::ShowsDate): no event, every state
  // Skipped, a day's length of 0, and nothing of an instant of it.
  bool Skipped = false;
  TDayEvent Dawn, Sunrise, Noon, Sunset, Dusk;
  TDayKind SunState = TDayKind::RiseAndSet;       // the horizon's
  TDayKind TwilightState = TDayKind::RiseAndSet;  // civil twilight's
  // The precise model's further levels and the user's own altitudes (empty for the closed
  // formulas, which find neither).
  bool HasFurther = false;
  std::array<TLevelEvents, kFurtherLevelCount> Further;
  std::vector<TLevelEvents> Altitudes;
  long double NoonAltitude = 0;   // degrees, the centre's true altitude at the date's solar noon
  long double NoonAzimuth = 0;    // 180 or 0, as the report writes it
  // The time within the date the sun's centre stands above the horizon's level: the sum of its
  // spans between the date's sunrises and sunsets, the whole date in polar day.
  long double DayLengthHours = 0;
  long double EqOfTimeMinutes = 0;
  long double DeclinationDeg = 0;
  // With the moon (TDayPlace::Moon): its first rise, last set and first transit on the date, how
  // it meets the horizon over the date, and its lit fraction and phase at the date's 12:00.
  bool HasMoon = false;
  TDayEvent MoonRise, MoonSet, MoonTransit;
  TDayKind MoonState = TDayKind::AlwaysBelow;
  long double MoonIllumination = 0;  // 0 to 1
  TMoonPhase MoonPhase = TMoonPhase::New;
  // The night that begins on the date (astronomical dusk to the next astronomical dawn,
  // DarkNightOf): its hours with the moon below the horizon, and the longest such span, whose
  // end (and start) may lie on the next date (hours past 24).
  long double DarkHours = 0;
  TDayEvent DarkStart, DarkEnd;
  // With a skyline (TObserverSettings::Horizon): the sun's first appearance above it and its
  // last disappearance behind it on the date, and the time within the date its apparent centre
  // stands above it (the whole date where it stays clear, 0 where it stays behind).
  bool HasSkyline = false;
  TDayEvent VisibleSunrise, VisibleSunset;
  long double DirectSunHours = 0;
  TSolarDay Day;                  // the model run the row comes from
};

// One crossing of the horizon's level: its instant and its sense.
template <typename Number>
struct THorizonCrossing {
  Number UtcSeconds = 0;
  bool Rising = false;
};

// The seconds within [startUtc, endUtc) the sun's centre stands above the horizon's level, the
// level crossed at `crossings` (in time order), the sun above it at the start where
// `aboveAtStart`: the day's length of a row and of a chart's date, each in its own arithmetic
// (the row's extended, the chart's double).
template <typename Number>
Number SunlitSeconds(std::span<const THorizonCrossing<Number>> crossings, Number startUtc,
                     Number endUtc, bool aboveAtStart) {
  bool above = aboveAtStart;
  Number from = startUtc;
  Number sunlit = 0;
  for (const THorizonCrossing<Number>& crossing : crossings) {
    const Number at = std::clamp(crossing.UtcSeconds, startUtc, endUtc);
    if (above) sunlit += at - from;
    above = crossing.Rising;
    from = at;
  }
  if (above) sunlit += endUtc - from;
  return sunlit;
}

// The row of the local date `dateSerial`, the model run at `instant`: a reading of that date
// already resolved on `clock` (an observation's entered reading, decided once by the clock's
// rule); none: the date's noon resolved by that rule.
// With the closed formulas, when an event of the date's solar day
// falls on a neighbouring date, the same event of the neighbouring date's solar day takes its
// place if it falls on this date (a second model run); otherwise the event is absent and the
// state says so. With the precise model the row's events are those EventsOfDate lists for the
// date (days/DateEvents.h): of each level the first climb and the last sinking, and the first
// transit, the state saying where a level is crossed more than twice. A date the clocks skip
// whole is a row of its own, Skipped, its model run (Day) at that instant. `previousNoon`: the
// previous date's noon run of the same place (the row before's Day, in a table of dates in
// order), which the precise model's events then take instead of running it again.
TDayRow ComputeDayRow(const TDayPlace& place, double dateSerial, const TZoneClock& clock,
                      const std::optional<TLocalInstant>& instant = std::nullopt,
                      const TSolarDay* previousNoon = nullptr);

// The instant of a row's event, seconds of UTC since 1970 in extended arithmetic: its clock
// hours on the row's date less the offset in force at it.
long double EventUtcSeconds(const TDayRow& row, const TDayEvent& event);

// The row's date as a day result for the report's lines: its model run's result, each event of
// the horizon and of civil twilight, and the transit, as the row has it (present on the date at
// its civil clock time, or absent); a level's kind stays the run's where the sun neither rises
// nor sets through it.
TSunResult ShownResultOf(const TDayRow& row);

}  // namespace zenthra
