// SPDX-License-Identifier: MIT
#include "core/Nutation.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>

#include "core/Polynomial.h"
#include "core/PreciseTrig.h"
#include "core/Units.h"

namespace zenthra {

namespace {

// The table's coefficients are in units of 0.0001 arcseconds.
constexpr double kTableUnitPerDeg = 36000000.0;

// One term: the multiples of the five fundamental arguments (D, M, M', F, Omega) in the
// argument, then the sine coefficient of delta psi (constant, per century) and the cosine
// coefficient of delta epsilon (constant, per century), in 0.0001 arcseconds.
struct TNutationTerm {
  signed char D, M, Mp, F, Om;
  double PsiA, PsiB, EpsA, EpsB;
};

// Table A4.3 of the NREL report (Reda and Andreas 2004).
constexpr TNutationTerm kTerms[] = {
    {0, 0, 0, 0, 1, -171996, -174.2, 92025, 8.9},
    {-2, 0, 0, 2, 2, -13187, -1.6, 5736, -3.1},
    {0, 0, 0, 2, 2, -2274, -0.2, 977, -0.5},
    {0, 0, 0, 0, 2, 2062, 0.2, -895, 0.5},
    {0, 1, 0, 0, 0, 1426, -3.4, 54, -0.1},
    {0, 0, 1, 0, 0, 712, 0.1, -7, 0},
    {-2, 1, 0, 2, 2, -517, 1.2, 224, -0.6},
    {0, 0, 0, 2, 1, -386, -0.4, 200, 0},
    {0, 0, 1, 2, 2, -301, 0, 129, -0.1},
    {-2, -1, 0, 2, 2, 217, -0.5, -95, 0.3},
    {-2, 0, 1, 0, 0, -158, 0, 0, 0},
    {-2, 0, 0, 2, 1, 129, 0.1, -70, 0},
    {0, 0, -1, 2, 2, 123, 0, -53, 0},
    {2, 0, 0, 0, 0, 63, 0, 0, 0},
    {0, 0, 1, 0, 1, 63, 0.1, -33, 0},
    {2, 0, -1, 2, 2, -59, 0, 26, 0},
    {0, 0, -1, 0, 1, -58, -0.1, 32, 0},
    {0, 0, 1, 2, 1, -51, 0, 27, 0},
    {-2, 0, 2, 0, 0, 48, 0, 0, 0},
    {0, 0, -2, 2, 1, 46, 0, -24, 0},
    {2, 0, 0, 2, 2, -38, 0, 16, 0},
    {0, 0, 2, 2, 2, -31, 0, 13, 0},
    {0, 0, 2, 0, 0, 29, 0, 0, 0},
    {-2, 0, 1, 2, 2, 29, 0, -12, 0},
    {0, 0, 0, 2, 0, 26, 0, 0, 0},
    {-2, 0, 0, 2, 0, -22, 0, 0, 0},
    {0, 0, -1, 2, 1, 21, 0, -10, 0},
    {0, 2, 0, 0, 0, 17, -0.1, 0, 0},
    {2, 0, -1, 0, 1, 16, 0, -8, 0},
    {-2, 2, 0, 2, 2, -16, 0.1, 7, 0},
    {0, 1, 0, 0, 1, -15, 0, 9, 0},
    {-2, 0, 1, 0, 1, -13, 0, 7, 0},
    {0, -1, 0, 0, 1, -12, 0, 6, 0},
    {0, 0, 2, -2, 0, 11, 0, 0, 0},
    {2, 0, -1, 2, 1, -10, 0, 5, 0},
    {2, 0, 1, 2, 2, -8, 0, 3, 0},
    {0, 1, 0, 2, 2, 7, 0, -3, 0},
    {-2, 1, 1, 0, 0, -7, 0, 0, 0},
    {0, -1, 0, 2, 2, -7, 0, 3, 0},
    {2, 0, 0, 2, 1, -7, 0, 3, 0},
    {2, 0, 1, 0, 0, 6, 0, 0, 0},
    {-2, 0, 2, 2, 2, 6, 0, -3, 0},
    {-2, 0, 1, 2, 1, 6, 0, -3, 0},
    {2, 0, -2, 0, 1, -6, 0, 3, 0},
    {2, 0, 0, 0, 1, -6, 0, 3, 0},
    {0, -1, 1, 0, 0, 5, 0, 0, 0},
    {-2, -1, 0, 2, 1, -5, 0, 3, 0},
    {-2, 0, 0, 0, 1, -5, 0, 3, 0},
    {0, 0, 2, 2, 1, -5, 0, 3, 0},
    {-2, 0, 2, 0, 1, 4, 0, 0, 0},
    {-2, 1, 0, 2, 1, 4, 0, 0, 0},
    {0, 0, 1, -2, 0, 4, 0, 0, 0},
    {-1, 0, 1, 0, 0, -4, 0, 0, 0},
    {-2, 1, 0, 0, 0, -4, 0, 0, 0},
    {1, 0, 0, 0, 0, -4, 0, 0, 0},
    {0, 0, 1, 2, 0, 3, 0, 0, 0},
    {0, 0, -2, 2, 2, -3, 0, 0, 0},
    {-1, -1, 1, 0, 0, -3, 0, 0, 0},
    {0, 1, 1, 0, 0, -3, 0, 0, 0},
    {0, -1, 1, 2, 2, -3, 0, 0, 0},
    {2, -1, -1, 2, 2, -3, 0, 0, 0},
    {0, 0, 3, 2, 2, -3, 0, 0, 0},
    {2, -1, 0, 2, 2, -3, 0, 0, 0},
};
static_assert(std::size(kTerms) == 63, "the 1980 theory as abridged here has 63 terms");

// One fundamental argument: a + b t + c t^2 + t^3 / d degrees for t in Julian centuries.
struct TArgument {
  double A, B, C, D;
  // Brought into [0, 360) by whole turns (floor rather than fmod, which costs a hundred
  // nanoseconds here; the value carries its own rounding anyway).
  double Deg(double t) const {
    const double v = A + t * (B + t * (C + t / D));
    return v - kDegPerTurnDouble * std::floor(v / kDegPerTurnDouble);
  }
  double DegPerCentury(double t) const { return B + t * (2.0 * C + 3.0 * t / D); }
};

// Mean elongation of the Moon from the Sun, mean anomalies of the Sun and of the Moon, the
// Moon's argument of latitude and the longitude of its ascending node (Meeus ch. 22).
constexpr TArgument kArguments[] = {
    {297.85036, 445267.111480, -0.0019142, 189474.0},
    {357.52772, 35999.050340, -0.0001603, -300000.0},
    {134.96298, 477198.867398, 0.0086972, 56250.0},
    {93.27191, 483202.017538, -0.0036825, 327270.0},
    {125.04452, -1934.136261, 0.0020708, 450000.0},
};
constexpr int kArgCount = 5;
static_assert(std::size(kArguments) == kArgCount);
constexpr int kMaxMultiple = 3;  // the largest multiple of an argument in the table

constexpr bool MultiplesFit() {
  for (const TNutationTerm& t : kTerms) {
    for (const int m : {t.D, t.M, t.Mp, t.F, t.Om}) {
      if (m < -kMaxMultiple || m > kMaxMultiple) return false;
    }
  }
  return true;
}
static_assert(MultiplesFit(), "every multiple must lie within the table of powers");

// e^(ia) e^(ib) = e^(i(a + b)): the sine and cosine of a sum.
TSinCos Times(TSinCos a, TSinCos b) {
  return {a.Sin * b.Cos + a.Cos * b.Sin, a.Cos * b.Cos - a.Sin * b.Sin};
}

// Each term's argument is a sum of small multiples of the five: its sine and cosine come from
// products of the arguments' own multiples, e^(i n x), five sines and cosines in all.
class TTermAngles {
 public:
  explicit TTermAngles(double t) {
    for (int j = 0; j < kArgCount; ++j) {
      const TSinCos one = SinCosRad(kArguments[j].Deg(t) * kDegToRadDouble);
      TSinCos* p = powers_[j] + kMaxMultiple;
      p[0] = {0.0, 1.0};
      for (int n = 1; n <= kMaxMultiple; ++n) {
        p[n] = Times(p[n - 1], one);
        p[-n] = {-p[n].Sin, p[n].Cos};
      }
    }
  }
  TSinCos Of(const TNutationTerm& term) const {
    TSinCos sc = powers_[0][kMaxMultiple + term.D];
    sc = Times(sc, powers_[1][kMaxMultiple + term.M]);
    sc = Times(sc, powers_[2][kMaxMultiple + term.Mp]);
    sc = Times(sc, powers_[3][kMaxMultiple + term.F]);
    return Times(sc, powers_[4][kMaxMultiple + term.Om]);
  }

