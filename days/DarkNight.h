// SPDX-License-Identifier: MIT
// The night an astronomer plans on a local date: from the date's astronomical dusk to the next
// astronomical dawn, and within it the time with the moon's upper limb below the horizon.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "core/Instant.h"
#include "core/SunDay.h"
#include "days/ListedEvents.h"

namespace zenthra {

struct TDarkNight {
  bool HasNight = false;       // the sun sinks below 18 degrees on the date (or stays there)
  TInstant NightStart, NightEnd;
  int64_t DarkMicroseconds = 0;  // the night's time with the moon below the horizon
  bool HasDark = false;          // some of it: the longest such span
  TInstant DarkStart, DarkEnd;
};

// The dark night of a date from its events and the next date's (as EventsOfDate lists them, the
// moon's among them):
// - it begins at the date's last astronomical dusk, or at the date's start where the sun stays
//   below the level all date (`belowAllDate`); a date whose sun sinks to it nowhere has none;
// - it ends at the first astronomical dawn after that, or at `nextEnd` (the end of the next
//   date) where the sun does not climb back by then;
// - the moon is up or down at the night's start as its nearest rise or set says (the last one
//   before, or else the first one after); without any rise or set in the two dates,
//   `moonUpAt(start)` says.
TDarkNight DarkNightOf(std::span<const TListedEvent> date, std::span<const TListedEvent> next,
                       bool belowAllDate, TInstant dateStart, TInstant nextEnd,
                       const std::function<bool(TInstant)>& moonUpAt);

}  // namespace zenthra
