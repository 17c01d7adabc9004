// SPDX-License-Identifier: MIT
#include "tests/core/ErfaMoon.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "tests/core/ErfaSun.h"
#include "tests/core/ReferenceSearch.h"

namespace zenthra::reference {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr double kHoursPerDay = 24.0;
constexpr double kSecondsPerDay = ERFA_DAYSEC;
constexpr double kKmPerAu = ERFA_DAU / 1000.0;
constexpr double kLightAuPerDay = ERFA_DC;
constexpr double kMoonRadiusKm = 0.2725076 * 6378.137;
constexpr double kBisectionHours = 1e-6;
constexpr double kExtremeHours = 1e-4;

double Wrap2Pi(double rad) {
  const double r = std::fmod(rad, 2.0 * kPi);
  return r < 0 ? r + 2.0 * kPi : r;
}

double WrapPi(double rad) { return std::remainder(rad, 2.0 * kPi); }

// The frame of date at one TT instant: the GCRS to true equator and equinox matrix, the
// equation of the equinoxes, and the true obliquity.
struct TFrame {
  double Npb[3][3] = {};
  double EqEquinoxRad = 0;
  double TrueObliquityRad = 0;
};

TFrame FrameAt(double tt1, double tt2) {
  TFrame f;
  eraPnm06a(tt1, tt2, f.Npb);
  f.EqEquinoxRad = eraGst06a(tt1, tt2, tt1, tt2) - eraGmst06(tt1, tt2, tt1, tt2);
  double dpsi = 0;
  double deps = 0;
  eraNut06a(tt1, tt2, &dpsi, &deps);
  f.TrueObliquityRad = eraObl06(tt1, tt2) + deps;
  return f;
}

TFrame Blend(const TFrame& a, const TFrame& b, double w) {
  TFrame f;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) f.Npb[i][j] = a.Npb[i][j] + w * (b.Npb[i][j] - a.Npb[i][j]);
  }
  f.EqEquinoxRad = a.EqEquinoxRad + w * (b.EqEquinoxRad - a.EqEquinoxRad);
  f.TrueObliquityRad = a.TrueObliquityRad + w * (b.TrueObliquityRad - a.TrueObliquityRad);
  return f;
}

// The apparent geocentric Moon in the true frame of date (km) and Greenwich apparent sidereal
// time.
struct TGeocentric {
  double P[3] = {};
  double GastRad = 0;
};

TGeocentric GeocentricAt(double jd0, double dayFraction, double deltaTSeconds,
                         const TFrame& frame) {
  const double tt2 = dayFraction + deltaTSeconds / kSecondsPerDay;
  double pv[2][3];
  eraMoon98(jd0, tt2, pv);
  // One light time earlier, iterated once more: about 1.3 s.
  double lightDays = eraPm(pv[0]) / kLightAuPerDay;
  for (int i = 0; i < 2; ++i) {
    eraMoon98(jd0, tt2 - lightDays, pv);
    lightDays = eraPm(pv[0]) / kLightAuPerDay;
  }
  TGeocentric g;
  double p[3];
  eraRxp(const_cast<double(*)[3]>(frame.Npb), pv[0], p);
  for (int i = 0; i < 3; ++i) g.P[i] = p[i] * kKmPerAu;
  g.GastRad = Wrap2Pi(eraGmst06(jd0, dayFraction, jd0, tt2) + frame.EqEquinoxRad);
  return g;
}

TErfaMoonHorizontal HorizontalOf(const TGeocentric& g, double lonDegEast, double latDegNorth,
                                 double elevationMetres, bool geocentric) {
  const double lon = lonDegEast * kDegToRad;
  const double lat = latDegNorth * kDegToRad;
  double itrs[3];
  eraGd2gc(ERFA_WGS84, lon, lat, elevationMetres, itrs);
  const double c = std::cos(g.GastRad);
  const double s = std::sin(g.GastRad);
  const double scale = geocentric ? 0.0 : 1e-3;
  const double obs[3] = {(itrs[0] * c - itrs[1] * s) * scale, (itrs[0] * s + itrs[1] * c) * scale,
                         itrs[2] * scale};
  double topo[3];
  for (int i = 0; i < 3; ++i) topo[i] = g.P[i] - obs[i];
  const double ra = std::atan2(topo[1], topo[0]);
  const double dec = std::atan2(topo[2], std::hypot(topo[0], topo[1]));
  double az = 0;
  double el = 0;
  eraHd2ae(g.GastRad + lon - ra, dec, lat, &az, &el);
  TErfaMoonHorizontal h;
  h.TrueAltitudeDeg = el * kRadToDeg;
  h.AzimuthDeg = az * kRadToDeg;
  h.DistanceKm = eraPm(topo);
  h.SemidiameterDeg = std::asin(kMoonRadiusKm / h.DistanceKm) * kRadToDeg;
  h.HourAngleDeg = WrapPi(g.GastRad + lon - std::atan2(g.P[1], g.P[0])) * kRadToDeg;
  return h;
}

