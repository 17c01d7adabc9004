// SPDX-License-Identifier: MIT
#include "tests/core/ErfaSun.h"

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>

#include "tests/core/ReferenceSearch.h"

namespace zenthra::reference {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;
constexpr double kHoursPerDay = 24.0;
constexpr double kSecondsPerDay = ERFA_DAYSEC;
constexpr double kMetresPerAu = ERFA_DAU;
constexpr double kLightAuPerDay = ERFA_DC;
constexpr double kMinutesPerRadianOfTime = 720.0 / kPi;  // 24 h x 60 / 2 pi
// Bisection of a bracket and golden-section search of an extreme stop at these widths.
constexpr double kBisectionHours = 1e-6;
constexpr double kExtremeHours = 1e-4;

double WrapPi(double rad) { return std::remainder(rad, 2.0 * kPi); }  // into [-pi, pi]

double Wrap2Pi(double rad) {
  const double r = std::fmod(rad, 2.0 * kPi);
  return r < 0 ? r + 2.0 * kPi : r;
}

// The rotation from the GCRS to the true equator and equinox of date and the equation of the
// equinoxes (GAST - GMST, which depends on TT alone) at one TT instant.
struct TFrame {
  double Npb[3][3] = {};
  double EqEquinoxRad = 0;
};

TFrame FrameAt(double tt1, double tt2) {
  TFrame f;
  eraPnm06a(tt1, tt2, f.Npb);
  // UT only enters both sidereal times through the Earth rotation angle, which cancels.
  f.EqEquinoxRad = eraGst06a(tt1, tt2, tt1, tt2) - eraGmst06(tt1, tt2, tt1, tt2);
  return f;
}

TFrame Blend(const TFrame& a, const TFrame& b, double w) {
  TFrame f;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) f.Npb[i][j] = a.Npb[i][j] + w * (b.Npb[i][j] - a.Npb[i][j]);
  }
  f.EqEquinoxRad = a.EqEquinoxRad + w * (b.EqEquinoxRad - a.EqEquinoxRad);
  return f;
}

// The apparent geocentric Sun: its unit direction in the true frame of date, its distance,
// and Greenwich apparent sidereal time.
struct TGeocentric {
  double Dir[3] = {};
  double DistanceAu = 0;
  double GastRad = 0;
};

TGeocentric GeocentricAt(double jd0, double dayFraction, double deltaTSeconds,
                         const TFrame& frame) {
  const double tt2 = dayFraction + deltaTSeconds / kSecondsPerDay;
  double pvh[2][3];
  double pvb[2][3];
  eraEpv00(jd0, tt2, pvh, pvb);
  // The Sun seen from the Earth: the negated heliocentric Earth; the Sun's own motion about
  // the barycentre during the 8.3 minutes of light time moves it by under 0.001".
  double p[3] = {-pvh[0][0], -pvh[0][1], -pvh[0][2]};
  double distance = 0;
  double natural[3];
  eraPn(p, &distance, natural);
  // Annual aberration with the Earth's barycentric velocity in units of c.
  double v[3];
  for (int i = 0; i < 3; ++i) v[i] = pvb[1][i] / kLightAuPerDay;
  const double bm1 = std::sqrt(1.0 - eraPdp(v, v));
  double proper[3];
  eraAb(natural, v, distance, bm1, proper);
  TGeocentric g;
  eraRxp(const_cast<double(*)[3]>(frame.Npb), proper, g.Dir);
  g.DistanceAu = distance;
  g.GastRad = Wrap2Pi(eraGmst06(jd0, dayFraction, jd0, tt2) + frame.EqEquinoxRad);
  return g;
}

