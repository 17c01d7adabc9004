// SPDX-License-Identifier: MIT
// One run of the solar model for one local date of one place, and where every output places an
// event: what the day rows and the lists of a date's events are both made of.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/ZoneClock.h"
#include "core/DateSerial.h"
#include "core/Instant.h"
#include "core/Moon.h"
#include "core/MoonNow.h"
#include "core/Solar.h"
#include "core/SunDay.h"
#include "core/SunModel.h"

namespace zenthra {

// Where every output places an event: the second its instant is shown at (to the nearest
// second, as every time is written) with the offset in force then, and the local date that
// second falls on. An event in the last half second of a date is shown at 00:00:00 of the next
// and belongs to that date alone.
TLocalInstant ShownInstantOf(TInstant instant, const TZoneClock& clock);
double LocalDateOf(const TLocalInstant& instant);

// The observer: longitude in degrees east and the latitude's terms (degrees north), and the
// solar model the days are computed with.
struct TDayPlace {
  long double Longitude = 0;
  TLatitudeTerms Latitude;
  TSunModel Model = TSunModel::Closed;
  const TObserverSettings* Settings = nullptr;  // the precise model's; none: the usual ones
  bool Moon = false;  // the moon's events too (the precise model only)
};
TDayPlace DayPlaceOf(long double longitude, long double latitude,
                     TSunModel model = TSunModel::Closed,
                     const TObserverSettings* settings = nullptr);

// The moon's observer: the place's height and air (the standard air at sea level without
// settings).
TMoonOptions MoonOptionsOf(const TDayPlace& place);
// The moon at `instant`, a reading of the local date `dateSerial` resolved on its clock, for the
// place's observer.
TMoonNow MoonNowOf(const TDayPlace& place, double dateSerial, const TLocalInstant& instant);

// The model run for one date at one instant: its sun state, with every clock time the civil time
// at its own instant (whatever date that falls on), and the position at the instant.
struct TSolarDay {
  double DateSerial = 0;
  int32_t DayOfYear = 0;
  TLocalInstant Instant;        // the instant the position is for
  long double ZoneHours = 0;    // the zone and daylight hours the model computed with
  int32_t DaylightHours = 0;
  TSunResult ModelResult;       // as the model found it, every clock time in that one zone
  TSunResult Result;            // the same, each clock time the civil time at its own instant
  // With the moon (TDayPlace::Moon): its events of the run's window as event records (rises,
  // sets, the transit and a principal phase, in time order) and its place at the instant.
  std::vector<TSkyEvent> MoonEvents;
  std::optional<TMoonPosition> MoonAt;
  // With a skyline (TObserverSettings::Horizon, the precise model only): the sun's crossings of
  // it in the run's window as event records (TSkyEvent::Skyline), in time order, and whether the
  // sun stands clear of it at the window's start.
  bool HasSkyline = false;
  std::vector<TSkyEvent> SkylineEvents;
  bool SkylineClearAtStart = false;
};

// Runs the model for the local date `dateSerial` at the local reading `secondsOfDay` (resolved by
// the clock's rule for skipped and repeated readings), in the offset in force at that instant.
// Raises the model's errors ("Invalid argument to date encode" for a date of the year 1).
TSolarDay SolarDayOf(const TDayPlace& place, double dateSerial, int64_t secondsOfDay,
                     const TZoneClock& clock);
// The same into a record of the caller's, at an instant already resolved on the clock: a row's
// day is filled in place, not copied.
void FillSolarDay(const TDayPlace& place, double dateSerial, const TLocalInstant& instant,
                  const TZoneClock& clock, TSolarDay& day);

// Whether `run` is the run SolarDayOf(place, dateSerial, secondsOfDay, clock) gives, for a run
// of the same place: its date, the instant the reading resolves to on `clock` and the zone and
// daylight hours the model took. A run of a date a range computed already (the previous date's
// noon run) then serves again, where the range's clock may have been worked out anew since.
bool IsRunAt(const TSolarDay& run, double dateSerial, int64_t secondsOfDay,
             const TZoneClock& clock);

// Whether the offset in force at the start of the local date `dateSerial` differs from the one of
// `run`'s instant: the run's 24 hours of its own offset then miss an hour of the date.
bool StartOffsetDiffers(double dateSerial, const TSolarDay& run, const TZoneClock& clock);

// The offset in force at the second an event is shown at.
int32_t OffsetAtEvent(const TSunEvent& event, const TZoneClock& clock);

}  // namespace zenthra
