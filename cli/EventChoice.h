// SPDX-License-Identifier: MIT
// A choice of events by name (--only, and wait's event): the names of the list of events, and
// the spans golden_hour, blue_hour and night, each standing for the events that begin and end
// it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "days/ListedEvents.h"

namespace zenthra {

// The names of a comma list added to `names` (each once, a span's events in its place). False
// with a description in `error` for a name the list has no event of, which lists the names it
// has.
bool ReadEventNames(std::string_view text, std::vector<std::string>& names, std::string& error);

// The events a span's name stands for, as a comma list ("astronomical_dusk, astronomical_dawn").
std::string ListedNamesOfSpan(std::string_view span);

// Whether the choice holds an event that only the precise model lists (a twilight beyond the
// civil one, the bands, the user's altitudes): the closed formulas find sunrise, sunset, civil
// dawn and dusk and the transit alone.
bool NeedsPreciseModel(const std::vector<std::string>& names);

// Whether an event is of the choice; every event is of an empty one.
bool IsChosen(const std::vector<std::string>& names, const TListedEvent& event);

}  // namespace zenthra
