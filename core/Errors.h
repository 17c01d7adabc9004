// SPDX-License-Identifier: MIT
// The system's run-time errors and the small checked helpers that raise them.
//
// Every arithmetic fault the solar model can meet (an inverse sine or cosine outside [-1, 1], a
// division by zero, a value too large for its integer or floating field) is raised here as a
// TRunError carrying the exact message the user sees; nothing traps and nothing is undefined.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zenthra {

inline constexpr const char* kInvalidOpMessage = "Invalid floating point operation";
inline constexpr const char* kDivByZeroMessage = "Floating point division by zero";
inline constexpr const char* kOverflowMessage = "Floating point overflow";
inline constexpr const char* kRangeCheckMessage = "Range check error";
inline constexpr const char* kDateEncodeMessage = "Invalid argument to date encode";

// A run-time error of the system; what() is the message shown to the user.
class TRunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void RaiseInvalidOp();
[[noreturn]] void RaiseDivByZero();
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseRangeCheck();
[[noreturn]] void RaiseDateEncode();
// "'<text>' is not a valid integer value".
[[noreturn]] void RaiseNotAnInteger(std::string_view text);

// Passes a finite value through; NaN raises "Invalid floating point operation", an infinity
// "Floating point overflow" (inside the model every input is finite, so an infinity can only
// come from an overflow and a NaN only from an invalid operation).
inline long double Checked(long double v) {
  if (std::isnan(v)) RaiseInvalidOp();
  if (std::isinf(v)) RaiseOverflow();
  return v;
}

// a / b: x / 0 raises "Floating point division by zero", 0 / 0 "Invalid floating point
// operation", a quotient too large for extended "Floating point overflow".
inline long double CheckedDiv(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) RaiseInvalidOp();
  if (b == 0) {
    if (a == 0) RaiseInvalidOp();
    RaiseDivByZero();
  }
  return Checked(a / b);
}

// Truncation toward zero into a 64-bit integer: NaN, infinities and values beyond the 64-bit
// range raise "Invalid floating point operation".
inline int64_t TruncToInt64(long double v) {
  // -2^63 is the smallest value that fits; anything at or beyond +2^63 does not.
  constexpr long double kTwoTo63 = 9223372036854775808.0L;
  if (std::isnan(v)) RaiseInvalidOp();
  const long double t = std::trunc(v);
  if (!(t >= -kTwoTo63 && t < kTwoTo63)) RaiseInvalidOp();
  // t is whole and in range: llrint stores it exactly, without the x87 control-word switch that
  // a cast makes.
  return static_cast<int64_t>(std::llrint(t));
}
// A 64-bit integer into a 32-bit field: "Range check error" when it does not fit.
inline int32_t RangeToInt32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    RaiseRangeCheck();
  }
  return static_cast<int32_t>(v);
}
// Truncation toward zero into a 32-bit integer: as TruncToInt64, then a value outside the
// 32-bit range raises "Range check error".
inline int32_t TruncToInt32(long double v) { return RangeToInt32(TruncToInt64(v)); }
// Rounding to the nearest integer, halves to the even neighbour, into 64 bits; faults as
// TruncToInt64.
int64_t RoundToInt64(long double v);

// An extended value stored into a single or double field: rounded to the field's width; a value
// beyond its range raises "Floating point overflow", NaN "Invalid floating point operation".
inline float ToSingle(long double v) {
  if (std::isnan(v)) RaiseInvalidOp();
  if (std::fabs(v) > static_cast<long double>(FLT_MAX)) RaiseOverflow();
  return static_cast<float>(v);
}
double ToDouble(long double v);

}  // namespace zenthra
