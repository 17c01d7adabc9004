// SPDX-License-Identifier: MIT
#include "core/DmsText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/Errors.h"
#include "core/NumberText.h"

namespace zenthra {

namespace {

bool IsControlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Removes every character of code 32 or lower from both ends.
std::string_view TrimControls(std::string_view s) {
  while (!s.empty() && IsControlOrBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsControlOrBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool TryReadWholeNumber(std::string_view text, int32_t& value) {
  value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i >= text.size()) return false;
  // The magnitude may reach 2^31 only for the smallest negative value.
  constexpr int64_t kLimit = int64_t{1} << 31;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    const int digit = base == 16 ? HexValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > kLimit) return false;
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  if (signedValue > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(signedValue);
  return true;
}

bool TryReadDecimalNumber(std::string_view text, std::string_view decimalSeparator,
                          long double& value) {
  value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string ascii;  // the number rewritten with "." for the conversion
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') ascii += '-';
    ++i;
  }
  std::string mantissa;
  bool separatorSeen = false;
  int digitsSeen = 0;
  int integerDigits = 0;           // digits before the separator
  int firstSignificantDigit = -1;  // index among the digits of the first one that is not 0
  while (i < text.size()) {
    if (IsDigit(text[i])) {
      if (text[i] != '0' && firstSignificantDigit < 0) firstSignificantDigit = digitsSeen;
      mantissa += text[i];
      ++digitsSeen;
      if (!separatorSeen) ++integerDigits;
      ++i;
    } else if (!separatorSeen && !decimalSeparator.empty() &&
               text.substr(i, decimalSeparator.size()) == decimalSeparator) {
      separatorSeen = true;
      mantissa += '.';
      i += decimalSeparator.size();
    } else {
      break;
    }
  }
  if (digitsSeen == 0 && !separatorSeen) return false;
  if (digitsSeen == 0) mantissa.assign(1, '0');  // a lone separator reads as 0
  ascii += mantissa;
  int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    std::string exp = "e";
    bool expNegative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      expNegative = text[i] == '-';
      exp += text[i];
      ++i;
    }
    int expDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
      exp += text[i];
      if (exponent < 1000000) exponent = exponent * 10 + (text[i] - '0');
      ++expDigits;
      ++i;
    }
    if (expDigits == 0) return false;
    if (expNegative) exponent = -exponent;
    ascii += exp;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size()) return false;

  long double parsed = 0;
  const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), parsed);
  if (ec == std::errc::result_out_of_range) {
    // The decimal place of the first significant digit tells underflow from overflow: a number
    // too small for extended reads as zero, one too large is no number.
    const int64_t place = exponent + integerDigits - firstSignificantDigit;
    if (firstSignificantDigit < 0 || place <= 0) return true;
    return false;
  }
  if (ec != std::errc() || end != ascii.data() + ascii.size()) return false;
  value = parsed;
  return true;
}

namespace {

// The fields of D M S text as ParseDMS splits them: the sign of the whole and up to three fields
// (an absent one is empty).
struct TDmsFields {
  long double Sign = 1;
  std::string_view Degrees;
  std::string_view Minutes;
  std::string_view Seconds;
};

// Splits D M S text into its fields; false for a text that is empty after trimming.
bool SplitDmsFields(std::string_view text, TDmsFields& fields) {
  std::string_view s = TrimControls(text);
  if (s.empty()) return false;
  if (s.front() == '-') {
    fields.Sign = -1;
    s.remove_prefix(1);  // nothing is trimmed behind the sign
  }
  fields.Degrees = s;
  const size_t firstBlank = s.find(' ');
  if (firstBlank != std::string_view::npos) {
    fields.Degrees = s.substr(0, firstBlank);
    const std::string_view rest = TrimControls(s.substr(firstBlank + 1));
    const size_t secondBlank = rest.find(' ');
    if (secondBlank == std::string_view::npos) {
      fields.Minutes = rest;
    } else {
      fields.Minutes = rest.substr(0, secondBlank);
      fields.Seconds = TrimControls(rest.substr(secondBlank + 1));
    }
  }
  return true;
}

// The coordinate forms with decimals before the seconds: decimal degrees alone, or whole degrees
// and decimal minutes. The decimal field must hold a digit (a lone separator is no number here).
bool ParseDecimalDegreesOrMinutes(std::string_view text, long double& value,
                                  std::string_view decimalSeparator) {
  value = 0;
  TDmsFields fields;
  if (!SplitDmsFields(text, fields) || !fields.Seconds.empty()) return false;
  const std::string_view decimalField = fields.Minutes.empty() ? fields.Degrees : fields.Minutes;
  if (std::none_of(decimalField.begin(), decimalField.end(), IsDigit)) return false;
  long double decimal = 0;
  if (!TryReadDecimalNumber(decimalField, decimalSeparator, decimal)) return false;
  if (fields.Minutes.empty()) {
    value = decimal * fields.Sign;
    return true;
  }
  int32_t degrees = 0;
  if (!TryReadWholeNumber(fields.Degrees, degrees)) return false;
  value = (static_cast<long double>(degrees) + decimal / 60.0L) * fields.Sign;
  return true;
}

}  // namespace

