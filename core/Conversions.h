// SPDX-License-Identifier: MIT
// Angle and text conversions: degree trigonometry, D M S text, number text, time-zone entries
// and the date serial.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zenthra {

// Degree trigonometry in extended precision. CosD and SinD convert with 0.01745329251994 (the
// thirteen-digit factor the model was fitted with), TanD with pi/180; the two differ by a
// relative 1.9e-13, so CosD(90) is about 2.97e-13, not 0. Radian arguments of 2^63 or more in
// magnitude give 0 from CosD and SinD and raise "Invalid floating point operation" from TanD.
constexpr long double kCosSinDegToRad = 0.01745329251994L;
constexpr long double kTanDegToRad = 0.017453292519943295769L;
long double CosD(long double degrees);
// Sine, cosine and tangent of radians in extended precision, within an ulp or so of the exact
// value; the solar model's own radian functions.
long double SinRad(long double radians);
long double CosRad(long double radians);
long double TanRad(long double radians);
long double SinD(long double degrees);
long double TanD(long double degrees);

// Reads D M S text: up to three blank-separated fields (whole degrees, whole minutes, decimal
// seconds) with an optional "-" before the whole. Fields are not range-tested ("10 -30" is 9.5,
// "0 90" is 1.5, "$20" is 32). Writes the value on every call: the angle in degrees on success,
// 0 on failure.
// ParseDMS("32 45 22", v, ".") == true, v == 32.756111...
bool ParseDMS(std::string_view text, long double& value, std::string_view decimalSeparator);

// A whole number as the D M S reader reads a degrees or minutes field: optional leading blanks,
// an optional sign, decimal digits, or hexadecimal behind "$", "x", "X", "0x" or "0X"; it must
// fit a 32-bit signed integer. False when the text is not such a number.
bool TryReadWholeNumber(std::string_view text, int32_t& value);

// A decimal number as the D M S reader reads a seconds field: optional leading blanks, an
// optional sign, digits with at most one decimal separator, an optional exponent, optional
// trailing blanks; a lone separator reads as 0. False when the text is not such a number or its
// value is beyond the extended range.
bool TryReadDecimalNumber(std::string_view text, std::string_view decimalSeparator,
                          long double& value);

// Writes an angle as fixed-layout D M S text: degrees right-aligned in 3 ("-" when negative,
// also before 0), minutes in 2, seconds with 2 decimals in 5. Seconds that would show as "60.00"
// carry into the minutes, and 60 minutes into the degrees. Whole degrees beyond the 32-bit range
// raise "Range check error", NaN and infinities "Invalid floating point operation".
// FormatDMS(-0.5, ".") == " -0 30  0.00"; FormatDMS(179.99999999999, ".") == "180  0  0.00"
std::string FormatDMS(long double degrees, std::string_view decimalSeparator);

// Number text: the magnitude rounded to 18 significant digits (a tie to even), then to the given
// decimals (a half away from zero); no negative zero; at least one digit before the separator;
// right-aligned to the width (counted in characters) with blanks in front and never cut. NaN and
// infinities raise "Invalid floating point operation".
// NumberText(70.25, 6, 1, ".") == "  70.3"; NumberText(-0.004, 0, 2, ".") == "0.00"
std::string NumberText(long double value, int width, int decimals,
                       std::string_view decimalSeparator);

// A whole number in decimal digits, "-" when negative, right-aligned to the width.
std::string IntText(int64_t value, int width);

// Offset from GMT in hours, east positive, of a zone list entry such as "GMT-03:30 Newfoundland":
// characters 4 to 6 read as a whole number, then a half hour more (away from zero) when
// characters 8 and 9 are "30". Characters 4 to 6 that are no whole number raise
// "'<chars>' is not a valid integer value".
// ZoneHoursOf("GMT+05:30 Bombay, ...") == 5.5
long double ZoneHoursOf(std::string_view entry);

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
// The calendar date of a serial's whole part (toward zero). Serials beyond the 32-bit day range
// raise "Range check error", NaN and infinities "Invalid floating point operation".
TCivilDate DecodeDateSerial(double serial);
// Day number within the year, 1 for 1 January, 365 or 366 for 31 December. Defined for years 2 to
// 10000: year 1 and years after 10000 raise "Invalid argument to date encode", serials before
// 1 January of year 1 "Range check error".
// DayOfYearOf(37027) == 136
int32_t DayOfYearOf(double serial);

}  // namespace zenthra