TErfaHorizontal HorizontalOf(const TGeocentric& g, double lonDegEast, double latDegNorth) {
  const double lon = lonDegEast * kDegToRad;
  const double lat = latDegNorth * kDegToRad;
  double itrs[3];
  eraGd2gc(ERFA_WGS84, lon, lat, 0.0, itrs);
  // The terrestrial frame turned by GAST about the pole gives the true frame of date (polar
  // motion and the TIO locator, a few metres, are left out).
  const double c = std::cos(g.GastRad);
  const double s = std::sin(g.GastRad);
  const double obs[3] = {(itrs[0] * c - itrs[1] * s) / kMetresPerAu,
                         (itrs[0] * s + itrs[1] * c) / kMetresPerAu, itrs[2] / kMetresPerAu};
  double topo[3];
  for (int i = 0; i < 3; ++i) topo[i] = g.Dir[i] * g.DistanceAu - obs[i];
  const double raTopo = std::atan2(topo[1], topo[0]);
  const double decTopo = std::atan2(topo[2], std::hypot(topo[0], topo[1]));
  double az = 0;
  double el = 0;
  eraHd2ae(g.GastRad + lon - raTopo, decTopo, lat, &az, &el);
  TErfaHorizontal h;
  h.TrueAltitudeDeg = el * kRadToDeg;
  h.AzimuthDeg = az * kRadToDeg;
  h.HourAngleDeg = WrapPi(g.GastRad + lon - std::atan2(g.Dir[1], g.Dir[0])) * kRadToDeg;
  return h;
}

// The reference's altitude through one date's window.
class TWindow {
 public:
  TWindow(double jd0, double offsetHours, double deltaTSeconds, double lon, double lat)
      : jd0_(jd0), start_(-offsetHours / kHoursPerDay), deltaT_(deltaTSeconds), lon_(lon),
        lat_(lat),
        first_(FrameAt(jd0, start_ + deltaTSeconds / kSecondsPerDay)),
        last_(FrameAt(jd0, start_ + 1.0 + deltaTSeconds / kSecondsPerDay)) {}

  TErfaHorizontal At(double clockHours) const {
    const double w = clockHours / kHoursPerDay;
    const TGeocentric g =
        GeocentricAt(jd0_, start_ + w, deltaT_, Blend(first_, last_, w));
    return HorizontalOf(g, lon_, lat_);
  }

 private:
  double jd0_;
  double start_;
  double deltaT_;
  double lon_;
  double lat_;
  TFrame first_;
  TFrame last_;
};

struct TSample {
  double ClockHours;
  TErfaHorizontal Sun;
};

// Golden-section search for the extreme of the altitude in [a, b].
TSample ExtremeIn(const TWindow& w, double a, double b, bool maximum) {
  auto value = [&](double s) {
    const double alt = w.At(s).TrueAltitudeDeg;
    return maximum ? alt : -alt;
  };
  const double s = testing::GoldenSectionMaximum(a, b, kExtremeHours, value);
  return {s, w.At(s)};
}

// Bisection on f(s) between a and b, where f changes sign.
template <typename F>
double Bisect(double a, double b, F f) {
  return testing::Bisect(a, b, kBisectionHours, f);
}

std::vector<TErfaCrossing> CrossingsOf(const TWindow& w, const std::vector<TSample>& samples,
                                       double altitudeDeg) {
  std::vector<TErfaCrossing> out;
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    const bool belowA = samples[i].Sun.TrueAltitudeDeg < altitudeDeg;
    const bool belowB = samples[i + 1].Sun.TrueAltitudeDeg < altitudeDeg;
    if (belowA == belowB) continue;
    const double s = Bisect(samples[i].ClockHours, samples[i + 1].ClockHours, [&](double t) {
      return w.At(t).TrueAltitudeDeg - altitudeDeg;
    });
    out.push_back({s, belowA, w.At(s).AzimuthDeg});
  }
  return out;
}

}  // namespace

