// SPDX-License-Identifier: MIT
#include "days/SolarDay.h"

#include <algorithm>
#include <cmath>

#include "core/DmsText.h"
#include "core/Errors.h"
#include "core/PreciseSun.h"
#include "core/Units.h"

namespace zenthra {

namespace {

constexpr long double kHalfTurnDegrees = 180;

// The moon's events of the run's window (the date's 24 hours of the run's offset) as event
// records, and its place at the run's instant. Its horizon is the almanacs': the upper limb on
// the horizon the observer's height dips.
void FillMoon(const TDayPlace& place, double dateSerial, long double clockHours, TSolarDay& day) {
  const TMoonOptions options = MoonOptionsOf(place);
  const TCivilDate date = DecodeDateSerial(dateSerial);
  const double zone = static_cast<double>(day.ZoneHours);
  const double daylight = day.DaylightHours;
  const double longitude = static_cast<double>(place.Longitude);
  const double latitude = static_cast<double>(place.Latitude.Latitude);
  const TMoonDay moon = ComputeMoonDay(date, static_cast<double>(clockHours), longitude, latitude,
                                       zone, daylight, options);
  const long double midnightUtc =
      static_cast<long double>(UnixDaysOf(dateSerial) * kSecondsPerDay) -
      (static_cast<long double>(zone) + daylight) * kSecondsPerHour;
  const auto instantOf = [&](double clock) {
    return TInstant::OfSeconds(midnightUtc + static_cast<long double>(clock) * kSecondsPerHour);
  };
  day.MoonEvents.clear();
  for (int32_t i = 0; i < moon.Count; ++i) {
    const TMoonCrossing& c = moon.Each[static_cast<size_t>(i)];
    TSkyEvent e;
    e.At = instantOf(c.Clock);
    e.Body = TBody::Moon;
    e.Level = TSunLevel::Horizon;
    e.Direction = c.Rising ? TEventDirection::Rising : TEventDirection::Setting;
    e.AltitudeDeg = c.TrueAltitudeDeg;
    e.AzimuthDeg = c.AzimuthDeg;
    day.MoonEvents.push_back(e);
  }
  if (moon.HasTransit) {
    TSkyEvent e;
    e.At = instantOf(moon.Transit.Clock);
    e.Body = TBody::Moon;
    e.Direction = TEventDirection::Transit;
    e.AltitudeDeg = moon.Transit.TrueAltitudeDeg;
    e.AzimuthDeg = moon.Transit.AzimuthDeg;
    day.MoonEvents.push_back(e);
  }
  if (const std::optional<TMoonQuarterEvent> quarter = MoonQuarterOnDate(date, zone, daylight)) {
    TSkyEvent e;
    e.At = instantOf(quarter->Clock);
    e.Body = TBody::Moon;
    e.Direction = TEventDirection::Phase;
    e.Quarter = quarter->Quarter;
    day.MoonEvents.push_back(e);
  }
  std::stable_sort(day.MoonEvents.begin(), day.MoonEvents.end(),
                   [](const TSkyEvent& a, const TSkyEvent& b) { return a.At < b.At; });
  day.MoonAt = moon.At;
}

// The sun's crossings of the observer's skyline in the run's window (the date's 24 hours of the
// run's offset), seen through the observer's air as the report's apparent altitude is.
void FillSkyline(const TDayPlace& place, double dateSerial, TSolarDay& day) {
  const TObserverSettings& settings = *place.Settings;
  const double zone = static_cast<double>(day.ZoneHours);
  const double daylight = day.DaylightHours;
  const long double longitude = std::fabs(place.Longitude) > kHalfTurnDegrees
                                    ? std::remainder(place.Longitude, 2 * kHalfTurnDegrees)
                                    : place.Longitude;
  const TPreciseDay sun(DecodeDateSerial(dateSerial), static_cast<double>(longitude),
                        static_cast<double>(place.Latitude.Latitude), zone, daylight,
                        PreciseOptionsOf(settings));
  const TSkylineCrossings crossings = SkylineCrossingsOf(sun, *settings.Horizon);
  const long double midnightUtc =
      static_cast<long double>(UnixDaysOf(dateSerial) * kSecondsPerDay) -
      (static_cast<long double>(zone) + daylight) * kSecondsPerHour;
  day.HasSkyline = true;
  day.SkylineClearAtStart = crossings.ClearAtStart;
  day.SkylineEvents.clear();
  for (const TSkylineCrossing& c : crossings.Each) {
    TSkyEvent e;
    e.At = TInstant::OfSeconds(midnightUtc + static_cast<long double>(c.Clock) * kSecondsPerHour);
    e.Direction = c.Rising ? TEventDirection::Rising : TEventDirection::Setting;
    e.AltitudeDeg = c.AltitudeDeg;
    e.AzimuthDeg = c.AzimuthDeg;
    e.Skyline = true;
    day.SkylineEvents.push_back(e);
  }
}

}  // namespace

TMoonOptions MoonOptionsOf(const TDayPlace& place) {
  TMoonOptions options;
  if (place.Settings != nullptr) {
    options.ElevationMetres = place.Settings->ElevationMetres;
    options.PressureHpa =
        place.Settings->PressureHpa.value_or(StandardPressureHpa(options.ElevationMetres));
    options.TemperatureC = place.Settings->TemperatureC;
  }
  return options;
}

TMoonNow MoonNowOf(const TDayPlace& place, double dateSerial, const TLocalInstant& instant) {
  const double clockHours =
      static_cast<double>(instant.CivilSeconds() - LocalSecondsOf(dateSerial, 0)) / 3600.0;
  return MoonNowAt(DecodeDateSerial(dateSerial), clockHours, static_cast<double>(place.Longitude),
                   static_cast<double>(place.Latitude.Latitude), instant.OffsetSeconds / 3600.0,
                   MoonOptionsOf(place));
}

// The offset in force at the second an event is shown at.
int32_t OffsetAtEvent(const TSunEvent& event, const TZoneClock& clock) {
  return ShownInstantOf(event.At, clock).OffsetSeconds;
}

TLocalInstant ShownInstantOf(TInstant instant, const TZoneClock& clock) {
  TLocalInstant shown;
  shown.UtcSeconds = instant.ShownSecond();
  shown.OffsetSeconds = clock.OffsetAt(shown.UtcSeconds);
  return shown;
}

double LocalDateOf(const TLocalInstant& instant) {
  return SerialOfUnixDays(WholeDaysOf(instant.CivilSeconds()));
}

TDayPlace DayPlaceOf(long double longitude, long double latitude, TSunModel model,
                     const TObserverSettings* settings) {
  return {longitude, LatitudeTermsOf(latitude), model, settings};
}

namespace {

// The zone and daylight hours the model computes an instant of `clock` with: a fixed clock's
// own; the offset in force and no daylight hours on a zone's clock, so that the model's clock
// times are the civil times of that offset.
struct TModelZone {
  long double ZoneHours;
  int32_t DaylightHours;
};
TModelZone ModelZoneOf(const TZoneClock& clock, int32_t offsetSeconds) {
  if (clock.IsFixed()) return {clock.ZoneHours(), clock.DaylightHours()};
  return {static_cast<long double>(offsetSeconds) / kSecondsPerHour, 0};
}

}  // namespace

void FillSolarDay(const TDayPlace& place, double dateSerial, const TLocalInstant& instant,
                  const TZoneClock& clock, TSolarDay& day) {
  day.DateSerial = dateSerial;
  // The day of the year counted from the date's own 1 January: the same number as DayOfYearOf,
  // and also for a neighbouring date in the year 1, which that function does not take.
  const int32_t year = DecodeDateSerial(dateSerial).Year;
  day.DayOfYear = static_cast<int32_t>(dateSerial - SerialOfDayOfYear(year, 1)) + 1;
  day.Instant = instant;
  const TModelZone zone = ModelZoneOf(clock, instant.OffsetSeconds);
  day.ZoneHours = zone.ZoneHours;
  day.DaylightHours = zone.DaylightHours;
  const long double clockHours =
      static_cast<long double>(day.Instant.CivilSeconds() - LocalSecondsOf(dateSerial, 0)) /
      kSecondsPerHour;
  // A longitude beyond 180 degrees is its meridian a whole turn away: the closed formulas would
  // shift every clock time by whole days for it, and the events would land on other dates.
  const long double longitude = std::fabs(place.Longitude) > kHalfTurnDegrees
                                    ? std::remainder(place.Longitude, 2 * kHalfTurnDegrees)
                                    : place.Longitude;
  const TSunQuery query{{year, day.DayOfYear}, longitude,         place.Latitude, clockHours,
                        day.ZoneHours,         day.DaylightHours, place.Settings};
  // A fresh result for each date: nothing of another date's run.
  ComputeSunResult(place.Model, query, day.ModelResult);
  // The report writes the coordinates after the model's run: a place it cannot write fails here
  // with the report's error, whether or not this output writes the place.
  CheckDmsAngle(place.Longitude);
  CheckDmsAngle(place.Latitude.Latitude);

  if (place.Moon) FillMoon(place, dateSerial, clockHours, day);
  if (place.Model == TSunModel::Precise && place.Settings != nullptr && place.Settings->Horizon) {
    FillSkyline(place, dateSerial, day);
  }

  day.Result = day.ModelResult;
  if (!clock.IsFixed()) {
    // An event on the other side of a change of offset reads the offset in force at it. The
    // pairs' times are single values, as the sun state holds them.
    const int32_t modelOffset = day.Instant.OffsetSeconds;
    const auto shift = [&](const TSunEvent& event) {
      const int32_t offset = OffsetAtEvent(event, clock);
      return offset == modelOffset ? 0.0L : (offset - modelOffset) / kSecondsPerHour;
    };
    const auto shiftLevel = [&](TLevelCrossings& level) {
      for (TSunEvent* event : {&level.Rise, &level.Set}) {
        if (!event->Present) continue;
        const long double delta = shift(*event);
        if (delta != 0) event->ClockHours = static_cast<float>(event->ClockHours + delta);
      }
    };
    for (TLevelCrossings& level : day.Result.Day.Levels) shiftLevel(level);
    for (TLevelCrossings& level : day.Result.Day.Altitudes) shiftLevel(level);
    TSunEvent& noon = day.Result.Day.Transit;
    noon.ClockHours += shift(noon);
  }
}

bool IsRunAt(const TSolarDay& run, double dateSerial, int64_t secondsOfDay,
             const TZoneClock& clock) {
  if (run.DateSerial != dateSerial) return false;
  const TLocalInstant instant = clock.Resolve(LocalSecondsOf(dateSerial, secondsOfDay));
  if (!(run.Instant == instant)) return false;
  const TModelZone zone = ModelZoneOf(clock, instant.OffsetSeconds);
  return zone.ZoneHours == run.ZoneHours && zone.DaylightHours == run.DaylightHours;
}

bool StartOffsetDiffers(double dateSerial, const TSolarDay& run, const TZoneClock& clock) {
  return !clock.IsFixed() &&
         clock.Resolve(LocalSecondsOf(dateSerial, 0)).OffsetSeconds != run.Instant.OffsetSeconds;
}

TSolarDay SolarDayOf(const TDayPlace& place, double dateSerial, int64_t secondsOfDay,
                     const TZoneClock& clock) {
  TSolarDay day;
  FillSolarDay(place, dateSerial, clock.Resolve(LocalSecondsOf(dateSerial, secondsOfDay)), clock,
               day);
  return day;
}

}  // namespace zenthra
