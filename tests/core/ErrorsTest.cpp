// SPDX-License-Identifier: MIT
#include "core/Errors.h"
#include "tests/support/SystemError.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

namespace zenthra {
namespace {

using testing::MessageOf;

// Each row pairs a failing call with the exact text it must raise. The truncation rows separate
// two failures: 2^31 fits 64 bits but not 32 and gives the range error, while 2^63 fits neither
// and gives the invalid operation error.
TEST(CheckedHelpers, RaiseTheSystemsMessages) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const long double inf = std::numeric_limits<long double>::infinity();
  const struct {
    const char* what;
    // Held as a callable so that the error is raised when the loop runs the row, not while the
    // table is being built.
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"1 / 0", [] { CheckedDiv(1, 0); }, "Floating point division by zero"},
      {"-1 / -0", [] { CheckedDiv(-1, -0.0L); }, "Floating point division by zero"},
      {"0 / 0", [] { CheckedDiv(0, 0); }, "Invalid floating point operation"},
      {"huge / tiny", [] { CheckedDiv(1e4000L, 1e-4000L); }, "Floating point overflow"},
      {"trunc 2^31", [] { TruncToInt32(2147483648.0L); }, "Range check error"},
      {"trunc -2^31 - 1", [] { TruncToInt32(-2147483649.0L); }, "Range check error"},
      {"trunc 2^63", [] { TruncToInt32(9223372036854775808.0L); },
       "Invalid floating point operation"},
      {"trunc64 inf", [inf] { TruncToInt64(inf); }, "Invalid floating point operation"},
      {"round NaN", [nan] { RoundToInt64(nan); }, "Invalid floating point operation"},
      {"single of 1e39", [] { ToSingle(1e39L); }, "Floating point overflow"},
      {"double of 1e309", [] { ToDouble(1e309L); }, "Floating point overflow"},
      {"checked inf", [inf] { Checked(inf); }, "Floating point overflow"},
      {"range 2^40", [] { RangeToInt32(int64_t{1} << 40); }, "Range check error"},
      {"not an integer", [] { RaiseNotAnInteger("+x1"); }, "'+x1' is not a valid integer value"},
      {"date encode", [] { RaiseDateEncode(); }, "Invalid argument to date encode"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message) << c.what;
}

// Values at the edge of what the helpers accept, where no error may be raised.
TEST(CheckedHelpers, PassGoodValues) {
  // The fraction is dropped toward zero before the range counts: -2147483648.9 becomes -2^31,
  // which still fits, though the argument itself lies below the 32-bit minimum.
  EXPECT_EQ(TruncToInt32(-2147483648.9L), -2147483648);
  EXPECT_EQ(TruncToInt32(2147483647.9L), 2147483647);
  EXPECT_EQ(TruncToInt64(-7.9L), -7);
  // Halves go to the even neighbour: 70.5 falls to 70, 71.5 rises to 72.
  EXPECT_EQ(RoundToInt64(70.5L), 70);
  EXPECT_EQ(RoundToInt64(71.5L), 72);
  EXPECT_EQ(RoundToInt64(-22.5L), -22);
  EXPECT_EQ(ToSingle(24), 24.0f);
  EXPECT_EQ(CheckedDiv(1, 4), 0.25L);
}

}  // namespace
}  // namespace zenthra
