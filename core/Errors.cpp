// SPDX-License-Identifier: MIT
#include "core/Errors.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace zenthra {

void RaiseInvalidOp() { throw TRunError(kInvalidOpMessage); }
void RaiseDivByZero() { throw TRunError(kDivByZeroMessage); }
void RaiseOverflow() { throw TRunError(kOverflowMessage); }
void RaiseRangeCheck() { throw TRunError(kRangeCheckMessage); }
void RaiseDateEncode() { throw TRunError(kDateEncodeMessage); }

void RaiseNotAnInteger(std::string_view text) {
  std::string message = "'";
  message += text;
  message += "' is not a valid integer value";
  throw TRunError(message);
}

long double Checked(long double v) {
  if (std::isnan(v)) RaiseInvalidOp();
  if (std::isinf(v)) RaiseOverflow();
  return v;
}

long double CheckedDiv(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) RaiseInvalidOp();
  if (b == 0) {
    if (a == 0) RaiseInvalidOp();
    RaiseDivByZero();
  }
  return Checked(a / b);
}

namespace {

// The square root of 1 - x^2 for |x| <= 1, the other leg of the unit triangle.
long double OtherLeg(long double x) { return std::sqrt(1.0L - x * x); }

}  // namespace

long double CheckedArcCos(long double x) {
  if (std::isnan(x) || x < -1.0L || x > 1.0L) RaiseInvalidOp();
  return std::atan2(OtherLeg(x), x);
}

long double CheckedArcSin(long double x) {
  if (std::isnan(x) || x < -1.0L || x > 1.0L) RaiseInvalidOp();
  return std::atan2(x, OtherLeg(x));
}

long double ClampedArcCos(long double x) {
  if (std::isnan(x)) RaiseInvalidOp();
  return CheckedArcCos(std::fmax(-1.0L, std::fmin(1.0L, x)));
}

long double ClampedArcSin(long double x) {
  if (std::isnan(x)) RaiseInvalidOp();
  return CheckedArcSin(std::fmax(-1.0L, std::fmin(1.0L, x)));
}

int64_t TruncToInt64(long double v) {
  // -2^63 is the smallest value that fits; anything at or beyond +2^63 does not.
  constexpr long double kTwoTo63 = 9223372036854775808.0L;
  if (std::isnan(v)) RaiseInvalidOp();
  const long double t = std::trunc(v);
  if (!(t >= -kTwoTo63 && t < kTwoTo63)) RaiseInvalidOp();
  return static_cast<int64_t>(t);
}

int32_t RangeToInt32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    RaiseRangeCheck();
  }
  return static_cast<int32_t>(v);
}

int32_t TruncToInt32(long double v) { return RangeToInt32(TruncToInt64(v)); }

int64_t RoundToInt64(long double v) {
  if (std::isnan(v) || std::isinf(v)) RaiseInvalidOp();
  // nearbyint rounds by the current mode, which is to nearest with ties to even.
  return TruncToInt64(std::nearbyint(v));
}

float ToSingle(long double v) {
  if (std::isnan(v)) RaiseInvalidOp();
  if (std::fabs(v) > static_cast<long double>(FLT_MAX)) RaiseOverflow();
  return static_cast<float>(v);
}

double ToDouble(long double v) {
  if (std::isnan(v)) RaiseInvalidOp();
  if (std::fabs(v) > static_cast<long double>(DBL_MAX)) RaiseOverflow();
  return static_cast<double>(v);
}

}  // namespace zenthra
