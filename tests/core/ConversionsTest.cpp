// SPDX-License-Identifier: MIT
#include "core/Conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Errors.h"

namespace zenthra {
namespace {

constexpr long double kAngleTol = 1e-15L;

// ---------------------------------------------------------------- degree trigonometry

TEST(DegreeTrig, TwoFactorsLeaveTheirMark) {
  // CosD and SinD use the thirteen-digit factor, so right angles are not exactly hit.
  EXPECT_NEAR(CosD(90), 2.97e-13L, 0.01e-13L);
  EXPECT_NEAR(CosD(60) - 0.5L, 1.7e-13L, 0.05e-13L);
  EXPECT_NEAR(SinD(180), 5.9e-13L, 0.1e-13L);
  EXPECT_NEAR(SinD(-360), 1.19e-12L, 0.01e-12L);
  // TanD uses pi/180 itself.
  EXPECT_NEAR(TanD(45), 1.0L, 1e-18L);
  EXPECT_GT(std::fabs(TanD(90)), 1e17L);  // odd multiples of 90 give huge values, no error
}

TEST(RadianTrig, AgreesWithTheLibraryToAFewUlps) {
  // The quarter-turn reduction must pick the right quadrant and keep full extended precision,
  // on both sides of every quadrant boundary, for negative angles and far from zero.
  const auto ulpsApart = [](long double got, long double want) {
    const long double ulp = std::nextafter(std::fabs(want), 2 * std::fabs(want) + 1) -
                            std::fabs(want);
    return std::fabs(got - want) / ulp;
  };
  std::vector<long double> angles = {0.0L, 1e-30L, 0.5L, 0.785398163397448309L, 1.2L, 3.0L,
                                     4.71238898038468985769L, 6.28318530717958647692L, 100.25L,
                                     12345.678L, 1e8L, 1073741823.0L, 2e9L, 1e15L};
  for (int q = -9; q <= 9; ++q) {
    const long double boundary = q * 0.78539816339744830961566084581987572L;
    angles.push_back(std::nextafter(boundary, -100.0L));
    angles.push_back(std::nextafter(boundary, 100.0L));
  }
  for (const long double base : std::vector<long double>(angles)) angles.push_back(-base);
  for (const long double x : angles) {
    EXPECT_LE(ulpsApart(SinRad(x), std::sin(x)), 8) << static_cast<double>(x);
    EXPECT_LE(ulpsApart(CosRad(x), std::cos(x)), 8) << static_cast<double>(x);
    EXPECT_LE(ulpsApart(TanRad(x), std::tan(x)), 8) << static_cast<double>(x);
  }
}

TEST(DegreeTrig, HugeArgumentsFollowTheReductionLimit) {
  // 2^63 radians is about 5.3e20 degrees.
  EXPECT_EQ(CosD(1e21L), 0.0L);
  EXPECT_EQ(SinD(-1e21L), 0.0L);
  try {
    TanD(1e21L);
    FAIL() << "TanD of 1e21 degrees must fail";
  } catch (const TRunError& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
  EXPECT_NO_THROW(TanD(1e20L));
}

// ---------------------------------------------------------------- ParseDMS

struct ParseCase {
  const char* text;
  const char* separator;
  bool ok;
  long double value;
};

TEST(ParseDMS, ReadsTheLenientFieldGrammar) {
  const ParseCase cases[] = {
      {"32 45 22", ".", true, 32 + 45 / 60.0L + 22 / 3600.0L},
      {"  32   45   22  ", ".", true, 32 + 45 / 60.0L + 22 / 3600.0L},
      {"70 11", ".", true, 70 + 11 / 60.0L},
      {"70 11 ", ",", true, 70 + 11 / 60.0L},
      {"-0 30", ".", true, -0.5L},
      {"- 0 30", ".", false, 0},
      {"+5", ".", true, 5},
      {"10 -30", ".", true, 9.5L},
      {"0 90", ".", true, 1.5L},
      {"$20", ".", true, 32},
      {"0x10 0 0", ".", true, 16},
      {"32.5", ".", false, 0},
      {"32 45.5", ".", false, 0},
      {"32 45 22.5", ".", true, 32.75625L},
      {"32 45 22.5", ",", false, 0},
      {"32 45 22,5", ",", true, 32.75625L},
      {"32 45 22 10", ".", false, 0},
      {"32\t45", ".", false, 0},
      {"", ".", false, 0},
      {"   ", ".", false, 0},
      {"-", ".", false, 0},
      {"\t 12 \n", ".", true, 12},
      {"0 0 .", ".", true, 0},
      {"0 0 36e2", ".", true, 1},
      {"0 0 1e", ".", false, 0},
      {"2147483647", ".", true, 2147483647.0L},
      {"2147483648", ".", false, 0},
      {"-2147483648", ".", false, 0},               // the sign is taken off: 2^31 does not fit
      {"--2147483648", ".", true, 2147483648.0L},  // the field is -2^31, the sign turns it
      {"1 2 3 ", ".", true, 1 + 2 / 60.0L + 3 / 3600.0L},
      {"12a", ".", false, 0},
  };
  for (const ParseCase& c : cases) {
    long double value = 99;
    const bool ok = ParseDMS(c.text, value, c.separator);
    EXPECT_EQ(ok, c.ok) << "text '" << c.text << "' separator '" << c.separator << "'";
    EXPECT_NEAR(value, c.value, kAngleTol)
        << "text '" << c.text << "' separator '" << c.separator << "'";
  }
}

TEST(ParseDMS, ExtremeSecondsStayFinite) {
  long double value = 0;
  EXPECT_TRUE(ParseDMS("0 0 1e300", value, "."));
  EXPECT_NEAR(value / 1e300L, 1 / 3600.0L, 1e-18L);
  EXPECT_TRUE(ParseDMS("0 0 1e-99999", value, "."));  // too small reads as zero
  EXPECT_EQ(value, 0);
  EXPECT_FALSE(ParseDMS("0 0 1e99999", value, "."));  // too large is not a number
  EXPECT_EQ(value, 0);
}

// ---------------------------------------------------------------- number text

struct NumberCase {
  long double value;
  int width;
  int decimals;
  const char* want;
};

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
  EXPECT_EQ(FormatDMS(12.5L, "\u066B"), " 12 30  0\u066B00");
}

TEST(NumberText, NonFiniteValuesAreAnError) {
  for (long double v : {std::numeric_limits<long double>::quiet_NaN(),
                        std::numeric_limits<long double>::infinity(),
                        -std::numeric_limits<long double>::infinity()}) {
    EXPECT_THROW(NumberText(v, 5, 2, "."), TRunError);
  }
  EXPECT_EQ(NumberText(std::numeric_limits<long double>::max(), 0, 0, ".").size(), 4933u);
}

TEST(IntText, RightAligns) {
  EXPECT_EQ(IntText(5, 3), "  5");
  EXPECT_EQ(IntText(-5, 3), " -5");
  EXPECT_EQ(IntText(12345, 3), "12345");
}

// ---------------------------------------------------------------- FormatDMS

struct FormatCase {
  long double degrees;
  const char* want;
  const char* from;
};

TEST(FormatDMS, WritesTheFixedLayout) {
  const FormatCase cases[] = {
      {32 + 45 / 60.0L + 22 / 3600.0L, " 32 45 22.00", "\"32 45 22\""},
      {32.7561L, " 32 45 21.96", "32.7561"},
      {245.3L, "245 18  0.00", "245.3"},
      {51.3L, " 51 18  0.00", "51.3, rounding noise near a whole minute"},
      {0, "  0  0  0.00", "zero"},
      {-(70 + 11 / 60.0L), "-70 11  0.00", "\"70 11\" West"},
      {-(122 + 25 / 60.0L + 10 / 3600.0L), "-122 25 10.00", "degrees field grows"},
      {-0.5L, " -0 30  0.00", "minus sign before 0 degrees"},
      {-0.99999999999999L, " -1  0  0.00", "minutes carry away from zero"},
      // Seconds that show as 60.00 carry into the minutes.
      {10 + 0 / 60.0L + 59.996L / 3600.0L, " 10  1  0.00", "\"10 0 59.996\""},
      {179.99999999999L, "180  0  0.00", "carry through minutes into degrees"},
      {10 + 59.994L / 3600.0L, " 10  0 59.99", "just below the carry"},
      {-(10 + 59.996L / 3600.0L), "-10  1  0.00", "negative carry"},
      {2147483647.5L, "2147483647 30  0.00", "largest whole degrees"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatDMS(c.degrees, "."), c.want) << c.from;
  }
  EXPECT_EQ(FormatDMS(12.5L + 30.5L / 3600.0L, ","), " 12 30 30,50");
}

TEST(FormatDMS, RoundTripsThroughParseDMS) {
  for (long double a : {0.0L, 1.25L, 32.756111L, 89.999L, 179.5L, 359.99L, -45.125L}) {
    long double back = 0;
    ASSERT_TRUE(ParseDMS(FormatDMS(a, "."), back, ".")) << FormatDMS(a, ".");
    EXPECT_NEAR(back, a, 0.005L / 3600 + 1e-12L) << FormatDMS(a, ".");
  }
}

TEST(FormatDMS, DegreesBeyondThirtyTwoBitsAreARangeError) {
  for (long double a : {2147483648.0L, -2147483648.0L, 1e12L, 1e30L, -1e4000L}) {
    try {
      FormatDMS(a, ".");
      FAIL() << static_cast<double>(a);
    } catch (const TRunError& e) {
      EXPECT_STREQ(e.what(), "Range check error");
    }
  }
  EXPECT_THROW(FormatDMS(std::numeric_limits<long double>::quiet_NaN(), "."), TRunError);
}

// ---------------------------------------------------------------- ZoneHoursOf

TEST(ZoneHoursOf, ReadsSignHoursAndHalfHours) {
  const struct {
    const char* entry;
    long double hours;
  } cases[] = {
      {"GMT-03:30 Newfoundland", -3.5L},
      {"GMT+05:30 Bombay, Calcutta, Madras, New Delhi, Colombo", 5.5L},
      {"GMT+09:30 Adelaide, Darwin", 9.5L},
      {"GMT-00:00 GMT, Dublin, Edinburgh, London, Lisbon, Monrovia, Casablanca", 0},
      {"GMT-12:00 Eniwetok, Kwajalein", -12},
      {"GMT+01:00 Berlin", 1},
      {"GMT+05:45 Kathmandu", 5},  // only "30" adds a half hour
      {"GMT+04", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(ZoneHoursOf(c.entry), c.hours) << c.entry;
}

TEST(ZoneHoursOf, NonNumericHoursNameTheCharacters) {
  try {
    ZoneHoursOf("UTC plus one");
    FAIL();
  } catch (const TRunError& e) {
    EXPECT_STREQ(e.what(), "' pl' is not a valid integer value");
  }
  EXPECT_THROW(ZoneHoursOf("GMT"), TRunError);
}

// ---------------------------------------------------------------- dates

TEST(DateSerial, CountsFromTheEndOf1899) {
  EXPECT_EQ(EncodeDateSerial(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDateSerial(2001, 5, 16), 37027);
  EXPECT_EQ(EncodeDateSerial(1, 1, 1), -693593);
  EXPECT_EQ(EncodeDateSerial(9999, 12, 31), 2958465);
  EXPECT_EQ(DecodeDateSerial(37027), (TCivilDate{2001, 5, 16}));
  EXPECT_EQ(DecodeDateSerial(-1.25), (TCivilDate{1899, 12, 29}));
  EXPECT_EQ(DecodeDateSerial(EncodeDateSerial(1600, 2, 29)), (TCivilDate{1600, 2, 29}));
  for (auto [y, m, d] : {std::tuple{2001, 2, 29}, {1900, 2, 29}, {0, 1, 1}, {10000, 1, 1},
                         {2001, 13, 1}, {2001, 4, 31}}) {
    EXPECT_THROW(EncodeDateSerial(y, m, d), TRunError) << y << "-" << m << "-" << d;
  }
}

TEST(DayOfYearOf, CountsFromFirstJanuary) {
  const struct {
    double serial;
    int32_t day;
    const char* what;
  } cases[] = {
      {37027, 136, "16 May 2001"},
      {EncodeDateSerial(2001, 3, 1), 60, "1 March 2001"},
      {EncodeDateSerial(2004, 3, 1), 61, "1 March 2004, leap year"},
      {EncodeDateSerial(2004, 12, 31), 366, "31 December 2004"},
      {EncodeDateSerial(2005, 1, 1) + 0.7, 1, "afternoon of 1 January 2005"},
      {EncodeDateSerial(2, 1, 1), 1, "year 2"},
      {EncodeDateSerial(9999, 12, 31) + 366, 366, "31 December 10000"},
      {-1, 363, "29 December 1899, before the epoch"},
  };
  for (const auto& c : cases) EXPECT_EQ(DayOfYearOf(c.serial), c.day) << c.what;
}

TEST(DayOfYearOf, OutsideItsYearsIsAnError) {
  const struct {
    double serial;
    const char* message;
  } cases[] = {
      {EncodeDateSerial(1, 6, 1), "Invalid argument to date encode"},
      {EncodeDateSerial(9999, 12, 31) + 367, "Invalid argument to date encode"},
      {EncodeDateSerial(1, 1, 1) - 1, "Range check error"},
      {1e12, "Range check error"},
      {std::numeric_limits<double>::quiet_NaN(), "Invalid floating point operation"},
  };
  for (const auto& c : cases) {
    try {
      DayOfYearOf(c.serial);
      FAIL() << c.serial;
    } catch (const TRunError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.serial;
    }
  }
}

}  // namespace
}  // namespace zenthra
