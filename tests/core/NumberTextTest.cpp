// SPDX-License-Identifier: MIT
#include "core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/Errors.h"

namespace zenthra {
namespace {

// One call and its exact text. The width is a minimum that pads on the left; it does not cut.
struct NumberCase {
  long double value;
  int width;
  int decimals;
  const char* want;
};

// Rounding takes two steps: to 18 significant digits, then half away from zero at the wanted
// decimals. The first step lets 59.995, which binary cannot hold exactly, count as a true half and
// give "60.00". A result that rounds to zero loses its minus, so -0.004 gives "0.00".
TEST(NumberText, RoundsHalfAwayAfterEighteenDigits) {
  const NumberCase cases[] = {
      {70.25L, 0, 1, "70.3"},
      {0.125L, 0, 2, "0.13"},
      {-0.005L, 0, 2, "-0.01"},
      {-0.004L, 0, 2, "0.00"},
      {59.995L, 0, 2, "60.00"},
      {70.25L, 6, 1, "  70.3"},
      {-3.456L, 4, 2, "-3.46"},   // longer than the width: written whole
      {180.04L, 5, 1, "180.0"},
      {9.96L, 5, 1, " 10.0"},
      {0.0007L, 6, 3, " 0.001"},
      {-0.3228L, 6, 3, "-0.323"},
      {0.94647L, 6, 3, " 0.946"},
      {-0.0L, 5, 2, " 0.00"},
      {0.0L, 0, 0, "0"},
      {999.9996L, 0, 3, "1000.000"},
      {1e20L, 0, 2, "100000000000000000000.00"},
      {1.5L, 0, 0, "2"},
      {1e-30L, 0, 2, "0.00"},
      {0.0049999999999999999999L, 0, 2, "0.01"},  // 18 digits first: 0.00500000000000000
  };
  for (const NumberCase& c : cases) {
    // The casts to double serve the failure message only; the call gets the full long double.
    EXPECT_EQ(NumberText(c.value, c.width, c.decimals, "."), c.want)
        << "value " << static_cast<double>(c.value) << " width " << c.width << " decimals "
        << c.decimals;
  }
}

TEST(NumberText, UsesTheRegionalSeparator) {
  EXPECT_EQ(NumberText(3.624L, 0, 2, ","), "3,62");
  EXPECT_EQ(NumberText(-3.456L, 6, 2, ","), " -3,46");
  // The width counts characters: a two-byte separator takes one place.
  EXPECT_EQ(NumberText(-3.456L, 6, 2, "\u066B"), " -3\u066B46");
}

TEST(NumberText, NonFiniteValuesAreAnError) {
  for (long double v : {std::numeric_limits<long double>::quiet_NaN(),
                        std::numeric_limits<long double>::infinity(),
                        -std::numeric_limits<long double>::infinity()}) {
    // Thrown before any text is returned, so "nan" or "inf" cannot reach the output.
    EXPECT_THROW(NumberText(v, 5, 2, "."), TRunError);
  }
  // The largest finite value still prints whole. The count assumes a long double that reaches
  // about 1.19e4932, which has 4933 digits before the point.
  EXPECT_EQ(NumberText(std::numeric_limits<long double>::max(), 0, 0, ".").size(), 4933u);
}

// A fixed-decimal text with as few decimals as it needs: the zeros of the whole part stay, the
// separator goes with the last decimal, and no negative zero is left.
TEST(FewestDecimals, DropsTrailingZerosOfTheDecimalsOnly) {
  struct Case {
    const char* fixed;
    const char* separator;
    const char* want;
  };
  const Case cases[] = {
      {"998.10", ".", "998.1"},
      {"1010.0", ".", "1010"},
      {"1010", ".", "1010"},      // no separator: the zeros are the number's own
      {"100.000000", ".", "100"},
      {"0.25", ".", "0.25"},
      {"-3.50", ".", "-3.5"},
      {"-0.00", ".", "0"},
      {"-0.000000", ".", "0"},
      {"-0", ".", "0"},
      {"0.00", ".", "0"},
      {"-0.50", ".", "-0.5"},
      {"12,500", ",", "12,5"},
      {"12,500", ".", "12,500"},  // a comma is no separator where the point is
      {"1٫50", "٫", "1٫5"},
      {"-0٫00", "٫", "0"},
      {"inf", ".", "inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FewestDecimals(c.fixed, c.separator), c.want) << c.fixed << " with " << c.separator;
  }
}

// Like NumberText, pads on the left and lets a longer number exceed the width.
TEST(IntText, RightAligns) {
  EXPECT_EQ(IntText(5, 3), "  5");
  EXPECT_EQ(IntText(-5, 3), " -5");
  EXPECT_EQ(IntText(12345, 3), "12345");
}

}  // namespace
}  // namespace zenthra

namespace zenthra {
namespace {

// NumberText's digits of a value a double holds come from integer arithmetic on the double (or
// the standard library's conversion of it); they are printf's of the extended value to the last
// digit: over doubles of every binade the outputs write (random mantissas), the ties, the halves
// and the digits' carries, and the bounds of the integer arithmetic's range.
TEST(NumberText, SignificantDigitsOfADoubleArePrintfsOfTheExtendedValue) {
  // 52429 / 2^19 and 52431 / 2^19 have 19 significant digits, the last a 5: ties to the even
  // 18th digit (kept for the first, rounded up for the second).
  std::vector<long double> values = {0.0L, 0.5L, 1.0L, 9.5L, 0.125L, 1e-7L, 123456789.0L,
                                     0.99999999999999999L, 359.99999999999997L, 1e22L, 5e-324L,
                                     std::ldexp(52429.0, -19), std::ldexp(52431.0, -19),
                                     std::ldexp(1.0, 59), 1e17, 1e18, 1e-5, 9.9999999999999999e17};
  uint64_t bits = 0x9E3779B97F4A7C15ULL;
  for (int i = 0; i < 200000; ++i) {
    bits ^= bits << 13;
    bits ^= bits >> 7;
    bits ^= bits << 17;
    // Exponents from 2^-40 to 2^64, any mantissa.
    const uint64_t exponent = 1023 - 40 + (bits >> 52) % 105;
    const uint64_t pattern = (exponent << 52) | (bits & ((uint64_t{1} << 52) - 1));
    double d = 0;
    std::memcpy(&d, &pattern, sizeof d);
    values.push_back(d);
  }
  for (const long double v : values) {
    char ours[64];
    char printfs[64];
    SignificantDigitsText(v, ours, sizeof ours);
    std::snprintf(printfs, sizeof printfs, "%.17Le", v);
    ASSERT_STREQ(ours, printfs) << static_cast<double>(v);
  }
  // A value no double holds keeps printf's digits of the extended value: the two texts of one
  // run, whatever the processor's last bits of the value.
  const long double extended = 1.0L + std::ldexp(1.0L, -60);
  char ours[64];
  char printfs[64];
  SignificantDigitsText(extended, ours, sizeof ours);
  std::snprintf(printfs, sizeof printfs, "%.17Le", extended);
  EXPECT_STREQ(ours, printfs);
  EXPECT_NE(static_cast<double>(extended), extended);
}

}  // namespace
}  // namespace zenthra
