// SPDX-License-Identifier: MIT
// One observation: where, when and how the sun is observed, as both front ends hand it to the
// outputs. The window builds it from its controls' values (ObservationOfControls), the command
// line from its options (cli/RunContext.h); the report, the day rows, the lists of events, the
// charts and the analemma read it. Plain C++: a zone chosen by name comes with its clock and its
// reading at the entered time, which report/NamedZone.h reads from Qt's zone data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/ZoneClock.h"
#include "core/Inputs.h"
#include "core/SunModel.h"

namespace zenthra {

struct TObservation {
  // The place.
  long double Latitude = 0;   // degrees, north positive
  long double Longitude = 0;  // degrees, east positive
  std::string PlaceName;      // the name it was chosen by; empty: known by its coordinates

  // The zone: an entry of the window's list with its daylight hours (a fixed clock), or a zone
  // chosen by its IANA id with its clock over the civil date's year (1 January to 31 December).
  TZoneClock Clock;
  // As the outputs name it: the IANA id ("Europe/Berlin"), or the entry with the daylight
  // saving added (ZoneEntryNameOf).
  std::string ZoneName;
  bool NamedZone = false;  // ZoneName is an IANA id

  // The civil date and the clock reading entered on it.
  double DateSerial = 0;  // days from 30 December 1899, fraction 0
  double ClockTime = 0;   // the entered reading, a fraction of a day (0.5 is noon)

  // The instant the entered reading stands for on the zone's clock (TZoneClock::Resolve: a
  // reading the clocks skip is taken after the change, one they show twice at its first
  // occurrence): whole seconds of UTC with the offset in force, and the part of that offset that
  // is daylight saving (-3600 in Dublin's winter, 1800 on Lord Howe).
  TLocalInstant Instant;
  int32_t DaylightSeconds = 0;

  // How it is computed.
  TObserverSettings Observer;
  TSunModel Model = TSunModel::Closed;
  bool Moon = false;  // the moon's events and place too (with the precise model alone)
};

bool operator==(const TObservation& a, const TObservation& b);

// The name of a zone entry with its daylight saving: the entry's text without the blank it may
// end in, and the hours added where there are any.
// ZoneEntryNameOf("GMT-05:00 Eastern Time ... Lima ", 1)
//     == "GMT-05:00 Eastern Time ... Lima, daylight saving 1 h"
std::string ZoneEntryNameOf(std::string_view entryText, int32_t daylightHours);

// The zone of an observation before it is built: the text of the entry chosen (none: no entry,
// which counts as GMT-00:00), or a zone chosen by its name with its reading at the entered date
// and time (NamedZoneReadingAt) and its clock over the date's year (ZoneClockOf).
struct TObservedZone {
  std::optional<std::string> EntryText;
  std::optional<TNamedZoneTime> Named;
  TZoneClock NamedClock;
};

// The observation of a place, date and entered clock reading as GatherInputs reads them
// (`input`: its zone and daylight hours an entry's, `input.ClockTime` the entered reading), on
// the zone `zone`, with the place's name, the observer and the model. The one builder both
// front ends' builders end in: the instant is resolved here, once.
TObservation ObservationOf(const TObserverInput& input, const TObservedZone& zone,
                           std::string placeName, const TObserverSettings& observer,
                           TSunModel model);

// The window's observation: its controls' values as they stand (a zone chosen by name as it
// reads at the picked date and time), that zone's clock over the picked date's year, the name of
// the place chosen by its name (empty for none), the observer and the model. None when a
// coordinate text is refused (the window's handlers say why).
std::optional<TObservation> ObservationOfControls(const TRawInputs& raw,
                                                  std::string_view decimalSeparator,
                                                  const TZoneClock& namedZoneClock,
                                                  std::string placeName,
                                                  const TObserverSettings& observer,
                                                  TSunModel model);
// The same, with a refused text's message shown (`showMessage`) and the inputs as GatherInputs
// gathers them written to `gathered` either way.
std::optional<TObservation> ObservationOfControls(const TRawInputs& raw,
                                                  std::string_view decimalSeparator,
                                                  const TZoneClock& namedZoneClock,
                                                  std::string placeName,
                                                  const TObserverSettings& observer,
                                                  TSunModel model, const TShowMessage& showMessage,
                                                  TObserverInput& gathered);

// The inputs as the window's model and report take them (TObserverInput): the place, the date,
// and an entry's zone and daylight hours with the entered clock time, or for a zone chosen by
// name its standard offset and daylight saving at the instant with the instant's clock time, as
// GatherInputs gathers a named zone.
TObserverInput ObserverInputOf(const TObservation& observation);

}  // namespace zenthra