bool ParseDMS(std::string_view text, long double& value, std::string_view decimalSeparator) {
  value = 0;
  TDmsFields fields;
  if (!SplitDmsFields(text, fields)) return false;
  int32_t degrees = 0;
  int32_t minutes = 0;
  long double seconds = 0;
  if (!TryReadWholeNumber(fields.Degrees, degrees)) return false;
  if (!fields.Minutes.empty() && !TryReadWholeNumber(fields.Minutes, minutes)) return false;
  if (!fields.Seconds.empty() &&
      !TryReadDecimalNumber(fields.Seconds, decimalSeparator, seconds)) {
    return false;
  }
  const long double degreesAndMinutes = static_cast<long double>(degrees) + minutes / 60.0L;
  value = (degreesAndMinutes + seconds / 3600.0L) * fields.Sign;
  return true;
}

bool ParseCoordinate(std::string_view text, long double& value,
                     std::string_view decimalSeparator) {
  // D M S text first, so that every text ParseDMS reads keeps its value; then the forms with
  // decimals before the seconds; then both again with a point, the separator of coordinates
  // copied from maps and positioning devices, where the regional separator is another.
  if (ParseDMS(text, value, decimalSeparator)) return true;
  if (ParseDecimalDegreesOrMinutes(text, value, decimalSeparator)) return true;
  if (decimalSeparator != ".") {
    if (ParseDMS(text, value, ".")) return true;
    if (ParseDecimalDegreesOrMinutes(text, value, ".")) return true;
  }
  value = 0;
  return false;
}

void CheckDmsAngle(long double degrees) {
  const long double a = std::fabs(degrees);
  if (!std::isfinite(a)) RaiseInvalidOp();
  // Whole degrees are held in 32 bits: any angle beyond them is a range fault.
  if (a >= 2147483648.0L) RaiseRangeCheck();
}

std::string FormatDMS(long double degrees, std::string_view decimalSeparator) {
  CheckDmsAngle(degrees);
  const long double a = std::fabs(degrees);
  int64_t wholeDegrees = TruncToInt32(a);
  const long double m = (a - static_cast<long double>(wholeDegrees)) * 60.0L;
  int32_t minutes = static_cast<int32_t>(std::trunc(m));
  long double seconds = (m - static_cast<long double>(minutes)) * 60.0L;
  // Seconds that would be written as 60.00 belong to the next minute.
  std::string sixty = "60";
  sixty += decimalSeparator;
  sixty += "00";
  if (NumberText(seconds, 0, 2, decimalSeparator) == sixty) {
    seconds = 0;
    ++minutes;
  }
  if (minutes == 60) {
    minutes = 0;
    ++wholeDegrees;
  }
  std::string degreesField = degrees < 0 ? "-" : "";
  degreesField += std::to_string(wholeDegrees);
  return PadLeft(std::move(degreesField), 3) + " " + IntText(minutes, 2) + " " +
         NumberText(seconds, 5, 2, decimalSeparator);
}

}  // namespace zenthra
