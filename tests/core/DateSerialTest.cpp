// SPDX-License-Identifier: MIT
#include "core/DateSerial.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <tuple>

#include "core/Errors.h"

namespace zenthra {
namespace {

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