class TWindow {
 public:
  TWindow(double jd0, double offsetHours, double deltaTSeconds, double lon, double lat,
          double elevation, bool geocentric)
      : jd0_(jd0), start_(-offsetHours / kHoursPerDay), deltaT_(deltaTSeconds), lon_(lon),
        lat_(lat), elevation_(elevation), geocentric_(geocentric),
        first_(FrameAt(jd0, start_ + deltaTSeconds / kSecondsPerDay)),
        last_(FrameAt(jd0, start_ + 1.0 + deltaTSeconds / kSecondsPerDay)) {}

  TErfaMoonHorizontal At(double clockHours) const {
    const double w = clockHours / kHoursPerDay;
    const TGeocentric g = GeocentricAt(jd0_, start_ + w, deltaT_, Blend(first_, last_, w));
    return HorizontalOf(g, lon_, lat_, elevation_, geocentric_);
  }

 private:
  double jd0_;
  double start_;
  double deltaT_;
  double lon_;
  double lat_;
  double elevation_;
  bool geocentric_;
  TFrame first_;
  TFrame last_;
};

struct TSample {
  double ClockHours;
  double Value;  // altitude above the level
};

template <typename F>
double Bisect(double a, double b, F f) {
  return testing::Bisect(a, b, kBisectionHours, f);
}

template <typename F>
TSample ExtremeIn(double a, double b, bool maximum, F f) {
  auto value = [&](double s) { return maximum ? f(s) : -f(s); };
  const double s = testing::GoldenSectionMaximum(a, b, kExtremeHours, value);
  return {s, f(s)};
}

}  // namespace

TErfaMoon ErfaMoonAt(double jd0, double dayFraction, double deltaTSeconds) {
  const double tt2 = dayFraction + deltaTSeconds / kSecondsPerDay;
  const TFrame frame = FrameAt(jd0, tt2);
  const TGeocentric g = GeocentricAt(jd0, dayFraction, deltaTSeconds, frame);
  TErfaMoon m;
  double r = 0;
  double u[3];
  eraPn(const_cast<double*>(g.P), &r, u);
  m.RightAscensionDeg = Wrap2Pi(std::atan2(u[1], u[0])) * kRadToDeg;
  m.DeclinationDeg = std::atan2(u[2], std::hypot(u[0], u[1])) * kRadToDeg;
  m.DistanceKm = r;
  // The true ecliptic of date: the equator of date turned by the true obliquity about x.
  const double ce = std::cos(frame.TrueObliquityRad);
  const double se = std::sin(frame.TrueObliquityRad);
  const double y = u[1] * ce + u[2] * se;
  const double z = -u[1] * se + u[2] * ce;
  m.EclipticLongitudeDeg = Wrap2Pi(std::atan2(y, u[0])) * kRadToDeg;
  m.EclipticLatitudeDeg = std::asin(z) * kRadToDeg;
  return m;
}

TErfaMoonHorizontal ErfaMoonHorizontalAt(double jd0, double dayFraction, double deltaTSeconds,
                                         double lonDegEast, double latDegNorth,
                                         double elevationMetres) {
  const double tt2 = dayFraction + deltaTSeconds / kSecondsPerDay;
  const TGeocentric g = GeocentricAt(jd0, dayFraction, deltaTSeconds, FrameAt(jd0, tt2));
  return HorizontalOf(g, lonDegEast, latDegNorth, elevationMetres, false);
}

