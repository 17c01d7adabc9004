// SPDX-License-Identifier: MIT
// The date serial and its calendar dates.
#pragma once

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

}  // namespace zenthra
