// SPDX-License-Identifier: MIT
#include "core/SunModel.h"

#include <cmath>

#include "core/DateSerial.h"
#include "core/Errors.h"
#include "core/PreciseSun.h"

namespace zenthra {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180;
constexpr float kDayStartHours = 0;
constexpr float kDayEndHours = 24;

// The calendar date of a day number within a year; numbers past the year's end run on into the
// next year, numbers below 1 back into the one before.
TCivilDate CivilDateOf(const TSunDay& day) {
  // In double: any 32-bit day number is exact there, and one beyond the serial's range is the
  // range fault of the decoding, not an integer overflow.
  return DecodeDateSerial(EncodeDateSerial(day.Year, 1, 1) +
                          (static_cast<double>(day.DayOfYear) - 1));
}

// The sun at the instant, into the fields the report, the sun path and the analemma read.
void ApplyPosition(const TPrecisePosition& at, TSunState& sun, TPositionVector& position) {
  sun.Azimuth = at.AzimuthDeg;
  sun.Altitude = at.AltitudeDeg;
  sun.HourAngle = at.HourAngleDeg;
  sun.Declination = at.DeclinationDeg;
  sun.EqOfTime = at.EqOfTimeMin;
  // The unit direction toward the sun; North keeps the vector's sign convention, a sun due
  // south giving +1.
  const double altitude = at.AltitudeDeg * kDegToRad;
  const double azimuth = at.AzimuthDeg * kDegToRad;
  position.East = std::cos(altitude) * std::sin(azimuth);
  position.North = -std::cos(altitude) * std::cos(azimuth);
  position.Up = std::sin(altitude);
}

// One pair of crossings (sunrise and sunset, or civil dawn and dusk) into the state's clock
// times. A date that begins in sunlight (only a set) starts its day at 0 hours, one that ends
// in it (only a rise) ends it at 24; without any crossing the note speaks instead and, as with
// the closed formulas, the times are those of the note or kept.
struct TPairFields {
  float& Morning;
  float& Evening;
  bool& HasMorning;
  bool& HasEvening;
};
void ApplyCrossings(const TCrossings& crossings, TPairFields fields) {
  fields.HasMorning = crossings.HasRise;
  fields.HasEvening = crossings.HasSet;
  if (crossings.HasRise) {
    fields.Morning = ToSingle(crossings.RiseClock);
  } else if (crossings.HasSet) {
    fields.Morning = kDayStartHours;
  }
  if (crossings.HasSet) {
    fields.Evening = ToSingle(crossings.SetClock);
  } else if (crossings.HasRise) {
    fields.Evening = kDayEndHours;
  }
}

void ComputePrecise(TZenthraState& state, const TSunDay& day, long double Lon,
                    const TLatitudeTerms& LatTerms, long double ClockHours, long double Zone,
                    TPositionVector& Position, TSunNeeds needs) {
  // A non-finite argument is the invalid operation whatever the day, as with the closed formulas.
  if (!std::isfinite(Lon) || !std::isfinite(LatTerms.Latitude) || !std::isfinite(ClockHours) ||
      !std::isfinite(Zone)) {
    RaiseInvalidOp();
  }
  const TCivilDate date = CivilDateOf(day);
  const double lon = ToDouble(Lon);
  const double lat = ToDouble(LatTerms.Latitude);
  const double hours = ToDouble(ClockHours);
  const double zone = ToDouble(Zone);
  const double daylight = state.Input.DaylightHours;
  TSunState& sun = state.Sun;

  if (needs == TSunNeeds::PositionOnly) {
    ApplyPosition(PrecisePositionAt(date, hours, lon, lat, zone, daylight), sun, Position);
    return;
  }

  const TPreciseSun precise = ComputePreciseSun(date, hours, lon, lat, zone, daylight);
  TSunEvents& events = state.Events;
  sun.RiseSetNote.clear();
  sun.TwilightNote.clear();

  const TCrossings& horizon = precise.Horizon;
  ApplyCrossings(horizon, {sun.RiseTime, sun.SetTime, events.HasRise, events.HasSet});
  if (horizon.HasRise) sun.RiseAzimuth = horizon.RiseAzimuthDeg;
  if (horizon.HasSet) sun.SetAzimuth = horizon.SetAzimuthDeg;
  if (horizon.Kind == TDayKind::AlwaysAbove) {
    sun.RiseSetNote = "Sun never sets";
    sun.RiseTime = kDayStartHours;
    sun.SetTime = kDayEndHours;
  } else if (horizon.Kind == TDayKind::AlwaysBelow) {
    sun.RiseSetNote = "Sun never rises";
    sun.RiseTime = kDayStartHours;
    sun.SetTime = kDayStartHours;
  }
  events.HorizonCrossedMoreThanTwice = horizon.Count > 2;

  const TCrossings& civil = precise.Civil;
  ApplyCrossings(civil, {sun.DawnTime, sun.DuskTime, events.HasDawn, events.HasDusk});
  if (civil.Kind == TDayKind::AlwaysAbove) {
    sun.TwilightNote = "no Civil Sunset";
  } else if (civil.Kind == TDayKind::AlwaysBelow) {
    sun.TwilightNote = "no Civil Sunrise";
  }

  sun.NoonTime = precise.NoonClock;
  sun.NoonAltitude = precise.NoonAltitudeDeg;
  sun.NoonAzimuth = precise.NoonAzimuthDeg;
  ApplyPosition(precise.At, sun, Position);

  events.Year = date.Year;
  events.DeltaTFitCovers = precise.DeltaTFitCovers;
}

}  // namespace

TSunDay SunDayOf(double dateSerial) {
  return {DecodeDateSerial(dateSerial).Year, DayOfYearOf(dateSerial)};
}

TSunDay SunDayOf(const TObserverInput& input) {
  return {DecodeDateSerial(input.DateSerial).Year, input.DayOfYear};
}

void ComputeSunWith(TZenthraState& state, const TSunDay& day, long double Lon, long double Lat,
                    long double ClockHours, long double Zone, TPositionVector& Position,
                    TSunNeeds needs) {
  switch (state.Model) {
    case TSunModel::Closed:
      ComputeSun(state, day.DayOfYear, Lon, Lat, ClockHours, Zone, Position);
      return;
    case TSunModel::Precise:
      if (!std::isfinite(Lat)) RaiseInvalidOp();
      ComputePrecise(state, day, Lon, LatitudeTermsOf(Lat), ClockHours, Zone, Position, needs);
      return;
  }
}

void ComputeSunWith(TZenthraState& state, const TSunDay& day, long double Lon,
                    const TLatitudeTerms& LatTerms, long double ClockHours, long double Zone,
                    TPositionVector& Position, TSunNeeds needs) {
  switch (state.Model) {
    case TSunModel::Closed:
      ComputeSun(state, day.DayOfYear, Lon, LatTerms, ClockHours, Zone, Position);
      return;
    case TSunModel::Precise:
      ComputePrecise(state, day, Lon, LatTerms, ClockHours, Zone, Position, needs);
      return;
  }
}

}  // namespace zenthra