double ErfaMoonElongationDeg(double jd0, double dayFraction, double deltaTSeconds) {
  const TErfaMoon moon = ErfaMoonAt(jd0, dayFraction, deltaTSeconds);
  const TErfaSun sun = ErfaSunAt(jd0, dayFraction, deltaTSeconds);
  const double tt2 = dayFraction + deltaTSeconds / kSecondsPerDay;
  const TFrame frame = FrameAt(jd0, tt2);
  double u[3];
  eraS2c(sun.RightAscensionDeg * kDegToRad, sun.DeclinationDeg * kDegToRad, u);
  const double ce = std::cos(frame.TrueObliquityRad);
  const double se = std::sin(frame.TrueObliquityRad);
  const double sunLongitude = std::atan2(u[1] * ce + u[2] * se, u[0]) * kRadToDeg;
  const double e = std::fmod(moon.EclipticLongitudeDeg - sunLongitude, 360.0);
  return e < 0 ? e + 360.0 : e;
}

double ErfaMoonPhaseAngleDeg(double jd0, double dayFraction, double deltaTSeconds) {
  const double tt2 = dayFraction + deltaTSeconds / kSecondsPerDay;
  double moon[2][3];
  eraMoon98(jd0, tt2, moon);
  double pvh[2][3];
  double pvb[2][3];
  eraEpv00(jd0, tt2, pvh, pvb);
  // At the Moon: toward the Sun (-Earth heliocentric - Moon) and toward the Earth (-Moon).
  double toSun[3];
  double toEarth[3];
  for (int i = 0; i < 3; ++i) {
    toSun[i] = -pvh[0][i] - moon[0][i];
    toEarth[i] = -moon[0][i];
  }
  return eraSepp(toSun, toEarth) * kRadToDeg;
}

TErfaMoonDay ErfaMoonDayOf(double jd0, double offsetHours, double deltaTSeconds, double lonDegEast,
                           double latDegNorth, double elevationMetres, double levelDeg,
                           double semidiameterFactor, double sampleHours, bool geocentric) {
  const TWindow w(jd0, offsetHours, deltaTSeconds, lonDegEast, latDegNorth, elevationMetres,
                  geocentric);
  auto above = [&](double s) {
    const TErfaMoonHorizontal h = w.At(s);
    return h.TrueAltitudeDeg - (levelDeg + semidiameterFactor * h.SemidiameterDeg);
  };
  const int steps = static_cast<int>(std::ceil(kHoursPerDay / sampleHours));
  std::vector<TSample> samples;
  for (int i = 0; i <= steps; ++i) {
    const double s = std::min(kHoursPerDay, i * sampleHours);
    samples.push_back({s, above(s)});
  }
  std::vector<TSample> extremes;
  for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
    const double prev = samples[i - 1].Value;
    const double here = samples[i].Value;
    const double next = samples[i + 1].Value;
    const bool maximum = here >= prev && here >= next;
    const bool minimum = here <= prev && here <= next;
    if (maximum || minimum) {
      extremes.push_back(
          ExtremeIn(samples[i - 1].ClockHours, samples[i + 1].ClockHours, maximum, above));
    }
  }
  const std::size_t n = samples.size();
  for (const bool maximum : {true, false}) {
    extremes.push_back(ExtremeIn(samples[0].ClockHours, samples[1].ClockHours, maximum, above));
    extremes.push_back(
        ExtremeIn(samples[n - 2].ClockHours, samples[n - 1].ClockHours, maximum, above));
  }
  samples.insert(samples.end(), extremes.begin(), extremes.end());
  std::sort(samples.begin(), samples.end(),
            [](const TSample& a, const TSample& b) { return a.ClockHours < b.ClockHours; });

  TErfaMoonDay day;
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    const bool belowA = samples[i].Value < 0;
    const bool belowB = samples[i + 1].Value < 0;
    if (belowA == belowB) continue;
    const double s = Bisect(samples[i].ClockHours, samples[i + 1].ClockHours, above);
    if (s >= kHoursPerDay) continue;
    day.Crossings.push_back({s, belowA, w.At(s).AzimuthDeg});
  }
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    const double ha = w.At(samples[i].ClockHours).HourAngleDeg;
    const double hb = w.At(samples[i + 1].ClockHours).HourAngleDeg;
    if (ha < 0 && hb >= 0 && hb - ha < 180.0) {
      day.Transits.push_back(Bisect(samples[i].ClockHours, samples[i + 1].ClockHours,
                                    [&](double t) { return w.At(t).HourAngleDeg; }));
    }
  }
  return day;
}

}  // namespace zenthra::reference
