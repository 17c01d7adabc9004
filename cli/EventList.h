// SPDX-License-Identifier: MIT
// The list of events (--events): every event of each local date in time order (EventsOfDate of
// days/DateEvents.h), one line each, as text, CSV or JSON.
#pragma once

#include "app/ZoneClock.h"
#include "cli/RunContext.h"
#include "days/DateEvents.h"

namespace zenthra {

// The list of the dates from..to (or the entered date), written date by date; exit status 0
// when done, 2 for unreadable coordinates, 1 when the output fails. The errors of the
// computation are the caller's.
int RunEventList(const TRunContext& run);

}  // namespace zenthra
