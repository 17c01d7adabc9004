// SPDX-License-Identifier: MIT
#include "core/Trigonometry.h"

#include <cmath>
#include <cstdint>

#include "core/Errors.h"

namespace zenthra {

namespace {

// From 2^63 radians on, the degree functions no longer reduce their argument.
constexpr long double kTrigLimitRad = 9223372036854775808.0L;

// An angle in radians as r + q quarter turns, |r| about pi/4 at most. Cody and Waite's reduction
// with pi/2 split in three: the first two parts have 32 significant bits, so their products with
// a quarter-turn count below 2^30 are exact and the first difference is exact too; the remainder
// carries the last part's rounding alone. Far cheaper than the library's multi-word reduction,
// which it leaves to the rare arguments of 2^30 radians and more.
constexpr long double kPiOver2Part1 = 0x6487ed51p-30L;
constexpr long double kPiOver2Part2 = 0x85a308d3p-65L;
constexpr long double kPiOver2Part3 = 0x98cc51701b839a25p-132L;
constexpr long double kTwoOverPi = 0.63661977236758134307553505349005744814L;
constexpr long double kPiOver4 = 0.78539816339744830961566084581987572105L;
constexpr long double kFastReductionLimitRad = 0x1p30L;

struct TQuarterTurns {
  long double Rest;  // radians, about [-pi/4, pi/4]
  int Quadrant;      // quarter turns modulo 4
};

TQuarterTurns ReduceQuarterTurns(long double rad) {
  if (std::fabs(rad) <= kPiOver4) return {rad, 0};
  // The nearest count of quarter turns; which of two equally near ones is taken does not matter.
  const long double turns = rad * kTwoOverPi;
  // llrint rounds by the current mode without switching the x87 control word, as a cast would.
  const int64_t count = std::llrint(turns);
  const long double k = static_cast<long double>(count);
  const long double rest = ((rad - k * kPiOver2Part1) - k * kPiOver2Part2) - k * kPiOver2Part3;
  return {rest, static_cast<int>(count & 3)};
}

}  // namespace

long double SinRad(long double rad) {
  if (!(std::fabs(rad) < kFastReductionLimitRad)) return std::sin(rad);
  const TQuarterTurns t = ReduceQuarterTurns(rad);
  switch (t.Quadrant) {
    case 0: return std::sin(t.Rest);
    case 1: return std::cos(t.Rest);
    case 2: return -std::sin(t.Rest);
    default: return -std::cos(t.Rest);
  }
}

long double CosRad(long double rad) {
  if (!(std::fabs(rad) < kFastReductionLimitRad)) return std::cos(rad);
  const TQuarterTurns t = ReduceQuarterTurns(rad);
  switch (t.Quadrant) {
    case 0: return std::cos(t.Rest);
    case 1: return -std::sin(t.Rest);
    case 2: return -std::cos(t.Rest);
    default: return std::sin(t.Rest);
  }
}

long double TanRad(long double rad) {
  if (!(std::fabs(rad) < kFastReductionLimitRad)) return std::tan(rad);
  const TQuarterTurns t = ReduceQuarterTurns(rad);
  // An odd quarter turn: tan(r + pi/2) = -1 / tan(r). The rest is never 0 there.
  if (t.Quadrant % 2 == 0) return std::tan(t.Rest);
  return -1.0L / std::tan(t.Rest);
}

long double CosD(long double degrees) {
  if (!std::isfinite(degrees)) RaiseInvalidOp();
  const long double rad = degrees * kCosSinDegToRad;
  if (std::fabs(rad) >= kTrigLimitRad) return 0.0L;
  return CosRad(rad);
}

long double SinD(long double degrees) {
  if (!std::isfinite(degrees)) RaiseInvalidOp();
  const long double rad = degrees * kCosSinDegToRad;
  if (std::fabs(rad) >= kTrigLimitRad) return 0.0L;
  return SinRad(rad);
}

long double TanD(long double degrees) {
  if (!std::isfinite(degrees)) RaiseInvalidOp();
  const long double rad = degrees * kTanDegToRad;
  if (std::fabs(rad) >= kTrigLimitRad) RaiseInvalidOp();
  return TanRad(rad);
}

namespace {

// The square root of 1 - x^2 for |x| <= 1, the other leg of the unit triangle.
long double OtherLeg(long double x) { return std::sqrt(1.0L - x * x); }

long double ClampToUnit(long double x) {
  if (std::isnan(x)) RaiseInvalidOp();
  return x < -1.0L ? -1.0L : (x > 1.0L ? 1.0L : x);
}

}  // namespace

long double CheckedArcCos(long double x) {
  if (std::isnan(x) || x < -1.0L || x > 1.0L) RaiseInvalidOp();
  return std::atan2(OtherLeg(x), x);
}

long double CheckedArcSin(long double x) {
  if (std::isnan(x) || x < -1.0L || x > 1.0L) RaiseInvalidOp();
  return std::atan2(x, OtherLeg(x));
}

long double ClampedArcCos(long double x) { return CheckedArcCos(ClampToUnit(x)); }

long double ClampedArcSin(long double x) { return CheckedArcSin(ClampToUnit(x)); }

}  // namespace zenthra
