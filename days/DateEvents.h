// SPDX-License-Identifier: MIT
// Every event of one local date in time order: with the precise model every crossing of every
// level of the date (a second sunrise too) and the transit; with the closed formulas the events
// of the date's row. What --events lists and what the year chart's bands are drawn from.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/SunDay.h"
#include "days/DayRow.h"
#include "app/ZoneClock.h"

namespace zenthra {

// One event of the list: the event record and where the list shows it.
struct TListedEvent : TSkyEvent {
  TLocalInstant Shown;            // the second the texts show, with the offset in force then
  double DateSerial = 0;          // the local date of that second (LocalDateOf)
  const char* Name = "";          // "sunrise", "civil_dawn", "golden_hour_evening_start", ...
  int32_t Order = 0;              // among events of the same instant, the list's order of names
};

// The events of a date and the model run at its local noon they were found in (the levels'
// altitudes, and the sun at noon, which tells where it stays on a date without a crossing).
struct TDateEvents {
  std::vector<TListedEvent> Events;
  TSolarDay Noon;
};

// Every event whose civil date, at the second it is shown to, is the local date `dateSerial`, in
// time order; the same with the noon run.
std::vector<TListedEvent> EventsOfDate(const TDayPlace& place, double dateSerial,
                                       const TZoneClock& clock);
TDateEvents DateEventsOf(const TDayPlace& place, double dateSerial, const TZoneClock& clock);

// The precise model's events of the local date `dateSerial`, in time order: those of `run` (a
// run of the date, as SolarDayOf gives it), of the run at the date's start where the offset in
// force then differs from `run`'s, and of the previous date's noon run, whose event of the last
// half second before midnight is shown at this date's first second.
std::vector<TListedEvent> PreciseEventsOfDate(const TDayPlace& place, double dateSerial,
                                              const TZoneClock& clock, const TSolarDay& run);

}  // namespace zenthra
