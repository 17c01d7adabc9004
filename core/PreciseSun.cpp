// SPDX-License-Identifier: MIT
#include "core/PreciseSun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "core/DateSerial.h"
#include "core/DeltaT.h"
#include "core/Errors.h"
#include "core/JulianTime.h"
#include "core/Nutation.h"
#include "core/PreciseTrig.h"
#include "core/Vsop87Earth.h"
#include "core/Units.h"

namespace zenthra {

namespace {

using namespace julian;

constexpr double kArcsecPerDeg = 3600.0;
constexpr double kMinutesOfTimePerDeg = 4.0;
constexpr double kAbsoluteZeroC = -273.0;  // the refraction's temperatures lie above it

constexpr double kDaysPerJulianMillennium = 365250.0;

constexpr double kAberrationArcsecAu = -20.4898;   // the aberration is this over R
constexpr double kSolarParallaxArcsecAu = 8.794;   // the equatorial horizontal parallax over R
// Polar over equatorial radius of the Earth, 1 - 1/298.257 (Meeus ch. 11).
constexpr double kPolarRadiusRatio = 0.99664719;
// The sidereal time's rate in degrees an hour.
constexpr double kSiderealDegPerHour = (kDegPerTurnDouble + kGmstExcessDegPerDay) / kHoursPerDayDouble;
// The Sun's mean longitude (Meeus 28.2) and the constant of the equation of time (Meeus 28.3):
// the mean Sun's aberration.
constexpr double kMeanSunOffsetDeg = 0.0057183;

// The window's samples of the chain: local clock 0, 8, 16 and 24 hours, and the cubic through
// them in x = clock / 8 - 1.5 (a product by a power of two, exact).
constexpr int kSampleCount = 4;
constexpr double kSampleStepHours = 8.0;
constexpr double kSampleStepsPerHour = 1.0 / kSampleStepHours;
constexpr double kMiddleSample = 1.5;
double SampleArgOf(double clockHours) { return clockHours * kSampleStepsPerHour - kMiddleSample; }
// Newton steps on the altitude stop when the step is below this (3.6 ms), or when it is below
// kQuadraticStepHours (1.1 s) and a hundredth of the step before: the steps then shrink
// quadratically, and the one just taken leaves an error of a few microseconds.
constexpr double kEventToleranceHours = 1e-6;
constexpr double kQuadraticStepHours = 3e-4;
constexpr double kQuadraticShrink = 0.01;
// Extremes of the altitude are located to 0.36 s: the altitude there is then within 2e-8
// degrees of the extreme value.
constexpr double kExtremumToleranceHours = 1e-4;
constexpr int kMaxEventSteps = 60;
constexpr int kMaxExtremumSteps = 6;
constexpr int kMaxTransitSteps = 4;



// The local hour angle in degrees (west positive, not reduced) of a right ascension for an
// observer at a longitude, from the apparent sidereal time at Greenwich.
double LocalHourAngleDeg(double siderealDeg, double lonDegEast, double rightAscensionDeg) {
  return siderealDeg + lonDegEast - rightAscensionDeg;
}

// The Sun's mean longitude in degrees (Meeus 28.2) for Julian millennia of TT from J2000.0.
double SunMeanLongitudeDeg(double tau) {
  return 280.4664567 +
         tau * (360007.6982779 +
                tau * (0.03032028 + tau * (1.0 / 49931.0 +
                                           tau * (-1.0 / 15300.0 + tau * (-1.0 / 2000000.0)))));
}

// Equation of time in minutes (Meeus 28.3), wrapped into [-720, 720) and so within +-20.
double EquationOfTimeMin(double tau, double alphaDeg, double nutationInRaDeg) {
  const double e = SunMeanLongitudeDeg(tau) - kMeanSunOffsetDeg - alphaDeg + nutationInRaDeg;
  return WrapDeg180(e) * kMinutesOfTimePerDeg;
}

// Days of TT from J2000.0 at a UT instant.
double DaysTtOf(const TJulianInstant& t, double deltaTSeconds) {
  return (t.Jd0 - kJ2000Jd) + (t.DayFraction + deltaTSeconds / kSecondsPerDay);
}

// The apparent place from the Earth's heliocentric place and the nutation at the instant.
TApparentSun ApparentSunFrom(const TJulianInstant& t, double deltaTSeconds,
                             const TEarthHeliocentric& earth, const TNutation& nutation) {
  TApparentSun s;
  s.JulianDay = t.Jd();
  s.JulianEphemerisDay = s.JulianDay + deltaTSeconds / kSecondsPerDay;
  const double daysTt = DaysTtOf(t, deltaTSeconds);
  const double centuries = daysTt / kDaysPerJulianCentury;
  const double millennia = daysTt / kDaysPerJulianMillennium;

  s.EarthLongitudeDeg = WrapDeg360(earth.LongitudeRad * kRadToDegDouble);
  s.EarthLatitudeDeg = earth.LatitudeRad * kRadToDegDouble;
  s.RadiusAu = earth.RadiusAu;
  s.GeocentricLongitudeDeg = WrapDeg360(s.EarthLongitudeDeg + kHalfTurnDeg);
  s.GeocentricLatitudeDeg = -s.EarthLatitudeDeg;

  s.NutationLongitudeDeg = nutation.LongitudeDeg;
  s.NutationObliquityDeg = nutation.ObliquityDeg;
  s.TrueObliquityDeg = MeanObliquityDeg(centuries) + nutation.ObliquityDeg;
  s.AberrationDeg = kAberrationArcsecAu / (kArcsecPerDeg * s.RadiusAu);
  s.ApparentLongitudeDeg =
      WrapDeg360(s.GeocentricLongitudeDeg + s.NutationLongitudeDeg + s.AberrationDeg);

  // Ecliptic to equator (Meeus 13.3, 13.4).
  const TSinCos lambda = SinCosRad(s.ApparentLongitudeDeg * kDegToRadDouble);
  const TSinCos beta = SinCosRad(s.GeocentricLatitudeDeg * kDegToRadDouble);
  const TSinCos eps = SinCosRad(s.TrueObliquityDeg * kDegToRadDouble);
  const double sinEps = eps.Sin;
  const double cosEps = eps.Cos;
  const double sinLambda = lambda.Sin;
  const double sinBeta = beta.Sin;
  const double cosBeta = beta.Cos;
  s.RightAscensionDeg = WrapDeg360(
      Atan2Rad(sinLambda * cosEps * cosBeta - sinBeta * sinEps, lambda.Cos * cosBeta) *
      kRadToDegDouble);
  s.DeclinationDeg =
      std::asin(std::clamp(sinBeta * cosEps + cosBeta * sinEps * sinLambda, -1.0, 1.0)) *
      kRadToDegDouble;

  // The equation of the equinoxes turns mean into apparent sidereal time.
  const double nutationInRaDeg = s.NutationLongitudeDeg * cosEps;
  s.SiderealTimeDeg = WrapDeg360(MeanSiderealDeg(t) + nutationInRaDeg);
  s.EqOfTimeMin = EquationOfTimeMin(millennia, s.RightAscensionDeg, nutationInRaDeg);
  return s;
}

// What a day's interpolation takes from the chain at one of its samples: the apparent right
// ascension and declination, the nutation in right ascension and the distance, as
// ApparentSunFrom forms them.
struct TChainSample {
  double RightAscensionDeg = 0;
  double DeclinationDeg = 0;
  double NutationInRaDeg = 0;
  double RadiusAu = 0;
};

TChainSample ChainSampleFrom(const TJulianInstant& t, double deltaTSeconds,
                             const TEarthHeliocentric& earth, const TNutation& nutation) {
  const double centuries = DaysTtOf(t, deltaTSeconds) / kDaysPerJulianCentury;
  // The apparent longitude in radians, not reduced (the sine and cosine reduce it exactly
  // within their range, which the Earth's longitude of years 1 to 9999 lies well inside): the
  // geocentric longitude L + pi, the nutation and the aberration.
  const double aberrationDeg = kAberrationArcsecAu / (kArcsecPerDeg * earth.RadiusAu);
  const double apparentLongitudeRad =
      earth.LongitudeRad + kPiDouble + (nutation.LongitudeDeg + aberrationDeg) * kDegToRadDouble;
  // The latitude beta = -B stays within a few arcseconds: its sine and cosine from their series
  // to b^5 and b^4 (the next terms below 1e-27).
  const double b = -earth.LatitudeRad;
  const double b2 = b * b;
  const TSinCos beta = {b * (1.0 - b2 * (1.0 / 6.0) * (1.0 - b2 * (1.0 / 20.0))),
                        1.0 - b2 * 0.5 * (1.0 - b2 * (1.0 / 12.0))};
  // The longitude's and the obliquity's sines and cosines at once, one in each lane.
  const TSinCos2 sc = SinCosRad2(TDouble2{
      apparentLongitudeRad, (MeanObliquityDeg(centuries) + nutation.ObliquityDeg) * kDegToRadDouble});
  const TSinCos lambda = {sc.Sin[0], sc.Cos[0]};
  const TSinCos eps = {sc.Sin[1], sc.Cos[1]};
  TChainSample c;
  c.RightAscensionDeg = WrapDeg360(
      Atan2Rad(lambda.Sin * eps.Cos * beta.Cos - beta.Sin * eps.Sin, lambda.Cos * beta.Cos) *
      kRadToDegDouble);
  c.DeclinationDeg =
      std::asin(std::clamp(beta.Sin * eps.Cos + beta.Cos * eps.Sin * lambda.Sin, -1.0, 1.0)) *
      kRadToDegDouble;
  c.NutationInRaDeg = nutation.LongitudeDeg * eps.Cos;
  c.RadiusAu = earth.RadiusAu;
  return c;
}

TApparentSun ApparentSunOf(const TJulianInstant& t, double deltaTSeconds) {
  const double daysTt = DaysTtOf(t, deltaTSeconds);
  return ApparentSunFrom(t, deltaTSeconds, EarthHeliocentricAt(daysTt / kDaysPerJulianMillennium),
                         NutationAt(daysTt / kDaysPerJulianCentury));
}

// The observer: the reduced longitude and latitude and the geocentric position at sea level
// in equatorial radii (Meeus ch. 11: rho sin phi', rho cos phi').
struct TObserver {
  double LonDeg = 0;
  double LatDeg = 0;
  double SinLat = 0;
  double CosLat = 0;
  double RhoCosLat = 0;
  double RhoSinLat = 0;
};

// Beyond this many degrees an angle is first brought down exactly by fmod: the quick reduction
// by floor would lose its digits.
constexpr double kLargeAngleDeg = 1e6;

double ExactlyReduced(double deg) {
  return std::fabs(deg) > kLargeAngleDeg ? std::fmod(deg, kDegPerTurnDouble) : deg;
}

TObserver ObserverOf(double lonDegEast, double latDegNorth) {
  RequireFinite(lonDegEast);
  RequireFinite(latDegNorth);
  // Around the meridian circle, [-180, 180), then over the pole.
  double lat = WrapDeg180(ExactlyReduced(latDegNorth));
  double lon = ExactlyReduced(lonDegEast);
  if (lat > 90.0) {
    lat = kHalfTurnDeg - lat;
    lon += kHalfTurnDeg;
  } else if (lat < -90.0) {
    lat = -kHalfTurnDeg - lat;
    lon += kHalfTurnDeg;
  }
  TObserver o;
  o.LonDeg = WrapDeg180(lon);
  o.LatDeg = lat;
  const TSinCos phi = SinCosRad(lat * kDegToRadDouble);
  o.SinLat = phi.Sin;
  o.CosLat = phi.Cos;
  // The reduced latitude u, tan u = (b / a) tan phi, through its sine and cosine: the vector
  // (cos phi, (b / a) sin phi) made a unit one.
  const double ySin = kPolarRadiusRatio * o.SinLat;
  const double perLength = 1.0 / std::sqrt(o.CosLat * o.CosLat + ySin * ySin);
  o.RhoCosLat = o.CosLat * perLength;
  o.RhoSinLat = kPolarRadiusRatio * (ySin * perLength);
  return o;
}

// The parallax is 4.3e-5 radians at most: its sine from the series to x^3 (the next term below
// 1e-24).
double SinParallaxOf(double radiusAu) {
  const double x = kSolarParallaxArcsecAu / (kArcsecPerDeg * radiusAu) * kDegToRadDouble;
  return x * (1.0 - x * x * (1.0 / 6.0));
}

// The topocentric direction of the Sun in the observer's horizon: its up, north and east
// components, a unit vector. The geocentric direction in the frame of the local meridian
// (x toward the equator's meridian point, y east, z toward the celestial pole) is
// (cos d cos H, -cos d sin H, sin d); the observer's position, scaled by the sine of the
// parallax, comes off it.
struct THorizonVector {
  double Up = 0;
  double North = 0;
  double East = 0;
};

inline THorizonVector HorizonVectorOf(const TObserver& o, TSinCos hourAngle, TSinCos declination,
                               double sinParallax) {
  const double x = declination.Cos * hourAngle.Cos - sinParallax * o.RhoCosLat;
  const double y = -declination.Cos * hourAngle.Sin;
  const double z = declination.Sin - sinParallax * o.RhoSinLat;
  // |v|^2 = 1 - e, e under 1e-4 (twice the parallax's sine): 1 / |v| from its series to e^4,
  // whose first omitted term lies below 1e-20.
  const double e = 1.0 - (x * x + y * y + z * z);
  const double inv = 1.0 + e * (0.5 + e * (0.375 + e * (0.3125 + e * 0.2734375)));
  return {(o.CosLat * x + o.SinLat * z) * inv, (o.CosLat * z - o.SinLat * x) * inv, y * inv};
}

double TrueAltitudeDegOf(const THorizonVector& v) {
  // A unit vector: its horizontal part needs no guard against overflow.
  return Atan2Rad(v.Up, std::sqrt(v.North * v.North + v.East * v.East)) * kRadToDegDouble;
}

// Clockwise from north; straight overhead (no horizontal part) it is 0.
double AzimuthDegOf(const THorizonVector& v) {
  // atan2 lies within -180 and 180 degrees: one turn at most brings it into range.
  const double deg = Atan2Rad(v.East, v.North) * kRadToDegDouble;
  if (deg >= 0) return deg;
  const double r = deg + kDegPerTurnDouble;
  return r >= kDegPerTurnDouble ? 0.0 : r;
}

// A cubic through values at x = -1.5, -0.5, 0.5, 1.5: f(x) = C0 + x (C1 + x (C2 + x C3)),
// from its even part (C0, C2 through the means of the symmetric pairs) and its odd part (C1,
// C3 through their half differences).
struct TCubic {
  double C0 = 0;
  double C1 = 0;
  double C2 = 0;
  double C3 = 0;
  static TCubic Through(double f0, double f1, double f2, double f3) {
    const double evenOuter = 0.5 * (f0 + f3);
    const double evenInner = 0.5 * (f1 + f2);
    const double oddOuter = 0.5 * (f3 - f0);
    const double oddInner = 0.5 * (f2 - f1);
    const double c2 = 0.5 * (evenOuter - evenInner);
    const double c3 = (oddOuter - 3.0 * oddInner) / 3.0;
    return {evenInner - 0.25 * c2, 2.0 * oddInner - 0.25 * c3, c2, c3};
  }
  double At(double x) const { return C0 + x * (C1 + x * (C2 + x * C3)); }
  double SlopeAt(double x) const { return C1 + x * (2.0 * C2 + x * 3.0 * C3); }
};

// One observer-day: the observer, the date's window and the Sun's place through it.
struct TDayFrame {
  TObserver Observer;
  TJulianInstant Midnight;          // UT instant of the window's start, local clock 0
  double Gmst0Deg = 0;        // mean sidereal time at the window's start
  double DeltaTNoonSeconds = 0;
  TCubic SinParallax;         // the parallax's sine
  TCubic Alpha;               // degrees, unwrapped across 360
  TCubic Delta;               // degrees
  TCubic NutationInRa;        // delta psi cos epsilon, degrees
};

// The Sun at local clock s of the day's window.
struct TSunAt {
  double ClockHours = 0;
  double AlphaDeg = 0;
  double DeltaDeg = 0;
  double NutationInRaDeg = 0;
  double HourAngleDeg = 0;       // geocentric apparent, west positive, not wrapped
  double HourAngleRateDegPerHour = 0;
  double DeltaRateDegPerHour = 0;
  TSinCos HourAngle;             // of the hour angle
  TSinCos Declination;
  THorizonVector Horizon;
  double SinAltitude = 0;        // Horizon.Up: sine of the true topocentric altitude
  double SinAltitudeRate = 0;    // per hour (geocentric, close enough for Newton steps)
};

TJulianInstant InstantOfClock(const TJulianInstant& midnight, double clockHours) {
  return {midnight.Jd0, midnight.DayFraction + clockHours / kHoursPerDayDouble};
}

// Hour angle alone, for transits: no trigonometry.
struct THourAngle {
  double Deg = 0;
  double RateDegPerHour = 0;
};

inline THourAngle HourAngleAt(const TDayFrame& f, double s) {
  const double n = SampleArgOf(s);
  const double apparentSiderealDeg = f.Gmst0Deg + kSiderealDegPerHour * s + f.NutationInRa.At(n);
  return {LocalHourAngleDeg(apparentSiderealDeg, f.Observer.LonDeg, f.Alpha.At(n)),
          kSiderealDegPerHour - f.Alpha.SlopeAt(n) * kSampleStepsPerHour};
}

inline TSunAt SunAt(const TDayFrame& f, double s) {
  const double n = SampleArgOf(s);
  TSunAt r;
  r.ClockHours = s;
  r.AlphaDeg = f.Alpha.At(n);
  r.DeltaDeg = f.Delta.At(n);
  r.NutationInRaDeg = f.NutationInRa.At(n);
  r.DeltaRateDegPerHour = f.Delta.SlopeAt(n) * kSampleStepsPerHour;
  // As HourAngleAt, from the values just formed.
  r.HourAngleDeg = LocalHourAngleDeg(f.Gmst0Deg + kSiderealDegPerHour * s + r.NutationInRaDeg,
                                     f.Observer.LonDeg, r.AlphaDeg);
  r.HourAngleRateDegPerHour = kSiderealDegPerHour - f.Alpha.SlopeAt(n) * kSampleStepsPerHour;
  // Both sines and cosines at once, one in each lane.
  const TSinCos2 sc = SinCosRad2(TDouble2{r.HourAngleDeg * kDegToRadDouble, r.DeltaDeg * kDegToRadDouble});
  const TSinCos h = {sc.Sin[0], sc.Cos[0]};
  const TSinCos d = {sc.Sin[1], sc.Cos[1]};
  r.HourAngle = h;
  r.Declination = d;
  r.Horizon = HorizonVectorOf(f.Observer, h, d, f.SinParallax.At(n));
  r.SinAltitude = r.Horizon.Up;
  const TObserver& o = f.Observer;
  r.SinAltitudeRate = kDegToRadDouble * (o.SinLat * d.Cos * r.DeltaRateDegPerHour -
                                   o.CosLat * d.Sin * h.Cos * r.DeltaRateDegPerHour -
                                   o.CosLat * d.Cos * h.Sin * r.HourAngleRateDegPerHour);
  return r;
}

// The azimuth a small step of dtHours after a sample: the horizontal part of the direction
// carried over the step by its rate, from the geocentric direction's (the parallax changes it
// by a part in 1e4), and its azimuth; over the last step of a search (a second at most) the
// omitted curvature moves it by microdegrees at most.
double AzimuthDegAfter(const TDayFrame& f, const TSunAt& at, double dtHours) {
  const TObserver& o = f.Observer;
  const double hStep = at.HourAngleRateDegPerHour * kDegToRadDouble * dtHours;
  const double dStep = at.DeltaRateDegPerHour * kDegToRadDouble * dtHours;
  const TSinCos& h = at.HourAngle;
  const TSinCos& d = at.Declination;
  const double dx = -d.Cos * h.Sin * hStep - d.Sin * h.Cos * dStep;
  const double dy = -d.Cos * h.Cos * hStep + d.Sin * h.Sin * dStep;
  const double dz = d.Cos * dStep;
  const THorizonVector& v = at.Horizon;
  return AzimuthDegOf({v.Up, v.North + (o.CosLat * dz - o.SinLat * dx), v.East + dy});
}

// The heavy series (the Earth's place and the nutation) as Taylor polynomials about instants of
// a grid of TT, every kSeriesGridDays from J2000.0: a date takes them from the grid's point
// nearest its noon, within half the step and the half day on either side of it, which lies
// within the polynomials' reach. The last two points' polynomials are kept, so that consecutive
// dates (a table's, a chart's year) evaluate the series once in kSeriesGridDays, even though a
// window's last sample belongs to the next date's point; a date's results are the same whether
// it comes alone or in a run.
constexpr double kSeriesGridDays = 7.0;
static_assert(kSeriesGridDays / 2 + 0.5 <= kEarthTaylorReachDays &&
              kSeriesGridDays / 2 + 0.5 <= kNutationTaylorReachDays);

struct TSeriesNear {
  double GridDaysTt = std::numeric_limits<double>::quiet_NaN();  // TT days from J2000.0
  TEarthHeliocentricTaylor Earth;
  TNutationTaylor Nutation;
};

const TSeriesNear& SeriesNear(double daysTt) {
  thread_local std::array<TSeriesNear, 2> kept;
  thread_local std::size_t newer = 0;
  const double grid = kSeriesGridDays * std::round(daysTt / kSeriesGridDays);
  if (kept[newer].GridDaysTt == grid) return kept[newer];
  const std::size_t older = 1 - newer;
  newer = older;
  if (!(kept[older].GridDaysTt == grid)) {
    kept[older].GridDaysTt = grid;
    kept[older].Earth = EarthHeliocentricTaylorAt(grid / kDaysPerJulianMillennium);
    kept[older].Nutation = NutationTaylorAt(grid / kDaysPerJulianCentury);
  }
  return kept[older];
}

// A window's start, local midnight, with Delta T at that date's noon: its samples at 0, 8 and
// 16 hours come from it and from the series about the grid's point nearest that noon. The
// sample at 24 hours is the next date's at 0 hours, formed from the next date's start, so that
// consecutive dates at one offset share it and a date alone gives what it gives in a run.
struct TWindowStart {
  TJulianInstant Midnight;
  double DeltaTNoonSeconds = 0;
};

// The last window end formed, kept for the next date at the same offset.
struct TKeptWindowEnd {
  TWindowStart Start{{std::numeric_limits<double>::quiet_NaN(), 0.0}, 0.0};
  TChainSample Sample;
};

TKeptWindowEnd& KeptWindowEnd() {
  thread_local TKeptWindowEnd kept;
  return kept;
}

bool SameInstant(const TJulianInstant& a, const TJulianInstant& b) {
  return a.Jd0 == b.Jd0 && a.DayFraction == b.DayFraction;
}

TWindowStart WindowStartOf(const TJulianInstant& midnight) {
  const TKeptWindowEnd& kept = KeptWindowEnd();
  if (SameInstant(kept.Start.Midnight, midnight)) return kept.Start;
  const TJulianInstant noon = InstantOfClock(midnight, kHoursPerDayDouble / 2);
  return {midnight, DeltaTSeconds(DecimalYearOf(noon.Jd()))};
}

TChainSample WindowSampleAt(const TWindowStart& w, double clockHours) {
  const double noonDaysTt =
      DaysTtOf(InstantOfClock(w.Midnight, kHoursPerDayDouble / 2), w.DeltaTNoonSeconds);
  const TSeriesNear& series = SeriesNear(noonDaysTt);
  const TJulianInstant at = InstantOfClock(w.Midnight, clockHours);
  const double fromGridDays = DaysTtOf(at, w.DeltaTNoonSeconds) - series.GridDaysTt;
  return ChainSampleFrom(at, w.DeltaTNoonSeconds,
                         series.Earth.At(fromGridDays / kDaysPerJulianMillennium),
                         series.Nutation.At(fromGridDays / kDaysPerJulianCentury));
}

TChainSample WindowFirstSample(const TWindowStart& w) {
  const TKeptWindowEnd& kept = KeptWindowEnd();
  if (SameInstant(kept.Start.Midnight, w.Midnight)) return kept.Sample;
  return WindowSampleAt(w, 0.0);
}

TChainSample WindowEndSample(const TWindowStart& next) {
  TKeptWindowEnd& kept = KeptWindowEnd();
  if (!SameInstant(kept.Start.Midnight, next.Midnight)) {
    kept.Start = next;
    kept.Sample = WindowSampleAt(next, 0.0);
  }
  return kept.Sample;
}

TDayFrame DayFrameOf(const TCivilDate& date, const TObserver& observer, double offsetHours) {
  TDayFrame f;
  f.Observer = observer;
  const double jd0 = JulianDayOf(date.Year, date.Month, date.Day, 0.0);
  f.Midnight = {jd0, -offsetHours / kHoursPerDayDouble};
  f.Gmst0Deg = MeanSiderealDeg(f.Midnight);
  // The series from their Taylor polynomials about the nearest point of the grid (SeriesNear);
  // the rest of the chain is evaluated at the window's samples, the last as the next date's
  // first.
  const TWindowStart start = WindowStartOf(f.Midnight);
  f.DeltaTNoonSeconds = start.DeltaTNoonSeconds;
  const TWindowStart next = WindowStartOf({jd0 + 1.0, f.Midnight.DayFraction});
  std::array<TChainSample, kSampleCount> samples;
  samples[0] = WindowFirstSample(start);
  for (int i = 1; i + 1 < kSampleCount; ++i) samples[i] = WindowSampleAt(start, kSampleStepHours * i);
  samples[kSampleCount - 1] = WindowEndSample(next);
  const auto through = [&samples](double TChainSample::*value) {
    return TCubic::Through(samples[0].*value, samples[1].*value, samples[2].*value,
                           samples[3].*value);
  };
  // The right ascension unwrapped across 360 degrees.
  for (int i = 1; i < kSampleCount; ++i) {
    samples[i].RightAscensionDeg = samples[i - 1].RightAscensionDeg +
                                   WrapDeg180(samples[i].RightAscensionDeg -
                                              samples[i - 1].RightAscensionDeg);
  }
  f.Alpha = through(&TChainSample::RightAscensionDeg);
  f.Delta = through(&TChainSample::DeclinationDeg);
  f.NutationInRa = through(&TChainSample::NutationInRaDeg);
  f.SinParallax = TCubic::Through(
      SinParallaxOf(samples[0].RadiusAu), SinParallaxOf(samples[1].RadiusAu),
      SinParallaxOf(samples[2].RadiusAu), SinParallaxOf(samples[3].RadiusAu));
  return f;
}

// Clock hours near `startHours` where the hour angle is targetDeg (plus whole turns already in
// the target), by Newton steps on the interpolated hour angle.
double TransitNear(const TDayFrame& f, double startHours, double targetDeg) {
  double s = startHours;
  for (int i = 0; i < kMaxTransitSteps; ++i) {
    const THourAngle h = HourAngleAt(f, s);
    const double step = (targetDeg - h.Deg) / h.RateDegPerHour;
    s += step;
    if (std::fabs(step) < kEventToleranceHours) break;
  }
  return s;
}

// atan x for |x| <= 1e-3, where p > 0 and q / p stays within tan(23.5 deg) times the
// declination's rate over the hour angle's (5e-4): its series to x^5, the next term below 1e-22.
double SmallAtan(double x) {
  if (!(std::fabs(x) <= 1e-3)) return std::atan(x);
  const double z = x * x;
  return x * (1.0 + z * (-1.0 / 3.0 + z * (1.0 / 5.0)));
}

// asin x, for |x| <= 0.01 from its series to x^9 (the next term below 1e-23).
double SmallAsin(double x) {
  if (!(std::fabs(x) <= 0.01)) return std::asin(x);
  const double z = x * x;
  return x * (1.0 + z * (1.0 / 6.0 + z * (3.0 / 40.0 + z * (15.0 / 336.0 + z * (105.0 / 3456.0)))));
}

// The altitude's extremum near a transit. With the declination d, its rate d' and the hour
// angle's rate H' held for a moment, the rate of the altitude's sine vanishes where
//   cos(phi) cos(d) H' sin H + cos(phi) sin(d) d' cos H = sin(phi) cos(d) d',
// that is M sin(H + psi) = C: two solutions a turn (near H = 0 a maximum, near 180 degrees a
// minimum) when |C| < M, none when the Sun's drift in declination outruns the daily turn (within
// a few hundredths of a degree of a pole), and then the altitude has no extremum there.
bool ExtremumNear(const TDayFrame& f, double startHours, bool upper, double& atHours) {
  const TObserver& o = f.Observer;
  double s = startHours;
  for (int i = 0; i < kMaxExtremumSteps; ++i) {
    const double n = SampleArgOf(s);
    const THourAngle h = HourAngleAt(f, s);
    const TSinCos d = SinCosRad(f.Delta.At(n) * kDegToRadDouble);
    const double dRate = f.Delta.SlopeAt(n) * kSampleStepsPerHour * kDegToRadDouble;
    const double hRate = h.RateDegPerHour * kDegToRadDouble;
    const double p = o.CosLat * d.Cos * hRate;
    const double q = o.CosLat * d.Sin * dRate;
    const double c = o.SinLat * d.Cos * dRate;
    const double m = std::sqrt(p * p + q * q);
    if (!(std::fabs(c) < m)) return false;
    const double psi = SmallAtan(q / p);
    const double a = SmallAsin(c / m);
    const double targetRad = upper ? a - psi : kPiDouble - a - psi;
    const double stepDeg = WrapDeg180(targetRad * kRadToDegDouble - h.Deg);
    const double step = stepDeg / h.RateDegPerHour;
    s += step;
    if (std::fabs(step) < kExtremumToleranceHours) break;
    // From a transit the first step lands within a part in 1e4 of itself of the extremum (the
    // declination's rate and the hour angle's hardly change over it), except where the sun's
    // drift in declination nears the daily turn's (c / m near 1, close to a pole).
    constexpr double kOneStepHours = 0.1;
    constexpr double kOneStepRatio = 0.5;
    if (i == 0 && std::fabs(step) < kOneStepHours && std::fabs(c / m) < kOneStepRatio) break;
    // An extremum an hour outside the window splits none of its stretches.
    if (s < -1.0 || s > kHoursPerDayDouble + 1.0) return false;
  }
  atHours = s;
  return true;
}

// The clock hours, in the window, of the hour angle reaching targetDeg (mod 360) by the first
// estimate: each whole turn of the hour angle around its value at the window's start.
template <typename Visit>
void ForEachTurnEstimate(const TDayFrame& f, double targetDeg, double fromHours, double toHours,
                         Visit visit) {
  const THourAngle h0 = HourAngleAt(f, 0.0);
  const double first = WrapDeg360(targetDeg - h0.Deg);  // degrees still to turn, 0 to 360
  for (int k = -1; k <= 2; ++k) {
    const double turn = first + kDegPerTurnDouble * k;
    const double estimate = turn / h0.RateDegPerHour;
    if (estimate >= fromHours && estimate <= toHours) visit(estimate, h0.Deg + turn);
  }
}

// The declination's sine and cosine at the middle of the stretch between two breakpoints, and
// the parts of the cosine rule that come from them, which every level's first guess there
// shares; formed when a level first crosses in the stretch.
struct TStretchDeclination {
  bool Formed = false;
  double DeltaRad = 0;
  double Sin = 0;
  double Cos = 0;
  double Denominator = 0;      // cos(phi) cos(delta)
  double SinLatSinDelta = 0;   // sin(phi) sin(delta)
  double PerDenominator = 0;   // 1 / (cos(phi) cos(delta))
  double PerDenominatorCos = 0;  // 1 / (cos(phi) cos^2(delta))
  double HoursPerDeg = 0;      // 1 / the hour angle's rate at the stretch's start
};

// The sine of the geocentric altitude whose topocentric altitude has the sine sinTarget: the
// parallax lowers the sun by sin p = k cos h (k the parallax's sine times the observer's
// distance along the vertical, in equatorial radii), to within 1e-7 of the sine.
double GeocentricSinOf(const TDayFrame& f, double sinTarget) {
  const TObserver& o = f.Observer;
  const double k = f.SinParallax.C0 * (o.CosLat * o.RhoCosLat + o.SinLat * o.RhoSinLat);
  return sinTarget + k * (1.0 - sinTarget * sinTarget);
}

// The first guess for a crossing of sinTarget between breakpoints a and b: the hour angle of
// the spherical cosine rule with the declination of the segment's middle, carried to first
// order to the declination at that guess, and the clock time of that hour angle; good to a few
// milliseconds away from grazing crossings, so that one Newton step then ends the search.
double CrossingGuess(const TDayFrame& f, const TSunAt& a, const TSunAt& b, double sinTarget,
                     double sinGeo, bool rising, TStretchDeclination& middle) {
  if (!middle.Formed) {
    const double mid = 0.5 * (a.ClockHours + b.ClockHours);
    const double deltaRad = f.Delta.At(SampleArgOf(mid)) * kDegToRadDouble;
    const TSinCos d = SinCosRad(deltaRad);
    const TObserver& o = f.Observer;
    const double denominator = o.CosLat * d.Cos;
    middle = {true,
              deltaRad,
              d.Sin,
              d.Cos,
              denominator,
              o.SinLat * d.Sin,
              1.0 / denominator,
              1.0 / (denominator * d.Cos),
              1.0 / a.HourAngleRateDegPerHour};
  }
  const TObserver& o = f.Observer;
  const double cosH = (sinGeo - middle.SinLatSinDelta) * middle.PerDenominator;
  if (middle.Denominator > 0 && std::fabs(cosH) < 1.0) {
    const double sign = rising ? -1.0 : 1.0;
    // acos from the arc tangent of the sine over the cosine: the same angle, for less.
    const double sinHMagnitude = std::sqrt((1.0 - cosH) * (1.0 + cosH));
    const double hRad = Atan2Rad(sinHMagnitude, cosH) * sign;
    const double hDeg = hRad * kRadToDegDouble;
    double s = a.ClockHours + WrapDeg360(hDeg - a.HourAngleDeg) * middle.HoursPerDeg;
    if (s > a.ClockHours && s < b.ClockHours) {
      // d(cos H)/d(delta) = (sin h sin(delta) - sin(phi)) / (cos(phi) cos^2(delta)).
      const double sinH = sign * sinHMagnitude;
      const double dDelta = f.Delta.At(SampleArgOf(s)) * kDegToRadDouble - middle.DeltaRad;
      const double dHdDelta =
          -(sinGeo * middle.Sin - o.SinLat) * middle.PerDenominatorCos / sinH;
      const double correctedDeg = hDeg + dHdDelta * dDelta * kRadToDegDouble;
      const THourAngle at = HourAngleAt(f, s);
      // The step is a few seconds at most: the rate at the stretch's start, which differs from
      // the rate here by a part in 1e4, leaves microseconds for the Newton step.
      const double refined = s + WrapDeg180(correctedDeg - at.Deg) * middle.HoursPerDeg;
      // Near a grazing crossing the first-order step means nothing: the plain guess then.
      constexpr double kMostRefinementHours = 0.1;
      if (std::fabs(refined - s) < kMostRefinementHours && refined > a.ClockHours &&
          refined < b.ClockHours) {
        return refined;
      }
      return s;
    }
  }
  const double fa = a.SinAltitude - sinTarget;
  const double fb = b.SinAltitude - sinTarget;
  return a.ClockHours + (b.ClockHours - a.ClockHours) * fa / (fa - fb);
}

// A crossing found: its clock time and the azimuth there.
struct TFound {
  double ClockHours = 0;
  double AzimuthDeg = 0;
};

// The crossing of sinTarget between a and b (values on either side): Newton steps on the
// altitude's sine, kept inside the shrinking bracket by bisection. The last step is under a
// second and leaves an error of microseconds: the azimuth is carried over it by its rate.
TFound CrossingFrom(const TDayFrame& f, const TSunAt& a, const TSunAt& b, double sinTarget,
                    double guess) {
  double lo = a.ClockHours;
  double hi = b.ClockHours;
  const bool loBelow = a.SinAltitude < sinTarget;
  double s = guess;
  double lastStep = hi - lo;
  for (int i = 0; i < kMaxEventSteps; ++i) {
    const TSunAt at = SunAt(f, s);
    const double g = at.SinAltitude - sinTarget;
    if (g == 0) return {s, AzimuthDegOf(at.Horizon)};
    if ((g < 0) == loBelow) {
      lo = s;
    } else {
      hi = s;
    }
    double next = at.SinAltitudeRate != 0 ? s - g / at.SinAltitudeRate : lo;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    const double step = std::fabs(next - s);
    if (step < kEventToleranceHours || hi - lo < kEventToleranceHours ||
        (step < kQuadraticStepHours && step < kQuadraticShrink * lastStep)) {
      return {next, AzimuthDegAfter(f, at, next - s)};
    }
    lastStep = step;
    s = next;
  }
  return {s, AzimuthDegOf(SunAt(f, s).Horizon)};
}

// One crossing to find: the level, the stretch it lies in and which way the sun goes there.
struct TCrossingJob {
  std::size_t Level = 0;
  std::size_t Stretch = 0;
  bool Rising = false;
  double Guess = 0;
  TFound Found;
};

// A level's altitude as the searches take it.
struct TLevelTarget {
  double SinTarget = 0;
  double SinGeo = 0;  // GeocentricSinOf
};

// The crossings of several levels at once: first every level's crossings are listed, then
// every first guess is formed, then every search is run. The searches of different levels and
// stretches do not depend on one another, so that the processor overlaps them where one
// level's after another's would wait on each step; each crossing's arithmetic is that of its
// search alone. `jobs` holds room for every crossing of the levels (one a stretch a level).
template <typename TBreaks>
void FindCrossings(const TDayFrame& f, const TBreaks& breaks, std::span<const TLevelTarget> targets,
                   std::span<TStretchDeclination> middles, std::span<TCrossingJob> jobs,
                   std::span<TCrossings* const> out) {
  std::size_t count = 0;
  for (std::size_t k = 0; k < targets.size(); ++k) {
    const double sinTarget = targets[k].SinTarget;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
      const bool belowA = breaks[i].SinAltitude < sinTarget;
      const bool belowB = breaks[i + 1].SinAltitude < sinTarget;
      if (belowA == belowB) continue;
      TCrossingJob& job = jobs[count++];
      job.Level = k;
      job.Stretch = i;
      job.Rising = belowA;
    }
  }
  for (std::size_t j = 0; j < count; ++j) {
    TCrossingJob& job = jobs[j];
    const TLevelTarget& t = targets[job.Level];
    job.Guess = CrossingGuess(f, breaks[job.Stretch], breaks[job.Stretch + 1], t.SinTarget,
                              t.SinGeo, job.Rising, middles[job.Stretch]);
  }
  for (std::size_t j = 0; j < count; ++j) {
    TCrossingJob& job = jobs[j];
    job.Found = CrossingFrom(f, breaks[job.Stretch], breaks[job.Stretch + 1],
                             targets[job.Level].SinTarget, job.Guess);
  }
  // Each level's record, its crossings in time order (the jobs list them so).
  for (std::size_t k = 0; k < targets.size(); ++k) *out[k] = TCrossings{};
  for (std::size_t j = 0; j < count; ++j) {
    const TCrossingJob& job = jobs[j];
    TCrossings& c = *out[job.Level];
    const TFound& at = job.Found;
    if (static_cast<size_t>(c.Count) < c.Each.size()) {
      c.Each[static_cast<size_t>(c.Count)] = TCrossing{at.ClockHours, at.AzimuthDeg, job.Rising};
    }
    ++c.Count;
    if (job.Rising && !c.HasRise) {
      c.HasRise = true;
      c.RiseClock = at.ClockHours;
      c.RiseAzimuthDeg = at.AzimuthDeg;
    } else if (!job.Rising) {
      c.HasSet = true;
      c.SetClock = at.ClockHours;
      c.SetAzimuthDeg = at.AzimuthDeg;
    }
  }
  for (std::size_t k = 0; k < targets.size(); ++k) {
    TCrossings& c = *out[k];
    if (c.HasRise && c.HasSet) {
      c.Kind = TDayKind::RiseAndSet;
    } else if (c.HasRise) {
      c.Kind = TDayKind::RiseOnly;
    } else if (c.HasSet) {
      c.Kind = TDayKind::SetOnly;
    } else {
      c.Kind = breaks.front().SinAltitude < targets[k].SinTarget ? TDayKind::AlwaysBelow
                                                                  : TDayKind::AlwaysAbove;
    }
  }
}

// The air and the horizon the apparent altitudes are seen through.
struct TAir {
  double PressureHpa = kStandardPressureHpa;
  double TemperatureC = kStandardTemperatureC;
  double HorizonDeg = kSunriseAltitudeDeg;
};

// The checks RefractionDeg makes of the air and the horizon, without the refraction: what a
// day's or an instant's inputs are checked by once, where an instant's refraction would check
// them only when the sun is up.
void RequireAir(const TAir& air) {
  RequireFinite(air.PressureHpa);
  RequireFinite(air.TemperatureC);
  RequireFinite(air.HorizonDeg);
  if (!(air.TemperatureC > kAbsoluteZeroC)) RaiseInvalidOp();
}

double ApparentAltitudeDeg(double trueAltitudeDeg, const TAir& air) {
  return trueAltitudeDeg + RefractionDeg(trueAltitudeDeg, air.PressureHpa, air.TemperatureC,
                                         air.HorizonDeg);
}

// The local apparent hour angle (degrees, west positive, not reduced) of the sun for an
// observer, and the sun's topocentric direction there.
struct TSunSeen {
  double HourAngleDeg = 0;
  THorizonVector Direction;
};
TSunSeen SunSeenBy(const TApparentSun& sun, const TObserver& o) {
  TSunSeen seen;
  seen.HourAngleDeg = LocalHourAngleDeg(sun.SiderealTimeDeg, o.LonDeg, sun.RightAscensionDeg);
  seen.Direction =
      HorizonVectorOf(o, SinCosRad(seen.HourAngleDeg * kDegToRadDouble),
                      SinCosRad(sun.DeclinationDeg * kDegToRadDouble), SinParallaxOf(sun.RadiusAu));
  return seen;
}

// A west-positive hour angle in the closed formulas' sense: 15 x (12 - apparent solar hours),
// positive before noon, within -180 (included) and 180 (excluded).
double ClosedModelHourAngleDeg(double westHourAngleDeg) {
  const double h = -WrapDeg180(westHourAngleDeg);
  return h == kHalfTurnDeg ? -kHalfTurnDeg : h;
}

TPrecisePosition PositionOf(const TApparentSun& sun, const TObserver& o, const TAir& air) {
  const TSunSeen seen = SunSeenBy(sun, o);
  const THorizonVector& v = seen.Direction;
  TPrecisePosition p;
  p.TrueAltitudeDeg = TrueAltitudeDegOf(v);
  p.AltitudeDeg = ApparentAltitudeDeg(p.TrueAltitudeDeg, air);
  p.AzimuthDeg = AzimuthDegOf(v);
  p.HourAngleDeg = ClosedModelHourAngleDeg(seen.HourAngleDeg);
  p.DeclinationDeg = sun.DeclinationDeg;
  p.RightAscensionDeg = sun.RightAscensionDeg;
  p.EqOfTimeMin = sun.EqOfTimeMin;
  return p;
}

TPrecisePosition PositionOf(const TDayFrame& f, const TSunAt& at, const TAir& air) {
  TPrecisePosition p;
  p.TrueAltitudeDeg = TrueAltitudeDegOf(at.Horizon);
  p.AltitudeDeg = ApparentAltitudeDeg(p.TrueAltitudeDeg, air);
  p.AzimuthDeg = AzimuthDegOf(at.Horizon);
  p.HourAngleDeg = ClosedModelHourAngleDeg(at.HourAngleDeg);
  p.DeclinationDeg = at.DeltaDeg;
  p.RightAscensionDeg = WrapDeg360(at.AlphaDeg);
  const double daysTt = DaysTtOf(InstantOfClock(f.Midnight, at.ClockHours), f.DeltaTNoonSeconds);
  p.EqOfTimeMin =
      EquationOfTimeMin(daysTt / kDaysPerJulianMillennium, at.AlphaDeg, at.NutationInRaDeg);
  return p;
}

TPrecisePosition PositionAtInstant(const TCivilDate& date, double clockHours,
                                   const TObserver& o, double offsetHours, const TAir& air) {
  const TJulianInstant t = {JulianDayOf(date.Year, date.Month, date.Day, 0.0),
                      (clockHours - offsetHours) / kHoursPerDayDouble};
  const TApparentSun sun = ApparentSunOf(t, DeltaTSeconds(DecimalYearOf(t.Jd())));
  return PositionOf(sun, o, air);
}

}  // namespace

