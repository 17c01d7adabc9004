// SPDX-License-Identifier: MIT
// The commands for scripts, on the precise model: poll tells the part of the day at the present
// instant (or --at's), wait sleeps until the next event of a choice (an --events name, and
// --offset before or after it) and writes its line as the list of events writes it.
#pragma once

#include "cli/RunContext.h"

namespace zenthra {

// poll: the part of the day (day, civil_twilight, nautical_twilight, astronomical_twilight,
// night) with the golden and blue hours' flags, and the next event (of --only's choice) with its
// instant, as text or JSON. With --is, nothing: exit status 0 when the part or flag holds, 1 when
// not. Exit status 2 for refused coordinates, 1 when the output fails.
int RunPoll(const TRunContext& run);

// wait: sleeps on the real-time clock until the instant of the next chosen event whose instant
// plus --offset lies after the present, then writes the event's line; --dry-run writes that
// instant and the seconds until it instead. Exit status 0 when done, 3 when no such event happens
// within a year of the present (the error says why), 2 for refused coordinates, 1 when the
// output fails. A signal that ends the program ends the sleep, with nothing written.
int RunWait(const TRunContext& run);

}  // namespace zenthra
