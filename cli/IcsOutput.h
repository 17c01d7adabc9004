// SPDX-License-Identifier: MIT
// The list of events as an iCalendar file (RFC 5545) for calendar programs: --events --ics FILE
// (or - for the output).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/Observation.h"
#include "cli/RunContext.h"
#include "days/ListedEvents.h"

namespace zenthra {

// One entry of a calendar: an event at its instant, or a span (a golden hour, a blue hour, a
// night) from the event that opens it to the one that closes it.
struct TCalendarEntry {
  TListedEvent Start;
  std::optional<TListedEvent> End;
};

// The entries of chosen events in time order (`events`: those of the dates in time order, then
// those of the date after, which only close a span begun on the last date). A span runs from
// the event that opens it to the next that closes it: the golden hour from the sun's entering
// its band (golden_hour_morning_start, golden_hour_evening_start) to its leaving it (..._end,
// the evening's where the winter sun never climbs out of the band), the blue hour alike, the
// night from astronomical_dusk to astronomical_dawn; it is one entry where the choice holds both.
// Any other chosen event, one whose span does not close within the dates or opened before them
// among them, is an entry of its own.
std::vector<TCalendarEntry> CalendarEntriesOf(const std::vector<TListedEvent>& events,
                                              const std::vector<TListedEvent>& dateAfter,
                                              const std::vector<std::string>& chosen);

// The calendar's text: one VEVENT per entry, its instants in UTC, a SUMMARY with the place's
// clock time ("Sunset 21:33", "Golden hour 20:51–21:33"), the place as LOCATION and GEO, a UID
// that stays the same for the same place, event and date, and DTSTAMP `stampUtcSeconds`; lines
// of at most 75 octets (longer ones folded), each ending in CRLF.
std::string CalendarText(const std::vector<TCalendarEntry>& entries,
                         const TObservation& observation, int64_t stampUtcSeconds);

// The run of --events --ics: the calendar of the dates from..to (or the entered date), written
// whole to the file (through a temporary file renamed into place) or to the output. Exit status
// 0 when done, 2 for refused coordinates, 1 when the file or the output cannot be written.
int RunEventCalendar(const TRunContext& run);

}  // namespace zenthra
