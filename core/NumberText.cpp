// SPDX-License-Identifier: MIT
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/Errors.h"

namespace zenthra {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters of UTF-8 text: a regional separator such as U+066B takes two bytes but one place.
size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace

void SignificantDigitsText(long double magnitude, char* buffer, size_t size) {
  // A value a double holds exactly (every angle and hour the outputs write) by the standard
  // library's exact conversion of a double, many times faster than printf's of an extended
  // value; both give the exact value's digits rounded to nearest, a tie to even.
  const auto asDouble = static_cast<double>(magnitude);
  if (static_cast<long double>(asDouble) == magnitude && size > 0) {
    const std::to_chars_result r =
        std::to_chars(buffer, buffer + size - 1, asDouble, std::chars_format::scientific, 17);
    if (r.ec == std::errc()) {
      *r.ptr = '\0';
      return;
    }
  }
  std::snprintf(buffer, size, "%.17Le", magnitude);
}

std::string PadLeft(std::string text, int width) {
  const size_t characters = CharacterCount(text);
  if (width > 0 && characters < static_cast<size_t>(width)) {
    text.insert(0, static_cast<size_t>(width) - characters, ' ');
  }
  return text;
}

std::string NumberText(long double value, int width, int decimals,
                       std::string_view decimalSeparator) {
  if (!std::isfinite(value)) RaiseInvalidOp();
  if (decimals < 0) decimals = 0;
  // 18 significant digits of the magnitude, rounded to nearest with a tie to even.
  char buffer[64];
  SignificantDigitsText(std::fabs(value), buffer, sizeof buffer);
  // The digits in place (18 of them), not a string of their own: a number's text makes no more
  // than its own string where it is short.
  char digits[32];
  size_t count = 0;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (IsDigit(*p) && count < sizeof digits) digits[count++] = *p;
  }
  const int exponent = std::atoi(p + 1);
  // digits[0] stands for 10^exponent; keep those down to 10^-decimals.
  const long long kept = static_cast<long long>(exponent) + 1 + decimals;
  std::string rounded;  // the magnitude times 10^decimals, as whole digits
  if (kept >= static_cast<long long>(count)) {
    rounded.reserve(static_cast<size_t>(kept));
    rounded.assign(digits, count);
    rounded.append(static_cast<size_t>(kept) - count, '0');
  } else if (kept >= 0) {
    rounded.assign(digits, static_cast<size_t>(kept));
    if (digits[static_cast<size_t>(kept)] >= '5') {  // a half and more rounds away from zero
      long long k = kept - 1;
      for (; k >= 0; --k) {
        if (rounded[static_cast<size_t>(k)] == '9') {
          rounded[static_cast<size_t>(k)] = '0';
        } else {
          ++rounded[static_cast<size_t>(k)];
          break;
        }
      }
      if (k < 0) {
        rounded.insert(rounded.begin(), '1');
      }
    }
  }
  // Lay the digits out around the separator: the whole part without its leading zeros (0 when
  // none is left), the decimals after zeros where the digits start further right.
  const std::string_view all(rounded);
  const long long totalDigits = static_cast<long long>(rounded.size());
  const long long fractionStart = totalDigits - decimals;  // index of the first decimal
  std::string_view integerPart;
  std::string_view fractionPart = all;
  size_t fractionZeros = 0;
  if (fractionStart > 0) {
    integerPart = all.substr(0, static_cast<size_t>(fractionStart));
    fractionPart = all.substr(static_cast<size_t>(fractionStart));
  } else {
    fractionZeros = static_cast<size_t>(-fractionStart);
  }
  const size_t firstNonZero = integerPart.find_first_not_of('0');
  integerPart = firstNonZero == std::string_view::npos ? std::string_view("0")
                                                       : integerPart.substr(firstNonZero);
  const bool isZero = integerPart == "0" &&
                      fractionPart.find_first_not_of('0') == std::string_view::npos;
  std::string text;
  text.reserve(2 + integerPart.size() + decimalSeparator.size() + fractionZeros +
               fractionPart.size());
  if (value < 0 && !isZero) text += '-';
  text += integerPart;
  if (decimals > 0) {
    text += decimalSeparator;
    text.append(fractionZeros, '0');
    text += fractionPart;
  }
  return PadLeft(std::move(text), width);
}

std::string FewestDecimals(std::string fixedText, std::string_view decimalSeparator) {
  std::string& text = fixedText;
  if (text.find(decimalSeparator) != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (text.ends_with(decimalSeparator)) text.erase(text.size() - decimalSeparator.size());
  }
  return text == "-0" ? "0" : text;
}

std::string IntText(int64_t value, int width) { return PadLeft(std::to_string(value), width); }

}  // namespace zenthra
