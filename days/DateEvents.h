// SPDX-License-Identifier: MIT
// Every event of one local date in time order: with the precise model every crossing of every
// level of the date (a second sunrise too) and the transit; with the closed formulas the events
// of the date's row. What --events lists and what the year chart's bands are drawn from.
#pragma once

#include <vector>

#include "app/ZoneClock.h"
#include "days/ListedEvents.h"
#include "days/SolarDay.h"

namespace zenthra {

// The events of a date and the model run at its local noon they were found in (the levels'
// altitudes, and the sun at noon, which tells where it stays on a date without a crossing).
struct TDateEvents {
  std::vector<TListedEvent> Events;
  TSolarDay Noon;
};

// Every event whose civil date, at the second it is shown to, is the local date `dateSerial`, in
// time order; the same with the noon run. `previousNoon`: the previous date's noon run of the same
// place where the caller has it (dates taken in order), which the precise model's list then
// need not run again (PreciseEventsOfDate).
std::vector<TListedEvent> EventsOfDate(const TDayPlace& place, double dateSerial,
                                       const TZoneClock& clock);
TDateEvents DateEventsOf(const TDayPlace& place, double dateSerial, const TZoneClock& clock,
                         const TSolarDay* previousNoon = nullptr);
// The same into a record of the caller's, as constructed: a range keeps the previous date's
// record for the next date by its pointer, where a copy of the large record each date would cost
// as much as the events' search.
void FillDateEvents(const TDayPlace& place, double dateSerial, const TZoneClock& clock,
                    const TSolarDay* previousNoon, TDateEvents& date);

}  // namespace zenthra
