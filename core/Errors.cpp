// SPDX-License-Identifier: MIT
#include "core/Errors.h"

#include <cfloat>
#include <cmath>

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

int64_t RoundToInt64(long double v) {
  if (std::isnan(v) || std::isinf(v)) RaiseInvalidOp();
  // nearbyint rounds by the current mode, which is to nearest with ties to even.
  return TruncToInt64(std::nearbyint(v));
}

double ToDouble(long double v) {
  if (std::isnan(v)) RaiseInvalidOp();
  if (std::fabs(v) > static_cast<long double>(DBL_MAX)) RaiseOverflow();
  return static_cast<double>(v);
}

}  // namespace zenthra
