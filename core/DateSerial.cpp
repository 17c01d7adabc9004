// SPDX-License-Identifier: MIT
#include "core/DateSerial.h"

#include <cmath>

#include "core/Errors.h"

namespace zenthra {

namespace {

// Days from 1 March of year 0 based counting (proleptic Gregorian), after H. Hinnant's
// days-from-civil: exact for any year in 64 bits.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp + (mp < 10 ? 3 : -9);
  y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

const int64_t kSerialEpoch = DaysFromCivil(1899, 12, 30);

bool IsLeapYear(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int64_t y, int64_t m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

double EncodeDateSerial(int32_t year, int32_t month, int32_t day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    RaiseDateEncode();
  }
  return static_cast<double>(DaysFromCivil(year, month, day) - kSerialEpoch);
}

double FirstDateSerial() {
  static const double serial = EncodeDateSerial(1, 1, 1);
  return serial;
}

double LastDateSerial() {
  static const double serial = EncodeDateSerial(9999, 12, 31);
  return serial;
}

long double SerialOfDayOfYear(int32_t year, int32_t dayOfYear) {
  return static_cast<long double>(DaysFromCivil(year, 1, 1) - kSerialEpoch) +
         (static_cast<long double>(dayOfYear) - 1);
}

TCivilDate DecodeDateSerial(double serial) {
  const int32_t day = TruncToInt32(serial);
  int64_t y = 0, m = 0, d = 0;
  CivilFromDays(int64_t{day} + kSerialEpoch, y, m, d);
  return TCivilDate{static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d)};
}

int32_t DayOfYearOf(double serial) {
  const TCivilDate date = DecodeDateSerial(serial);
  if (date.Year < 1) RaiseRangeCheck();
  const double lastDayOfPreviousYear = EncodeDateSerial(date.Year - 1, 12, 31);
  return TruncToInt32(static_cast<long double>(serial) - lastDayOfPreviousYear);
}

namespace {

// Spans whose milliseconds reach 2^63 have no time of day that a 64-bit count can hold.
constexpr long double kTwoTo63 = 9223372036854775808.0L;
constexpr long double kMillisecondsPerDayL = static_cast<long double>(kMillisecondsPerDay);

}  // namespace

int64_t TimeOfDayMilliseconds(long double days) {
  if (!std::isfinite(days)) RaiseInvalidOp();
  if (days < 0) {
    if (!(days * kMillisecondsPerDayL > -kTwoTo63)) RaiseInvalidOp();
    days -= std::floor(days);
  }
  // RoundToInt64 raises "Invalid floating point operation" beyond the 64-bit range.
  return RoundToInt64(days * kMillisecondsPerDayL) % kMillisecondsPerDay;
}

double DayFractionOfMilliseconds(int64_t milliseconds) {
  // Both counts are exact in a double below 2^53 ms, so the quotient is the nearest double to the
  // exact fraction: the same value whether a time is counted in milliseconds or seconds.
  return static_cast<double>(milliseconds) / static_cast<double>(kMillisecondsPerDay);
}

double DayFractionOfClockTime(int32_t hours, int32_t minutes, int32_t seconds) {
  const int64_t totalSeconds = int64_t{hours} * 3600 + int64_t{minutes} * 60 + seconds;
  return DayFractionOfMilliseconds(totalSeconds * 1000);
}

}  // namespace zenthra
