// SPDX-License-Identifier: MIT
#include "app/Observation.h"

#include <utility>

#include "core/DateSerial.h"
#include "core/Units.h"

namespace zenthra {

namespace {

// An entry whose text is not at hand (no entry chosen) is named as GMT itself.
constexpr const char* kNoZoneEntryText = "GMT-00:00";

bool SameObserver(const TObserverSettings& a, const TObserverSettings& b) {
  return a.ElevationMetres == b.ElevationMetres && a.PressureHpa == b.PressureHpa &&
         a.TemperatureC == b.TemperatureC && a.BlueHour.LowDeg == b.BlueHour.LowDeg &&
         a.BlueHour.HighDeg == b.BlueHour.HighDeg && a.GoldenHour.LowDeg == b.GoldenHour.LowDeg &&
         a.GoldenHour.HighDeg == b.GoldenHour.HighDeg && a.AltitudesDeg == b.AltitudesDeg &&
         a.Horizon == b.Horizon;
}

}  // namespace

bool operator==(const TObservation& a, const TObservation& b) {
  return a.Latitude == b.Latitude && a.Longitude == b.Longitude && a.PlaceName == b.PlaceName &&
         a.Clock == b.Clock && a.ZoneName == b.ZoneName && a.NamedZone == b.NamedZone &&
         a.DateSerial == b.DateSerial && a.ClockTime == b.ClockTime && a.Instant == b.Instant &&
         a.DaylightSeconds == b.DaylightSeconds && SameObserver(a.Observer, b.Observer) &&
         a.Model == b.Model && a.Moon == b.Moon;
}

std::string ZoneEntryNameOf(std::string_view entryText, int32_t daylightHours) {
  // The entry as the list shows it, without the blank one of them ends in.
  std::string name(entryText.substr(0, entryText.find_last_not_of(' ') + 1));
  if (daylightHours != 0) {
    name += ", daylight saving " + std::to_string(daylightHours) + " h";
  }
  return name;
}

TObservation ObservationOf(const TObserverInput& input, const TObservedZone& zone,
                           std::string placeName, const TObserverSettings& observer,
                           TSunModel model) {
  TObservation observation;
  observation.Latitude = input.Latitude;
  observation.Longitude = input.Longitude;
  observation.PlaceName = std::move(placeName);
  observation.DateSerial = input.DateSerial;
  observation.ClockTime = input.ClockTime;
  if (zone.Named) {
    observation.Clock = zone.NamedClock;
    observation.ZoneName = zone.Named->Name;
    observation.NamedZone = true;
  } else {
    observation.Clock = TZoneClock::Fixed(input.ZoneHours, input.DaylightHours);
    observation.ZoneName =
        ZoneEntryNameOf(zone.EntryText.value_or(kNoZoneEntryText), input.DaylightHours);
  }
  observation.Instant = observation.Clock.ResolveClockTime(input.DateSerial, input.ClockTime);
  observation.DaylightSeconds =
      zone.Named ? observation.Instant.OffsetSeconds - zone.Named->StandardSeconds
                 : input.DaylightHours * static_cast<int32_t>(kSecondsPerHour);
  observation.Observer = observer;
  observation.Model = model;
  return observation;
}

std::optional<TObservation> ObservationOfControls(const TRawInputs& raw,
                                                  std::string_view decimalSeparator,
                                                  const TZoneClock& namedZoneClock,
                                                  std::string placeName,
                                                  const TObserverSettings& observer,
                                                  TSunModel model) {
  TObserverInput gathered;
  return ObservationOfControls(raw, decimalSeparator, namedZoneClock, std::move(placeName),
                               observer, model, [](const std::string&) {}, gathered);
}

std::optional<TObservation> ObservationOfControls(const TRawInputs& raw,
                                                  std::string_view decimalSeparator,
                                                  const TZoneClock& namedZoneClock,
                                                  std::string placeName,
                                                  const TObserverSettings& observer,
                                                  TSunModel model, const TShowMessage& showMessage,
                                                  TObserverInput& gathered) {
  if (!GatherInputs(raw, decimalSeparator, showMessage, gathered)) return std::nullopt;
  TObserverInput input = gathered;
  // The entered reading, not the one a named zone's instant shows: the instant is resolved once,
  // by the observation.
  input.ClockTime = raw.PickedTime;
  return ObservationOf(input, {raw.ZoneEntry, raw.NamedZone, namedZoneClock},
                       std::move(placeName), observer, model);
}

TObserverInput ObserverInputOf(const TObservation& observation) {
  TObserverInput input;
  input.DateSerial = observation.DateSerial;
  input.DayOfYear = DayOfYearOf(observation.DateSerial);
  input.Longitude = observation.Longitude;
  input.Latitude = observation.Latitude;
  if (observation.NamedZone) {
    const TLocalInstant& at = observation.Instant;
    ApplyNamedZone({observation.ZoneName, at.OffsetSeconds - observation.DaylightSeconds,
                    observation.DaylightSeconds,
                    ClockTimeShownAt(at, observation.DateSerial, observation.ClockTime)},
                   input);
  } else {
    input.ZoneHours = observation.Clock.ZoneHours();
    input.DaylightHours = observation.Clock.DaylightHours();
    input.ClockTime = observation.ClockTime;
  }
  return input;
}

}  // namespace zenthra
