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

// Rounds first and leaves the range test to TruncToInt64, whose truncation changes nothing on a
// value already whole: 2.5 gives 2, 3.5 gives 4.
int64_t RoundToInt64(long double v) {
  if (std::isnan(v) || std::isinf(v)) RaiseInvalidOp();
  // nearbyint rounds by the current mode, which is to nearest with ties to even.
  return TruncToInt64(std::nearbyint(v));
}

double ToDouble(long double v) {
  if (std::isnan(v)) RaiseInvalidOp();
  // Tested before the cast, so an infinity raises overflow too. NaN compares false here and would
  // pass, hence its own test first.
  if (std::fabs(v) > static_cast<long double>(DBL_MAX)) RaiseOverflow();
  return static_cast<double>(v);
}

}  // namespace zenthra
