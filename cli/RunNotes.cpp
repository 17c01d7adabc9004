// SPDX-License-Identifier: MIT
#include "cli/RunNotes.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>

#include "cli/OptionValues.h"
#include "cli/ProgramMessages.h"
#include "core/DateSerial.h"
#include "core/NumberText.h"
#include "report/TimeText.h"
#include "core/Units.h"

namespace zenthra {

namespace {

// Collects the remarks a run makes about its inputs and writes them out. NotesFor only builds the
// texts and WriteNotes prints them, so a caller can hold them back until its output has succeeded,
// as RunSingleReport does.
constexpr long double kDegreesPerHour = 15.0L;
// A zone whose clock is further than this from the place's mean solar time is worth a note.
constexpr long double kFarZoneHours = 3.0L;

// The notes of an observation; a skipped or repeated local time only `atEnteredTime`.
std::vector<std::string> NotesOf(const TReportOptions& options, const TObservation& observation,
                                 bool atEnteredTime) {
  std::vector<std::string> notes;
  if (options.TimeZone == "system") {
    // A zone the environment names by a file's path: which zone that is.
    if (const std::optional<std::string> zone = ZoneOfTzPath()) {
      notes.push_back("the system's time zone (TZ=" + Escaped(std::getenv("TZ")) + ") is " +
                      Escaped(*zone));
    }
  }
  const TLocalInstant& instant = observation.Instant;
  const std::string date = IsoDateText(DecodeDateSerial(observation.DateSerial));
  const int64_t asked = SecondsOfDayOf(observation.ClockTime);  // the entered reading
  if (atEnteredTime && instant.Reading == TLocalReading::Skipped) {
    notes.push_back(HourMinuteText(asked) + " does not exist on " + date + " in " +
                    Escaped(observation.ZoneName) + " (the clocks skip it); using " +
                    HourMinuteText(instant.CivilSeconds() -
                                   LocalSecondsOf(observation.DateSerial, 0)) +
                    OffsetText(instant.OffsetSeconds) + ", the time after the change");
  } else if (atEnteredTime && instant.Reading == TLocalReading::Repeated) {
    notes.push_back(HourMinuteText(asked) + " occurs twice on " + date + " in " +
                    Escaped(observation.ZoneName) + "; using the first, at " +
                    OffsetText(instant.OffsetSeconds));
  }
  const long double longitude = observation.Longitude;
  if (!options.TimeZone && !options.ZoneGiven && std::fabs(longitude) <= 180) {
    const long double zone = observation.Clock.ZoneHours() + observation.Clock.DaylightHours();
    const long double meanSolar = longitude / kDegreesPerHour;
    if (std::fabs(zone - meanSolar) > kFarZoneHours) {
      notes.push_back("the default zone " + OffsetText(static_cast<int32_t>(std::lround(
                                                zone * kSecondsPerHour))) +
                      " is " + NumberText(std::fabs(zone - meanSolar), 0, 1, ".") +
                      " hours from the mean solar time at longitude " +
                      NumberText(longitude, 0, 2, ".") +
                      "; name the place's zone with --tz NAME (see --list-zones) or --zone N");
    }
  }
  return notes;
}

}  // namespace

std::vector<std::string> NotesFor(const TReportOptions& options, const TObservation& observation) {
  return NotesOf(options, observation, true);
}

std::vector<std::string> RangeNotesFor(const TReportOptions& options,
                                       const TObservation& observation) {
  return NotesOf(options, observation, false);
}

void WriteNotes(const TReportOptions& options, const std::vector<std::string>& notes,
                std::ostream& err) {
  if (options.Quiet) return;
  for (const std::string& note : notes) err << kReportNotePrefix << note << '\n';
}

}  // namespace zenthra
