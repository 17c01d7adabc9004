// SPDX-License-Identifier: MIT
// The list of events (--events): every event of each local date in time order (EventsOfDate of
// days/DateEvents.h), one line each, as text, CSV or JSON.
#pragma once

#include <string>

#include "app/ZoneClock.h"
#include "cli/RunContext.h"
#include "days/DateEvents.h"

namespace zenthra {

// The list of the dates from..to (or the entered date), written date by date; exit status 0
// when done, 2 for unreadable coordinates, 1 when the output fails. The errors of the
// computation are the caller's.
int RunEventList(const TRunContext& run);

// One event's line as the list writes it in the run's format (text, --csv or --json), without the
// list's heading and without its line end.
std::string EventLineOf(const TRunContext& run, const TObservation& observation,
                        const TListedEvent& event);

}  // namespace zenthra