TErfaSun ErfaSunAt(double jd0, double dayFraction, double deltaTSeconds) {
  const double tt2 = dayFraction + deltaTSeconds / kSecondsPerDay;
  const TGeocentric g = GeocentricAt(jd0, dayFraction, deltaTSeconds, FrameAt(jd0, tt2));
  TErfaSun s;
  const double ra = Wrap2Pi(std::atan2(g.Dir[1], g.Dir[0]));
  s.RightAscensionDeg = ra * kRadToDeg;
  s.DeclinationDeg = std::atan2(g.Dir[2], std::hypot(g.Dir[0], g.Dir[1])) * kRadToDeg;
  s.DistanceAu = g.DistanceAu;
  s.SiderealTimeDeg = g.GastRad * kRadToDeg;
  // Apparent solar time at Greenwich is 12 h plus the true Sun's hour angle there; mean solar
  // time at Greenwich is UT.
  const double ut = (dayFraction - std::floor(dayFraction)) * 2.0 * kPi;
  s.EqOfTimeMin = WrapPi(kPi + (g.GastRad - ra) - ut) * kMinutesPerRadianOfTime;
  return s;
}

TErfaHorizontal ErfaHorizontalAt(double jd0, double dayFraction, double deltaTSeconds,
                                 double lonDegEast, double latDegNorth) {
  const double tt2 = dayFraction + deltaTSeconds / kSecondsPerDay;
  const TGeocentric g = GeocentricAt(jd0, dayFraction, deltaTSeconds, FrameAt(jd0, tt2));
  return HorizontalOf(g, lonDegEast, latDegNorth);
}

TErfaDay ErfaDayOf(double jd0, double offsetHours, double deltaTSeconds, double lonDegEast,
                   double latDegNorth, std::span<const double> altitudesDeg, double sampleHours) {
  const TWindow w(jd0, offsetHours, deltaTSeconds, lonDegEast, latDegNorth);
  const int steps = static_cast<int>(std::ceil(kHoursPerDay / sampleHours));
  std::vector<TSample> samples;
  for (int i = 0; i <= steps; ++i) {
    const double s = std::min(kHoursPerDay, i * sampleHours);
    samples.push_back({s, w.At(s)});
  }
  // Refine every sampled extreme inside the window.
  std::vector<TSample> extremes;
  for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
    const double prev = samples[i - 1].Sun.TrueAltitudeDeg;
    const double here = samples[i].Sun.TrueAltitudeDeg;
    const double next = samples[i + 1].Sun.TrueAltitudeDeg;
    const bool maximum = here >= prev && here >= next;
    const bool minimum = here <= prev && here <= next;
    if (maximum || minimum) {
      extremes.push_back(
          ExtremeIn(w, samples[i - 1].ClockHours, samples[i + 1].ClockHours, maximum));
    }
  }
  // An extreme inside the first or last interval shows in no three samples: search those two
  // intervals for both.
  if (samples.size() >= 2) {
    const std::size_t n = samples.size();
    for (const bool maximum : {true, false}) {
      extremes.push_back(ExtremeIn(w, samples[0].ClockHours, samples[1].ClockHours, maximum));
      extremes.push_back(
          ExtremeIn(w, samples[n - 2].ClockHours, samples[n - 1].ClockHours, maximum));
    }
  }
  samples.insert(samples.end(), extremes.begin(), extremes.end());
  std::sort(samples.begin(), samples.end(),
            [](const TSample& a, const TSample& b) { return a.ClockHours < b.ClockHours; });

  TErfaDay day;
  for (const double altitude : altitudesDeg) {
    day.Levels.push_back(CrossingsOf(w, samples, altitude));
  }
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    const double ha = samples[i].Sun.HourAngleDeg;
    const double hb = samples[i + 1].Sun.HourAngleDeg;
    if (ha < 0 && hb >= 0 && hb - ha < 180.0) {
      day.Transits.push_back(Bisect(samples[i].ClockHours, samples[i + 1].ClockHours,
                                    [&](double t) { return w.At(t).HourAngleDeg; }));
    }
  }
  return day;
}

}  // namespace zenthra::reference
