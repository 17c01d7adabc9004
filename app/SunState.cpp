// SPDX-License-Identifier: MIT
#include "app/SunState.h"

#include <cmath>

#include "core/Errors.h"

namespace zenthra {

namespace {

constexpr float kDayStartHours = 0;
constexpr float kDayEndHours = 24;

// One result record for the thread's computations, written whole by every call: they run in
// loops of thousands (the analemma, the sun path, the benchmarks), where forming a fresh record
// each time would cost a tenth of the closed formulas.
TSunResult& ResultScratch() {
  thread_local TSunResult result;
  return result;
}

// One level's crossings into the state's pair of clock times. A date that begins above the
// level (only a sinking) starts at 0 hours, one that ends above it (only a climb) ends at 24;
// without a crossing the times are kept.
void ApplyCrossings(const TLevelCrossings& crossings, float& morning, float& evening) {
  if (crossings.Rise.Present) {
    morning = static_cast<float>(crossings.Rise.ClockHours);
  } else if (crossings.Set.Present) {
    morning = kDayStartHours;
  }
  if (crossings.Set.Present) {
    evening = static_cast<float>(crossings.Set.ClockHours);
  } else if (crossings.Rise.Present) {
    evening = kDayEndHours;
  }
}

// The instant's fields of the window's sun state.
void ApplyInstant(const TSunInstant& at, TSunState& sun, TPositionVector& position) {
  sun.Azimuth = at.AzimuthDeg;
  sun.Altitude = at.AltitudeDeg;
  sun.HourAngle = at.HourAngleDeg;
  sun.Declination = at.DeclinationDeg;
  sun.EqOfTime = at.EqOfTimeMin;
  position = at.Vector;
}

void ComputeSunWithQuery(TZenthraState& state, const TSunQuery& query, TPositionVector& Position,
                         TSunNeeds needs) {
  ComputeSunInto(state.Model, query, state.Result, state.Sun, Position, needs);
}

}  // namespace

void ComputeSunInto(TSunModel model, const TSunQuery& query, TSunResult& kept, TSunState& sun,
                    TPositionVector& position, TSunNeeds needs) {
  // Computed aside and stored whole, so that an error leaves the result and the state as they
  // were.
  TSunResult& result = ResultScratch();
  ComputeSunResult(model, query, result, needs);
  if (model == TSunModel::Precise && needs == TSunNeeds::PositionOnly) {
    kept.At = result.At;
    ApplyInstant(result.At, sun, position);
    return;
  }
  kept = result;
  ApplySunResult(result, sun, position);
}

void ApplySunResult(const TSunResult& result, TSunState& Sun, TPositionVector& Position) {
  const TSunDayResult& day = result.Day;
  const TSunInstant& at = result.At;
  Sun.RiseSetNote.clear();
  Sun.TwilightNote.clear();

  const TLevelCrossings& horizon = day.Level(TSunLevel::Horizon);
  ApplyCrossings(horizon, Sun.RiseTime, Sun.SetTime);
  if (horizon.Rise.Present) Sun.RiseAzimuth = horizon.Rise.AzimuthDeg;
  if (horizon.Set.Present) Sun.SetAzimuth = horizon.Set.AzimuthDeg;
  if (horizon.Kind == TDayKind::AlwaysAbove) {
    Sun.RiseSetNote = kSunNeverSetsNote;
    Sun.RiseTime = kDayStartHours;
    Sun.SetTime = kDayEndHours;
  } else if (horizon.Kind == TDayKind::AlwaysBelow) {
    Sun.RiseSetNote = kSunNeverRisesNote;
    Sun.RiseTime = kDayStartHours;
    Sun.SetTime = kDayStartHours;
  }

  const TLevelCrossings& civil = day.Level(TSunLevel::Civil);
  ApplyCrossings(civil, Sun.DawnTime, Sun.DuskTime);
  if (civil.Kind == TDayKind::AlwaysAbove) {
    Sun.TwilightNote = kNoCivilSunsetNote;
  } else if (civil.Kind == TDayKind::AlwaysBelow) {
    Sun.TwilightNote = kNoCivilSunriseNote;
  }

  Sun.NoonTime = day.Transit.ClockHours;
  Sun.NoonAzimuth = day.Transit.AzimuthDeg;
  Sun.NoonAltitude = day.Transit.AltitudeDeg;
  ApplyInstant(at, Sun, Position);
}

void ComputeSun(int32_t Day, long double Lon, long double Lat, long double ClockHours,
                long double Zone, int32_t DaylightHours, TSunState& Sun,
                TPositionVector& Position) {
  if (!std::isfinite(Lat)) RaiseInvalidOp();
  TSunResult& result = ResultScratch();
  ClosedSunOf(Day, Lon, LatitudeTermsOf(Lat), ClockHours, Zone, DaylightHours, result);
  ApplySunResult(result, Sun, Position);
}

void ComputeSun(int32_t Day, long double Lon, const TLatitudeTerms& LatTerms,
                long double ClockHours, long double Zone, int32_t DaylightHours, TSunState& Sun,
                TPositionVector& Position) {
  TSunResult& result = ResultScratch();
  ClosedSunOf(Day, Lon, LatTerms, ClockHours, Zone, DaylightHours, result);
  ApplySunResult(result, Sun, Position);
}

void ComputeSun(TZenthraState& state, int32_t Day, long double Lon, long double Lat,
                long double ClockHours, long double Zone, TPositionVector& Position) {
  if (!std::isfinite(Lat)) RaiseInvalidOp();
  ComputeSun(state, Day, Lon, LatitudeTermsOf(Lat), ClockHours, Zone, Position);
}

void ComputeSun(TZenthraState& state, int32_t Day, long double Lon,
                const TLatitudeTerms& LatTerms, long double ClockHours, long double Zone,
                TPositionVector& Position) {
  TSunResult& result = ResultScratch();
  ClosedSunOf(Day, Lon, LatTerms, ClockHours, Zone, state.Input.DaylightHours, result);
  state.Result = result;
  ApplySunResult(result, state.Sun, Position);
}

void ComputeSunWith(TZenthraState& state, const TSunDay& day, long double Lon, long double Lat,
                    long double ClockHours, long double Zone, TPositionVector& Position,
                    TSunNeeds needs) {
  if (!std::isfinite(Lat)) RaiseInvalidOp();
  ComputeSunWith(state, day, Lon, LatitudeTermsOf(Lat), ClockHours, Zone, Position, needs);
}

void ComputeSunWith(TZenthraState& state, const TSunDay& day, long double Lon,
                    const TLatitudeTerms& LatTerms, long double ClockHours, long double Zone,
                    TPositionVector& Position, TSunNeeds needs) {
  const TSunQuery query{day,  Lon, LatTerms, ClockHours, Zone, state.Input.DaylightHours,
                        &state.Observer};
  ComputeSunWithQuery(state, query, Position, needs);
}

}  // namespace zenthra
