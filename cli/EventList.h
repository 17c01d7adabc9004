// SPDX-License-Identifier: MIT
// The list of events (--events): every event of each local date in time order, one line each,
// as text, CSV or JSON. With the precise model every crossing of every level of the date (a
// second sunrise too) and the transit; with the closed formulas the events of the date's row.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/ZoneClock.h"
#include "cli/DayRow.h"
#include "cli/RunContext.h"

namespace zenthra {

// The senses of an event.
enum class TEventDirection : uint8_t { Rising, Setting, Transit };
// "rising", "setting", "transit"
const char* DirectionName(TEventDirection direction);

// One event of the list.
struct TListedEvent {
  double UtcSeconds = 0;          // the instant as the model found it
  int64_t RoundedUtcSeconds = 0;  // to the nearest second: what the texts show
  int32_t OffsetSeconds = 0;      // in force at the event
  const char* Name = "";          // "sunrise", "civil_dawn", "golden_hour_evening_start", ...
  double AltitudeDeg = 0;         // the level crossed, or the transit's altitude
  TEventDirection Direction = TEventDirection::Rising;
  std::optional<double> AzimuthDeg;  // none where the model does not place it
  int32_t Order = 0;              // among events of the same instant, the list's order of names
};

// Every event whose civil date, at the second it is shown to, is the local date `dateSerial`, in
// time order.
std::vector<TListedEvent> EventsOfDate(const TDayPlace& place, double dateSerial,
                                       const TZoneClock& clock);

// The list of the dates from..to (or the entered date), written date by date; exit status 0
// when done, 2 for unreadable coordinates, 1 when the output fails. The errors of the
// computation are the caller's.
int RunEventList(const TRunContext& run);

}  // namespace zenthra
