// SPDX-License-Identifier: MIT
// Number text and D M S text of any extended value: NaN, infinities, the largest and smallest
// magnitudes, subnormals and negative zero, taken bit for bit from the input.
//
// Number text: a non-finite value raises "Invalid floating point operation"; a finite one is
// written right-aligned to at least its width, as an optional minus, digits, and the separator
// with exactly the asked decimals; never a negative zero; and its value lies within half a unit
// of the last decimal (plus the 18-significant-digit rounding) of the value given.
// D M S text: NaN and infinities raise "Invalid floating point operation", whole degrees beyond
// 32 bits "Range check error"; every other angle is written in the fixed layout and reads back to
// within the rounding of its seconds.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/DmsText.h"
#include "core/Errors.h"
#include "core/NumberText.h"
#include "fuzz/FuzzSupport.h"

namespace {

using zenthra::fuzz::Fail;
using zenthra::fuzz::Require;

constexpr long double kSignificantRelative = 5e-18L;  // 18 significant digits, a tie to even
constexpr long double kReadBackRelative = 2e-19L;     // the text read back into 64 bits
constexpr long double kTwoTo31 = 2147483648.0L;
constexpr long double kSecondsRoundingDeg = 0.005L / 3600.0L;

std::string Describe(long double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%La", value);
  return buffer;
}

size_t Characters(const std::string& text);

// A separator the layout can be checked with: one character that cannot be taken for a digit, a
// sign or a blank, as every regional decimal separator is.
bool IsPlainSeparator(const std::string& separator) {
  return Characters(separator) == 1 &&
         separator.find_first_of(std::string("0123456789 -+\0", 15)) == std::string::npos;
}

// Characters of UTF-8 text: widths are counted in characters, not bytes.
size_t Characters(const std::string& text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// The text with the regional separator as ".", read as an extended value.
long double ReadBack(std::string text, const std::string& separator) {
  if (!separator.empty()) {
    const size_t at = text.find(separator);
    if (at != std::string::npos) text.replace(at, separator.size(), ".");
  }
  return std::strtold(text.c_str(), nullptr);
}

void CheckNumberText(long double value, int width, int decimals, const std::string& separator) {
  const std::string message = zenthra::fuzz::ResultOrSystemError([&] {
    const std::string text = zenthra::NumberText(value, width, decimals, separator);
    const std::string where = "NumberText(" + Describe(value) + ", " + std::to_string(width) +
                              ", " + std::to_string(decimals) + ") == '" + zenthra::fuzz::Escaped(text) + "'";
    Require(std::isfinite(value), where + ": a non-finite value must raise");
    Require(Characters(text) >= static_cast<size_t>(std::max(width, 0)), where + ": narrower than its width");
    if (!IsPlainSeparator(separator)) return;
    size_t i = text.find_first_not_of(' ');
    Require(i != std::string::npos, where + ": no number");
    const bool negative = text[i] == '-';
    if (negative) ++i;
    const size_t integerStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    Require(i > integerStart, where + ": no digit before the separator");
    const int shownDecimals = std::max(decimals, 0);
    if (shownDecimals > 0) {
      Require(text.compare(i, separator.size(), separator) == 0, where + ": no separator");
      i += separator.size();
      const size_t fractionStart = i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
      Require(i - fractionStart == static_cast<size_t>(shownDecimals), where + ": wrong decimals");
    }
    Require(i == text.size(), where + ": stray characters");
    const long double shown = separator == "." || separator == "," ? ReadBack(text, separator)
                                                                   : NAN;
    if (negative) Require(shown != 0 || std::isnan(shown), where + ": negative zero");
    if (std::isnan(shown)) return;
    if (std::isinf(shown)) {
      // Rounded to 18 digits, the very largest magnitudes no longer fit the format.
      Require(std::fabs(value) > LDBL_MAX / 2, where + ": reads back as infinite");
      return;
    }
    const long double halfUnit = 0.5L * std::pow(10.0L, -static_cast<long double>(shownDecimals));
    const long double bound =
        (halfUnit + std::fabs(value) * (kSignificantRelative + kReadBackRelative)) * (1 + 1e-12L);
    Require(std::fabs(shown - value) <= bound, where + ": not the value given");
  });
  if (!std::isfinite(value) && message != zenthra::kInvalidOpMessage) {
    Fail("NumberText(" + Describe(value) + ") must raise the invalid operation, got '" + message + "'");
  }
  if (std::isfinite(value) && !message.empty()) {
    Fail("NumberText(" + Describe(value) + ") raised '" + message + "'");
  }
}

void CheckFormatDMS(long double degrees, const std::string& separator) {
  const std::string message = zenthra::fuzz::ResultOrSystemError([&] {
    const std::string text = zenthra::FormatDMS(degrees, separator);
    const std::string where = "FormatDMS(" + Describe(degrees) + ") == '" + zenthra::fuzz::Escaped(text) + "'";
    if (!IsPlainSeparator(separator)) return;
    const size_t last = text.size();
    // "ddd mm ss.ss": degrees in at least 3, minutes in 2, seconds in 5 characters, the
    // separator one of them.
    Require(Characters(text) >= 3 + 1 + 2 + 1 + 5, where + ": too short");
    const size_t secondsWidth = 4 + separator.size();  // in bytes
    const std::string seconds = text.substr(last - secondsWidth);
    const std::string minutes = text.substr(last - secondsWidth - 3, 2);
    Require(text[last - secondsWidth - 1] == ' ' && text[last - secondsWidth - 4] == ' ',
            where + ": fields not set apart");
    const int m = std::atoi(minutes.c_str());
    Require(m >= 0 && m < 60, where + ": minutes out of range");
    if (separator == "." || separator == ",") {
      const long double s = ReadBack(seconds, separator);
      Require(s >= 0 && s < 60, where + ": seconds out of range");
      // Just below 2^31 degrees the carry writes 2147483648, a true value that the reader's
      // 32-bit degrees field cannot take back.
      if (std::fabs(degrees) >= kTwoTo31 - 1) return;
      long double again = 0;
      Require(zenthra::ParseDMS(text, again, separator), where + ": does not read back");
      const long double bound = kSecondsRoundingDeg * 1.01L + std::fabs(degrees) * 1e-15L;
      Require(std::fabs(again - degrees) <= bound, where + ": reads back as another angle");
    }
    Require((text.find('-') != std::string::npos) == (degrees < 0), where + ": wrong sign");
  });
  const long double magnitude = std::fabs(degrees);
  const char* want = nullptr;
  if (!std::isfinite(degrees)) {
    want = zenthra::kInvalidOpMessage;
  } else if (!(magnitude < kTwoTo31)) {
    want = zenthra::kRangeCheckMessage;
  }
  if (want == nullptr ? !message.empty() : message != want) {
    Fail("FormatDMS(" + Describe(degrees) + ") raised '" + message + "', want '" +
         (want ? want : "") + "'");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  const long double value = zenthra::fuzz::ExtendedFromBytes(data);
  const int width = data.ConsumeIntegralInRange<int>(-1, 40);
  const int decimals = data.ConsumeIntegralInRange<int>(-1, 20);
  const std::string separator = zenthra::fuzz::DecimalSeparatorFrom(data);
  CheckNumberText(value, width, decimals, separator);
  CheckFormatDMS(value, separator);
  return 0;
}
