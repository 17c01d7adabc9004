// SPDX-License-Identifier: MIT
#include "core/PreciseSun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/DateSerial.h"
#include "core/DeltaT.h"
#include "core/Errors.h"
#include "core/Nutation.h"
#include "core/PreciseTrig.h"
#include "core/Vsop87Earth.h"
#include "tests/core/ErfaSun.h"
#include "tests/core/PreciseComparison.h"
#include "tests/support/SystemError.h"

namespace zenthra {
namespace {

constexpr double kSecondsPerHour = 3600.0;
constexpr double kRadToDeg = 57.295779513082320877;

double WrapDeg180(double d) { return std::remainder(d, 360.0); }

using testing::MessageOf;

// ---------------------------------------------------------------------------------------------
// The NREL report's worked example: 17 October 2003, 12:30:30 local time at zone -7,
// 39.742476 N, 105.1786 W, 820 hPa, 11 C, Delta T 67 s (Reda and Andreas 2004, Table A5.1).
// The report's observer stands 1830.14 m high; this model puts every observer at sea level,
// which changes the parallax by 3e-4 of itself (under 1e-6 degrees).

struct TPublishedValue {
  const char* what;
  double got;
  double want;
  double tol;  // half a unit in the last published digit
};

void ExpectPublished(const std::vector<TPublishedValue>& rows, const char* source) {
  for (const TPublishedValue& r : rows) {
    EXPECT_NEAR(r.got, r.want, r.tol) << source << ": " << r.what << " got " << r.got
                                      << " want " << r.want;
  }
}

TEST(PreciseSunPublished, NrelExampleIntermediateValues) {
  const double jd = JulianDayOf(2003, 10, 17, 19.0 + 30.0 / 60.0 + 30.0 / 3600.0);
  const TApparentSun s = ApparentSunAt(jd, 67.0);
  const THorizontal h = HorizontalOf(s, -105.1786, 39.742476, 820.0, 11.0);
  ExpectPublished(
      {
          {"Julian Day", s.JulianDay, 2452930.312847, 5e-7},
          {"L (deg)", s.EarthLongitudeDeg, 24.0182616917, 5e-11},
          {"B (deg)", s.EarthLatitudeDeg, -0.0001011219, 5e-11},
          {"R (AU)", s.RadiusAu, 0.9965422974, 5e-11},
          {"Theta (deg)", s.GeocentricLongitudeDeg, 204.0182616917, 5e-11},
          {"delta psi (deg)", s.NutationLongitudeDeg, -0.00399840, 5e-9},
          {"delta epsilon (deg)", s.NutationObliquityDeg, 0.00166657, 5e-9},
          {"epsilon (deg)", s.TrueObliquityDeg, 23.440465, 5e-7},
          {"lambda (deg)", s.ApparentLongitudeDeg, 204.0085519281, 5e-11},
          {"alpha (deg)", s.RightAscensionDeg, 202.22741, 5e-6},
          {"delta (deg)", s.DeclinationDeg, -9.31434, 5e-6},
          // The report's E, 14.641503, lies 8e-6 min (0.5 ms) from Meeus 28.3 with the
          // report's own alpha and delta psi; the tolerance takes that in.
          {"equation of time (min)", s.EqOfTimeMin, 14.641503, 1e-5},
          // The elevation left out adds up to 1e-6 degrees to the half unit.
          {"topocentric zenith angle (deg)", 90.0 - h.AltitudeDeg, 50.11162, 6e-6},
          {"topocentric azimuth (deg)", h.AzimuthDeg, 194.34024, 6e-6},
      },
      "NREL SPA example");
}

TEST(PreciseSunPublished, NrelExampleEvents) {
  // The report's sunrise 06:12:43, transit 11:46:04 and sunset 17:18:51 are whole seconds cut
  // from times of the geocentric Sun; this model's are topocentric, the parallax moving rise and
  // set by under a second here. Tolerance: the cut second plus that.
  constexpr double kEventTolS = 2.0;
  const TPreciseSun d = ComputePreciseSun({2003, 10, 17}, 12.5, -105.1786, 39.742476, -7.0, 0.0);
  auto clock = [](int h, int m, int s) { return h + m / 60.0 + s / 3600.0; };
  ASSERT_EQ(d.Horizon.Kind, TDayKind::RiseAndSet);
  ASSERT_TRUE(d.HasNoon);
  const struct {
    const char* what;
    double got;
    double want;
  } rows[] = {
      {"sunrise", d.Horizon.RiseClock, clock(6, 12, 43) + 0.5 / 3600.0},
      {"transit", d.NoonClock, clock(11, 46, 4) + 0.5 / 3600.0},
      {"sunset", d.Horizon.SetClock, clock(17, 18, 51) + 0.5 / 3600.0},
  };
  for (const auto& r : rows) {
    EXPECT_NEAR(r.got * kSecondsPerHour, r.want * kSecondsPerHour, kEventTolS)
        << r.what << " got " << r.got << " h want " << r.want << " h";
  }
}

TEST(PreciseSunPublished, MeeusSunAndEquationOfTime) {
  // Meeus, "Astronomical Algorithms", examples 25.b and 28.a: 1992 October 13.0 TD (Delta T 0
  // makes the UT argument TD). Meeus takes the full VSOP87 and converts to FK5 (-0.09033" in
  // longitude); the NREL terms without that conversion differ by 3e-5 degrees.
  constexpr double kMeeusPlaceTolDeg = 5e-5;
  constexpr double kMeeusEqOfTimeTolMin = 5e-4;
  const TApparentSun s = ApparentSunAt(2448908.5, 0.0);
  ExpectPublished(
      {
          {"apparent alpha 13h13m30.749s (deg)", s.RightAscensionDeg, 198.378178,
           kMeeusPlaceTolDeg},
          {"apparent delta -7 47 01.74 (deg)", s.DeclinationDeg, -7.783871, kMeeusPlaceTolDeg},
          {"R (AU)", s.RadiusAu, 0.99760775, 5e-8},
          {"equation of time 13m42.6s (min)", s.EqOfTimeMin, 13.70940, kMeeusEqOfTimeTolMin},
      },
      "Meeus 25.b / 28.a");
}

TEST(PreciseSunPublished, UsnoTwilightsAtOrlando) {
  // The U.S. Naval Observatory's example of its Rise/Set/Transit/Twilight data (Astronomical
  // Applications Department): Orlando, Florida, 7 November 2021, in UT, each time cut to the
  // minute (not rounded). The coordinates behind it are known here only as about 28.5 N,
  // 81.4 W; the city's centre is 28.54 N, 81.38 W. The model's times lie 6.5 s (the end of nautical twilight at the first
  // place, 23:28:53.47) to 34 s from a minute's end and agree with ERFA to under 0.1 s, so the
  // cut minutes must be USNO's exactly at both places: no minute of disagreement is allowed.
  const struct {
    const char* where;
    double lat, lon;
  } places[] = {{"28.5 N 81.4 W", 28.5, -81.4}, {"28.54 N 81.38 W", 28.54, -81.38}};
  for (const auto& place : places) {
    const std::array<double, 2> deepLevels = {kNauticalTwilightAltitudeDeg,
                                              kAstronomicalTwilightAltitudeDeg};
    std::array<TCrossings, 2> deep;
    TPreciseOptions options;
    options.LevelsDeg = deepLevels;
    const TPreciseSun d =
        ComputePreciseSun({2021, 11, 7}, 12.0, place.lon, place.lat, 0.0, 0.0, options, deep);
    const struct {
      const char* what;
      const TCrossings& crossings;
      bool rise;
      int wantHour, wantMinute;
    } rows[] = {
        {"begin astronomical twilight", deep[1], true, 10, 21},
        {"begin nautical twilight", deep[0], true, 10, 49},
        {"begin civil twilight", d.Civil, true, 11, 17},
        {"end civil twilight", d.Civil, false, 23, 0},
        {"end nautical twilight", deep[0], false, 23, 28},
        {"end astronomical twilight", deep[1], false, 23, 56},
    };
    for (const auto& r : rows) {
      ASSERT_EQ(r.crossings.Kind, TDayKind::RiseAndSet) << place.where << " " << r.what;
      const double clock = r.rise ? r.crossings.RiseClock : r.crossings.SetClock;
      const int minuteOfDay = static_cast<int>(std::floor(clock * 60.0));
      EXPECT_EQ(minuteOfDay, r.wantHour * 60 + r.wantMinute)
          << place.where << " " << r.what << " got " << clock << " h";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The pieces the day is built from.

TEST(PreciseSunPieces, FastTrigonometryMatchesTheLibrary) {
  // Across the arguments the series produce (up to 1.3e6 radians for year 9999).
  constexpr double kTrigTol = 4e-16;
  double worst = 0;
  double worstAt = 0;
  for (int i = -200000; i <= 200000; ++i) {
    const double x = i * 6.5432109;
    const TSinCos sc = SinCosRad(x);
    const TSinCos2 sc2 = SinCosRad2(TDouble2{x, -x});
    const double errs[] = {sc.Sin - std::sin(x),     sc.Cos - std::cos(x),
                           SeriesCos(x) - std::cos(x), sc2.Sin[0] - std::sin(x),
                           sc2.Sin[1] + std::sin(x), sc2.Cos[1] - std::cos(x),
                           SeriesCos2(TDouble2{x, 0.5 * x})[1] - std::cos(0.5 * x)};
    for (const double e : errs) {
      if (std::fabs(e) > worst) {
        worst = std::fabs(e);
        worstAt = x;
      }
    }
  }
  EXPECT_LT(worst, kTrigTol) << "worst at x = " << worstAt;
  // The arc tangent of a quotient, every octant and the axes, against the library's (relative
  // to the angle, whose magnitude reaches pi).
  constexpr double kAtanTol = 8e-16;
  double worstAtan = 0;
  for (int i = -20000; i <= 20000; ++i) {
    const double angle = i * 1.5707963267948966e-4 + 1e-9 * (i % 7);
    for (const double r : {1.0, 3.7e-5, 6.1e4}) {
      const double y = r * std::sin(angle);
      const double x = r * std::cos(angle);
      worstAtan = std::max(worstAtan, std::fabs(Atan2Rad(y, x) - std::atan2(y, x)));
    }
  }
  EXPECT_LT(worstAtan, kAtanTol);
  for (const double y : {0.0, -0.0, 1.0, -1.0}) {
    for (const double x : {0.0, -0.0, 1.0, -1.0}) {
      EXPECT_EQ(std::bit_cast<uint64_t>(Atan2Rad(y, x)), std::bit_cast<uint64_t>(std::atan2(y, x)))
          << y << ", " << x;
    }
  }
  EXPECT_TRUE(std::isnan(Atan2Rad(std::nan(""), 1.0)));
}

// Counts the values of two evaluations that differ in any bit (the sign of a zero included) and
// keeps the first such.
class TBitComparison {
 public:
  void Compare(const char* what, double at, double a, double b) {
    ++compared_;
    if (std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b)) return;
    if (differing_++ == 0) {
      first_ = std::string(what) + " at " + std::to_string(at) + ": " + std::to_string(a) +
               " and " + std::to_string(b);
    }
  }
  void Expect(int minimumCompared) const {
    EXPECT_GE(compared_, minimumCompared);
    EXPECT_EQ(differing_, 0) << "first: " << first_;
  }

 private:
  int compared_ = 0;
  int differing_ = 0;
  std::string first_;
};

TEST(PreciseSunPieces, PlainLanesGiveTheVectorLanesBits) {
  // Builds without the compiler's vector types take the series' pairs of terms in plain doubles
  // lane by lane (TScalarDouble2); every pair must give the bits of the vector form, and each
  // lane those of the one-lane functions. In such a build TDouble2 is the plain form itself and
  // the first comparisons hold trivially; the one-lane ones still bind the lanes.
  TBitComparison kernels;
  for (int i = -20000; i <= 20000; ++i) {
    const double x = i * 65.4321097;  // across the series' arguments, to 1.3e6 radians
    const double lanes[2] = {x, 0.25 - 0.61 * x};
    const TSinCos2 vector = SinCosRad2(TDouble2{lanes[0], lanes[1]});
    const TSinCosOf<TScalarDouble2> plain = SinCosRad2(TScalarDouble2{lanes[0], lanes[1]});
    const TDouble2 vectorCos = SeriesCos2(TDouble2{lanes[0], lanes[1]});
    const TScalarDouble2 plainCos = SeriesCos2(TScalarDouble2{lanes[0], lanes[1]});
    for (std::size_t k = 0; k < 2; ++k) {
      const TSinCos one = SinCosRad(lanes[k]);
      kernels.Compare("SinCosRad2 sine, vector and plain", lanes[k], vector.Sin[k], plain.Sin[k]);
      kernels.Compare("SinCosRad2 cosine, vector and plain", lanes[k], vector.Cos[k], plain.Cos[k]);
      kernels.Compare("SeriesCos2, vector and plain", lanes[k], vectorCos[k], plainCos[k]);
      kernels.Compare("SinCosRad2 and SinCosRad, sine", lanes[k], vector.Sin[k], one.Sin);
      kernels.Compare("SinCosRad2 and SinCosRad, cosine", lanes[k], vector.Cos[k], one.Cos);
      kernels.Compare("SeriesCos2 and SeriesCos", lanes[k], vectorCos[k], SeriesCos(lanes[k]));
    }
  }
  kernels.Expect(12 * 40001);

  // The whole series, value and expansion, over years -1000 to 9000.
  TBitComparison series;
  auto compare = [&series](const char* what, double tau, const TEarthHeliocentric& vector,
                           const TEarthHeliocentric& plain) {
    series.Compare(what, tau, vector.LongitudeRad, plain.LongitudeRad);
    series.Compare(what, tau, vector.LatitudeRad, plain.LatitudeRad);
    series.Compare(what, tau, vector.RadiusAu, plain.RadiusAu);
  };
  for (int i = -300; i <= 700; ++i) {
    const double tau = i * 0.01 + 1.234e-5;
    compare("EarthHeliocentricAt", tau, EarthHeliocentricAt(tau), EarthHeliocentricScalarAt(tau));
    const TEarthHeliocentricExpansion vector = EarthHeliocentricExpansionAt(tau);
    const TEarthHeliocentricExpansion plain = EarthHeliocentricExpansionScalarAt(tau);
    compare("expansion value", tau, vector.Value, plain.Value);
    compare("expansion rate", tau, vector.Rate, plain.Rate);
    compare("expansion acceleration", tau, vector.Acceleration, plain.Acceleration);
    compare("expansion jerk", tau, vector.Jerk, plain.Jerk);
  }
  series.Expect(15 * 1001);
}

TEST(PreciseSunPieces, ExpansionsFollowTheSeriesThroughADay) {
  // A day's positions come from one evaluation with derivatives; half a day away they must
  // agree with the series evaluated there.
  // The fourth-order terms over half a day: 5e-9 degrees from the Earth's fastest term
  // (161000 radians a millennium), 1e-8 from the nutation's 13.66-day term.
  constexpr double kExpansionTolDeg = 1e-8;
  constexpr double kNutationExpansionTolDeg = 1e-8;
  constexpr double kExpansionTolAu = 5e-10;
  constexpr double kHalfDayMillennia = 0.5 / 365250.0;
  constexpr double kHalfDayCenturies = 0.5 / 36525.0;
  for (const double year : {1903.3, 2000.0, 2061.7, 2999.9}) {
    const double tau = (year - 2000.0) / 1000.0;
    const TEarthHeliocentricExpansion e = EarthHeliocentricExpansionAt(tau);
    const TNutationExpansion n = NutationExpansionAt(tau * 10.0);
    for (const double sign : {-1.0, 1.0}) {
      const TEarthHeliocentric want = EarthHeliocentricAt(tau + sign * kHalfDayMillennia);
      const TEarthHeliocentric got = e.At(sign * kHalfDayMillennia);
      EXPECT_NEAR(got.LongitudeRad * kRadToDeg, want.LongitudeRad * kRadToDeg, kExpansionTolDeg)
          << "L, year " << year << " side " << sign;
      EXPECT_NEAR(got.LatitudeRad * kRadToDeg, want.LatitudeRad * kRadToDeg, kExpansionTolDeg)
          << "B, year " << year << " side " << sign;
      EXPECT_NEAR(got.RadiusAu, want.RadiusAu, kExpansionTolAu)
          << "R, year " << year << " side " << sign;
      const TNutation wantN = NutationAt(tau * 10.0 + sign * kHalfDayCenturies);
      const TNutation gotN = n.At(sign * kHalfDayCenturies);
      EXPECT_NEAR(gotN.LongitudeDeg, wantN.LongitudeDeg, kNutationExpansionTolDeg)
          << "delta psi, year " << year << " side " << sign;
      EXPECT_NEAR(gotN.ObliquityDeg, wantN.ObliquityDeg, kNutationExpansionTolDeg)
          << "delta epsilon, year " << year << " side " << sign;
    }
  }
}

TEST(PreciseSunPieces, RefractionBelowAndAboveTheHorizon) {
  constexpr double kRefractionTolDeg = 1e-9;
  const struct {
    const char* what;
    double trueAltitudeDeg;
    double pressureHpa;
    double temperatureC;
    double want;
  } rows[] = {
      // Saemundsson, 1.02' / tan(10.3 / 5.11 degrees) at the horizon, about 29'.
      {"horizon", 0.0, 1010.0, 10.0, 1.02 / std::tan(10.3 / 5.11 / kRadToDeg) / 60.0},
      {"thin warm air scales it", 0.0, 505.0, 10.0 + 283.0,
       0.25 * 1.02 / std::tan(10.3 / 5.11 / kRadToDeg) / 60.0},
      {"below the sunrise altitude: none", kSunriseAltitudeDeg - 1e-9, 1010.0, 10.0, 0.0},
      {"deep below: none", -30.0, 1010.0, 10.0, 0.0},
      {"zenith: none", 90.0, 1010.0, 10.0, 0.0},
  };
  for (const auto& r : rows) {
    EXPECT_NEAR(RefractionDeg(r.trueAltitudeDeg, r.pressureHpa, r.temperatureC), r.want,
                kRefractionTolDeg)
        << r.what;
  }
}

// ---------------------------------------------------------------------------------------------
// Against ERFA.

TEST(PreciseSunErfa, SparseGridWithinTargets) {
  // Every 371st day of 1900 to 2100 (a sparse sample of the weekly grid of docs/accuracy.md),
  // one place a date within 65 degrees of the equator.
  reference::TComparisonGrid grid;
  grid.DayStep = 371;
  const reference::TComparison c = reference::CompareWithErfa(grid);
  const std::string table = reference::MarkdownTable(c);
  constexpr double kPlaceMaxDeg = 0.0005;
  constexpr double kInstantP95Deg = 0.001;
  constexpr double kEventP95S = 1.0;
  constexpr double kEventMaxS = 3.0;
  EXPECT_GT(c.Samples, 190);
  EXPECT_LE(c.RightAscension.Max(), kPlaceMaxDeg) << table;
  EXPECT_LE(c.Declination.Max(), kPlaceMaxDeg) << table;
  EXPECT_LE(c.Altitude.Percentile95(), kInstantP95Deg) << table;
  EXPECT_LE(c.Azimuth.Percentile95(), kInstantP95Deg) << table;
  EXPECT_LE(c.DayAltitude.Percentile95(), kInstantP95Deg) << table;
  // Nautical and astronomical twilight are compared within 60 degrees of the equator, where
  // the night is dark enough for them on most dates.
  constexpr size_t kMinEventsCompared = 150;
  constexpr size_t kMinDeepTwilightsCompared = 140;
  for (const reference::TDifferences* d :
       {&c.Sunrise, &c.Sunset, &c.CivilDawn, &c.CivilDusk, &c.NauticalDawn, &c.NauticalDusk,
        &c.AstronomicalDawn, &c.AstronomicalDusk, &c.Transit}) {
    const bool deep = d == &c.NauticalDawn || d == &c.NauticalDusk ||
                      d == &c.AstronomicalDawn || d == &c.AstronomicalDusk;
    EXPECT_GT(d->Values.size(), deep ? kMinDeepTwilightsCompared : kMinEventsCompared)
        << d->Name;
    EXPECT_EQ(d->ModelOnly, 0) << d->Name;
    EXPECT_EQ(d->ReferenceOnly, 0) << d->Name;
    EXPECT_LE(d->Percentile95(), kEventP95S) << d->Name << "\n" << table;
    EXPECT_LE(d->Max(), kEventMaxS) << d->Name << "\n" << table;
  }
  for (const std::string& m : c.Mismatches) ADD_FAILURE() << m;
}

// The model's events of one date against the reference's, for the places and dates the states
// and boundaries below need.
struct TDayCase {
  const char* where;
  TCivilDate date;
  double lon, lat, zone, daylight;
};

// The model's day, nautical and astronomical twilight among its levels, and the reference's
// crossings of the same altitudes: the options' horizon, -6, -12 and -18 degrees.
struct TReferenceDay {
  TPreciseSun model;
  std::array<TCrossings, 2> deep;  // nautical, astronomical
  std::vector<reference::TErfaCrossing> horizon;
  std::vector<reference::TErfaCrossing> civil;
  std::vector<reference::TErfaCrossing> nautical;
  std::vector<reference::TErfaCrossing> astronomical;
  std::vector<double> transits;
};

TReferenceDay ReferenceDayOf(const TDayCase& c, TPreciseOptions options = {}) {
  const std::array<double, 2> deepLevels = {kNauticalTwilightAltitudeDeg,
                                            kAstronomicalTwilightAltitudeDeg};
  options.LevelsDeg = deepLevels;
  TReferenceDay r;
  r.model = ComputePreciseSun(c.date, 12.0, c.lon, c.lat, c.zone, c.daylight, options, r.deep);
  // Sampled every 6 minutes and every extreme refined: a skimming Sun is not missed.
  constexpr double kFineSampleHours = 0.1;
  const std::array<double, 4> altitudes = {options.HorizonDeg, kCivilTwilightAltitudeDeg,
                                           kNauticalTwilightAltitudeDeg,
                                           kAstronomicalTwilightAltitudeDeg};
  reference::TErfaDay day = reference::ErfaDayOf(
      JulianDayOf(c.date.Year, c.date.Month, c.date.Day, 0.0), c.zone + c.daylight,
      r.model.DeltaTSeconds, c.lon, c.lat, altitudes, kFineSampleHours);
  r.horizon = std::move(day.Levels[0]);
  r.civil = std::move(day.Levels[1]);
  r.nautical = std::move(day.Levels[2]);
  r.astronomical = std::move(day.Levels[3]);
  r.transits = std::move(day.Transits);
  return r;
}

const reference::TErfaCrossing* FirstRise(const std::vector<reference::TErfaCrossing>& v) {
  for (const auto& c : v) {
    if (c.Rising) return &c;
  }
  return nullptr;
}

const reference::TErfaCrossing* LastSet(const std::vector<reference::TErfaCrossing>& v) {
  for (auto it = v.rbegin(); it != v.rend(); ++it) {
    if (!it->Rising) return &*it;
  }
  return nullptr;
}

// Which events exist, and when: the model must report exactly the reference's, in this date.
void ExpectSameCrossings(const TDayCase& c, const char* which, const TCrossings& got,
                         const std::vector<reference::TErfaCrossing>& want, double tolS) {
  const std::string row = std::string(c.where) + " " + std::to_string(c.date.Year) + "-" +
                          std::to_string(c.date.Month) + "-" + std::to_string(c.date.Day) +
                          " " + which;
  const auto* rise = FirstRise(want);
  const auto* set = LastSet(want);
  EXPECT_EQ(got.Count, static_cast<int>(want.size())) << row;
  ASSERT_EQ(got.HasRise, rise != nullptr) << row << " got rise at " << got.RiseClock;
  ASSERT_EQ(got.HasSet, set != nullptr) << row << " got set at " << got.SetClock;
  if (rise) {
    EXPECT_NEAR(got.RiseClock * kSecondsPerHour, rise->ClockHours * kSecondsPerHour, tolS)
        << row << " rise";
  }
  if (set) {
    EXPECT_NEAR(got.SetClock * kSecondsPerHour, set->ClockHours * kSecondsPerHour, tolS)
        << row << " set";
  }
  // Every crossing, in order, the way the sun goes through it included.
  const size_t listed = std::min({static_cast<size_t>(std::max(got.Count, 0)), got.Each.size(),
                                  want.size()});
  for (size_t i = 0; i < listed; ++i) {
    EXPECT_EQ(got.Each[i].Rising, want[i].Rising) << row << " crossing " << i;
    EXPECT_NEAR(got.Each[i].Clock * kSecondsPerHour, want[i].ClockHours * kSecondsPerHour, tolS)
        << row << " crossing " << i;
  }
}

// Near the polar circles the Sun meets the horizon at a grazing angle, a second of time
// moving it by a few millidegrees at most: the event times are compared more loosely there.
constexpr double kEventTolS = 3.0;
constexpr double kGrazingEventTolS = 30.0;

TEST(PreciseSunStates, PolarDayAndNightAndOneEventDates) {
  // 68 N (Kiruna's latitude) and 78 N (Longyearbyen's) through the weeks in which polar day
  // and polar night begin and end: each date's events as the reference finds them.
  struct TScan {
    const char* where;
    double lon, lat, zone;
    int year, month, firstDay, lastDay;
  };
  const TScan scans[] = {
      {"68 N polar day begins", 20.2, 68.0, 1.0, 2025, 5, 20, 31},
      {"68 N polar day ends", 20.2, 68.0, 1.0, 2025, 7, 15, 25},
      {"68 N polar night begins", 20.2, 68.0, 1.0, 2025, 12, 5, 16},
      {"68 N polar night ends", 20.2, 68.0, 1.0, 2026, 1, 2, 12},
      {"78 N polar day begins", 15.6, 78.0, 1.0, 2025, 4, 15, 22},
      {"78 N polar night begins", 15.6, 78.0, 1.0, 2025, 10, 22, 30},
  };
  int kinds[5] = {};
  int civilKinds[5] = {};
  for (const TScan& s : scans) {
    for (int d = s.firstDay; d <= s.lastDay; ++d) {
      const TDayCase c{s.where, {s.year, s.month, d}, s.lon, s.lat, s.zone, 0.0};
      const TReferenceDay r = ReferenceDayOf(c);
      ExpectSameCrossings(c, "sunrise/sunset", r.model.Horizon, r.horizon,
                          kGrazingEventTolS);
      ExpectSameCrossings(c, "civil twilight", r.model.Civil, r.civil, kGrazingEventTolS);
      ++kinds[static_cast<int>(r.model.Horizon.Kind)];
      ++civilKinds[static_cast<int>(r.model.Civil.Kind)];
    }
  }
  // The scans cross every state: the test would not notice a state that never occurs.
  for (const TDayKind k : {TDayKind::RiseAndSet, TDayKind::RiseOnly, TDayKind::SetOnly,
                           TDayKind::AlwaysAbove, TDayKind::AlwaysBelow}) {
    EXPECT_GT(kinds[static_cast<int>(k)], 0) << "sunrise state " << static_cast<int>(k);
  }
  EXPECT_GT(civilKinds[static_cast<int>(TDayKind::AlwaysAbove)], 0);
  EXPECT_GT(civilKinds[static_cast<int>(TDayKind::RiseAndSet)], 0);
}

TEST(PreciseSunStates, SunriseAndSunsetAreWhereTheCentreStandsFiftyArcminutesDown) {
  // 34' of refraction and 16' of semidiameter: -0.8333... degrees, not -0.833. Where the sun
  // crosses slowly (the North Pole at the March equinox) the 0.0003 degrees are a minute.
  const struct {
    TCivilDate date;
    double lat, lon, zone;
  } cases[] = {
      {{2024, 3, 18}, 90, 0, 0},
      {{2026, 6, 21}, 52.5, 13.4, 2},
      {{2026, 12, 21}, -33.9, 18.4, 2},
  };
  for (const auto& c : cases) {
    const TPreciseSun sun = ComputePreciseSun(c.date, 12, c.lon, c.lat, c.zone, 0);
    ASSERT_TRUE(sun.Horizon.HasRise) << c.lat;
    for (const double clock : {sun.Horizon.RiseClock, sun.Horizon.HasSet ? sun.Horizon.SetClock
                                                                          : sun.Horizon.RiseClock}) {
      const TPrecisePosition at = PrecisePositionAt(c.date, clock, c.lon, c.lat, c.zone, 0);
      EXPECT_NEAR(at.TrueAltitudeDeg, -50.0 / 60.0, 1e-4) << c.lat << " at " << clock;
    }
  }
}

TEST(PreciseSunStates, SkimmingSunCrossesThreeTimes) {
  // 65.70 N, 4 W on 24 June 2024 (zone 0): the Sun sets at 00:00:42, rises at 00:36:17 and
  // sets again at 23:57:47. The first rise and the last set are reported.
  const TDayCase c{"skimming", {2024, 6, 24}, -4.0, 65.70, 0.0, 0.0};
  const TReferenceDay r = ReferenceDayOf(c);
  ASSERT_EQ(r.horizon.size(), 3u);
  EXPECT_EQ(r.model.Horizon.Count, 3);
  EXPECT_EQ(r.model.Horizon.Kind, TDayKind::RiseAndSet);
  ExpectSameCrossings(c, "sunrise/sunset", r.model.Horizon, r.horizon, kGrazingEventTolS);
  EXPECT_GT(r.model.Horizon.SetClock, r.model.Horizon.RiseClock);
}

TEST(PreciseSunStates, EventsStayOnTheirOwnDate) {
  // 64 N, 5 E with zone +1 and summer time: in mid June the sunset moves past local midnight.
  // The date whose sunset falls at 23:5x reports it; the next date has no sunset of its own
  // (its evening's falls after midnight) and must not borrow one; the date after reports the
  // one just after its midnight, before its sunrise.
  int boundaryDay = 0;
  for (int d = 1; d <= 20 && boundaryDay == 0; ++d) {
    const TPreciseSun today = ComputePreciseSun({2024, 6, d}, 12.0, 5.0, 64.0, 1.0, 1.0);
    const TPreciseSun next = ComputePreciseSun({2024, 6, d + 1}, 12.0, 5.0, 64.0, 1.0, 1.0);
    if (today.Horizon.HasSet && today.Horizon.SetClock > 23.0 && !next.Horizon.HasSet) {
      boundaryDay = d;
    }
  }
  ASSERT_NE(boundaryDay, 0) << "no sunset crossed midnight in June";
  for (int d = boundaryDay; d <= boundaryDay + 2; ++d) {
    const TDayCase c{"64 N 5 E", {2024, 6, d}, 5.0, 64.0, 1.0, 1.0};
    const TReferenceDay r = ReferenceDayOf(c);
    ExpectSameCrossings(c, "sunrise/sunset", r.model.Horizon, r.horizon, kEventTolS);
  }
  const TPreciseSun first = ComputePreciseSun({2024, 6, boundaryDay}, 12, 5.0, 64.0, 1.0, 1.0);
  const TPreciseSun second =
      ComputePreciseSun({2024, 6, boundaryDay + 1}, 12, 5.0, 64.0, 1.0, 1.0);
  const TPreciseSun third = ComputePreciseSun({2024, 6, boundaryDay + 2}, 12, 5.0, 64.0, 1.0, 1.0);
  EXPECT_GT(first.Horizon.SetClock, 23.9);
  EXPECT_EQ(second.Horizon.Kind, TDayKind::RiseOnly);
  ASSERT_TRUE(third.Horizon.HasSet);
  EXPECT_LT(third.Horizon.SetClock, 0.1);
  EXPECT_LT(third.Horizon.SetClock, third.Horizon.RiseClock);
}

TEST(PreciseSunStates, EveryUpperTransitOfTheDate) {
  // Near the meridian opposite the zone's the transit falls near midnight: in mid April, when
  // the equation of time shrinks the solar day below 24 hours, a date holds one just after its
  // midnight and one just before its end; the dates around it one each.
  struct Case {
    TCivilDate date;
    double lon, lat, zone;
    int32_t count;
  };
  const Case cases[] = {
      {{2020, 4, 16}, 179.9, 0, 0, 2},
      {{2020, 4, 15}, 179.9, 0, 0, 1},
      {{2020, 4, 17}, 179.9, 0, 0, 1},
      {{2024, 2, 11}, 13.4, 52.5, 1, 1},
  };
  for (const Case& c : cases) {
    const TPreciseSun d = ComputePreciseSun(c.date, 12, c.lon, c.lat, c.zone, 0);
    ASSERT_EQ(d.NoonCount, c.count) << c.date.Day << " " << c.lon;
    ASSERT_TRUE(d.HasNoon);
    EXPECT_EQ(d.NoonClock, d.Noons[0].Clock);
    EXPECT_EQ(d.NoonAltitudeDeg, d.Noons[0].AltitudeDeg);
    for (int32_t i = 0; i < d.NoonCount; ++i) {
      const TPreciseSun::TTransit& t = d.Noons[static_cast<size_t>(i)];
      const TPreciseSun at = ComputePreciseSun(c.date, t.Clock, c.lon, c.lat, c.zone, 0);
      EXPECT_NEAR(at.At.HourAngleDeg, 0, 1e-3) << c.date.Day << " transit " << i;
      if (i > 0) {
        EXPECT_GT(t.Clock, d.Noons[static_cast<size_t>(i - 1)].Clock + 23);
      }
    }
  }
}

TEST(PreciseSunStates, FractionalZonesAndDaylight) {
  // Zones of a half and three quarters of an hour and a half-hour summer time: the window
  // and every clock time move with them.
  const TDayCase cases[] = {
      {"Kathmandu +5:45", {2025, 3, 20}, 85.3240, 27.7172, 5.75, 0.0},
      {"New Delhi +5:30", {2025, 11, 2}, 77.2090, 28.6139, 5.5, 0.0},
      {"St. John's -3:30 with summer time", {2025, 7, 4}, -52.7126, 47.5615, -3.5, 1.0},
      {"Lord Howe +10:30 with half-hour summer time", {2025, 1, 15}, 159.0821, -31.5553, 10.5,
       0.5},
      {"Chatham +12:45 with summer time", {2025, 12, 21}, -176.5597, -43.9535, 12.75, 1.0},
  };
  for (const TDayCase& c : cases) {
    const TReferenceDay r = ReferenceDayOf(c);
    ExpectSameCrossings(c, "sunrise/sunset", r.model.Horizon, r.horizon, kEventTolS);
    ExpectSameCrossings(c, "civil twilight", r.model.Civil, r.civil, kEventTolS);
    ASSERT_EQ(r.transits.size(), 1u) << c.where;
    ASSERT_TRUE(r.model.HasNoon) << c.where;
    EXPECT_NEAR(r.model.NoonClock * kSecondsPerHour, r.transits[0] * kSecondsPerHour,
                kEventTolS)
        << c.where;
  }
}

TEST(PreciseSunStates, DeepTwilightWhereTheNightStopsBeingDark) {
  // Around the June solstice the sun's centre stops reaching 18 degrees below the horizon at
  // 50 N and 12 degrees below at 56 N (both on the declination of 22 degrees, at the end of
  // May), and 18 degrees at 50 S in early December: each date's nautical and astronomical
  // crossings as the reference finds them, through the days where whole nights of twilight
  // begin. The zone puts the sun's lowest point well inside the date (local 01:40) or a few
  // minutes before its end (23:50 to 23:57), where the last dark night's dawn falls on the next
  // date, alone. Even that night's crossings lie 13 to 20 minutes from the lowest point, where
  // the sun still moves half a degree an hour (1e-4 degrees of error is under a second): the
  // ordinary tolerance holds.
  struct TScan {
    const char* where;
    double lon, lat, zone;
    TCivilDate first;
    int days;
  };
  const TScan scans[] = {
      {"50 N, lowest at 01:40", 5.0, 50.0, 2.0, {2025, 5, 27}, 8},
      {"50 N, lowest at 23:57", 0.0, 50.0, 0.0, {2025, 5, 27}, 8},
      {"56 N, lowest at 23:57", 0.0, 56.0, 0.0, {2025, 5, 27}, 8},
      {"50 S, lowest at 23:50", 0.0, -50.0, 0.0, {2025, 11, 28}, 8},
  };
  int nautical[5] = {};
  int astronomical[5] = {};
  for (const TScan& s : scans) {
    const double firstSerial = EncodeDateSerial(s.first.Year, s.first.Month, s.first.Day);
    for (int d = 0; d < s.days; ++d) {
      const TDayCase c{s.where, DecodeDateSerial(firstSerial + d), s.lon, s.lat, s.zone, 0.0};
      const TReferenceDay r = ReferenceDayOf(c);
      ExpectSameCrossings(c, "nautical twilight", r.deep[0], r.nautical, kEventTolS);
      ExpectSameCrossings(c, "astronomical twilight", r.deep[1], r.astronomical, kEventTolS);
      ++nautical[static_cast<int>(r.deep[0].Kind)];
      ++astronomical[static_cast<int>(r.deep[1].Kind)];
    }
  }
  // The scans cross the states: the test would not notice one that never occurs.
  for (const TDayKind k : {TDayKind::RiseAndSet, TDayKind::AlwaysAbove}) {
    EXPECT_GT(nautical[static_cast<int>(k)], 0) << "nautical state " << static_cast<int>(k);
    EXPECT_GT(astronomical[static_cast<int>(k)], 0)
        << "astronomical state " << static_cast<int>(k);
  }
  EXPECT_GT(nautical[static_cast<int>(TDayKind::RiseOnly)], 0);
  EXPECT_GT(astronomical[static_cast<int>(TDayKind::RiseOnly)], 0);
}

TEST(PreciseSunStates, ElevatedObserverSeesTheSunAcrossTheDippedHorizon) {
  // An eye h metres above the surrounding level sees the sun rise and set with its centre
  // (50 + 1.76 sqrt h) arcminutes below the true horizon: the model's sunrise and sunset with
  // that horizon must be the reference's crossings of that altitude. At 65.5 N on the June
  // solstice the sun's lowest point, about -1.06 degrees, lies between the sea-level horizon
  // and the one of 100 m: the sun sets there at sea level and not at all from higher up.
  constexpr double kDipFormulaTolDeg = 1e-12;
  const struct {
    const char* where;
    TDayCase day;
    double tolS;
  } cases[] = {
      {"52 N equinox", {"52 N", {2025, 3, 20}, 0.0, 52.0, 0.0, 0.0}, kEventTolS},
      {"52 N solstice", {"52 N", {2025, 6, 21}, 0.0, 52.0, 0.0, 0.0}, kEventTolS},
      {"Quito, September", {"Quito", {2025, 9, 23}, -78.4678, -0.1807, -5.0, 0.0}, kEventTolS},
      {"40 S, December", {"40 S", {2025, 12, 21}, 144.9, -40.0, 10.0, 1.0}, kEventTolS},
      {"65.5 N solstice", {"65.5 N", {2025, 6, 21}, 0.0, 65.5, 0.0, 0.0}, kGrazingEventTolS},
  };
  for (const double metres : {0.0, 100.0, 1000.0, 3000.0}) {
    const double horizonDeg = HorizonAltitudeDeg(metres);
    EXPECT_NEAR(horizonDeg, -(50.0 + 1.76 * std::sqrt(metres)) / 60.0, kDipFormulaTolDeg)
        << metres << " m";
    TPreciseOptions options;
    options.HorizonDeg = horizonDeg;
    options.PressureHpa = StandardPressureHpa(metres);
    for (const auto& c : cases) {
      const TReferenceDay r = ReferenceDayOf(c.day, options);
      const std::string which = std::string(c.where) + " at " + std::to_string(metres) + " m";
      ExpectSameCrossings(c.day, which.c_str(), r.model.Horizon, r.horizon, c.tolS);
    }
  }
  TPreciseOptions high;
  high.HorizonDeg = HorizonAltitudeDeg(100.0);
  const TCivilDate solstice{2025, 6, 21};
  EXPECT_EQ(ComputePreciseSun(solstice, 12.0, 0.0, 65.5, 0.0, 0.0).Horizon.Kind,
            TDayKind::RiseAndSet);
  EXPECT_EQ(ComputePreciseSun(solstice, 12.0, 0.0, 65.5, 0.0, 0.0, high, {}).Horizon.Kind,
            TDayKind::AlwaysAbove);
}

// ---------------------------------------------------------------------------------------------
// The instant.

TEST(PreciseSunInstant, DayInterpolationAgreesWithItsOwnEvaluation) {
  // ComputePreciseSun takes the instant from the day's cubics, PrecisePositionAt from the
  // full series at that instant.
  constexpr double kInterpolationTolDeg = 1e-7;
  constexpr double kInterpolationTolMin = 1e-6;
  const TDayCase cases[] = {
      {"Denver", {2003, 10, 17}, -105.1786, 39.742476, -7.0, 0.0},
      {"Quito", {2024, 3, 20}, -78.4678, -0.1807, -5.0, 0.0},
      {"Tromso", {2025, 6, 21}, 18.9553, 69.6492, 1.0, 1.0},
      {"McMurdo", {2025, 12, 1}, 166.6863, -77.8419, 12.0, 1.0},
  };
  for (const TDayCase& c : cases) {
    for (const double clock : {0.0, 3.7, 12.0, 17.25, 24.0}) {
      const TPreciseSun day = ComputePreciseSun(c.date, clock, c.lon, c.lat, c.zone, c.daylight);
      const TPrecisePosition p =
          PrecisePositionAt(c.date, clock, c.lon, c.lat, c.zone, c.daylight);
      const std::string row = std::string(c.where) + " at " + std::to_string(clock);
      EXPECT_NEAR(day.At.AltitudeDeg, p.AltitudeDeg, kInterpolationTolDeg) << row;
      EXPECT_NEAR(day.At.TrueAltitudeDeg, p.TrueAltitudeDeg, kInterpolationTolDeg) << row;
      EXPECT_NEAR(WrapDeg180(day.At.AzimuthDeg - p.AzimuthDeg), 0.0, kInterpolationTolDeg) << row;
      EXPECT_NEAR(WrapDeg180(day.At.HourAngleDeg - p.HourAngleDeg), 0.0, kInterpolationTolDeg)
          << row;
      EXPECT_NEAR(day.At.DeclinationDeg, p.DeclinationDeg, kInterpolationTolDeg) << row;
      EXPECT_NEAR(WrapDeg180(day.At.RightAscensionDeg - p.RightAscensionDeg), 0.0,
                  kInterpolationTolDeg)
          << row;
      EXPECT_NEAR(day.At.EqOfTimeMin, p.EqOfTimeMin, kInterpolationTolMin) << row;
    }
  }
}

TEST(PreciseSunInstant, ClockHoursOutsideTheDayCountFromItsMidnight) {
  // 30 h on 17 October is 6 h on 18 October; -3 h is 21 h on 16 October; 744 h is 31 days on.
  constexpr double kSameInstantTolDeg = 1e-9;
  const struct {
    TCivilDate date;
    double clock;
    TCivilDate sameDate;
    double sameClock;
  } rows[] = {
      {{2003, 10, 17}, 30.0, {2003, 10, 18}, 6.0},
      {{2003, 10, 17}, -3.0, {2003, 10, 16}, 21.0},
      {{2003, 10, 17}, 744.0, {2003, 11, 17}, 0.0},
      {{2003, 12, 31}, 36.5, {2004, 1, 1}, 12.5},
  };
  for (const auto& r : rows) {
    const TPrecisePosition a = PrecisePositionAt(r.date, r.clock, -105.1786, 39.742476, -7, 0);
    const TPrecisePosition b =
        PrecisePositionAt(r.sameDate, r.sameClock, -105.1786, 39.742476, -7, 0);
    const TPreciseSun day = ComputePreciseSun(r.date, r.clock, -105.1786, 39.742476, -7, 0);
    const std::string row = std::to_string(r.clock) + " h";
    EXPECT_NEAR(a.AltitudeDeg, b.AltitudeDeg, kSameInstantTolDeg) << row;
    EXPECT_NEAR(a.AzimuthDeg, b.AzimuthDeg, kSameInstantTolDeg) << row;
    EXPECT_NEAR(a.EqOfTimeMin, b.EqOfTimeMin, kSameInstantTolDeg) << row;
    EXPECT_NEAR(day.At.AltitudeDeg, b.AltitudeDeg, kSameInstantTolDeg) << row;
  }
}

TEST(PreciseSunInstant, ConventionsOfHourAngleAndEquationOfTime) {
  // The hour angle is 15 x (12 - apparent solar hours): 0 at transit, +15 an hour before
  // (the apparent solar day differs from 24 clock hours by seconds, hence the tolerance).
  constexpr double kHourAngleTolDeg = 1e-4;
  const TPreciseSun noon = ComputePreciseSun({2024, 2, 11}, 12.0, 13.4, 52.5, 1.0, 0.0);
  ASSERT_TRUE(noon.HasNoon);
  const TPreciseSun atTransit =
      ComputePreciseSun({2024, 2, 11}, noon.NoonClock, 13.4, 52.5, 1.0, 0.0);
  const TPreciseSun hourBefore =
      ComputePreciseSun({2024, 2, 11}, noon.NoonClock - 1.0, 13.4, 52.5, 1.0, 0.0);
  EXPECT_NEAR(atTransit.At.HourAngleDeg, 0.0, kHourAngleTolDeg);
  EXPECT_NEAR(hourBefore.At.HourAngleDeg, 15.0, 0.001);
  // Mid February the apparent Sun runs 14 minutes behind the mean one; early November 16
  // minutes ahead (the equation of time's extremes).
  EXPECT_NEAR(noon.At.EqOfTimeMin, -14.2, 0.1);
  EXPECT_NEAR(ComputePreciseSun({2024, 11, 3}, 12.0, 13.4, 52.5, 1.0, 0.0).At.EqOfTimeMin, 16.4,
              0.1);
}

TEST(PreciseSunInstant, NoonAzimuthAndThePoles) {
  // 180 when the Sun culminates south of the zenith, 0 north of it: June at 10 N (declination
  // 23 N) culminates north, June at 40 N south; the North Pole's Sun is always south.
  const struct {
    const char* where;
    double lat;
    double want;
  } noonRows[] = {
      {"40 N in June", 40.0, 180.0}, {"10 N in June", 10.0, 0.0},
      {"North Pole", 90.0, 180.0},   {"South Pole", -90.0, 0.0},
      {"40 S in June", -40.0, 0.0},
  };
  for (const auto& r : noonRows) {
    const TPreciseSun d = ComputePreciseSun({2025, 6, 15}, 12.0, 0.0, r.lat, 0.0, 0.0);
    ASSERT_TRUE(d.HasNoon) << r.where;
    EXPECT_EQ(d.NoonAzimuthDeg, r.want) << r.where;
  }
  // At a pole the azimuth is the limit along the meridian: 180 - hour angle at the North Pole
  // (the hour angle as the report gives it, positive before noon), the hour angle itself at
  // the South Pole; the altitude is the declination less the parallax.
  constexpr double kPoleAzimuthTolDeg = 0.01;
  constexpr double kPoleAltitudeTolDeg = 0.003;
  for (const double lat : {90.0, -90.0}) {
    for (const double clock : {0.0, 5.5, 11.9, 18.25}) {
      const TPrecisePosition p = PrecisePositionAt({2025, 6, 15}, clock, 37.0, lat, 3.0, 0.0);
      const double want = lat > 0 ? 180.0 - p.HourAngleDeg : p.HourAngleDeg;
      EXPECT_NEAR(WrapDeg180(p.AzimuthDeg - want), 0.0, kPoleAzimuthTolDeg)
          << "lat " << lat << " clock " << clock;
      EXPECT_NEAR(p.TrueAltitudeDeg, lat > 0 ? p.DeclinationDeg : -p.DeclinationDeg,
                  kPoleAltitudeTolDeg)
          << "lat " << lat << " clock " << clock;
      EXPECT_GE(p.AzimuthDeg, 0.0);
      EXPECT_LT(p.AzimuthDeg, 360.0);
    }
    const TPreciseSun d = ComputePreciseSun({2025, 6, 15}, 6.0, 37.0, lat, 3.0, 0.0);
    EXPECT_EQ(d.Horizon.Kind, lat > 0 ? TDayKind::AlwaysAbove : TDayKind::AlwaysBelow);
  }
}

// ---------------------------------------------------------------------------------------------
// Bad input.

bool AllFinite(const TPreciseSun& d) {
  const double values[] = {d.Horizon.RiseClock, d.Horizon.SetClock, d.Horizon.RiseAzimuthDeg,
                           d.Horizon.SetAzimuthDeg, d.Civil.RiseClock, d.Civil.SetClock,
                           d.NoonClock, d.NoonAltitudeDeg, d.NoonAzimuthDeg, d.At.AltitudeDeg,
                           d.At.TrueAltitudeDeg, d.At.AzimuthDeg, d.At.HourAngleDeg,
                           d.At.DeclinationDeg, d.At.RightAscensionDeg, d.At.EqOfTimeMin,
                           d.DeltaTSeconds};
  for (const double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

TEST(PreciseSunInput, NonFiniteAndAbsurdValuesRaiseTheSystemsErrors) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const TCivilDate date{2025, 6, 15};
  const struct {
    const char* what;
    std::function<void()> call;
    const char* message;
  } rows[] = {
      {"NaN clock", [&] { ComputePreciseSun(date, nan, 0, 0, 0, 0); }, kInvalidOpMessage},
      {"NaN longitude", [&] { ComputePreciseSun(date, 12, nan, 0, 0, 0); }, kInvalidOpMessage},
      {"NaN latitude", [&] { ComputePreciseSun(date, 12, 0, nan, 0, 0); }, kInvalidOpMessage},
      {"NaN zone", [&] { ComputePreciseSun(date, 12, 0, 0, nan, 0); }, kInvalidOpMessage},
      {"NaN daylight", [&] { ComputePreciseSun(date, 12, 0, 0, 0, nan); }, kInvalidOpMessage},
      {"infinite latitude", [&] { PrecisePositionAt(date, 12, 0, inf, 0, 0); },
       kInvalidOpMessage},
      {"-infinite clock", [&] { PrecisePositionAt(date, -inf, 0, 0, 0, 0); }, kInvalidOpMessage},
      {"NaN Julian Day", [&] { ApparentSunAt(nan, 0); }, kInvalidOpMessage},
      {"clock 1e300 h", [&] { ComputePreciseSun(date, 1e300, 0, 0, 0, 0); }, kOverflowMessage},
      {"clock 101 years", [&] { PrecisePositionAt(date, 885000, 0, 0, 0, 0); },
       kOverflowMessage},
      {"zone 1e300 h", [&] { ComputePreciseSun(date, 12, 0, 0, 1e300, 0); }, kOverflowMessage},
      {"daylight -1e7 h", [&] { ComputePreciseSun(date, 12, 0, 0, 0, -1e7); }, kOverflowMessage},
      {"year 0", [] { ComputePreciseSun({0, 1, 1}, 12, 0, 0, 0, 0); }, kDateEncodeMessage},
      {"year 10000", [] { PrecisePositionAt({10000, 1, 1}, 12, 0, 0, 0, 0); },
       kDateEncodeMessage},
      {"30 February", [] { ComputePreciseSun({2024, 2, 30}, 12, 0, 0, 0, 0); },
       kDateEncodeMessage},
      {"month 13", [] { ComputePreciseSun({2024, 13, 1}, 12, 0, 0, 0, 0); },
       kDateEncodeMessage},
  };
  for (const auto& r : rows) EXPECT_EQ(MessageOf(r.call), r.message) << r.what;
}

TEST(PreciseSunInput, AbsurdFiniteValuesComputeSomethingSane) {
  // Longitudes go round the circle; latitudes go over the pole (100 N on longitude L is 80 N
  // on L + 180); the calendar's ends and an instant 100 years on still compute finitely.
  constexpr double kSamePlaceTolDeg = 1e-9;
  const struct {
    const char* what;
    double lon, lat;
    double sameLon, sameLat;
  } rows[] = {
      {"longitude 1e300", 1e300, 40.0, std::fmod(1e300, 360.0), 40.0},
      {"longitude 721", 721.0, 40.0, 1.0, 40.0},
      {"latitude 100", 10.0, 100.0, -170.0, 80.0},
      {"latitude -135", 10.0, -135.0, -170.0, -45.0},
      {"latitude 1e6", 10.0, 1e6, 10.0, -80.0},
      {"latitude 450", 10.0, 450.0, 10.0, 90.0},
  };
  for (const auto& r : rows) {
    const TPrecisePosition a = PrecisePositionAt({2025, 3, 1}, 9.0, r.lon, r.lat, 0, 0);
    const TPrecisePosition b = PrecisePositionAt({2025, 3, 1}, 9.0, r.sameLon, r.sameLat, 0, 0);
    EXPECT_NEAR(a.TrueAltitudeDeg, b.TrueAltitudeDeg, kSamePlaceTolDeg) << r.what;
    EXPECT_NEAR(WrapDeg180(a.AzimuthDeg - b.AzimuthDeg), 0.0, kSamePlaceTolDeg) << r.what;
    const TPreciseSun d = ComputePreciseSun({2025, 3, 1}, 9.0, r.lon, r.lat, 0, 0);
    EXPECT_TRUE(AllFinite(d)) << r.what;
  }
  const struct {
    const char* what;
    TCivilDate date;
    double clock;
    bool covered;
  } far[] = {
      {"year 1", {1, 1, 1}, 12.0, true},
      {"year 9999", {9999, 12, 31}, 12.0, false},
      {"100 years after 9999", {9999, 12, 31}, kMaxHoursFromMidnight, false},
      {"100 years before year 1", {1, 1, 1}, -kMaxHoursFromMidnight, true},
  };
  for (const auto& f : far) {
    const TPreciseSun d = ComputePreciseSun(f.date, f.clock, 30.0, 50.0, 2.0, 0.0);
    EXPECT_TRUE(AllFinite(d)) << f.what;
    EXPECT_EQ(d.DeltaTFitCovers, f.covered) << f.what;
    EXPECT_EQ(d.Horizon.Kind, TDayKind::RiseAndSet) << f.what;
  }
}

// ---------------------------------------------------------------------------------------------
// The day's evaluation against the full series at every instant.

TEST(PreciseSunPieces, TaylorPolynomialsFollowTheSeriesForDays) {
  // Consecutive dates share the series' Taylor polynomials about one point of a grid: every
  // instant up to the polynomials' reach away must agree with the series evaluated there.
  constexpr double kEarthTolDeg = 1e-8;
  constexpr double kNutationTolDeg = 1e-8;
  constexpr double kRadiusTolAu = 1e-10;
  for (const double year : {-1000.2, 1903.3, 2000.0, 2061.7, 2999.9, 8000.4}) {
    const double tau = (year - 2000.0) / 1000.0;
    const TEarthHeliocentricTaylor e = EarthHeliocentricTaylorAt(tau);
    const TNutationTaylor n = NutationTaylorAt(tau * 10.0);
    for (const double part : {-1.0, -0.61, -0.2, 0.0, 0.37, 0.8, 1.0}) {
      const double days = part * std::min(kEarthTaylorReachDays, kNutationTaylorReachDays);
      const std::string row = "year " + std::to_string(year) + ", " + std::to_string(days) + " d";
      const TEarthHeliocentric want = EarthHeliocentricAt(tau + days / 365250.0);
      const TEarthHeliocentric got = e.At(days / 365250.0);
      EXPECT_NEAR(got.LongitudeRad * kRadToDeg, want.LongitudeRad * kRadToDeg, kEarthTolDeg) << row;
      EXPECT_NEAR(got.LatitudeRad * kRadToDeg, want.LatitudeRad * kRadToDeg, kEarthTolDeg) << row;
      EXPECT_NEAR(got.RadiusAu, want.RadiusAu, kRadiusTolAu) << row;
      const TNutation wantN = NutationAt(tau * 10.0 + days / 36525.0);
      const TNutation gotN = n.At(days / 36525.0);
      EXPECT_NEAR(gotN.LongitudeDeg, wantN.LongitudeDeg, kNutationTolDeg) << row;
      EXPECT_NEAR(gotN.ObliquityDeg, wantN.ObliquityDeg, kNutationTolDeg) << row;
    }
  }
}

// The observers of the comparisons: the poles and their neighbourhood, the polar circles where
// the sun skims the horizon and the twilight levels, the tropics; at sea level and 3000 m up in
// thin cold air, with the user's own levels beside the usual ones.
struct TFastPathPlace {
  double lat, lon, zone, daylight;
};
constexpr TFastPathPlace kFastPathPlaces[] = {
    {89.9, 12.0, 1, 0},     {-89.5, 88.8, 6, 0},   {78.2, 15.6, 1, 1},  {-77.8, 166.7, 12, 1},
    {69.6, 18.96, 1, 1},    {67.2, -50.7, -3, 0},  {66.56, 25.7, 2, 1}, {-66.6, 110.5, 8, 0},
    {60.2, 24.9, 2, 1},     {52.5, 13.4, 1, 0},    {35.7, 139.7, 9, 0}, {23.44, -82.4, -5, 0},
    {0.0, -78.5, -5, 0},    {-33.9, 151.2, 10, 1}, {-54.8, -68.3, -3, 0}, {48.6, -123.1, -7.5, 1},
};
constexpr TCivilDate kFastPathDates[] = {
    {2024, 3, 20}, {2024, 6, 21}, {2024, 9, 23}, {2025, 12, 21}, {2026, 1, 4},
    {2026, 4, 17}, {2026, 8, 2},  {1907, 5, 9},  {2150, 11, 30},
};
constexpr double kUserLevelsDeg[] = {kNauticalTwilightAltitudeDeg,
                                     kAstronomicalTwilightAltitudeDeg, -4.0, 6.0, -0.3, 20.0,
                                     45.0, 66.0};

TPreciseOptions FastPathOptions(bool high) {
  TPreciseOptions options;
  if (high) {
    options.HorizonDeg = HorizonAltitudeDeg(3000.0);
    options.PressureHpa = StandardPressureHpa(3000.0);
    options.TemperatureC = -12.0;
  }
  options.LevelsDeg = kUserLevelsDeg;
  return options;
}

// A level's crossings found on the full series alone: the true altitude of PrecisePositionAt
// sampled every 10 minutes of the window, every sampled extreme (and the window's ends) refined
// by golden section, each bracket bisected to 1e-8 hours.
std::vector<double> FullSeriesCrossings(const TCivilDate& date, const TFastPathPlace& p,
                                        const TPreciseOptions& options, double levelDeg) {
  const auto altitude = [&](double clock) {
    return PrecisePositionAt(date, clock, p.lon, p.lat, p.zone, p.daylight, options)
               .TrueAltitudeDeg -
           levelDeg;
  };
  constexpr double kStepHours = 1.0 / 6.0;
  std::vector<std::pair<double, double>> samples;
  for (int i = 0; i <= 144; ++i) samples.emplace_back(i * kStepHours, altitude(i * kStepHours));
  std::vector<std::pair<double, double>> extremes;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double here = samples[i].second;
    const double before = i > 0 ? samples[i - 1].second : samples[i + 1].second;
    const double after = i + 1 < samples.size() ? samples[i + 1].second : samples[i - 1].second;
    const bool isMax = here >= before && here >= after;
    const bool isMin = here <= before && here <= after;
    if (!isMax && !isMin) continue;
    double a = std::max(0.0, samples[i].first - kStepHours);
    double b = std::min(24.0, samples[i].first + kStepHours);
    constexpr double kGolden = 0.6180339887498949;
    for (int k = 0; k < 60; ++k) {
      const double c = b - kGolden * (b - a);
      const double d = a + kGolden * (b - a);
      const bool keepLeft = isMax ? altitude(c) > altitude(d) : altitude(c) < altitude(d);
      (keepLeft ? b : a) = keepLeft ? d : c;
    }
    const double at = 0.5 * (a + b);
    if (at > 1e-6 && at < 24.0 - 1e-6) extremes.emplace_back(at, altitude(at));
  }
  samples.insert(samples.end(), extremes.begin(), extremes.end());
  std::sort(samples.begin(), samples.end());
  std::vector<double> crossings;
  for (size_t i = 0; i + 1 < samples.size(); ++i) {
    if ((samples[i].second < 0) == (samples[i + 1].second < 0)) continue;
    double lo = samples[i].first;
    double hi = samples[i + 1].first;
    const bool loBelow = samples[i].second < 0;
    while (hi - lo > 1e-8) {
      const double mid = 0.5 * (lo + hi);
      ((altitude(mid) < 0) == loBelow ? lo : hi) = mid;
    }
    crossings.push_back(0.5 * (lo + hi));
  }
  return crossings;
}

TEST(PreciseSunFastPath, EventsAreTheFullSeriesCrossings) {
  // Every crossing of every level where the full series, evaluated anew at each instant, puts
  // it: within 0.05 s, or at a grazing crossing within the time the sun takes to climb or sink
  // 2e-7 degrees (the day's evaluation and the series agree to 1e-7 degrees), and with the
  // same number of crossings. The azimuths within 1e-6 degrees of the series' there.
  constexpr double kEventTolS = 0.05;
  constexpr double kAltitudeTolDeg = 2e-7;
  constexpr double kAzimuthTolDeg = 1e-6;
  int compared = 0;
  for (const bool high : {false, true}) {
    const TPreciseOptions options = FastPathOptions(high);
    for (const TFastPathPlace& p : kFastPathPlaces) {
      for (const TCivilDate& date : kFastPathDates) {
        std::array<TCrossings, std::size(kUserLevelsDeg)> levels;
        const TPreciseSun day =
            ComputePreciseSun(date, 12.0, p.lon, p.lat, p.zone, p.daylight, options, levels);
        std::vector<std::pair<double, const TCrossings*>> all = {
            {options.HorizonDeg, &day.Horizon}, {kCivilTwilightAltitudeDeg, &day.Civil}};
        for (size_t i = 0; i < levels.size(); ++i) all.emplace_back(kUserLevelsDeg[i], &levels[i]);
        for (const auto& [levelDeg, got] : all) {
          const std::string row = std::to_string(p.lat) + " " + std::to_string(p.lon) + " " +
                                  std::to_string(date.Year) + "-" + std::to_string(date.Month) +
                                  "-" + std::to_string(date.Day) + (high ? " 3000 m" : "") +
                                  " level " + std::to_string(levelDeg);
          const std::vector<double> want = FullSeriesCrossings(date, p, options, levelDeg);
          ASSERT_EQ(got->Count, static_cast<int32_t>(want.size())) << row;
          for (size_t i = 0; i < want.size(); ++i) {
            const double clock = got->Each[i].Clock;
            const auto at = [&](double c) {
              return PrecisePositionAt(date, c, p.lon, p.lat, p.zone, p.daylight, options);
            };
            constexpr double kRateStepHours = 1e-4;
            const double rateDegPerS =
                std::fabs(at(clock + kRateStepHours).TrueAltitudeDeg -
                          at(clock - kRateStepHours).TrueAltitudeDeg) /
                (2 * kRateStepHours * kSecondsPerHour);
            const double tolS = std::max(kEventTolS, kAltitudeTolDeg / rateDegPerS);
            EXPECT_NEAR(clock * kSecondsPerHour, want[i] * kSecondsPerHour, tolS)
                << row << " crossing " << i;
            EXPECT_NEAR(WrapDeg180(got->Each[i].AzimuthDeg - at(clock).AzimuthDeg), 0.0,
                        kAzimuthTolDeg)
                << row << " crossing " << i;
            ++compared;
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 2500);
}

TEST(PreciseSunFastPath, PositionsOfTheDayAreTheFullSeries) {
  // Many positions of one date from one evaluation: each within 1e-6 degrees (and the equation
  // of time within 1e-6 minutes) of the full series at that instant; outside the window the
  // instant has its own evaluation and agrees with it exactly.
  constexpr double kPositionTolDeg = 1e-6;
  constexpr double kEquationTolMin = 1e-6;
  for (const bool high : {false, true}) {
    const TPreciseOptions options = FastPathOptions(high);
    for (const TFastPathPlace& p : kFastPathPlaces) {
      for (const TCivilDate& date : kFastPathDates) {
        const TPreciseDay day(date, p.lon, p.lat, p.zone, p.daylight, options);
        for (double clock = 0.0; clock <= 24.0; clock += 0.73) {
          for (const double c : {clock, clock == 0.0 ? 24.0 : clock}) {
            const TPrecisePosition got = day.PositionAt(c);
            const TPrecisePosition want =
                PrecisePositionAt(date, c, p.lon, p.lat, p.zone, p.daylight, options);
            const std::string row = std::to_string(p.lat) + " " + std::to_string(date.Year) +
                                    "-" + std::to_string(date.Month) + "-" +
                                    std::to_string(date.Day) + " at " + std::to_string(c);
            EXPECT_NEAR(got.AltitudeDeg, want.AltitudeDeg, kPositionTolDeg) << row;
            EXPECT_NEAR(got.TrueAltitudeDeg, want.TrueAltitudeDeg, kPositionTolDeg) << row;
            // The azimuth's circle shrinks toward the zenith and at the pole.
            const double across = std::cos(want.TrueAltitudeDeg / kRadToDeg) *
                                  std::cos(p.lat / kRadToDeg);
            EXPECT_NEAR(WrapDeg180(got.AzimuthDeg - want.AzimuthDeg) * across, 0.0,
                        kPositionTolDeg)
                << row;
            EXPECT_NEAR(WrapDeg180(got.HourAngleDeg - want.HourAngleDeg), 0.0, kPositionTolDeg)
                << row;
            EXPECT_NEAR(got.DeclinationDeg, want.DeclinationDeg, kPositionTolDeg) << row;
            EXPECT_NEAR(WrapDeg180(got.RightAscensionDeg - want.RightAscensionDeg), 0.0,
                        kPositionTolDeg)
                << row;
            EXPECT_NEAR(got.EqOfTimeMin, want.EqOfTimeMin, kEquationTolMin) << row;
          }
        }
        for (const double outside : {-2.5, 30.0}) {
          const TPrecisePosition got = day.PositionAt(outside);
          const TPrecisePosition want =
              PrecisePositionAt(date, outside, p.lon, p.lat, p.zone, p.daylight, options);
          EXPECT_EQ(got.TrueAltitudeDeg, want.TrueAltitudeDeg) << outside;
          EXPECT_EQ(got.AzimuthDeg, want.AzimuthDeg) << outside;
        }
      }
    }
  }
}

// Every value of a day's result, for comparing two runs field by field.
std::vector<double> ValuesOf(const TPreciseSun& d, std::span<const TCrossings> levels) {
  std::vector<double> v;
  const auto add = [&v](const TCrossings& c) {
    v.insert(v.end(), {static_cast<double>(c.Kind), static_cast<double>(c.Count), c.RiseClock,
                       c.RiseAzimuthDeg, c.SetClock, c.SetAzimuthDeg});
    for (const TCrossing& e : c.Each) v.insert(v.end(), {e.Clock, e.AzimuthDeg, e.Rising ? 1.0 : 0.0});
  };
  add(d.Horizon);
  add(d.Civil);
  for (const TCrossings& c : levels) add(c);
  for (const auto& t : d.Noons) v.insert(v.end(), {t.Clock, t.AltitudeDeg, t.AzimuthDeg, t.TrueAltitudeDeg});
  v.insert(v.end(), {static_cast<double>(d.NoonCount), d.At.AltitudeDeg, d.At.AzimuthDeg,
                     d.At.HourAngleDeg, d.At.DeclinationDeg, d.At.RightAscensionDeg,
                     d.At.EqOfTimeMin, d.DeltaTSeconds});
  return v;
}

TEST(PreciseSunFastPath, ARunOfDatesGivesWhatEachDateGivesAlone) {
  // Consecutive dates share the series' evaluation; a date computed alone, after dates far
  // from it, must give the very same values as within a run of a year.
  const TPreciseOptions options = FastPathOptions(false);
  constexpr TFastPathPlace kRunPlaces[] = {kFastPathPlaces[2], kFastPathPlaces[9],
                                           kFastPathPlaces[15]};
  for (const TFastPathPlace& p : kRunPlaces) {
    std::vector<std::vector<double>> run;
    const double first = EncodeDateSerial(2026, 1, 1);
    std::array<TCrossings, std::size(kUserLevelsDeg)> levels;
    for (int d = 0; d < 366; ++d) {
      const TPreciseSun day = ComputePreciseSun(DecodeDateSerial(first + d), 7.5, p.lon, p.lat,
                                                p.zone, p.daylight, options, levels);
      run.push_back(ValuesOf(day, levels));
    }
    for (int d = 365; d >= 0; d -= 3) {
      // Something far away in between, then the date alone.
      ComputePreciseSun({1650, 2, 3}, 7.5, p.lon, p.lat, p.zone, p.daylight, options, levels);
      const TPreciseSun day = ComputePreciseSun(DecodeDateSerial(first + d), 7.5, p.lon, p.lat,
                                                p.zone, p.daylight, options, levels);
      const std::vector<double> alone = ValuesOf(day, levels);
      ASSERT_EQ(alone.size(), run[static_cast<size_t>(d)].size());
      for (size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(std::bit_cast<uint64_t>(alone[i]),
                  std::bit_cast<uint64_t>(run[static_cast<size_t>(d)][i]))
            << p.lat << " date " << d << " value " << i;
      }
    }
    // And the date's series object gives the same instant.
    const TPreciseDay alone({2026, 5, 5}, p.lon, p.lat, p.zone, p.daylight, options);
    const TPreciseSun inRun =
        ComputePreciseSun({2026, 5, 5}, 7.5, p.lon, p.lat, p.zone, p.daylight, options, levels);
    EXPECT_EQ(alone.PositionAt(7.5).AzimuthDeg, inRun.At.AzimuthDeg);
    EXPECT_EQ(alone.PositionAt(7.5).AltitudeDeg, inRun.At.AltitudeDeg);
  }
}

}  // namespace
}  // namespace zenthra
