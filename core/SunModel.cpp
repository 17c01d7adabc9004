// SPDX-License-Identifier: MIT
#include "core/SunModel.h"

#include <cmath>

#include "core/DateSerial.h"
#include "core/Errors.h"
#include "core/PreciseSun.h"
#include "core/Units.h"

namespace zenthra {

namespace {

// The calendar date of a day number within a year; numbers past the year's end run on into the
// next year, numbers below 1 back into the one before.
TCivilDate CivilDateOf(const TSunDay& day) {
  // In double: any 32-bit day number is exact there, and one beyond the serial's range is the
  // range fault of the decoding, not an integer overflow.
  return DecodeDateSerial(EncodeDateSerial(day.Year, 1, 1) +
                          (static_cast<double>(day.DayOfYear) - 1));
}

// The precise model's instant into the instant result.
void FillInstant(const TPrecisePosition& at, TSunInstant& out) {
  out.AzimuthDeg = at.AzimuthDeg;
  out.AltitudeDeg = at.AltitudeDeg;
  out.TrueAltitudeDeg = at.TrueAltitudeDeg;
  out.HourAngleDeg = at.HourAngleDeg;
  out.DeclinationDeg = at.DeclinationDeg;
  out.EqOfTimeMin = at.EqOfTimeMin;
  // The unit direction toward the sun; North keeps the vector's sign convention, a sun due
  // south giving +1.
  const double altitude = at.AltitudeDeg * kDegToRadDouble;
  const double azimuth = at.AzimuthDeg * kDegToRadDouble;
  out.Vector.East = std::cos(altitude) * std::sin(azimuth);
  out.Vector.North = -std::cos(altitude) * std::cos(azimuth);
  out.Vector.Up = std::sin(altitude);
}

// The crossings of one altitude into a level of the day result. The clock times of the pairs
// are single values, as for the closed formulas and the window's sun state.
void FillLevel(const TCrossings& crossings, double altitudeDeg, TLevelCrossings& out) {
  out.Kind = crossings.Kind;
  out.Count = crossings.Count;
  out.Rise = TSunEvent{crossings.HasRise, crossings.HasRise ? ToSingle(crossings.RiseClock) : 0.0f,
                       0, crossings.RiseAzimuthDeg, altitudeDeg};
  out.Set = TSunEvent{crossings.HasSet, crossings.HasSet ? ToSingle(crossings.SetClock) : 0.0f, 0,
                      crossings.SetAzimuthDeg, altitudeDeg};
}

void ComputePrecise(const TSunQuery& q, TSunResult& result, TSunNeeds needs) {
  // A non-finite argument is the invalid operation whatever the day, as with the closed formulas.
  if (!std::isfinite(q.Longitude) || !std::isfinite(q.Latitude.Latitude) ||
      !std::isfinite(q.ClockHours) || !std::isfinite(q.ZoneHours)) {
    RaiseInvalidOp();
  }
  const TCivilDate date = CivilDateOf(q.Day);
  const double lon = ToDouble(q.Longitude);
  const double lat = ToDouble(q.Latitude.Latitude);
  const double hours = ToDouble(q.ClockHours);
  const double zone = ToDouble(q.ZoneHours);
  const double daylight = q.DaylightHours;

  if (needs == TSunNeeds::PositionOnly) {
    FillInstant(PrecisePositionAt(date, hours, lon, lat, zone, daylight), result.At);
    return;
  }

  const TPreciseSun precise = ComputePreciseSun(date, hours, lon, lat, zone, daylight);
  TSunDayResult& day = result.Day;
  day = TSunDayResult{};
  FillLevel(precise.Horizon, kSunriseAltitudeDeg, day.Level(TSunLevel::Horizon));
  FillLevel(precise.Civil, kCivilTwilightAltitudeDeg, day.Level(TSunLevel::Civil));
  day.Transit = TSunEvent{precise.HasNoon, precise.NoonClock, 0, precise.NoonAzimuthDeg,
                          precise.NoonAltitudeDeg};
  day.EqOfTimeMin = precise.At.EqOfTimeMin;
  day.DeclinationDeg = precise.At.DeclinationDeg;
  day.DeltaTFitCovers = precise.DeltaTFitCovers;
  day.Year = date.Year;
  FillInstant(precise.At, result.At);
}

// Seconds of UTC since 1970 of a clock time on a date serial in an offset. The closed formulas'
// clock times are single values and the precise model's lie within the date, so the instant
// always fits a double.
double UtcSecondsOf(long double dateSerial, long double clockHours, long double offsetHours) {
  return static_cast<double>(
      (dateSerial - static_cast<long double>(kUnixEpochSerial)) * kSecondsPerDay +
      (clockHours - offsetHours) * kSecondsPerHour);
}

}  // namespace

TSunDay SunDayOf(double dateSerial) {
  return {DecodeDateSerial(dateSerial).Year, DayOfYearOf(dateSerial)};
}

TSunDay SunDayOf(const TObserverInput& input) {
  return {DecodeDateSerial(input.DateSerial).Year, input.DayOfYear};
}

void SetEventInstants(const TSunQuery& query, TSunDayResult& day) {
  const long double serial = SerialOfDayOfYear(query.Day.Year, query.Day.DayOfYear);
  const long double offset =
      query.ZoneHours + static_cast<long double>(query.DaylightHours);
  const auto set = [&](TSunEvent& event) {
    event.UtcSeconds = UtcSecondsOf(serial, event.InstantHours(), offset);
  };
  for (TLevelCrossings& level : day.Levels) {
    set(level.Rise);
    set(level.Set);
  }
  set(day.Transit);
}

void ComputeSunResult(TSunModel model, const TSunQuery& query, TSunResult& result,
                      TSunNeeds needs) {
  switch (model) {
    case TSunModel::Closed:
      ClosedSunOf(query.Day.DayOfYear, query.Longitude, query.Latitude, query.ClockHours,
                  query.ZoneHours, query.DaylightHours, result);
      result.Day.Year = query.Day.Year;
      break;
    case TSunModel::Precise:
      ComputePrecise(query, result, needs);
      break;
  }
  // The instant alone is asked for in loops of samples, which read no event.
  if (needs == TSunNeeds::Everything) SetEventInstants(query, result.Day);
}

}  // namespace zenthra