double RequireHours(double hours) {
  julian::RequireFinite(hours);
  if (std::fabs(hours) > kMaxHoursFromMidnight) RaiseOverflow();
  return hours;
}

double JulianDayOf(int year, int month, int day, double utHours) {
  int y = year;
  int m = month;
  if (m <= 2) {
    y -= 1;
    m += 12;
  }
  const double a = std::floor(y / 100.0);
  const double b = 2.0 - a + std::floor(a / 4.0);
  return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + day + b - 1524.5 +
         utHours / kHoursPerDayDouble;
}

TApparentSun ApparentSunAt(double julianDayUt, double deltaTSeconds) {
  RequireFinite(julianDayUt);
  RequireFinite(deltaTSeconds);
  return ApparentSunOf(SplitJulianDay(julianDayUt), deltaTSeconds);
}

double RefractionDeg(double trueAltitudeDeg, double pressureHpa, double temperatureC) {
  return RefractionDeg(trueAltitudeDeg, pressureHpa, temperatureC, kSunriseAltitudeDeg);
}

double RefractionDeg(double trueAltitudeDeg, double pressureHpa, double temperatureC,
                     double horizonDeg) {
  constexpr double kReferenceTemperatureK = kStandardTemperatureC - kAbsoluteZeroC;
  RequireFinite(trueAltitudeDeg);
  RequireFinite(pressureHpa);
  RequireFinite(temperatureC);
  RequireFinite(horizonDeg);
  if (!(temperatureC > kAbsoluteZeroC)) RaiseInvalidOp();
  if (trueAltitudeDeg < horizonDeg) return 0.0;
  const double h = trueAltitudeDeg;
  const double arcmin = 1.02 / std::tan((h + 10.3 / (h + 5.11)) * kDegToRadDouble);
  const double deg = (pressureHpa / kStandardPressureHpa) *
                     (kReferenceTemperatureK / (temperatureC - kAbsoluteZeroC)) * arcmin / 60.0;
  return deg > 0 ? deg : 0.0;
}

