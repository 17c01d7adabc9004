// SPDX-License-Identifier: MIT
#include "core/Solar.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "core/Errors.h"
#include "core/Trigonometry.h"
#include "core/Units.h"

namespace zenthra {

namespace {

constexpr long double kSunriseZenithDeg = 90.833L;  // the sun's centre at sunrise and sunset
constexpr long double kCivilZenithDeg = 96.0L;      // 6 degrees below the horizon
constexpr long double kRiseSetAltitudeDeg = 90.0L - kSunriseZenithDeg;
constexpr long double kCivilLevelAltitudeDeg = 90.0L - kCivilZenithDeg;
constexpr long double kDeclinationAmplitudeDeg = 23.45L;
constexpr long double kPoleLatDeg = 90.0L;        // latitude of the North Pole

long double Deg(long double radians) { return Checked(radians * kRadToDeg); }

// Brings a negative value up by whole periods, as repeated additions of the period would, in
// one step: the result lies in [0, period] (a tiny negative remainder plus the period may round
// to the period itself). Values of 0 and more are returned unchanged. fmod and one period, not a
// loop: adding 360 to a huge clock time's angle changes nothing, so the loop would never end.
long double AddPeriodsWhileNegative(long double v, long double period) {
  if (!(v < 0)) return v;
  long double r = std::fmod(v, period);  // in (-period, 0]
  if (r < 0) return r + period;
  return 0.0L;
}

// The values of a ComputeSun call that the clock-time arcs need.
struct TArcContext {
  long double ZoneMeridianDeg;  // Zd = 15 x Zone
  long double Longitude;        // degrees east
  long double EqTimeHours;      // E
  int32_t DaylightHours;        // L
};

struct TClockTimes {
  long double Morning;
  long double Evening;
  // Whole days the angles' bringing up by whole turns added to the times: the events' instants
  // lie that many days earlier than their clock times read.
  long double MorningWrappedDays;
  long double EveningWrappedDays;
};

// Whole periods AddPeriodsWhileNegative added to `v` to give `brought`. Most values are not
// negative and are returned as they are: no rounding (which saves and restores the FPU's
// environment) for them.
long double PeriodsAdded(long double v, long double brought, long double period) {
  if (brought == v) return 0;
  return std::nearbyint((brought - v) / period);
}

// Clock times at which the hour angle is -HalfArc (morning) and +HalfArc (evening).
TClockTimes ArcToClockTimes(const TArcContext& c, long double HalfArc) {
  const long double m0 = Checked(((180.0L - HalfArc) + c.ZoneMeridianDeg) - c.Longitude);
  const long double m = AddPeriodsWhileNegative(m0, kDegPerTurn);
  const long double morning = Checked((m / kDegPerHour - c.EqTimeHours) + c.DaylightHours);
  const long double e0 = Checked(((HalfArc + 180.0L) + c.ZoneMeridianDeg) - c.Longitude);
  const long double e = AddPeriodsWhileNegative(e0, kDegPerTurn);
  const long double evening = Checked((e / kDegPerHour - c.EqTimeHours) + c.DaylightHours);
  return {morning, evening, PeriodsAdded(m0, m, kDegPerTurn), PeriodsAdded(e0, e, kDegPerTurn)};
}

// What the rise's azimuth is found from, sin(declination) / cos(latitude): the sun's bearing
// where its centre crosses the geometric horizon.
struct TRiseAzimuth {
  long double SinDeclination;
  long double CosLatitude;
};

// A level's crossings from the cosine of the hour angle at which the sun's centre stands at it:
// beyond -1 the sun stays above the level all day (polar day; for civil twilight, twilight all
// night), beyond 1 below it; else it rises through it and sets, at single-valued clock times as
// the model keeps them. The azimuths are the rise's of `azimuth` and the set's mirrored, or 0
// for a level the model does not place.
void SetLevelCrossings(const TArcContext& arc, long double cosHalfArc, long double altitudeDeg,
                       const std::optional<TRiseAzimuth>& azimuth, TLevelCrossings& level) {
  if (cosHalfArc < -1.0L) {
    level = TLevelCrossings{TDayKind::AlwaysAbove, {}, {}, 0};
    return;
  }
  if (cosHalfArc > 1.0L) {
    level = TLevelCrossings{TDayKind::AlwaysBelow, {}, {}, 0};
    return;
  }
  const TClockTimes t = ArcToClockTimes(arc, Deg(CheckedArcCos(cosHalfArc)));
  level.Rise.ClockHours = ToSingle(t.Morning);
  level.Set.ClockHours = ToSingle(t.Evening);
  level.Rise.WrappedDays = t.MorningWrappedDays;
  level.Set.WrappedDays = t.EveningWrappedDays;
  if (azimuth) {
    level.Rise.AzimuthDeg =
        Deg(ClampedArcCos(CheckedDiv(azimuth->SinDeclination, azimuth->CosLatitude)));
    level.Set.AzimuthDeg = Checked(360.0L - level.Rise.AzimuthDeg);
  } else {
    level.Rise.AzimuthDeg = level.Set.AzimuthDeg = 0;
  }
  level.Rise.AltitudeDeg = level.Set.AltitudeDeg = altitudeDeg;
  level.Rise.TrueAltitudeDeg = level.Set.TrueAltitudeDeg = altitudeDeg;
  level.Rise.Present = level.Set.Present = true;
  level.Rise.At = level.Set.At = TInstant{};
  level.Kind = TDayKind::RiseAndSet;
  level.Count = 2;
}

// The zenith angles' cosines are the same for every call; CosD of a constant is computed once.
long double CosSunriseZenith() {
  static const long double value = CosD(kSunriseZenithDeg);
  return value;
}
long double CosCivilZenith() {
  static const long double value = CosD(kCivilZenithDeg);
  return value;
}

// The values of one day and place that every step of the closed formulas reads.
struct TDayTerms {
  long double Lon = 0;  // lambda, degrees east
  long double Lat = 0;  // phi, degrees north
  long double SinLat = 0;
  long double CosLat = 0;
  int32_t DaylightHours = 0;        // L
  long double ZoneMeridianDeg = 0;  // Zd = 15 x Zone
  long double EqTimeHours = 0;      // E
  long double DeclinationDeg = 0;   // delta
  long double SinDecl = 0;
  long double CosDecl = 0;
};

// Steps 5 to 10: the upper transit at `noonTime`, solar noon on the zone's clock. Returns the
// zenith angle at noon (radians), which the position vector's up takes.
long double SetNoon(const TDayTerms& d, long double noonTime, TSunEvent& noon) {
  const long double Zd = d.ZoneMeridianDeg;
  const long double E = d.EqTimeHours;

  // 5. Hour angle at noon: 0 (or -360 after the wrap) apart from rounding.
  const long double noonHourAngle =
      Checked(((Zd + 180.0L) - d.Lon) - (noonTime + E) * kDegPerHour);

  // 6. Zenith angle at noon. Rounding may put the cosine a hair past 1 when the sun culminates in
  //    the zenith; clamped, it gives that limiting angle instead of an invalid operation.
  const long double Zn = ClampedArcCos(
      Checked(d.SinLat * d.SinDecl + d.CosLat * d.CosDecl * CosD(noonHourAngle)));

  // 7, 8. The noon sun stands due south when it culminates south of the zenith or in it, due
  //    north when it culminates north of it. A comparison, not the azimuth's formula: that one
  //    divides zero by zero when the sun culminates in the zenith.
  noon.AzimuthDeg = d.DeclinationDeg <= d.Lat ? 180.0L : 0.0L;

  // 9. Noon altitude.
  noon.AltitudeDeg = Checked(90.0L - Deg(Zn));
  noon.TrueAltitudeDeg = noon.AltitudeDeg;  // no refraction

  // 10. Noon on the local clock.
  noon.ClockHours = Checked(noonTime + d.DaylightHours);
  return Zn;
}

// Steps 11 to 16: the sun at local clock hours `clockHours`; `Zn` is the zenith angle at noon.
void SetSunAt(const TDayTerms& d, long double clockHours, long double Zn, TSunInstant& at) {
  const long double phi = d.Lat;
  const long double sinPhi = d.SinLat;
  const long double cosPhi = d.CosLat;
  const long double sinDelta = d.SinDecl;
  const long double cosDelta = d.CosDecl;

  // 11. Hour angle of the requested time: positive before noon, negative after, any range.
  at.HourAngleDeg = Checked(((d.ZoneMeridianDeg + 180.0L) - d.Lon) -
                            ((clockHours - d.DaylightHours) + d.EqTimeHours) * kDegPerHour);
  const long double H = at.HourAngleDeg;

  // 12. Altitude. Rounding may put the sine a hair past +-1 with the sun in the zenith or the
  //     nadir; clamped, it gives the limiting altitude instead of an invalid operation.
  at.AltitudeDeg = Deg(ClampedArcSin(Checked(sinDelta * sinPhi + cosDelta * cosPhi * CosD(H))));
  at.TrueAltitudeDeg = at.AltitudeDeg;

  // 13. Azimuth from the altitude just stored. Rounding may put the cosine a hair past +-1 with
  //     the sun due south or due north; clamped, it gives 0 or 180 instead of an invalid operation.
  //     At a pole itself the quotient is rounding noise over the latitude's cosine (about 3e-13
  //     there, not 0), so the azimuth's cosine is taken as its limit from just beside the pole:
  //     every direction is south at the North Pole and north at the South Pole, and the sun's
  //     azimuth follows its hour angle, its cosine being -cos H in the north and cos H in the south.
  const long double cosAzimuth =
      phi == kPoleLatDeg    ? -CosD(H)
      : phi == -kPoleLatDeg ? CosD(H)
                            : CheckedDiv(sinDelta - sinPhi * SinD(at.AltitudeDeg),
                                         Checked(cosPhi * CosD(at.AltitudeDeg)));
  long double A = ClampedArcCos(cosAzimuth);
  at.AzimuthDeg = Deg(A);

  // 14, 15. Afternoon mirrors the azimuth; a zero sine counts as morning.
  const bool afternoon = SinD(H) < 0;
  if (afternoon) at.AzimuthDeg = Checked(360.0L - at.AzimuthDeg);
  if (afternoon) A = kTwoPi - A;

  // 16. Position vector: east and north of the requested time, up of solar noon.
  at.Vector.East = SinRad(A);
  at.Vector.North = -CosRad(A);
  at.Vector.Up = CosRad(Zn);
}

// Steps 18 to 20: the horizon's and civil twilight's crossings from the cosines of their hour
// angles.
void SetClosedLevels(const TDayTerms& d, const TLatitudeTerms& latTerms, TSunDayResult& day) {
  // 18. Cosines of the hour angles of sunrise and of civil twilight.
  const long double tanDelta = TanD(d.DeclinationDeg);
  if (!latTerms.HasTan) RaiseInvalidOp();
  const long double b = Checked(-tanDelta * latTerms.Tan);
  const long double cosProduct = Checked(d.CosLat * d.CosDecl);
  const long double c0 = Checked(b + CheckedDiv(CosSunriseZenith(), cosProduct));
  const long double ct = Checked(b + CheckedDiv(CosCivilZenith(), cosProduct));

  const TArcContext arc{d.ZoneMeridianDeg, d.Lon, d.EqTimeHours, d.DaylightHours};

  // 19. Sunrise and sunset, where the sun's centre crosses the geometric horizon; the noon sun a
  //     hair below the horizon would step past the unit circle, which means due south (or north).
  TLevelCrossings& horizon = day.Level(TSunLevel::Horizon);
  SetLevelCrossings(arc, c0, kRiseSetAltitudeDeg, TRiseAzimuth{d.SinDecl, d.CosLat}, horizon);

  // 20. Civil twilight, which the closed formulas do not place.
  TLevelCrossings& civil = day.Level(TSunLevel::Civil);
  SetLevelCrossings(arc, ct, kCivilLevelAltitudeDeg, std::nullopt, civil);

  // The closed formulas list no crossings beyond their pair.
  horizon.Found = civil.Found = true;
  horizon.EachCount = civil.EachCount = 0;
  horizon.AltitudeDeg = kRiseSetAltitudeDeg;
  civil.AltitudeDeg = kCivilLevelAltitudeDeg;
}

}  // namespace

TLatitudeTerms LatitudeTermsOf(long double Lat) {
  TLatitudeTerms terms;
  terms.Latitude = Lat;
  terms.Sin = SinD(Lat);
  terms.Cos = CosD(Lat);
  long double t = 0;
  try {
    t = TanD(Lat);
  } catch (const TRunError&) {
    // From 2^63 radians on the tangent fails; the model raises that where it needs the tangent.
    return terms;
  }
  // At exactly 90 degrees the tangent's factor lands a hair past the pole while the cosine's
  // stays a hair short of it, so TanD would come out hugely negative and turn polar day into
  // polar night. The tangent takes the side of the pole that SinD and CosD put the latitude on,
  // which is its own side at every other latitude.
  const bool cosineSidePositive = (terms.Sin < 0) == (terms.Cos < 0);
  if (t != 0 && (t > 0) != cosineSidePositive) t = -t;
  terms.Tan = t;
  terms.HasTan = true;
  return terms;
}

long double EquationOfTime(int32_t d) {
  const long double B = static_cast<long double>((int64_t{d} - 81) * 360) / 364.0L;
  return Checked(((9.87L * SinD(2.0L * B) - 7.53L * CosD(B)) - 1.5L * SinD(B)) / 60.0L);
}

void ClosedSunOf(int32_t Day, long double Lon, const TLatitudeTerms& LatTerms,
                 long double ClockHours, long double Zone, int32_t DaylightHours, TSunResult& R) {
  const long double Lat = LatTerms.Latitude;
  if (!std::isfinite(Lon) || !std::isfinite(Lat) || !std::isfinite(ClockHours) ||
      !std::isfinite(Zone)) {
    RaiseInvalidOp();
  }
  TSunDayResult& day = R.Day;
  TSunEvent& noon = day.Transit;

  // 1. A new day: every field of the result is written below, each level's events anew.
  day.Year = 0;
  day.DeltaTFitCovers = true;
  day.ElevationMetres = 0;
  for (size_t level = kClosedLevelCount; level < kSunLevelCount; ++level) {
    day.Levels[level].Found = false;
  }
  day.Altitudes.clear();
  noon.Present = true;
  noon.At = TInstant{};

  // 2. The zone's meridian and the equation of time.
  TDayTerms terms;
  terms.Lon = Lon;
  terms.Lat = Lat;
  terms.SinLat = LatTerms.Sin;
  terms.CosLat = LatTerms.Cos;
  terms.DaylightHours = DaylightHours;
  terms.ZoneMeridianDeg = Checked(Zone * kDegPerHour);
  terms.EqTimeHours = EquationOfTime(Day);
  const long double E = terms.EqTimeHours;

  // 3. Solar noon on the zone's clock, brought up by whole days while negative.
  const long double noonTime0 = Checked(((12.0L - Lon / kDegPerHour) + Zone) - E);
  const long double noonTime = AddPeriodsWhileNegative(noonTime0, kHoursPerDay);
  noon.WrappedDays = PeriodsAdded(noonTime0, noonTime, kHoursPerDay);

  // 4. Declination.
  const long double delta =
      Checked(kDeclinationAmplitudeDeg *
              SinD(static_cast<long double>((int64_t{Day} + 284) * 360) / 365.25L));
  day.DeclinationDeg = delta;
  R.At.DeclinationDeg = delta;
  terms.DeclinationDeg = delta;
  terms.SinDecl = SinD(delta);
  terms.CosDecl = CosD(delta);

  // 5 to 10. The upper transit; 11 to 16, the sun at the requested time.
  const long double Zn = SetNoon(terms, noonTime, noon);
  SetSunAt(terms, ClockHours, Zn, R.At);

  // 17. Equation of time in minutes.
  day.EqOfTimeMin = Checked(E * 60.0L);
  R.At.EqOfTimeMin = day.EqOfTimeMin;

  // 18 to 20. Sunrise, sunset and civil twilight.
  SetClosedLevels(terms, LatTerms, day);
}

}  // namespace zenthra
