// SPDX-License-Identifier: MIT
#include "core/DateSerial.h"

#include <gtest/gtest.h>

#include <cmath>

#include <cstdint>
#include <limits>
#include <tuple>

#include "core/Errors.h"

namespace zenthra {
namespace {

// ---------------------------------------------------------------- dates

TEST(DateSerial, CountsFromTheEndOf1899) {
  EXPECT_EQ(EncodeDateSerial(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDateSerial(2001, 5, 16), 37027);
  EXPECT_EQ(EncodeDateSerial(1, 1, 1), -693593);
  EXPECT_EQ(EncodeDateSerial(9999, 12, 31), 2958465);
  EXPECT_EQ(EncodeDateSerial(1970, 1, 1), kUnixEpochSerial);  // Unix time's day 0
  EXPECT_EQ(DecodeDateSerial(37027), (TCivilDate{2001, 5, 16}));
  EXPECT_EQ(DecodeDateSerial(-1.25), (TCivilDate{1899, 12, 29}));
  EXPECT_EQ(DecodeDateSerial(EncodeDateSerial(1600, 2, 29)), (TCivilDate{1600, 2, 29}));
  for (auto [y, m, d] : {std::tuple{2001, 2, 29}, {1900, 2, 29}, {0, 1, 1}, {10000, 1, 1},
                         {2001, 13, 1}, {2001, 4, 31}}) {
    EXPECT_THROW(EncodeDateSerial(y, m, d), TRunError) << y << "-" << m << "-" << d;
  }
}

// A date serial and Unix time's days: a date before 1970 and a time of day both count toward the
// past, and a second before midnight belongs to the day before.
TEST(DateSerial, UnixDaysBothWays) {
  const struct {
    double Serial;
    int64_t Days;
  } dates[] = {{kUnixEpochSerial, 0},      {EncodeDateSerial(2026, 3, 29), 20541},
               {EncodeDateSerial(1969, 12, 31), -1}, {EncodeDateSerial(1, 1, 1), -719162},
               {kUnixEpochSerial + 0.75, 0}, {kUnixEpochSerial - 0.25, -1}};
  for (const auto& d : dates) {
    EXPECT_EQ(UnixDaysOf(d.Serial), d.Days) << d.Serial;
    EXPECT_EQ(SerialOfUnixDays(d.Days), std::floor(d.Serial)) << d.Serial;
  }
  EXPECT_EQ(WholeDaysOf(0), 0);
  EXPECT_EQ(WholeDaysOf(kSecondsPerDay - 1), 0);
  EXPECT_EQ(WholeDaysOf(kSecondsPerDay), 1);
  EXPECT_EQ(WholeDaysOf(-1), -1);
  EXPECT_EQ(WholeDaysOf(-kSecondsPerDay), -1);
  EXPECT_EQ(WholeDaysOf(-kSecondsPerDay - 1), -2);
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

// ---------------------------------------------------------------- times of day

struct TimeOfDayCase {
  long double days;
  int64_t milliseconds;
  const char* what;
};

TEST(TimeOfDayMilliseconds, RoundsToTheMillisecondAndDropsWholeDays) {
  const TimeOfDayCase cases[] = {
      {0, 0, "midnight"},
      {0.5L, 43'200'000, "noon"},
      {37027.75L, 64'800'000, "the time of day of a date serial"},
      {1, 0, "a whole day is dropped"},
      {(60'000.0L - 0.4L) / 86'400'000, 60'000, "0.4 ms short of a minute rounds up"},
      {(60'000.0L - 0.6L) / 86'400'000, 59'999, "0.6 ms short of a minute rounds to 59.999 s"},
      {1 - 0.4L / 86'400'000, 0, "rounds up into the next day, which is dropped"},
      {1.0L / 2048, 42'188, "42187.5 ms: a tie goes to the even millisecond"},
      {3.0L / 2048, 126'562, "126562.5 ms: a tie goes to the even millisecond"},
      {1e11L + 0.25L, 21'600'000, "a far day keeps its time of day"},
      {1.0675e11L, 0, "just short of 2^63 ms"},
  };
  for (const TimeOfDayCase& c : cases) {
    EXPECT_EQ(TimeOfDayMilliseconds(c.days), c.milliseconds) << c.what;
  }
}

TEST(TimeOfDayMilliseconds, NegativeSpansAreBroughtIntoTheDayByWholeDays) {
  const TimeOfDayCase cases[] = {
      {-0.00825L, 85'687'200, "-0.198 hours is 23:48:07.200"},
      {-0.25L, 64'800'000, "a quarter day before midnight is 18:00"},
      {-1.25L, 64'800'000, "the serial -1.25 is 18:00"},
      {-36521.25L, 64'800'000, "a serial of 1800 is 18:00"},
      {-1, 0, "whole negative days"},
      {-0.4L / 86'400'000, 0, "0.4 ms before midnight rounds to midnight"},
      {-0.6L / 86'400'000, 86'399'999, "0.6 ms before midnight rounds to 23:59:59.999"},
      {-1.0675e11L, 0, "just short of -2^63 ms"},
  };
  for (const TimeOfDayCase& c : cases) {
    EXPECT_EQ(TimeOfDayMilliseconds(c.days), c.milliseconds) << c.what;
  }
}

TEST(TimeOfDayMilliseconds, SpansWithoutATimeOfDayRaiseInvalidOperation) {
  for (const long double days : {std::numeric_limits<long double>::quiet_NaN(),
                                 std::numeric_limits<long double>::infinity(),
                                 -std::numeric_limits<long double>::infinity(), 1.0676e11L,
                                 -1.0676e11L, 1e300L, -1e300L}) {
    try {
      TimeOfDayMilliseconds(days);
      ADD_FAILURE() << static_cast<double>(days) << " days gave no error";
    } catch (const TRunError& e) {
      EXPECT_STREQ(e.what(), "Invalid floating point operation") << static_cast<double>(days);
    }
  }
}

TEST(DayFraction, ClockTimesAndMillisecondsGiveTheSameFraction) {
  const struct {
    int32_t hours;
    int32_t minutes;
    int32_t seconds;
    int64_t milliseconds;
    double fraction;
  } cases[] = {
      {0, 0, 0, 0, 0.0},
      {12, 0, 0, 43'200'000, 0.5},
      {18, 0, 0, 64'800'000, 0.75},
      {6, 15, 30, 22'530'000, 22530.0 / 86400},
      {23, 59, 59, 86'399'000, 86399.0 / 86400},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DayFractionOfClockTime(c.hours, c.minutes, c.seconds), c.fraction)
        << c.hours << ":" << c.minutes << ":" << c.seconds;
    EXPECT_EQ(DayFractionOfMilliseconds(c.milliseconds), c.fraction) << c.milliseconds;
  }
  EXPECT_EQ(DayFractionOfMilliseconds(86'399'999), 86'399'999.0 / 86'400'000);
}

TEST(DayFraction, EverySecondOfTheDayComesBackAsItsTimeOfDay) {
  for (int32_t second = 0; second < 86'400; ++second) {
    const double fraction = DayFractionOfClockTime(second / 3600, second / 60 % 60, second % 60);
    // The nearest double to the fraction, whether counted in seconds or in milliseconds.
    ASSERT_EQ(fraction, second / 86400.0) << second;
    const int64_t milliseconds = int64_t{second} * 1000;
    ASSERT_EQ(TimeOfDayMilliseconds(fraction), milliseconds) << second;
    // With the whole days of a date serial, also one before day 0.
    ASSERT_EQ(TimeOfDayMilliseconds(37027 + fraction), milliseconds) << second;
    ASSERT_EQ(TimeOfDayMilliseconds(-36522 + fraction), milliseconds) << second;
  }
  for (int64_t milliseconds = 0; milliseconds < kMillisecondsPerDay; milliseconds += 997) {
    ASSERT_EQ(TimeOfDayMilliseconds(DayFractionOfMilliseconds(milliseconds)), milliseconds);
  }
}

}  // namespace
}  // namespace zenthra