double HorizonAltitudeDeg(double elevationMetres) {
  RequireFinite(elevationMetres);
  const double dipArcmin =
      elevationMetres > 0 ? kHorizonDipArcminPerRootMetre * std::sqrt(elevationMetres) : 0.0;
  return kSunriseAltitudeDeg - dipArcmin / 60.0;
}

double StandardPressureHpa(double elevationMetres) {
  // The barometric formula of the standard atmosphere (ICAO): a lapse rate of 6.5 K per
  // kilometre from 288.15 K at sea level.
  constexpr double kLapsePerMetre = 2.25577e-5;
  constexpr double kExponent = 5.25588;
  RequireFinite(elevationMetres);
  return kStandardPressureHpa * std::pow(1.0 - kLapsePerMetre * elevationMetres, kExponent);
}

THorizontal HorizontalOf(const TApparentSun& sun, double lonDegEast, double latDegNorth,
                         double pressureHpa, double temperatureC) {
  const TSunSeen seen = SunSeenBy(sun, ObserverOf(lonDegEast, latDegNorth));
  const THorizonVector& v = seen.Direction;
  THorizontal h;
  h.TrueAltitudeDeg = TrueAltitudeDegOf(v);
  h.AltitudeDeg = h.TrueAltitudeDeg + RefractionDeg(h.TrueAltitudeDeg, pressureHpa, temperatureC);
  h.AzimuthDeg = AzimuthDegOf(v);
  h.HourAngleDeg = WrapDeg180(seen.HourAngleDeg);
  return h;
}

