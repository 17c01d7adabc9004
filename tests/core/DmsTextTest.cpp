// SPDX-License-Identifier: MIT
#include "core/DmsText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/Errors.h"

namespace zenthra {
namespace {

constexpr long double kAngleTol = 1e-15L;

// ---------------------------------------------------------------- ParseDMS

struct ParseCase {
  const char* text;
  const char* separator;
  bool ok;
  long double value;
};

// D M S text as ParseDMS reads it; ParseCoordinate must read every accepted one alike.
constexpr ParseCase kDmsCases[] = {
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

TEST(ParseDMS, ReadsTheLenientFieldGrammar) {
  for (const ParseCase& c : kDmsCases) {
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

// ---------------------------------------------------------------- ParseCoordinate

TEST(ParseCoordinate, ReadsEveryDmsTextAsParseDmsDoes) {
  for (const ParseCase& c : kDmsCases) {
    long double dms = 99;
    long double coordinate = 99;
    const bool dmsRead = ParseDMS(c.text, dms, c.separator);
    const bool read = ParseCoordinate(c.text, coordinate, c.separator);
    if (!dmsRead) continue;  // a refused D M S text may be a coordinate form of its own
    EXPECT_TRUE(read) << "text '" << c.text << "' separator '" << c.separator << "'";
    // The very same bits: the report writes back what the window read before.
    EXPECT_EQ(coordinate, dms) << "text '" << c.text << "' separator '" << c.separator << "'";
  }
}

TEST(ParseCoordinate, ReadsDecimalDegreesAndDecimalMinutes) {
  const ParseCase cases[] = {
      {"52.52", ".", true, 52.52L},
      {"-33.8688", ".", true, -33.8688L},
      {"151.2093", ".", true, 151.2093L},
      {"  52.52 ", ".", true, 52.52L},
      {".5", ".", true, 0.5L},
      {"5.", ".", true, 5},
      {"+5.25", ".", true, 5.25L},
      {"5e-1", ".", true, 0.5L},  // the decimals are read as the seconds are
      {"52 31.2", ".", true, 52 + 31.2L / 60},
      {"-0 30.5", ".", true, -(30.5L / 60)},
      {"52 -30.5", ".", true, 52 - 30.5L / 60},  // a field's own sign, as in "10 -30"
      {"$20 30.5", ".", true, 32 + 30.5L / 60},
      // The regional separator, and the point wherever the regional separator is another.
      {"52,52", ",", true, 52.52L},
      {"52 31,2", ",", true, 52 + 31.2L / 60},
      {"52.52", ",", true, 52.52L},
      {"52 31.2", ",", true, 52 + 31.2L / 60},
      {"32 45 22.5", ",", true, 32.75625L},
      {"52٫52", "٫", true, 52.52L},
      {"52.52", "٫", true, 52.52L},
      {"52,52", ".", false, 0},  // a comma is no decimal point where the point is the separator
      {"52 31,2", ".", false, 0},
      // Decimals only in the last field; a decimal field holds a digit.
      {"52.5 30", ".", false, 0},
      {"52 30.5 10", ".", false, 0},
      {"52.5.1", ".", false, 0},
      {".", ".", false, 0},
      {"52 .", ".", false, 0},
      {"- 52.5", ".", false, 0},
      {"52.5a", ".", false, 0},
      {"52.5 N", ".", false, 0},
      {"1e99999", ".", false, 0},
  };
  for (const ParseCase& c : cases) {
    long double value = 99;
    const bool ok = ParseCoordinate(c.text, value, c.separator);
    EXPECT_EQ(ok, c.ok) << "text '" << c.text << "' separator '" << c.separator << "'";
    EXPECT_NEAR(value, c.value, kAngleTol)
        << "text '" << c.text << "' separator '" << c.separator << "'";
  }
}

TEST(ParseCoordinate, EachFormOfAPlaceIsWrittenBackAlike) {
  // The report writes a coordinate as D M S text: a place typed in any of its forms reads the
  // same.
  const struct {
    const char* decimalDegrees;
    const char* decimalMinutes;
    const char* dms;
    const char* written;
  } cases[] = {
      {"52.52", "52 31.2", "52 31 12", " 52 31 12.00"},
      {"33.8688", "33 52.128", "33 52 7.68", " 33 52  7.68"},
      {"151.2093", "151 12.558", "151 12 33.48", "151 12 33.48"},
      {"0.5", "0 30", "0 30 0", "  0 30  0.00"},
  };
  for (const auto& c : cases) {
    for (const char* text : {c.decimalDegrees, c.decimalMinutes, c.dms}) {
      long double value = 0;
      ASSERT_TRUE(ParseCoordinate(text, value, ".")) << text;
      EXPECT_EQ(FormatDMS(value, "."), c.written) << text;
    }
  }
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
  // The seconds field counts characters: a two-byte separator takes one place.
  EXPECT_EQ(FormatDMS(12.5L, "\u066B"), " 12 30  0\u066B00");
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

}  // namespace
}  // namespace zenthra
