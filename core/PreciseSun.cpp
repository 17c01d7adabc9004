// SPDX-License-Identifier: MIT
#include "core/PreciseSun.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "core/DateSerial.h"
#include "core/DeltaT.h"
#include "core/Errors.h"
#include "core/Nutation.h"
#include "core/PreciseTrig.h"
#include "core/Vsop87Earth.h"
#include "core/Units.h"

namespace zenthra {

namespace {

constexpr double kHalfTurnDeg = 180.0;
constexpr double kArcsecPerDeg = 3600.0;
constexpr double kMinutesOfTimePerDeg = 4.0;

constexpr double kJ2000Jd = 2451545.0;             // 2000 January 1, 12h TT
constexpr double kJ2000NewYearJd = 2451544.5;      // 2000 January 1, 0h
constexpr double kDaysPerJulianCentury = 36525.0;
constexpr double kDaysPerJulianMillennium = 365250.0;
constexpr double kDaysPerGregorianYear = 365.2425;

constexpr double kAberrationArcsecAu = -20.4898;   // the aberration is this over R
constexpr double kSolarParallaxArcsecAu = 8.794;   // the equatorial horizontal parallax over R
// Polar over equatorial radius of the Earth, 1 - 1/298.257 (Meeus ch. 11).
constexpr double kPolarRadiusRatio = 0.99664719;
// Mean sidereal time (Meeus 12.4): degrees at J2000.0, per day of UT beyond whole turns, and
// the century terms.
constexpr double kGmstAtJ2000Deg = 280.46061837;
constexpr double kGmstExcessDegPerDay = 0.98564736629;
constexpr double kGmstT2Deg = 0.000387933;
constexpr double kGmstT3Divisor = 38710000.0;
constexpr double kSiderealDegPerHour = (kDegPerTurnDouble + kGmstExcessDegPerDay) / kHoursPerDayDouble;
// The Sun's mean longitude (Meeus 28.2) and the constant of the equation of time (Meeus 28.3):
// the mean Sun's aberration.
constexpr double kMeanSunOffsetDeg = 0.0057183;

// The window's samples of the heavy series: local clock 0, 12 and 24 hours.
constexpr double kSampleStepHours = 12.0;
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

// Into [0, 360), by whole turns (floor rather than fmod, which costs a hundred nanoseconds
// here).
double WrapDeg360(double deg) {
  const double r = deg - kDegPerTurnDouble * std::floor(deg / kDegPerTurnDouble);
  return r >= kDegPerTurnDouble ? 0.0 : (r < 0 ? 0.0 : r);
}

// Into [-180, 180).
double WrapDeg180(double deg) {
  const double r = WrapDeg360(deg + kHalfTurnDeg) - kHalfTurnDeg;
  return r;
}

double RequireFinite(double v) {
  if (!std::isfinite(v)) RaiseInvalidOp();
  return v;
}

double RequireHours(double hours) {
  RequireFinite(hours);
  if (std::fabs(hours) > kMaxHoursFromMidnight) RaiseOverflow();
  return hours;
}

// A Gregorian date of years 1 to 9999, as the date serial takes it: any other raises "Invalid
// argument to date encode".
void RequireCivilDate(const TCivilDate& d) { EncodeDateSerial(d.Year, d.Month, d.Day); }

// A Julian Day at 0h UT plus a day fraction: the fraction stays exact apart from its own
// rounding, which a single Julian Day near 2.45 million would coarsen to 40 microseconds.
struct TInstant {
  double Jd0 = 0;          // a Julian Day at 0h UT (a whole number and one half)
  double DayFraction = 0;  // days of UT after Jd0, any sign and size
  double Jd() const { return Jd0 + DayFraction; }
};

TInstant SplitJulianDay(double jd) {
  const double jd0 = std::floor(jd - 0.5) + 0.5;
  return {jd0, jd - jd0};
}

double DecimalYearOf(double jd) { return 2000.0 + (jd - kJ2000NewYearJd) / kDaysPerGregorianYear; }

// Mean sidereal time at Greenwich in degrees, 0 to 360 (Meeus 12.4). The product of
// 360.98564736629 with the days d0 + f from J2000.0 is formed as 360 d0 + 360 f plus the
// excess over whole turns: d0, from 0h UT to J2000.0's noon, is a whole number and one half,
// so 360 d0 is half a turn modulo whole turns and the large product never rounds.
double MeanSiderealDeg(const TInstant& t) {
  const double d0 = t.Jd0 - kJ2000Jd;
  const double d = d0 + t.DayFraction;
  const double c = d / kDaysPerJulianCentury;
  const double theta = kGmstAtJ2000Deg + kHalfTurnDeg + kDegPerTurnDouble * t.DayFraction +
                       kGmstExcessDegPerDay * d + c * c * (kGmstT2Deg - c / kGmstT3Divisor);
  return WrapDeg360(theta);
}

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
double DaysTtOf(const TInstant& t, double deltaTSeconds) {
  return (t.Jd0 - kJ2000Jd) + (t.DayFraction + deltaTSeconds / kSecondsPerDay);
}

// The apparent place from the Earth's heliocentric place and the nutation at the instant.
TApparentSun ApparentSunFrom(const TInstant& t, double deltaTSeconds,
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
  const double lambda = s.ApparentLongitudeDeg * kDegToRadDouble;
  const double beta = s.GeocentricLatitudeDeg * kDegToRadDouble;
  const double eps = s.TrueObliquityDeg * kDegToRadDouble;
  const double sinEps = std::sin(eps);
  const double cosEps = std::cos(eps);
  const double sinLambda = std::sin(lambda);
  const double sinBeta = std::sin(beta);
  const double cosBeta = std::cos(beta);
  s.RightAscensionDeg = WrapDeg360(
      std::atan2(sinLambda * cosEps * cosBeta - sinBeta * sinEps, std::cos(lambda) * cosBeta) *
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

TApparentSun ApparentSunOf(const TInstant& t, double deltaTSeconds) {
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
  const double phi = lat * kDegToRadDouble;
  o.SinLat = std::sin(phi);
  o.CosLat = std::cos(phi);
  const double u = std::atan2(kPolarRadiusRatio * o.SinLat, o.CosLat);
  o.RhoCosLat = std::cos(u);
  o.RhoSinLat = kPolarRadiusRatio * std::sin(u);
  return o;
}

double SinParallaxOf(double radiusAu) {
  return std::sin(kSolarParallaxArcsecAu / (kArcsecPerDeg * radiusAu) * kDegToRadDouble);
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

THorizonVector HorizonVectorOf(const TObserver& o, TSinCos hourAngle, TSinCos declination,
                               double sinParallax) {
  const double x = declination.Cos * hourAngle.Cos - sinParallax * o.RhoCosLat;
  const double y = -declination.Cos * hourAngle.Sin;
  const double z = declination.Sin - sinParallax * o.RhoSinLat;
  const double inv = 1.0 / std::sqrt(x * x + y * y + z * z);
  return {(o.CosLat * x + o.SinLat * z) * inv, (o.CosLat * z - o.SinLat * x) * inv, y * inv};
}

double TrueAltitudeDegOf(const THorizonVector& v) {
  return std::atan2(v.Up, std::hypot(v.North, v.East)) * kRadToDegDouble;
}

// Clockwise from north; straight overhead (no horizontal part) it is 0.
double AzimuthDegOf(const THorizonVector& v) {
  return WrapDeg360(std::atan2(v.East, v.North) * kRadToDegDouble);
}

// A quadratic through values at n = -1, 0, 1: f(n) = C0 + n (C1 + n C2).
struct TQuadratic {
  double C0 = 0;
  double C1 = 0;
  double C2 = 0;
  static TQuadratic Through(double f0, double f1, double f2) {
    return {f1, 0.5 * (f2 - f0), 0.5 * (f2 - 2.0 * f1 + f0)};
  }
  double At(double n) const { return C0 + n * (C1 + n * C2); }
  double SlopeAt(double n) const { return C1 + 2.0 * n * C2; }
};

// One observer-day: the observer, the date's window and the Sun's place through it.
struct TDayFrame {
  TObserver Observer;
  TInstant Midnight;          // UT instant of the window's start, local clock 0
  double Gmst0Deg = 0;        // mean sidereal time at the window's start
  double DeltaTNoonSeconds = 0;
  double SinParallax = 0;
  TQuadratic Alpha;           // degrees, unwrapped across 360
  TQuadratic Delta;           // degrees
  TQuadratic NutationInRa;    // delta psi cos epsilon, degrees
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
  THorizonVector Horizon;
  double SinAltitude = 0;        // Horizon.Up: sine of the true topocentric altitude
  double SinAltitudeRate = 0;    // per hour (geocentric, close enough for Newton steps)
};

TInstant InstantOfClock(const TInstant& midnight, double clockHours) {
  return {midnight.Jd0, midnight.DayFraction + clockHours / kHoursPerDayDouble};
}

// Hour angle alone, for transits: no trigonometry.
struct THourAngle {
  double Deg = 0;
  double RateDegPerHour = 0;
};

THourAngle HourAngleAt(const TDayFrame& f, double s) {
  const double n = s / kSampleStepHours - 1.0;
  const double apparentSiderealDeg = f.Gmst0Deg + kSiderealDegPerHour * s + f.NutationInRa.At(n);
  return {LocalHourAngleDeg(apparentSiderealDeg, f.Observer.LonDeg, f.Alpha.At(n)),
          kSiderealDegPerHour - f.Alpha.SlopeAt(n) / kSampleStepHours};
}

TSunAt SunAt(const TDayFrame& f, double s) {
  const double n = s / kSampleStepHours - 1.0;
  TSunAt r;
  r.ClockHours = s;
  r.AlphaDeg = f.Alpha.At(n);
  r.DeltaDeg = f.Delta.At(n);
  r.NutationInRaDeg = f.NutationInRa.At(n);
  r.DeltaRateDegPerHour = f.Delta.SlopeAt(n) / kSampleStepHours;
  const THourAngle hourAngle = HourAngleAt(f, s);
  r.HourAngleDeg = hourAngle.Deg;
  r.HourAngleRateDegPerHour = hourAngle.RateDegPerHour;
  const TSinCos h = SinCosRad(r.HourAngleDeg * kDegToRadDouble);
  const TSinCos d = SinCosRad(r.DeltaDeg * kDegToRadDouble);
  r.Horizon = HorizonVectorOf(f.Observer, h, d, f.SinParallax);
  r.SinAltitude = r.Horizon.Up;
  const TObserver& o = f.Observer;
  r.SinAltitudeRate = kDegToRadDouble * (o.SinLat * d.Cos * r.DeltaRateDegPerHour -
                                   o.CosLat * d.Sin * h.Cos * r.DeltaRateDegPerHour -
                                   o.CosLat * d.Cos * h.Sin * r.HourAngleRateDegPerHour);
  return r;
}

TDayFrame DayFrameOf(const TCivilDate& date, const TObserver& observer, double offsetHours) {
  TDayFrame f;
  f.Observer = observer;
  const double jd0 = JulianDayOf(date.Year, date.Month, date.Day, 0.0);
  f.Midnight = {jd0, -offsetHours / kHoursPerDayDouble};
  f.Gmst0Deg = MeanSiderealDeg(f.Midnight);
  // One evaluation of the series with their derivatives at local noon; the Earth's place and
  // the nutation at the window's start and end follow from the expansions to within 1e-8
  // degrees, and the rest of the chain is evaluated at all three.
  const TInstant noon = InstantOfClock(f.Midnight, kSampleStepHours);
  f.DeltaTNoonSeconds = DeltaTSeconds(DecimalYearOf(noon.Jd()));
  const double noonDaysTt = DaysTtOf(noon, f.DeltaTNoonSeconds);
  const TEarthHeliocentricExpansion earth =
      EarthHeliocentricExpansionAt(noonDaysTt / kDaysPerJulianMillennium);
  const TNutationExpansion nutation = NutationExpansionAt(noonDaysTt / kDaysPerJulianCentury);
  std::array<TApparentSun, 3> samples;
  for (int i = 0; i < 3; ++i) {
    const double fromNoonDays = kSampleStepHours * (i - 1) / kHoursPerDayDouble;
    samples[i] = ApparentSunFrom(InstantOfClock(f.Midnight, kSampleStepHours * i),
                                 f.DeltaTNoonSeconds,
                                 earth.At(fromNoonDays / kDaysPerJulianMillennium),
                                 nutation.At(fromNoonDays / kDaysPerJulianCentury));
  }
  const double a0 = samples[0].RightAscensionDeg;
  const double a1 = a0 + WrapDeg180(samples[1].RightAscensionDeg - a0);
  const double a2 = a1 + WrapDeg180(samples[2].RightAscensionDeg - a1);
  f.Alpha = TQuadratic::Through(a0, a1, a2);
  f.Delta = TQuadratic::Through(samples[0].DeclinationDeg, samples[1].DeclinationDeg,
                                samples[2].DeclinationDeg);
  auto nutationInRa = [](const TApparentSun& s) {
    return s.NutationLongitudeDeg * std::cos(s.TrueObliquityDeg * kDegToRadDouble);
  };
  f.NutationInRa = TQuadratic::Through(nutationInRa(samples[0]), nutationInRa(samples[1]),
                                       nutationInRa(samples[2]));
  f.SinParallax = SinParallaxOf(samples[1].RadiusAu);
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
    const double n = s / kSampleStepHours - 1.0;
    const THourAngle h = HourAngleAt(f, s);
    const double d = f.Delta.At(n) * kDegToRadDouble;
    const double dRate = f.Delta.SlopeAt(n) / kSampleStepHours * kDegToRadDouble;
    const double hRate = h.RateDegPerHour * kDegToRadDouble;
    const double p = o.CosLat * std::cos(d) * hRate;
    const double q = o.CosLat * std::sin(d) * dRate;
    const double c = o.SinLat * std::cos(d) * dRate;
    const double m = std::hypot(p, q);
    if (!(std::fabs(c) < m)) return false;
    const double psi = std::atan2(q, p);
    const double a = std::asin(c / m);
    const double targetRad = upper ? a - psi : kPiDouble - a - psi;
    const double stepDeg = WrapDeg180(targetRad * kRadToDegDouble - h.Deg);
    const double step = stepDeg / h.RateDegPerHour;
    s += step;
    if (std::fabs(step) < kExtremumToleranceHours) break;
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

// The declination's sine and cosine at the middle of the stretch between two breakpoints, which
// every level's first guess there shares; formed when a level first crosses in the stretch.
struct TStretchDeclination {
  bool Formed = false;
  double Sin = 0;
  double Cos = 0;
};

// The first guess for a crossing of sinTarget between breakpoints a and b: the hour angle of
// the spherical cosine rule with the declination of the segment's middle.
double CrossingGuess(const TDayFrame& f, const TSunAt& a, const TSunAt& b, double sinTarget,
                     bool rising, TStretchDeclination& middle) {
  if (!middle.Formed) {
    const double mid = 0.5 * (a.ClockHours + b.ClockHours);
    const double d = f.Delta.At(mid / kSampleStepHours - 1.0) * kDegToRadDouble;
    middle = {true, std::sin(d), std::cos(d)};
  }
  const TObserver& o = f.Observer;
  const double denom = o.CosLat * middle.Cos;
  const double cosH = (sinTarget - o.SinLat * middle.Sin) / denom;
  if (denom > 0 && std::fabs(cosH) < 1.0) {
    const double hDeg = std::acos(cosH) * kRadToDegDouble * (rising ? -1.0 : 1.0);
    const double s = a.ClockHours + WrapDeg360(hDeg - a.HourAngleDeg) / a.HourAngleRateDegPerHour;
    if (s > a.ClockHours && s < b.ClockHours) return s;
  }
  const double fa = a.SinAltitude - sinTarget;
  const double fb = b.SinAltitude - sinTarget;
  return a.ClockHours + (b.ClockHours - a.ClockHours) * fa / (fa - fb);
}

// The crossing of sinTarget between a and b (values on either side): Newton steps on the
// altitude's sine, kept inside the shrinking bracket by bisection.
TSunAt CrossingBetween(const TDayFrame& f, const TSunAt& a, const TSunAt& b, double sinTarget,
                       bool rising, TStretchDeclination& middle) {
  double lo = a.ClockHours;
  double hi = b.ClockHours;
  const bool loBelow = a.SinAltitude < sinTarget;
  double s = CrossingGuess(f, a, b, sinTarget, rising, middle);
  double lastStep = hi - lo;
  for (int i = 0; i < kMaxEventSteps; ++i) {
    const TSunAt at = SunAt(f, s);
    const double g = at.SinAltitude - sinTarget;
    if (g == 0) return at;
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
      return SunAt(f, next);
    }
    lastStep = step;
    s = next;
  }
  return SunAt(f, s);
}

TCrossings CrossingsOf(const TDayFrame& f, const std::vector<TSunAt>& breaks, double altitudeDeg,
                       std::span<TStretchDeclination> middles) {
  const double sinTarget = std::sin(altitudeDeg * kDegToRadDouble);
  TCrossings c;
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const bool belowA = breaks[i].SinAltitude < sinTarget;
    const bool belowB = breaks[i + 1].SinAltitude < sinTarget;
    if (belowA == belowB) continue;
    const bool rising = belowA;
    const TSunAt at = CrossingBetween(f, breaks[i], breaks[i + 1], sinTarget, rising, middles[i]);
    if (static_cast<size_t>(c.Count) < c.Each.size()) {
      c.Each[static_cast<size_t>(c.Count)] = TCrossing{at.ClockHours, AzimuthDegOf(at.Horizon), rising};
    }
    ++c.Count;
    if (rising && !c.HasRise) {
      c.HasRise = true;
      c.RiseClock = at.ClockHours;
      c.RiseAzimuthDeg = AzimuthDegOf(at.Horizon);
    } else if (!rising) {
      c.HasSet = true;
      c.SetClock = at.ClockHours;
      c.SetAzimuthDeg = AzimuthDegOf(at.Horizon);
    }
  }
  if (c.HasRise && c.HasSet) {
    c.Kind = TDayKind::RiseAndSet;
  } else if (c.HasRise) {
    c.Kind = TDayKind::RiseOnly;
  } else if (c.HasSet) {
    c.Kind = TDayKind::SetOnly;
  } else {
    c.Kind = breaks.front().SinAltitude < sinTarget ? TDayKind::AlwaysBelow
                                                     : TDayKind::AlwaysAbove;
  }
  return c;
}

// The air and the horizon the apparent altitudes are seen through.
struct TAir {
  double PressureHpa = kStandardPressureHpa;
  double TemperatureC = kStandardTemperatureC;
  double HorizonDeg = kSunriseAltitudeDeg;
};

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
  const TInstant t = {JulianDayOf(date.Year, date.Month, date.Day, 0.0),
                      (clockHours - offsetHours) / kHoursPerDayDouble};
  const TApparentSun sun = ApparentSunOf(t, DeltaTSeconds(DecimalYearOf(t.Jd())));
  return PositionOf(sun, o, air);
}

}  // namespace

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
  constexpr double kAbsoluteZeroC = -273.0;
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
  RefractionDeg(0.0, air.PressureHpa, air.TemperatureC, air.HorizonDeg);
  return PositionAtInstant(date, clockHours, o, offset, air);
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
  // Checked once here, where an instant's refraction would check them only when the sun is up.
  RefractionDeg(0.0, air.PressureHpa, air.TemperatureC, air.HorizonDeg);
  for (const double level : options.LevelsDeg) RequireFinite(level);
  if (levels.size() < options.LevelsDeg.size()) RaiseInvalidOp();