TPrecisePosition PrecisePositionAt(const TCivilDate& date, double clockHours, double lonDegEast,
                                   double latDegNorth, double zoneHours, double daylightHours) {
  return PrecisePositionAt(date, clockHours, lonDegEast, latDegNorth, zoneHours, daylightHours,
                           TPreciseOptions{});
}

TPrecisePosition PrecisePositionAt(const TCivilDate& date, double clockHours, double lonDegEast,
                                   double latDegNorth, double zoneHours, double daylightHours,
                                   const TPreciseOptions& options) {
  RequireHours(clockHours);
  const double offset = RequireHours(zoneHours) + RequireHours(daylightHours);
  const TObserver o = ObserverOf(lonDegEast, latDegNorth);
  RequireCivilDate(date);
  const TAir air{options.PressureHpa, options.TemperatureC, options.HorizonDeg};
  RequireAir(air);
  return PositionAtInstant(date, clockHours, o, offset, air);
}

struct TPreciseDay::TEvaluated {
  TCivilDate Date;
  TObserver Observer;
  double OffsetHours = 0;
  TAir Air;
  TDayFrame Frame;
};

TPreciseDay::TPreciseDay(const TCivilDate& date, double lonDegEast, double latDegNorth,
                         double zoneHours, double daylightHours, const TPreciseOptions& options) {
  const double offset = RequireHours(zoneHours) + RequireHours(daylightHours);
  const TObserver o = ObserverOf(lonDegEast, latDegNorth);
  RequireCivilDate(date);
  const TAir air{options.PressureHpa, options.TemperatureC, options.HorizonDeg};
  RequireAir(air);
  m_day = std::make_shared<const TEvaluated>(
      TEvaluated{date, o, offset, air, DayFrameOf(date, o, offset)});
}

