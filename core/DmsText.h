// SPDX-License-Identifier: MIT
// D M S text: reading the typed degrees, minutes and seconds of an angle (and a coordinate typed
// in decimal degrees or minutes), and writing an angle in the report's fixed D M S layout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zenthra {

// Reads D M S text: up to three blank-separated fields (whole degrees, whole minutes, decimal
// seconds) with an optional "-" before the whole. Fields are not range-tested ("10 -30" is 9.5,
// "0 90" is 1.5, "$20" is 32). Writes the value on every call: the angle in degrees on success,
// 0 on failure.
// ParseDMS("32 45 22", v, ".") == true, v == 32.756111...
bool ParseDMS(std::string_view text, long double& value, std::string_view decimalSeparator);

// Reads a coordinate as people have it: every text ParseDMS reads, with its value, and with
// decimals in the last field before the seconds: decimal degrees ("52.52", "-33.8688") or whole
// degrees and decimal minutes ("52 31.2"). Those decimals are read as the seconds are (an
// exponent too), but must hold a digit. Decimals may be written with the regional separator or
// with a point. Writes the value on every call: the angle in degrees, 0 on failure.
// ParseCoordinate("52 31.2", v, ".") == true, v == 52.52 (to rounding); "52,52" with "," too
bool ParseCoordinate(std::string_view text, long double& value,
                     std::string_view decimalSeparator);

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

// The faults FormatDMS raises for an angle, without writing it: for a front end that must fail
// where the report would, whether or not it writes the angle.
void CheckDmsAngle(long double degrees);

}  // namespace zenthra
