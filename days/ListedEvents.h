// SPDX-License-Identifier: MIT
// The events of a date as the lists show them, and the precise model's events of a date: every
// crossing of every level of the date (a second sunrise too) and the transit.
#pragma once

#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ZoneClock.h"
#include "core/SunDay.h"
#include "days/SolarDay.h"

namespace zenthra {

// One event of the list: the event record and where the list shows it.
struct TListedEvent : TSkyEvent {
  TLocalInstant Shown;            // the second the texts show, with the offset in force then
  double DateSerial = 0;          // the local date of that second (LocalDateOf)
  const char* Name = "";          // "sunrise", "civil_dawn", "golden_hour_evening_start", ...
  int32_t Order = 0;              // among events of the same instant, the list's order of names
};

// The list's order of the transit among events of the same instant (after sunrise and sunset,
// before civil dawn).
inline constexpr int32_t kNoonOrder = 2;

// Every name an event of the list can have, in the list's order of names (sunrise, sunset,
// solar_noon, civil_dawn, ...): what a choice of events by name is checked against.
const std::vector<std::string>& ListedEventNames();

// The level whose crossing an event name is (TSunLevel's index; kSunLevelCount for the user's
// altitudes); none for the transit and any name that crosses no level.
std::optional<size_t> LevelIndexOfEventName(std::string_view name);
// Whether an event name is the moon's (moonrise, moonset, moon_transit, a principal phase).
bool IsMoonEventName(std::string_view name);

// Events in time order, those of one instant in the list's order of names.
void SortEvents(std::vector<TListedEvent>& events);

// The precise model's events of the local date `dateSerial`, in time order: those of `run` (a
// run of the date, as SolarDayOf gives it), of the run at the date's start where the offset in
// force then differs from `run`'s, and of the previous date's noon run, whose event of the last
// half second before midnight is shown at this date's first second. `previousNoon`: that run of
// the same place where the caller has it (a range of dates in order), taken where IsRunAt says
// it is the run the clock gives.
std::vector<TListedEvent> PreciseEventsOfDate(const TDayPlace& place, double dateSerial,
                                              const TZoneClock& clock, const TSolarDay& run,
                                              const TSolarDay* previousNoon = nullptr);

}  // namespace zenthra
