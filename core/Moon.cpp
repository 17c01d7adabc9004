// SPDX-License-Identifier: MIT
#include "core/Moon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/DeltaT.h"
#include "core/Errors.h"
#include "core/JulianTime.h"
#include "core/MoonSeries.h"
#include "core/Nutation.h"
#include "core/PreciseTrig.h"
#include "core/Units.h"

namespace zenthra {

namespace {

using namespace julian;

constexpr double kQuarterTurnDeg = 90.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kMetresPerKm = 1000.0;


// The sidereal time's rate in degrees an hour, as the Sun's chain takes it.
constexpr double kSiderealDegPerHour =
    (kDegPerTurnDouble + kGmstExcessDegPerDay) / kHoursPerDayDouble;

// The mean synodic month and a mean new moon (Meeus 49.1): the first guesses of the phases.
constexpr double kSynodicMonthDays = 29.530588861;
constexpr double kMeanNewMoonJde = 2451550.09766;
// The phases' secant steps stop below 1e-7 days (9 ms).
constexpr double kPhaseToleranceDays = 1e-7;
constexpr int kMaxPhaseSteps = 30;

// The window's nodes: local clock 0, 6, 12, 18, 24 hours, n = (s - 12) / 12 at -1, -1/2, 0,
// 1/2, 1.
constexpr double kHalfWindowHours = 12.0;
constexpr int kNodeCount = 5;
// The altitude's samples, hourly.
constexpr int kSampleCount = 25;
constexpr double kSampleStepHours = 1.0;
// Newton steps stop when a step is below this (3.6 ms).
constexpr double kEventToleranceHours = 1e-6;
constexpr int kMaxEventSteps = 40;
constexpr int kMaxTransitSteps = 6;



double CenturiesTtOf(const TJulianInstant& t, double deltaTSeconds) {
  return ((t.Jd0 - kJ2000Jd) + (t.DayFraction + deltaTSeconds / kSecondsPerDay)) /
         kDaysPerJulianCentury;
}

double SemidiameterDegAt(double distanceKm) {
  return std::asin(kMoonRadiusRatio * kEarthEquatorialRadiusKm / distanceKm) * kRadToDegDouble;
}

// The apparent geocentric place from the series and the nutation at the instant.
TApparentMoon ApparentMoonFrom(const TJulianInstant& t, double deltaTSeconds, const TNutation& nutation) {
  const double centuries = CenturiesTtOf(t, deltaTSeconds);
  const TMoonGeocentric g = MoonGeocentricAt(centuries);
  TApparentMoon m;
  m.JulianDay = t.Jd();
  m.JulianEphemerisDay = m.JulianDay + deltaTSeconds / kSecondsPerDay;
  m.GeometricLongitudeDeg = g.LongitudeDeg;
  m.LatitudeDeg = g.LatitudeDeg;
  m.DistanceKm = g.DistanceKm;
  m.NutationLongitudeDeg = nutation.LongitudeDeg;
  m.NutationObliquityDeg = nutation.ObliquityDeg;
  m.TrueObliquityDeg = MeanObliquityDeg(centuries) + nutation.ObliquityDeg;
  m.ApparentLongitudeDeg = WrapDeg360(g.LongitudeDeg + nutation.LongitudeDeg);
  // Ecliptic to equator (Meeus 13.3, 13.4).
  const TSinCos lambda = SinCosRad(m.ApparentLongitudeDeg * kDegToRadDouble);
  const TSinCos beta = SinCosRad(m.LatitudeDeg * kDegToRadDouble);
  const TSinCos eps = SinCosRad(m.TrueObliquityDeg * kDegToRadDouble);
  m.RightAscensionDeg =
      WrapDeg360(std::atan2(lambda.Sin * eps.Cos * beta.Cos - beta.Sin * eps.Sin,
                            lambda.Cos * beta.Cos) *
                 kRadToDegDouble);
  m.DeclinationDeg =
      std::asin(std::clamp(beta.Sin * eps.Cos + beta.Cos * eps.Sin * lambda.Sin, -1.0, 1.0)) *
      kRadToDegDouble;
  m.SiderealTimeDeg = WrapDeg360(MeanSiderealDeg(t) + nutation.LongitudeDeg * eps.Cos);
  m.HorizontalParallaxDeg =
      std::asin(kEarthEquatorialRadiusKm / m.DistanceKm) * kRadToDegDouble;
  m.SemidiameterDeg = SemidiameterDegAt(m.DistanceKm);
  return m;
}

TApparentMoon ApparentMoonOf(const TJulianInstant& t, double deltaTSeconds) {
  return ApparentMoonFrom(t, deltaTSeconds, NutationAt(CenturiesTtOf(t, deltaTSeconds)));
}

// The observer: the reduced longitude and geodetic latitude, and the place on the WGS84
// ellipsoid at the height in the frame of the local meridian, in km (Meeus ch. 11 with the
// ellipsoid's own radius).
struct TObserver {
  double LonDeg = 0;
  double SinLat = 0;
  double CosLat = 0;
  double EquatorialKm = 0;  // distance from the axis
  double PolarKm = 0;       // distance from the equator's plane, north positive
  double ElevationMetres = 0;
  double DipDeg = 0;        // the horizon's dip for the eye's height
};

TObserver ObserverOf(double lonDegEast, double latDegNorth, double elevationMetres) {
  RequireFinite(lonDegEast);
  RequireFinite(latDegNorth);
  RequireFinite(elevationMetres);
  // Around the meridian circle, then over the pole, as the Sun's observer.
  double lat = WrapDeg180(std::fmod(latDegNorth, kDegPerTurnDouble));
  double lon = std::fmod(lonDegEast, kDegPerTurnDouble);
  if (lat > kQuarterTurnDeg) {
    lat = kHalfTurnDeg - lat;
    lon += kHalfTurnDeg;
  } else if (lat < -kQuarterTurnDeg) {
    lat = -kHalfTurnDeg - lat;
    lon += kHalfTurnDeg;
  }
  TObserver o;
  o.LonDeg = WrapDeg180(lon);
  const TSinCos phi = SinCosRad(lat * kDegToRadDouble);
  o.SinLat = phi.Sin;
  o.CosLat = phi.Cos;
  // The radius of curvature in the prime vertical, N = a / sqrt(1 - e^2 sin^2 phi).
  const double e2 = kEarthFlattening * (2.0 - kEarthFlattening);
  const double n = kEarthEquatorialRadiusKm / std::sqrt(1.0 - e2 * phi.Sin * phi.Sin);
  const double h = elevationMetres / kMetresPerKm;
  o.EquatorialKm = (n + h) * phi.Cos;
  o.PolarKm = (n * (1.0 - e2) + h) * phi.Sin;
  o.ElevationMetres = elevationMetres;
  o.DipDeg = kSunriseAltitudeDeg - HorizonAltitudeDeg(elevationMetres);
  return o;
}

// The Moon's topocentric direction from the geocentric hour angle, declination and distance:
// the observer's place comes off the geocentric vector in the local meridian's frame (x toward
// the equator's meridian point, y east, z toward the pole), then the horizon's up, north, east.
struct TTopocentric {
  double Up = 0;
  double North = 0;
  double East = 0;
  double DistanceKm = 0;
};

TTopocentric TopocentricOf(const TObserver& o, TSinCos hourAngle, TSinCos declination,
                           double distanceKm) {
  const double x = distanceKm * declination.Cos * hourAngle.Cos - o.EquatorialKm;
  const double y = -distanceKm * declination.Cos * hourAngle.Sin;
  const double z = distanceKm * declination.Sin - o.PolarKm;
  TTopocentric v;
  v.Up = o.CosLat * x + o.SinLat * z;
  v.North = o.CosLat * z - o.SinLat * x;
  v.East = y;
  v.DistanceKm = std::sqrt(x * x + y * y + z * z);
  return v;
}

double TrueAltitudeDegOf(const TTopocentric& v) {
  return std::atan2(v.Up, std::hypot(v.North, v.East)) * kRadToDegDouble;
}

double AzimuthDegOf(const TTopocentric& v) {
  return WrapDeg360(std::atan2(v.East, v.North) * kRadToDegDouble);
}

double RiseAltitudeOf(const TObserver& o, double semidiameterDeg) {
  return -(kMoonHorizonRefractionDeg + semidiameterDeg) - o.DipDeg;
}

TMoonHorizontal HorizontalFrom(const TObserver& o, const TTopocentric& v, double hourAngleDeg,
                               const TMoonOptions& options) {
  TMoonHorizontal h;
  h.TrueAltitudeDeg = TrueAltitudeDegOf(v);
  h.AzimuthDeg = AzimuthDegOf(v);
  h.HourAngleDeg = WrapDeg180(hourAngleDeg);
  h.DistanceKm = v.DistanceKm;
  h.SemidiameterDeg = SemidiameterDegAt(v.DistanceKm);
  h.RiseAltitudeDeg = RiseAltitudeOf(o, h.SemidiameterDeg);
  h.AltitudeDeg = h.TrueAltitudeDeg + RefractionDeg(h.TrueAltitudeDeg, options.PressureHpa,
                                                    options.TemperatureC, h.RiseAltitudeDeg);
  return h;
}

TMoonHorizontal HorizontalOfApparent(const TApparentMoon& moon, const TObserver& o,
                                     const TMoonOptions& options) {
  const double hourAngle = moon.SiderealTimeDeg + o.LonDeg - moon.RightAscensionDeg;
  const TTopocentric v =
      TopocentricOf(o, SinCosRad(hourAngle * kDegToRadDouble),
                    SinCosRad(moon.DeclinationDeg * kDegToRadDouble), moon.DistanceKm);
  return HorizontalFrom(o, v, hourAngle, options);
}

// The quartic through values at n = -1, -1/2, 0, 1/2, 1: C0 + n (C1 + n (C2 + n (C3 + n C4))).
struct TQuartic {
  double C[5] = {};
  static TQuartic Through(const std::array<double, kNodeCount>& f) {
    const double evenOuter = 0.5 * (f[0] + f[4]);
    const double evenInner = 0.5 * (f[1] + f[3]);
    const double oddOuter = 0.5 * (f[4] - f[0]);
    const double oddInner = 0.5 * (f[3] - f[1]);
    TQuartic q;
    q.C[0] = f[2];
    q.C[4] = (4.0 / 3.0) * (evenOuter - 4.0 * evenInner + 3.0 * f[2]);
    q.C[2] = evenOuter - f[2] - q.C[4];
    q.C[3] = (4.0 / 3.0) * (oddOuter - 2.0 * oddInner);
    q.C[1] = oddOuter - q.C[3];
    return q;
  }
  double At(double n) const { return C[0] + n * (C[1] + n * (C[2] + n * (C[3] + n * C[4]))); }
  double SlopeAt(double n) const {
    return C[1] + n * (2.0 * C[2] + n * (3.0 * C[3] + n * 4.0 * C[4]));
  }
};

// One observer-day: the window and the Moon's place through it.
struct TMoonFrame {
  TObserver Observer;
  TMoonOptions Options;
  TJulianInstant Midnight;       // UT instant of local clock 0
  double Gmst0Deg = 0;
  double DeltaTSeconds = 0;
  TQuartic Alpha;          // degrees, unwrapped
  TQuartic Delta;
  TQuartic Distance;       // km
  TQuartic NutationInRa;   // delta psi cos epsilon
};

TJulianInstant InstantOfClock(const TJulianInstant& midnight, double clockHours) {
  return {midnight.Jd0, midnight.DayFraction + clockHours / kHoursPerDayDouble};
}

TMoonFrame FrameOf(const TCivilDate& date, const TObserver& o, double offsetHours,
                   const TMoonOptions& options) {
  TMoonFrame f;
  f.Observer = o;
  f.Options = options;
  f.Midnight = {JulianDayOf(date.Year, date.Month, date.Day, 0.0), -offsetHours / kHoursPerDayDouble};
  f.Gmst0Deg = MeanSiderealDeg(f.Midnight);
  const TJulianInstant noon = InstantOfClock(f.Midnight, kHalfWindowHours);
  f.DeltaTSeconds = DeltaTSeconds(DecimalYearOf(noon.Jd()));
  const TNutationExpansion nutation = NutationExpansionAt(CenturiesTtOf(noon, f.DeltaTSeconds));
  std::array<double, kNodeCount> alpha{};
  std::array<double, kNodeCount> delta{};
  std::array<double, kNodeCount> distance{};
  std::array<double, kNodeCount> nutationInRa{};
  for (int i = 0; i < kNodeCount; ++i) {
    const double clock = kHalfWindowHours * 0.5 * i;
    const double fromNoonCenturies =
        (clock - kHalfWindowHours) / kHoursPerDayDouble / kDaysPerJulianCentury;
    const TApparentMoon m = ApparentMoonFrom(InstantOfClock(f.Midnight, clock), f.DeltaTSeconds,
                                             nutation.At(fromNoonCenturies));
    const size_t k = static_cast<size_t>(i);
    alpha[k] = k == 0 ? m.RightAscensionDeg
                      : alpha[k - 1] + WrapDeg180(m.RightAscensionDeg - alpha[k - 1]);
    delta[k] = m.DeclinationDeg;
    distance[k] = m.DistanceKm;
    nutationInRa[k] = m.NutationLongitudeDeg * std::cos(m.TrueObliquityDeg * kDegToRadDouble);
  }
  f.Alpha = TQuartic::Through(alpha);
  f.Delta = TQuartic::Through(delta);
  f.Distance = TQuartic::Through(distance);
  f.NutationInRa = TQuartic::Through(nutationInRa);
  return f;
}

// The Moon at local clock s of the window: its place, its topocentric direction, and the
// rates the Newton steps take.
struct TMoonAt {
  double Clock = 0;
  double AlphaDeg = 0;
  double DeltaDeg = 0;
  double DistanceKm = 0;
  double HourAngleDeg = 0;          // geocentric, west positive, not reduced
  double HourAngleRateDegPerHour = 0;
  TTopocentric Direction;
  double TrueAltitudeDeg = 0;
  double RiseAltitudeDeg = 0;
  double AboveRiseDeg = 0;          // TrueAltitudeDeg - RiseAltitudeDeg
  double AltitudeRateDegPerHour = 0;  // of the geocentric altitude: close enough for Newton
};

struct THourAngle {
  double Deg = 0;
  double RateDegPerHour = 0;
};

THourAngle HourAngleAt(const TMoonFrame& f, double s) {
  const double n = (s - kHalfWindowHours) / kHalfWindowHours;
  const double sidereal = f.Gmst0Deg + kSiderealDegPerHour * s + f.NutationInRa.At(n);
  return {sidereal + f.Observer.LonDeg - f.Alpha.At(n),
          kSiderealDegPerHour - f.Alpha.SlopeAt(n) / kHalfWindowHours};
}

TMoonAt MoonAt(const TMoonFrame& f, double s) {
  const double n = (s - kHalfWindowHours) / kHalfWindowHours;
  TMoonAt r;
  r.Clock = s;
  r.AlphaDeg = f.Alpha.At(n);
  r.DeltaDeg = f.Delta.At(n);
  r.DistanceKm = f.Distance.At(n);
  const THourAngle h = HourAngleAt(f, s);
  r.HourAngleDeg = h.Deg;
  r.HourAngleRateDegPerHour = h.RateDegPerHour;
  const TSinCos hs = SinCosRad(h.Deg * kDegToRadDouble);
  const TSinCos ds = SinCosRad(r.DeltaDeg * kDegToRadDouble);
  r.Direction = TopocentricOf(f.Observer, hs, ds, r.DistanceKm);
  r.TrueAltitudeDeg = TrueAltitudeDegOf(r.Direction);
  r.RiseAltitudeDeg = RiseAltitudeOf(f.Observer, SemidiameterDegAt(r.Direction.DistanceKm));
  r.AboveRiseDeg = r.TrueAltitudeDeg - r.RiseAltitudeDeg;
  // d(sin h)/dt = cos(phi) cos(d) (-sin H) H' + (sin(phi) cos(d) - cos(phi) sin(d) cos H) d'.
  const TObserver& o = f.Observer;
  const double deltaRate = f.Delta.SlopeAt(n) / kHalfWindowHours;
  const double sinAltRate = -o.CosLat * ds.Cos * hs.Sin * h.RateDegPerHour +
                            (o.SinLat * ds.Cos - o.CosLat * ds.Sin * hs.Cos) * deltaRate;
  const double cosAlt = std::cos(r.TrueAltitudeDeg * kDegToRadDouble);
  r.AltitudeRateDegPerHour = cosAlt > 1e-9 ? sinAltRate / cosAlt : 0.0;
  return r;
}

// The crossing of the rise altitude between a and b (on either side of it): Newton steps on
// the topocentric altitude, kept inside the shrinking bracket by bisection.
TMoonAt CrossingBetween(const TMoonFrame& f, const TMoonAt& a, const TMoonAt& b) {
  double lo = a.Clock;
  double hi = b.Clock;
  const bool loBelow = a.AboveRiseDeg < 0;
  double s = lo + (hi - lo) * a.AboveRiseDeg / (a.AboveRiseDeg - b.AboveRiseDeg);
  for (int i = 0; i < kMaxEventSteps; ++i) {
    const TMoonAt at = MoonAt(f, s);
    const double g = at.AboveRiseDeg;
    if (g == 0) return at;
    if ((g < 0) == loBelow) {
      lo = s;
    } else {
      hi = s;
    }
    double next = at.AltitudeRateDegPerHour != 0 ? s - g / at.AltitudeRateDegPerHour : lo;
    if (!(next > lo && next < hi)) next = 0.5 * (lo + hi);
    if (std::fabs(next - s) < kEventToleranceHours || hi - lo < kEventToleranceHours) {
      return MoonAt(f, next);
    }
    s = next;
  }
  return MoonAt(f, s);
}

// Where the altitude's rate vanishes between a and b (whose rates differ in sign): secant
// steps on the rate, kept in the bracket.
TMoonAt ExtremumBetween(const TMoonFrame& f, const TMoonAt& a, const TMoonAt& b) {
  TMoonAt lo = a;
  TMoonAt hi = b;
  TMoonAt at = a;
  for (int i = 0; i < kMaxEventSteps && hi.Clock - lo.Clock > kEventToleranceHours; ++i) {
    const double ra = lo.AltitudeRateDegPerHour;
    const double rb = hi.AltitudeRateDegPerHour;
    double s = lo.Clock + (hi.Clock - lo.Clock) * ra / (ra - rb);
    if (!(s > lo.Clock && s < hi.Clock)) s = 0.5 * (lo.Clock + hi.Clock);
    at = MoonAt(f, s);
    if ((at.AltitudeRateDegPerHour > 0) == (ra > 0)) {
      lo = at;
    } else {
      hi = at;
    }
    if (std::fabs(at.AltitudeRateDegPerHour) < 1e-9) break;
  }
  return at;
}

TMoonCrossing CrossingOf(const TMoonFrame& f, const TMoonAt& at, bool rising) {
  TMoonCrossing c;
  c.Clock = at.Clock;
  c.AzimuthDeg = AzimuthDegOf(at.Direction);
  c.TrueAltitudeDeg = at.RiseAltitudeDeg;
  c.AltitudeDeg = at.RiseAltitudeDeg + RefractionDeg(at.RiseAltitudeDeg, f.Options.PressureHpa,
                                                     f.Options.TemperatureC, at.RiseAltitudeDeg);
  c.Rising = rising;
  return c;
}

void AddCrossing(TMoonDay& day, const TMoonCrossing& c) {
  if (!(c.Clock >= 0.0 && c.Clock < kHoursPerDayDouble)) return;
  if (static_cast<size_t>(day.Count) < day.Each.size()) {
    day.Each[static_cast<size_t>(day.Count)] = c;
  }
  ++day.Count;
  if (c.Rising && !day.HasRise) {
    day.HasRise = true;
    day.Rise = c;
  } else if (!c.Rising) {
    day.HasSet = true;
    day.Set = c;
  }
}

TMoonPosition PositionOf(const TMoonFrame& f, const TMoonAt& at) {
  TMoonPosition p;
  p.Horizontal = HorizontalFrom(f.Observer, at.Direction, at.HourAngleDeg, f.Options);
  p.RightAscensionDeg = WrapDeg360(at.AlphaDeg);
  p.DeclinationDeg = at.DeltaDeg;
  p.DistanceKm = at.DistanceKm;
  return p;
}

TMoonPosition PositionAtInstant(const TCivilDate& date, double clockHours, const TObserver& o,
                                double offsetHours, const TMoonOptions& options) {
  const TJulianInstant t = {JulianDayOf(date.Year, date.Month, date.Day, 0.0),
                      (clockHours - offsetHours) / kHoursPerDayDouble};
  const TApparentMoon m = ApparentMoonOf(t, DeltaTSeconds(DecimalYearOf(t.Jd())));
  TMoonPosition p;
  p.Horizontal = HorizontalOfApparent(m, o, options);
  p.RightAscensionDeg = m.RightAscensionDeg;
  p.DeclinationDeg = m.DeclinationDeg;
  p.DistanceKm = m.DistanceKm;
  return p;
}

void RequireAir(const TMoonOptions& options) {
  RequireFinite(options.ElevationMetres);
  // Checks the pressure and the temperature as the Sun's refraction does.
  RefractionDeg(0.0, options.PressureHpa, options.TemperatureC, -1.0);
}

// The elongation of the Moon from the Sun, apparent ecliptic longitudes, 0 to 360.
double ElongationAt(double julianDayUt) {
  const double deltaT = DeltaTSeconds(DecimalYearOf(julianDayUt));
  const TApparentMoon moon = ApparentMoonOf(SplitJulianDay(julianDayUt), deltaT);
  const TApparentSun sun = ApparentSunAt(julianDayUt, deltaT);
  return WrapDeg360(moon.ApparentLongitudeDeg - sun.ApparentLongitudeDeg);
}

// The instant of a quarter near a first guess (within a few days of it): secant steps on the
// elongation less the quarter's, brought into -180..180.
double QuarterNear(double guessJd, TMoonQuarter quarter) {
  const double target = kQuarterTurnDeg * static_cast<int>(quarter);
  auto offset = [&](double jd) { return WrapDeg180(ElongationAt(jd) - target); };
  constexpr double kMeanRateDegPerDay = kDegPerTurnDouble / kSynodicMonthDays;
  double t0 = guessJd;
  double f0 = offset(t0);
  double t1 = t0 - f0 / kMeanRateDegPerDay;
  for (int i = 0; i < kMaxPhaseSteps; ++i) {
    const double f1 = offset(t1);
    if (f1 == 0 || f1 == f0) return t1;
    const double t2 = t1 - f1 * (t1 - t0) / (f1 - f0);
    t0 = t1;
    f0 = f1;
    t1 = t2;
    if (std::fabs(t1 - t0) < kPhaseToleranceDays) break;
  }
  return t1;
}

// The mean lunation number of an instant, counted from the mean new moon of 2000 January 6.
double LunationOf(double julianDay) { return (julianDay - kMeanNewMoonJde) / kSynodicMonthDays; }

double QuarterOfLunation(double lunation, TMoonQuarter quarter) {
  return QuarterNear(kMeanNewMoonJde + kSynodicMonthDays * (lunation + 0.25 * static_cast<int>(quarter)),
                     quarter);
}

}  // namespace

double MoonRiseAltitudeDeg(double semidiameterDeg, double elevationMetres) {
  RequireFinite(semidiameterDeg);
  return -(kMoonHorizonRefractionDeg + semidiameterDeg) -
         (kSunriseAltitudeDeg - HorizonAltitudeDeg(elevationMetres));
}

TApparentMoon ApparentMoonAt(double julianDayUt, double deltaTSeconds) {
  RequireFinite(julianDayUt);
  RequireFinite(deltaTSeconds);
  return ApparentMoonOf(SplitJulianDay(julianDayUt), deltaTSeconds);
}

TMoonHorizontal MoonHorizontalOf(const TApparentMoon& moon, double lonDegEast, double latDegNorth,
                                 const TMoonOptions& options) {
  RequireAir(options);
  return HorizontalOfApparent(moon, ObserverOf(lonDegEast, latDegNorth, options.ElevationMetres),
                              options);
}

TMoonLight MoonLightAt(double julianDayUt, double deltaTSeconds) {
  RequireFinite(julianDayUt);
  RequireFinite(deltaTSeconds);
  constexpr double kKmPerAu = 149597870.7;
  const TApparentMoon moon = ApparentMoonOf(SplitJulianDay(julianDayUt), deltaTSeconds);
  const TApparentSun sun = ApparentSunAt(julianDayUt, deltaTSeconds);
  TMoonLight light;
  light.ElongationDeg = WrapDeg360(moon.ApparentLongitudeDeg - sun.ApparentLongitudeDeg);
  light.DistanceKm = moon.DistanceKm;
  // The geocentric elongation psi (Meeus 48.2, the Sun's latitude taken as nil) and the phase
  // angle from the two distances (48.3).
  const double cosPsi = std::cos(moon.LatitudeDeg * kDegToRadDouble) *
                        std::cos(light.ElongationDeg * kDegToRadDouble);
  const double psi = std::acos(std::clamp(cosPsi, -1.0, 1.0));
  const double sunKm = sun.RadiusAu * kKmPerAu;
  const double i = std::atan2(sunKm * std::sin(psi), moon.DistanceKm - sunKm * std::cos(psi));
  light.PhaseAngleDeg = i * kRadToDegDouble;
  light.IlluminatedFraction = 0.5 * (1.0 + std::cos(i));
  return light;
}

const char* MoonQuarterName(TMoonQuarter quarter) {
  switch (quarter) {
    case TMoonQuarter::New: return "new_moon";
    case TMoonQuarter::FirstQuarter: return "first_quarter";
    case TMoonQuarter::Full: return "full_moon";
    case TMoonQuarter::LastQuarter: return "last_quarter";
  }
  return "";
}

const char* MoonPhaseName(TMoonPhase phase) {
  switch (phase) {
    case TMoonPhase::New: return "new";
    case TMoonPhase::WaxingCrescent: return "waxing crescent";
    case TMoonPhase::FirstQuarter: return "first quarter";
    case TMoonPhase::WaxingGibbous: return "waxing gibbous";
    case TMoonPhase::Full: return "full";
    case TMoonPhase::WaningGibbous: return "waning gibbous";
    case TMoonPhase::LastQuarter: return "last quarter";
    case TMoonPhase::WaningCrescent: return "waning crescent";
  }
  return "";
}

TMoonPhase PhaseOfQuarter(TMoonQuarter quarter) {
  return static_cast<TMoonPhase>(2 * static_cast<int>(quarter));
}

TMoonPhase PhaseOfElongation(double elongationDeg) {
  const double e = WrapDeg360(RequireFinite(elongationDeg));
  const double quarters = e / kQuarterTurnDeg;
  const double whole = std::floor(quarters);
  const int index = static_cast<int>(whole) % 4;
  return static_cast<TMoonPhase>(2 * index + (quarters == whole ? 0 : 1));
}

double NextMoonQuarter(double julianDayUt, TMoonQuarter quarter) {
  RequireFinite(julianDayUt);
  double k = std::floor(LunationOf(julianDayUt)) - 1.0;
  for (;; k += 1.0) {
    const double jd = QuarterOfLunation(k, quarter);
    if (jd >= julianDayUt) return jd;
  }
}

double PreviousMoonQuarter(double julianDayUt, TMoonQuarter quarter) {
  RequireFinite(julianDayUt);
  double k = std::floor(LunationOf(julianDayUt)) + 1.0;
  for (;; k -= 1.0) {
    const double jd = QuarterOfLunation(k, quarter);
    if (jd <= julianDayUt) return jd;
  }
}

std::optional<TMoonQuarterEvent> MoonQuarterOnDate(const TCivilDate& date, double zoneHours,
                                                   double daylightHours) {
  RequireCivilDate(date);
  const double offset = RequireHours(zoneHours) + RequireHours(daylightHours);
  const double start =
      JulianDayOf(date.Year, date.Month, date.Day, 0.0) - offset / kHoursPerDayDouble;
  const double end = start + 1.0;
  // The elongation grows by 10 to 15 degrees in a day: a quarter lies in the window when the
  // elongation passes its multiple of 90 between the window's ends.
  const double e0 = ElongationAt(start);
  const double e1 = e0 + WrapDeg360(ElongationAt(end) - e0);
  const double next = std::ceil(e0 / kQuarterTurnDeg) * kQuarterTurnDeg;
  if (next > e1) return std::nullopt;
  const auto quarter = static_cast<TMoonQuarter>(static_cast<int>(next / kQuarterTurnDeg) % 4);
  const double guess = start + (next - e0) / (e1 - e0);
  const double jd = QuarterNear(guess, quarter);
  if (!(jd >= start && jd < end)) return std::nullopt;
  return TMoonQuarterEvent{quarter, (jd - start) * kHoursPerDayDouble, jd};
}

TMoonPhase MoonPhaseOnDate(const TCivilDate& date, double clockHours, double zoneHours,
                           double daylightHours) {
  RequireHours(clockHours);
  if (const auto q = MoonQuarterOnDate(date, zoneHours, daylightHours)) {
    return PhaseOfQuarter(q->Quarter);
  }
  const double offset = zoneHours + daylightHours;
  const double jd = JulianDayOf(date.Year, date.Month, date.Day, 0.0) +
                    (clockHours - offset) / kHoursPerDayDouble;
  return PhaseOfElongation(ElongationAt(jd));
}

double MoonAgeDays(double julianDayUt) {
  return julianDayUt - PreviousMoonQuarter(julianDayUt, TMoonQuarter::New);
}

TMoonPhaseOnDate MoonLightOnDate(const TCivilDate& date, double clockHours, double zoneHours,
                                 double daylightHours) {
  RequireHours(clockHours);
  TMoonPhaseOnDate r;
  r.Quarter = MoonQuarterOnDate(date, zoneHours, daylightHours);
  r.JulianDayUt = JulianDayOf(date.Year, date.Month, date.Day, 0.0) +
                  (clockHours - (zoneHours + daylightHours)) / kHoursPerDayDouble;
  r.Light = MoonLightAt(r.JulianDayUt, DeltaTSeconds(DecimalYearOf(r.JulianDayUt)));
  r.AgeDays = MoonAgeDays(r.JulianDayUt);
  r.Phase = r.Quarter ? PhaseOfQuarter(r.Quarter->Quarter) : PhaseOfElongation(r.Light.ElongationDeg);
  return r;
}

TMoonDay ComputeMoonDay(const TCivilDate& date, double clockHours, double lonDegEast,
                        double latDegNorth, double zoneHours, double daylightHours,
                        const TMoonOptions& options) {
  RequireHours(clockHours);
  const double offset = RequireHours(zoneHours) + RequireHours(daylightHours);
  RequireAir(options);
  const TObserver o = ObserverOf(lonDegEast, latDegNorth, options.ElevationMetres);
  RequireCivilDate(date);
  const TMoonFrame f = FrameOf(date, o, offset, options);

  TMoonDay day;
  day.DeltaTSeconds = f.DeltaTSeconds;

  // The upper transit: the hour angle passes a whole turn. The lunar day (24.8 h on average,
  // never under 24.5 h) is longer than the window, so the first estimate names the only one.
  {
    const THourAngle h0 = HourAngleAt(f, 0.0);
    const double target = h0.Deg + WrapDeg360(-h0.Deg);
    double s = (target - h0.Deg) / h0.RateDegPerHour;
    for (int i = 0; i < kMaxTransitSteps; ++i) {
      const THourAngle h = HourAngleAt(f, s);
      const double step = (target - h.Deg) / h.RateDegPerHour;
      s += step;
      if (std::fabs(step) < kEventToleranceHours) break;
    }
    if (s >= 0.0 && s < kHoursPerDayDouble) {
      const TMoonAt at = MoonAt(f, s);
      day.HasTransit = true;
      day.Transit.Clock = s;
      day.Transit.TrueAltitudeDeg = at.TrueAltitudeDeg;
      day.Transit.AltitudeDeg =
          at.TrueAltitudeDeg + RefractionDeg(at.TrueAltitudeDeg, options.PressureHpa,
                                             options.TemperatureC, at.RiseAltitudeDeg);
      day.Transit.AzimuthDeg = at.Direction.North > 0 ? 0.0 : kHalfTurnDeg;
      day.Transit.DistanceKm = at.Direction.DistanceKm;
    }
  }

  // Hourly samples of the altitude and its rate; a crossing lies between two samples on either
  // side of the rise altitude, or two crossings around an extreme between samples of one side.
  std::array<TMoonAt, kSampleCount> samples;
  for (int i = 0; i < kSampleCount; ++i) {
    samples[static_cast<size_t>(i)] = MoonAt(f, kSampleStepHours * i);
  }
  for (size_t i = 0; i + 1 < samples.size(); ++i) {
    const TMoonAt& a = samples[i];
    const TMoonAt& b = samples[i + 1];
    const bool belowA = a.AboveRiseDeg < 0;
    const bool belowB = b.AboveRiseDeg < 0;
    if (belowA != belowB) {
      AddCrossing(day, CrossingOf(f, CrossingBetween(f, a, b), belowA));
      continue;
    }
    if ((a.AltitudeRateDegPerHour > 0) == (b.AltitudeRateDegPerHour > 0)) continue;
    // An extreme between the samples: a maximum above the rise altitude from below, or a
    // minimum below it from above, makes two crossings.
    const bool maximum = a.AltitudeRateDegPerHour > 0;
    if (maximum != belowA) continue;
    const TMoonAt e = ExtremumBetween(f, a, b);
    if ((e.AboveRiseDeg < 0) == belowA) continue;
    AddCrossing(day, CrossingOf(f, CrossingBetween(f, a, e), belowA));
    AddCrossing(day, CrossingOf(f, CrossingBetween(f, e, b), !belowA));
  }

  if (day.Count > 2) {
    day.Kind = TDayKind::MoreThanOne;
  } else if (day.HasRise && day.HasSet) {
    day.Kind = TDayKind::RiseAndSet;
  } else if (day.HasRise) {
    day.Kind = TDayKind::RiseOnly;
  } else if (day.HasSet) {
    day.Kind = TDayKind::SetOnly;
  } else {
    day.Kind = samples[0].AboveRiseDeg < 0 ? TDayKind::AlwaysBelow : TDayKind::AlwaysAbove;
  }

  if (clockHours >= 0.0 && clockHours <= kHoursPerDayDouble) {
    day.At = PositionOf(f, MoonAt(f, clockHours));
  } else {
    day.At = PositionAtInstant(date, clockHours, o, offset, options);
  }
  return day;
}

TMoonPosition MoonPositionAt(const TCivilDate& date, double clockHours, double lonDegEast,
                             double latDegNorth, double zoneHours, double daylightHours,
                             const TMoonOptions& options) {
  RequireHours(clockHours);
  const double offset = RequireHours(zoneHours) + RequireHours(daylightHours);
  RequireAir(options);
  const TObserver o = ObserverOf(lonDegEast, latDegNorth, options.ElevationMetres);
  RequireCivilDate(date);
  return PositionAtInstant(date, clockHours, o, offset, options);
}

}  // namespace zenthra
