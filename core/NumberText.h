// SPDX-License-Identifier: MIT
// Number text: the report's numbers in fixed decimals, right-aligned in their columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zenthra {

// Number text: the magnitude rounded to 18 significant digits (a tie to even), then to the given
// decimals (a half away from zero); no negative zero; at least one digit before the separator;
// right-aligned to the width (counted in characters) with blanks in front and never cut. NaN and
// infinities raise "Invalid floating point operation".
// NumberText(70.25, 6, 1, ".") == "  70.3"; NumberText(-0.004, 0, 2, ".") == "0.00"
std::string NumberText(long double value, int width, int decimals,
                       std::string_view decimalSeparator);

// A number written in fixed decimals, with as few of them as it needs: the decimals' trailing
// zeros left out, and the separator too when none remain; "-0" is written "0". A text without
// the separator is returned as it is. FewestDecimals("998.10", ".") == "998.1";
// FewestDecimals("-0.00", ".") == "0"; FewestDecimals("1010", ".") == "1010"
std::string FewestDecimals(std::string fixedText, std::string_view decimalSeparator);

// A whole number in decimal digits, "-" when negative, right-aligned to the width.
std::string IntText(int64_t value, int width);

// Right-aligns text to `width` characters of UTF-8 (a regional separator such as U+066B takes
// two bytes but one place) with blanks in front; longer text is never cut.
std::string PadLeft(std::string text, int width);

// The magnitude (finite, not negative) to 18 significant digits as printf's "%.17Le" writes it,
// into `buffer` of `size` bytes (64 hold every value): NumberText's digits.
void SignificantDigitsText(long double magnitude, char* buffer, size_t size);

}  // namespace zenthra
