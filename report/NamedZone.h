// SPDX-License-Identifier: MIT
// Zones named by their IANA id, read from Qt's zone data: a zone's civil clock over a span of
// local dates, and what the zone reads at one local date and clock time. The window and the
// command line both read named zones here, so that a local time the clocks skip or show twice
// is resolved alike (TZoneClock::Resolve): a skipped one is taken after the change, a repeated
// one at its first occurrence.
#pragma once

#include <QTimeZone>

#include "app/ZoneClock.h"
#include "core/Inputs.h"

namespace zenthra {

// The zone's offsets from two days before the local date `firstSerial` to two days after
// `lastSerial`: what its transitions in that span need to be known.
TZoneClock ZoneClockOf(const QTimeZone& zone, double firstSerial, double lastSerial);

// The zone's clock over the year of the local date `dateSerial`, 1 January to 31 December: what
// an observation and its charts hold.
TZoneClock YearClockOf(const QTimeZone& zone, double dateSerial);

// What the zone reads at the local date `dateSerial` and clock time `clockTime` (a fraction of
// a day, taken to the nearest second): the instant that reading stands for, and there the
// zone's standard offset, its daylight saving (the rest of the offset in force) and the clock
// time of that instant: `clockTime` itself unless the clocks skip it.
struct TNamedZoneReading {
  TLocalInstant Instant;
  TNamedZoneTime Time;
};
TNamedZoneReading NamedZoneReadingAt(const QTimeZone& zone, double dateSerial, double clockTime);

}  // namespace zenthra
