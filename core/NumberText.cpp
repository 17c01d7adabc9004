// SPDX-License-Identifier: MIT
#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

namespace {

#ifdef __SIZEOF_INT128__
__extension__ typedef unsigned __int128 TUint128;

// The 18 significant digits of a double from 10^-5 to below 10^18 in exact integer arithmetic:
// the value is m 2^e, its digits the integer nearest m 2^e 10^k (k = 17 - E, E its decimal
// exponent), a tie to the even one; m 10^k stays below 2^127 for k up to 22. Answers false
// outside that range.
bool ExactSignificantDigits(double value, char* buffer, size_t size) {
  constexpr TUint128 kLow = 100000000000000000ULL;  // 10^17
  constexpr TUint128 kHigh = kLow * 10;             // 10^18
  if (!(value >= 1e-5 && value < 1e18) || size < 32) return false;
  int binaryExponent = 0;
  const double fraction = std::frexp(value, &binaryExponent);  // value = fraction 2^exp
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - binaryExponent;  // value = mantissa / 2^shift
  // 2^(exp - 1) <= value < 2^exp: the decimal exponent from log10(2), at most one off, which
  // the digits' count settles.
  int decimalExponent = static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120));
  constexpr uint64_t kPowers[] = {1ULL,
                                  10ULL,
                                  100ULL,
                                  1000ULL,
                                  10000ULL,
                                  100000ULL,
                                  1000000ULL,
                                  10000000ULL,
                                  100000000ULL,
                                  1000000000ULL,
                                  10000000000ULL,
                                  100000000000ULL,
                                  1000000000000ULL,
                                  10000000000000ULL,
                                  100000000000000ULL,
                                  1000000000000000ULL,
                                  10000000000000000ULL,
                                  100000000000000000ULL,
                                  1000000000000000000ULL,
                                  10000000000000000000ULL};
  for (int tries = 0; tries < 3; ++tries) {
    const int k = 17 - decimalExponent;
    if (k < 0 || k > 22) return false;
    TUint128 scaled = mantissa;
    if (k > 19) {
      scaled *= kPowers[19];
      scaled *= kPowers[k - 19];
    } else {
      scaled *= kPowers[k];
    }
    TUint128 digits = 0;
    bool exact = true;
    TUint128 remainder = 0;
    TUint128 half = 0;
    if (shift <= 0) {
      if (shift < -60) return false;
      digits = scaled << -shift;
    } else {
      if (shift >= 127) return false;
      digits = scaled >> shift;
      remainder = scaled & ((static_cast<TUint128>(1) << shift) - 1);
      half = static_cast<TUint128>(1) << (shift - 1);
      exact = remainder == 0;
    }
    // The decimal exponent is the one whose digits number 18.
    if (digits < kLow) {
      --decimalExponent;
      continue;
    }
    if (digits >= kHigh) {
      ++decimalExponent;
      continue;
    }
    if (!exact && (remainder > half || (remainder == half && (digits & 1) != 0))) ++digits;
    if (digits == kHigh) {
      digits = kLow;
      ++decimalExponent;
    }
    // Below 10^18: the digits in a 64-bit integer.
    auto whole = static_cast<uint64_t>(digits);
    char text[18];
    for (int i = 17; i >= 0; --i) {
      text[i] = static_cast<char>('0' + static_cast<int>(whole % 10));
      whole /= 10;
    }
    size_t at = 0;
    buffer[at++] = text[0];
    buffer[at++] = '.';
    for (int i = 1; i < 18; ++i) buffer[at++] = text[i];
    buffer[at++] = 'e';
    buffer[at++] = decimalExponent < 0 ? '-' : '+';
    const int e = std::abs(decimalExponent);
    buffer[at++] = static_cast<char>('0' + e / 10);
    buffer[at++] = static_cast<char>('0' + e % 10);
    buffer[at] = '\0';
    return true;
  }
  return false;
}
#else
// Without 128-bit integers: the standard library's conversion alone.
bool ExactSignificantDigits(double, char*, size_t) { return false; }
#endif

}  // namespace

void SignificantDigitsText(long double magnitude, char* buffer, size_t size) {
  // A value a double holds exactly (every angle and hour the outputs write) by exact integer
  // arithmetic on the double, or the standard library's exact conversion of a double, many times
  // faster than printf's of an extended value; all give the exact value's digits rounded to
  // nearest, a tie to even.
  const auto asDouble = static_cast<double>(magnitude);
  if (static_cast<long double>(asDouble) == magnitude && size > 0) {
    if (ExactSignificantDigits(asDouble, buffer, size)) return;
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