TPrecisePosition TPreciseDay::PositionAt(double clockHours) const {
  RequireHours(clockHours);
  const TEvaluated& d = *m_day;
  if (clockHours >= 0.0 && clockHours <= kHoursPerDayDouble) {
    return PositionOf(d.Frame, SunAt(d.Frame, clockHours), d.Air);
  }
  return PositionAtInstant(d.Date, clockHours, d.Observer, d.OffsetHours, d.Air);
}

TPreciseSun ComputePreciseSun(const TCivilDate& date, double clockHours, double lonDegEast,
                              double latDegNorth, double zoneHours, double daylightHours) {
  return ComputePreciseSun(date, clockHours, lonDegEast, latDegNorth, zoneHours, daylightHours,
                           TPreciseOptions{}, {});
}

TPreciseSun ComputePreciseSun(const TCivilDate& date, double clockHours, double lonDegEast,
                              double latDegNorth, double zoneHours, double daylightHours,
                              const TPreciseOptions& options, std::span<TCrossings> levels) {
  RequireHours(clockHours);
  const double offset = RequireHours(zoneHours) + RequireHours(daylightHours);
  const TObserver o = ObserverOf(lonDegEast, latDegNorth);
  RequireCivilDate(date);
  const TAir air{options.PressureHpa, options.TemperatureC, options.HorizonDeg};
  RequireAir(air);
  for (const double level : options.LevelsDeg) RequireFinite(level);
  if (levels.size() < options.LevelsDeg.size()) RaiseInvalidOp();

  const TDayFrame f = DayFrameOf(date, o, offset);
  TPreciseSun r;
  r.DeltaTSeconds = f.DeltaTNoonSeconds;
  r.DeltaTFitCovers = DeltaTFitCovers(DecimalYearOf(InstantOfClock(f.Midnight, 12.0).Jd()));

  // Upper transits of the window: solar noon. Each transit found is kept with its estimate for
  // the altitude's maximum near it, which starts from the same transit.
  constexpr size_t kMostTurns = 4;  // ForEachTurnEstimate visits four turns
  std::array<double, kMostTurns> upperEstimates;
  std::array<double, kMostTurns> upperTransits;
  size_t upperCount = 0;
  ForEachTurnEstimate(f, 0.0, -1.0, kHoursPerDayDouble + 1.0, [&](double estimate, double target) {
    if (static_cast<size_t>(r.NoonCount) == r.Noons.size()) return;
    const double s = TransitNear(f, estimate, target);
    upperEstimates[upperCount] = estimate;
    upperTransits[upperCount++] = s;
    if (s < 0.0 || s > kHoursPerDayDouble) return;
    const TSunAt at = SunAt(f, s);
    const double trueAltitude = TrueAltitudeDegOf(at.Horizon);
    r.Noons[static_cast<size_t>(r.NoonCount++)] = {
        s, ApparentAltitudeDeg(trueAltitude, air), at.Horizon.North > 0 ? 0.0 : kHalfTurnDeg,
        trueAltitude};
  });
  if (r.NoonCount > 0) {
    r.HasNoon = true;
    r.NoonClock = r.Noons[0].Clock;
    r.NoonAltitudeDeg = r.Noons[0].AltitudeDeg;
    r.NoonAzimuthDeg = r.Noons[0].AzimuthDeg;
  }

  // The altitude's extremes in the window split it into stretches where the altitude only
  // rises or only falls: each crossing of an event's altitude lies in a stretch whose ends lie
  // on either side of it.
  // Two ends and at most four extremes of each kind.
  constexpr size_t kMostBreaks = 2 + 2 * kMostTurns;
  // Their clock hours first, put in order, then the sun at each.
  std::array<double, kMostBreaks> breakHours;
  size_t breakCount = 0;
  breakHours[breakCount++] = 0.0;
  constexpr double kExtremumSearchHours = 8.0;  // how far an extremum may lie from its transit
  for (const bool upper : {true, false}) {
    ForEachTurnEstimate(f, upper ? 0.0 : kHalfTurnDeg, -kExtremumSearchHours,
                        kHoursPerDayDouble + kExtremumSearchHours,
                        [&](double estimate, double target) {
                          // From the transit itself, which lies within minutes of it.
                          const auto transit = [&] {
                            for (size_t i = 0; upper && i < upperCount; ++i) {
                              if (upperEstimates[i] == estimate) return upperTransits[i];
                            }
                            return TransitNear(f, estimate, target);
                          };
                          double s = 0;
                          if (ExtremumNear(f, transit(), upper, s) &&
                              s > 0.0 && s < kHoursPerDayDouble) {
                            breakHours[breakCount++] = s;
                          }
                        });
  }
  breakHours[breakCount++] = kHoursPerDayDouble;
  std::sort(breakHours.begin(), breakHours.begin() + static_cast<std::ptrdiff_t>(breakCount));
  std::array<TSunAt, kMostBreaks> breakAt;
  for (size_t i = 0; i < breakCount; ++i) breakAt[i] = SunAt(f, breakHours[i]);
  const std::span<const TSunAt> breaks(breakAt.data(), breakCount);

  std::array<TStretchDeclination, kMostBreaks> middles{};
  // The horizon, civil twilight and the options' levels, a batch of levels at a time.
  constexpr std::size_t kBatchLevels = 8;
  std::array<TLevelTarget, kBatchLevels> targets;
  std::array<TCrossings*, kBatchLevels> out;
  std::array<TCrossingJob, kBatchLevels * (kMostBreaks - 1)> jobs;
  const std::size_t levelCount = 2 + options.LevelsDeg.size();
  for (std::size_t first = 0; first < levelCount; first += kBatchLevels) {
    const std::size_t n = std::min(kBatchLevels, levelCount - first);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t level = first + k;
      const double altitudeDeg = level == 0   ? air.HorizonDeg
                                 : level == 1 ? kCivilTwilightAltitudeDeg
                                              : options.LevelsDeg[level - 2];
      const double sinTarget = SinCosRad(altitudeDeg * kDegToRadDouble).Sin;
      targets[k] = {sinTarget, GeocentricSinOf(f, sinTarget)};
      out[k] = level == 0 ? &r.Horizon : level == 1 ? &r.Civil : &levels[level - 2];
    }
    FindCrossings(f, breaks, std::span<const TLevelTarget>(targets.data(), n), middles, jobs,
                  std::span<TCrossings* const>(out.data(), n));
  }

  if (clockHours >= 0.0 && clockHours <= kHoursPerDayDouble) {
    r.At = PositionOf(f, SunAt(f, clockHours), air);
  } else {
    r.At = PositionAtInstant(date, clockHours, o, offset, air);
  }
  return r;
}

}  // namespace zenthra