 private:
  TSinCos powers_[kArgCount][2 * kMaxMultiple + 1];
};

// The series at t, with its first three derivatives or without (then only Value is formed).
// A term (a + b t) sin w(t) of delta psi has the derivatives, w' its argument's rate,
//   b sin + (a + b t) w' cos,  2 b w' cos - (a + b t) w'^2 sin,
//   -3 b w'^2 sin - (a + b t) w'^3 cos,
// and a term (a + b t) cos w(t) of delta epsilon likewise.
template <bool kDerivatives>
TNutationExpansion NutationOf(double t) {
  const TTermAngles angles(t);
  double rates[kArgCount] = {};
  if constexpr (kDerivatives) {
    for (int j = 0; j < kArgCount; ++j) rates[j] = kArguments[j].DegPerCentury(t) * kDegToRadDouble;
  }
  TNutationExpansion e;
  for (const TNutationTerm& term : kTerms) {
    const TSinCos sc = angles.Of(term);
    const double psiAmp = term.PsiA + term.PsiB * t;
    const double epsAmp = term.EpsA + term.EpsB * t;
    e.Value.LongitudeDeg += psiAmp * sc.Sin;
    e.Value.ObliquityDeg += epsAmp * sc.Cos;
    if constexpr (kDerivatives) {
      const double w = term.D * rates[0] + term.M * rates[1] + term.Mp * rates[2] +
                       term.F * rates[3] + term.Om * rates[4];  // radians per century
      e.Rate.LongitudeDeg += term.PsiB * sc.Sin + psiAmp * sc.Cos * w;
      e.Rate.ObliquityDeg += term.EpsB * sc.Cos - epsAmp * sc.Sin * w;
      e.Acceleration.LongitudeDeg += 2.0 * term.PsiB * sc.Cos * w - psiAmp * sc.Sin * w * w;
      e.Acceleration.ObliquityDeg += -2.0 * term.EpsB * sc.Sin * w - epsAmp * sc.Cos * w * w;
      e.Jerk.LongitudeDeg += -3.0 * term.PsiB * sc.Sin * w * w - psiAmp * sc.Cos * w * w * w;
      e.Jerk.ObliquityDeg += -3.0 * term.EpsB * sc.Cos * w * w + epsAmp * sc.Sin * w * w * w;
    }
  }
  auto toDegrees = [](TNutation& n) {
    n.LongitudeDeg /= kTableUnitPerDeg;
    n.ObliquityDeg /= kTableUnitPerDeg;
  };
  toDegrees(e.Value);
  if constexpr (kDerivatives) {
    toDegrees(e.Rate);
    toDegrees(e.Acceleration);
    toDegrees(e.Jerk);
  }
  return e;
}

}  // namespace

TNutation NutationAt(double t) { return NutationOf<false>(t).Value; }

namespace {

// A term (a + b t) sin w(t) has the k-th derivative (a + b t) w^k S(k) + k b w^(k-1) S(k-1),
// S(k) the sine of the argument advanced by k quarter turns; a cosine term likewise. The first
// kOrders derivatives of one term are added to the sums, unrolled over k so that each order's
// quarter turns are fixed choices.
template <std::size_t kOrders, std::size_t kAll>
inline void AddTermDerivatives(std::array<TDouble2, kAll>& sums, TDouble2 amplitude, TDouble2 drift,
                               const TDouble2 (&advanced)[4], double w) {
  static_assert(kOrders <= kAll);
  [&]<std::size_t... K>(std::index_sequence<K...>) {
    double wk = 1.0;      // w^k
    double wkLess = 0.0;  // k w^(k-1)
    ((sums[K] += amplitude * wk * advanced[K % 4] + drift * wkLess * advanced[(K + 3) % 4],
      wkLess = static_cast<double>(K + 1) * wk, wk *= w),
     ...);
  }(std::make_index_sequence<kOrders>{});
}

// How many orders of a term the polynomial takes: a term whose argument turns slowly contributes
// nothing to the high orders within the reach. The first left out, of order m, is below
// amplitude x^m / m! with x the argument's turn over kNutationTaylorReachDays (at its mean rate,
// with a margin for the rates' drift over the centuries); the orders stop where that falls below
// 1e-3 of the table's unit (1e-7 arcseconds, 3e-11 degrees), or at the full order.
constexpr std::size_t kOrderSteps[] = {4, 6, 8, 10, 12, kNutationTaylorOrder + 1};
constexpr double kNegligibleTableUnits = 1e-3;
// The amplitudes' drift is counted over this many centuries either side of J2000.0 (the model's
// years -2000 to 6000, and more), and the rates are taken a hundredth higher.
constexpr double kDriftCenturies = 100.0;
constexpr double kRateMargin = 1.01;

constexpr double Magnitude(double v) { return v < 0 ? -v : v; }

constexpr std::size_t OrdersOfTerm(const TNutationTerm& term) {
  const double degPerCentury = term.D * kArguments[0].B + term.M * kArguments[1].B +
                               term.Mp * kArguments[2].B + term.F * kArguments[3].B +
                               term.Om * kArguments[4].B;
  const double turn = Magnitude(degPerCentury) * kRateMargin * kDegToRadDouble *
                      (kNutationTaylorReachDays / 36525.0);
  double bound = Magnitude(term.PsiA) + Magnitude(term.EpsA) +
                 (Magnitude(term.PsiB) + Magnitude(term.EpsB)) * kDriftCenturies;
  std::size_t m = 0;
  for (const std::size_t orders : kOrderSteps) {
    for (; m < orders; ++m) bound *= turn / static_cast<double>(m + 1);
    if (bound < kNegligibleTableUnits) return orders;
  }
  return kNutationTaylorOrder + 1;
}

constexpr auto kTermOrders = [] {
  std::array<unsigned char, std::size(kTerms)> orders{};
  for (std::size_t i = 0; i < std::size(kTerms); ++i) {
    orders[i] = static_cast<unsigned char>(OrdersOfTerm(kTerms[i]));
  }
  return orders;
}();

}  // namespace

TNutationTaylor NutationTaylorAt(double t) {
  constexpr std::size_t kOrders = kNutationTaylorOrder + 1;
  const TTermAngles angles(t);
  double rates[kArgCount] = {};
  for (int j = 0; j < kArgCount; ++j) rates[j] = kArguments[j].DegPerCentury(t) * kDegToRadDouble;
  // Delta psi in the first lane, delta epsilon (a cosine: the sine a quarter turn on) in the
  // second.
  std::array<TDouble2, kOrders> sums{};
  for (std::size_t i = 0; i < std::size(kTerms); ++i) {
    const TNutationTerm& term = kTerms[i];
    const TSinCos sc = angles.Of(term);
    const double w = term.D * rates[0] + term.M * rates[1] + term.Mp * rates[2] +
                     term.F * rates[3] + term.Om * rates[4];  // radians per century
    // The sines of the argument advanced by 0, 1, 2, 3 quarter turns.
    const TDouble2 advanced[4] = {{sc.Sin, sc.Cos}, {sc.Cos, -sc.Sin}, {-sc.Sin, -sc.Cos},
                                  {-sc.Cos, sc.Sin}};
    const double psiAmp = term.PsiA + term.PsiB * t;
    const double epsAmp = term.EpsA + term.EpsB * t;
    const TDouble2 amplitude = {psiAmp, epsAmp};
    const TDouble2 drift = {term.PsiB, term.EpsB};
    switch (kTermOrders[i]) {
      case kOrderSteps[0]:
        AddTermDerivatives<kOrderSteps[0]>(sums, amplitude, drift, advanced, w);
        break;
      case kOrderSteps[1]:
        AddTermDerivatives<kOrderSteps[1]>(sums, amplitude, drift, advanced, w);
        break;
      case kOrderSteps[2]:
        AddTermDerivatives<kOrderSteps[2]>(sums, amplitude, drift, advanced, w);
        break;
      case kOrderSteps[3]:
        AddTermDerivatives<kOrderSteps[3]>(sums, amplitude, drift, advanced, w);
        break;
      case kOrderSteps[4]:
        AddTermDerivatives<kOrderSteps[4]>(sums, amplitude, drift, advanced, w);
        break;
      default:
        AddTermDerivatives<kOrders>(sums, amplitude, drift, advanced, w);
        break;
    }
  }
  TNutationTaylor n;
  double factorial = 1.0;
  for (std::size_t k = 0; k < kOrders; ++k) {
    if (k > 0) factorial *= static_cast<double>(k);
    n.Coefficients[k] = {sums[k][0] / (kTableUnitPerDeg * factorial),
                         sums[k][1] / (kTableUnitPerDeg * factorial)};
  }
  return n;
}

// Both coordinates at once, one in each lane: the same operations in the same order as one at a
// time.
TNutation TNutationTaylor::At(double d) const {
  const auto pairOf = [this](std::size_t k) {
    return TDouble2{Coefficients[k].LongitudeDeg, Coefficients[k].ObliquityDeg};
  };
  TDouble2 v = pairOf(kNutationTaylorOrder);
  for (std::size_t k = kNutationTaylorOrder; k-- > 0;) v = pairOf(k) + v * d;
  return {v[0], v[1]};
}

TNutationExpansion NutationExpansionAt(double t) { return NutationOf<true>(t); }

TNutation TNutationExpansion::At(double d) const {
  return {TaylorAt(Value.LongitudeDeg, Rate.LongitudeDeg, Acceleration.LongitudeDeg,
                   Jerk.LongitudeDeg, d),
          TaylorAt(Value.ObliquityDeg, Rate.ObliquityDeg, Acceleration.ObliquityDeg,
                   Jerk.ObliquityDeg, d)};
}

double MeanObliquityDeg(double t) {
  constexpr double kArcsecPerDeg = 3600.0;
  const double u = t / 100.0;  // units of 10000 Julian years
  const double arcsec =
      84381.448 +
      u * (-4680.93 +
           u * (-1.55 +
                u * (1999.25 +
                     u * (-51.38 +
                          u * (-249.67 +
                               u * (-39.05 +
                                    u * (7.12 + u * (27.87 + u * (5.79 + u * 2.45)))))))));
  return arcsec / kArcsecPerDeg;
}

}  // namespace zenthra