  const TDayFrame f = DayFrameOf(date, o, offset);
  TPreciseSun r;
  r.DeltaTSeconds = f.DeltaTNoonSeconds;
  r.DeltaTFitCovers = DeltaTFitCovers(DecimalYearOf(InstantOfClock(f.Midnight, 12.0).Jd()));

  // Upper transits of the window: solar noon.
  ForEachTurnEstimate(f, 0.0, -1.0, kHoursPerDayDouble + 1.0, [&](double estimate, double target) {
    if (static_cast<size_t>(r.NoonCount) == r.Noons.size()) return;
    const double s = TransitNear(f, estimate, target);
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
  std::vector<TSunAt> breaks;
  breaks.reserve(8);
  breaks.push_back(SunAt(f, 0.0));
  constexpr double kExtremumSearchHours = 8.0;  // how far an extremum may lie from its transit
  for (const bool upper : {true, false}) {
    ForEachTurnEstimate(f, upper ? 0.0 : kHalfTurnDeg, -kExtremumSearchHours,
                        kHoursPerDayDouble + kExtremumSearchHours, [&](double estimate, double) {
                          double s = 0;
                          if (ExtremumNear(f, estimate, upper, s) && s > 0.0 &&
                              s < kHoursPerDayDouble) {
                            breaks.push_back(SunAt(f, s));
                          }
                        });
  }
  breaks.push_back(SunAt(f, kHoursPerDayDouble));
  std::sort(breaks.begin(), breaks.end(),
            [](const TSunAt& a, const TSunAt& b) { return a.ClockHours < b.ClockHours; });

  // Two ends and at most four extremes of each kind (ForEachTurnEstimate visits four turns).
  std::array<TStretchDeclination, 10> middles{};
  if (breaks.size() > middles.size()) RaiseInvalidOp();
  r.Horizon = CrossingsOf(f, breaks, air.HorizonDeg, middles);
  r.Civil = CrossingsOf(f, breaks, kCivilTwilightAltitudeDeg, middles);
  for (size_t i = 0; i < options.LevelsDeg.size(); ++i) {
    levels[i] = CrossingsOf(f, breaks, options.LevelsDeg[i], middles);
  }

  if (clockHours >= 0.0 && clockHours <= kHoursPerDayDouble) {
    r.At = PositionOf(f, SunAt(f, clockHours), air);
  } else {
    r.At = PositionAtInstant(date, clockHours, o, offset, air);
  }
  return r;
}

}  // namespace zenthra
