// SPDX-License-Identifier: MIT
// Dates and times of day as the system counts them: the date serial and its calendar dates, the
// time of day a span of days stands for, and the fraction of a day a clock time is.
#pragma once

#include <cmath>
#include <cstdint>

namespace zenthra {

// Date serial: days from 30 December 1899 (day 0) in the proleptic Gregorian calendar, the
// fraction the time of day. 16 May 2001 is 37027.
struct TCivilDate {
  int32_t Year = 0;
  int32_t Month = 0;
  int32_t Day = 0;
  friend bool operator==(const TCivilDate&, const TCivilDate&) = default;
};
// The serial of a date of years 1 to 9999; any other date raises "Invalid argument to date encode".
double EncodeDateSerial(int32_t year, int32_t month, int32_t day);
// The serials of the first and last dates EncodeDateSerial takes, 1 January of the year 1 and
// 31 December 9999 (formed on first use, as the serial's epoch is itself formed at start-up).
double FirstDateSerial();
double LastDateSerial();
// The calendar date (year, month and day) of a serial's whole part (toward zero). Years before 1
// are counted as astronomers count them: year 0 is the year before year 1. Serials beyond the
// 32-bit day range raise "Range check error", NaN and infinities "Invalid floating point
// operation".
TCivilDate DecodeDateSerial(double serial);
// Day number within the year, 1 for 1 January, 365 or 366 for 31 December. Defined for years 2 to
// 10000: year 1 and years after 10000 raise "Invalid argument to date encode", serials before
// 1 January of year 1 "Range check error".
// DayOfYearOf(37027) == 136
int32_t DayOfYearOf(double serial);

// The date serial of day `dayOfYear` of `year` (1 for 1 January; numbers past the year's end run
// on into the next year), for any year and day number, never raising: the days from the serial's
// epoch, as a long double.
// SerialOfDayOfYear(2001, 136) == 37027
long double SerialOfDayOfYear(int32_t year, int32_t dayOfYear);

// A time of day is a fraction of a day; a day has 86,400 seconds, 86,400,000 milliseconds.
inline constexpr int64_t kSecondsPerDay = 86'400;
inline constexpr int64_t kMillisecondsPerDay = kSecondsPerDay * 1000;
// Noon, the reading of a local date its day's model run and its clock are taken at.
inline constexpr int64_t kNoonSeconds = 12 * 3600;
// The date serial of 1 January 1970, the day Unix time counts its seconds from.
inline constexpr double kUnixEpochSerial = 25'569;

// The one passage between a date serial and the days Unix time counts: the whole days from
// 1 January 1970 to the date a serial stands for (a time of day dropped, toward the past), and
// back. Every instant of the program is seconds of UTC since 1970; a date serial enters or
// leaves it only through these.
inline int64_t UnixDaysOf(double dateSerial) {
  return static_cast<int64_t>(std::floor(dateSerial - kUnixEpochSerial));
}
inline double SerialOfUnixDays(int64_t unixDays) {
  return static_cast<double>(unixDays) + kUnixEpochSerial;
}
// The whole days of a count of seconds, toward the past: the day a second of a clock falls on.
inline int64_t WholeDaysOf(int64_t seconds) {
  return seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds - 1) / kSecondsPerDay) - 1;
}

// Milliseconds after midnight of the time of day a span of days stands for: rounded to the
// nearest millisecond (a tie to even), whole days dropped. A negative span is first brought
// into [0, 1) by adding whole days, so -0.00825 days (-0.198 hours) is 23:48:07.200, and the
// serial -1.25 is 18:00. NaN, infinities and spans beyond 2^63 ms raise "Invalid floating point
// operation".
// TimeOfDayMilliseconds(37027.75) == 64'800'000
int64_t TimeOfDayMilliseconds(long double days);

// The fraction of a day of a time `milliseconds` after midnight, the nearest double to
// milliseconds / 86,400,000; the count is taken as it is, so a day or more gives 1 or more.
// DayFractionOfMilliseconds(43'200'000) == 0.5
double DayFractionOfMilliseconds(int64_t milliseconds);
// The same for a clock time of whole hours, minutes and seconds.
// DayFractionOfClockTime(6, 15, 30) == 22530.0 / 86400
double DayFractionOfClockTime(int32_t hours, int32_t minutes, int32_t seconds);

}  // namespace zenthra
