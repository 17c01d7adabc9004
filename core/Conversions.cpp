// SPDX-License-Identifier: MIT
#include "core/Conversions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Errors.h"

namespace zenthra {

namespace {

// From 2^63 radians on, the degree functions no longer reduce their argument.
constexpr long double kTrigLimitRad = 9223372036854775808.0L;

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

// Characters of UTF-8 text: a regional separator such as U+066B takes two bytes but one place.
size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// Right-aligns to `width` characters.
std::string PadLeft(std::string text, int width) {
  const size_t characters = CharacterCount(text);
  if (width > 0 && characters < static_cast<size_t>(width)) {
    text.insert(0, static_cast<size_t>(width) - characters, ' ');
  }
  return text;
}

}  // namespace

namespace {

// An angle in radians as r + q quarter turns, |r| about pi/4 at most. Cody and Waite's reduction
// with pi/2 split in three: the first two parts have 32 significant bits, so their products with
// a quarter-turn count below 2^30 are exact and the first difference is exact too; the remainder
// carries the last part's rounding alone. Far cheaper than the library's multi-word reduction,
// which it leaves to the rare arguments of 2^30 radians and more.
constexpr long double kPiOver2Part1 = 0x6487ed51p-30L;
constexpr long double kPiOver2Part2 = 0x85a308d3p-65L;
constexpr long double kPiOver2Part3 = 0x98cc51701b839a25p-132L;
constexpr long double kTwoOverPi = 0.63661977236758134307553505349005744814L;
constexpr long double kPiOver4 = 0.78539816339744830961566084581987572105L;
constexpr long double kFastReductionLimitRad = 0x1p30L;

struct TQuarterTurns {
  long double Rest;  // radians, about [-pi/4, pi/4]
  int Quadrant;      // quarter turns modulo 4
};

TQuarterTurns ReduceQuarterTurns(long double rad) {
  if (std::fabs(rad) <= kPiOver4) return {rad, 0};
  // The nearest count of quarter turns; which of two equally near ones is taken does not matter.
  const long double turns = rad * kTwoOverPi;
  // llrint rounds by the current mode without switching the x87 control word, as a cast would.
  const int64_t count = std::llrint(turns);
  const long double k = static_cast<long double>(count);
  const long double rest = ((rad - k * kPiOver2Part1) - k * kPiOver2Part2) - k * kPiOver2Part3;
  return {rest, static_cast<int>(count & 3)};
}

}  // namespace

long double SinRad(long double rad) {
  if (!(std::fabs(rad) < kFastReductionLimitRad)) return std::sin(rad);
  const TQuarterTurns t = ReduceQuarterTurns(rad);
  switch (t.Quadrant) {
    case 0: return std::sin(t.Rest);
    case 1: return std::cos(t.Rest);
    case 2: return -std::sin(t.Rest);
    default: return -std::cos(t.Rest);
  }
}

long double CosRad(long double rad) {
  if (!(std::fabs(rad) < kFastReductionLimitRad)) return std::cos(rad);
  const TQuarterTurns t = ReduceQuarterTurns(rad);
  switch (t.Quadrant) {
    case 0: return std::cos(t.Rest);
    case 1: return -std::sin(t.Rest);
    case 2: return -std::cos(t.Rest);
    default: return std::sin(t.Rest);
  }
}

long double TanRad(long double rad) {
  if (!(std::fabs(rad) < kFastReductionLimitRad)) return std::tan(rad);
  const TQuarterTurns t = ReduceQuarterTurns(rad);
  // An odd quarter turn: tan(r + pi/2) = -1 / tan(r). The rest is never 0 there.
  if (t.Quadrant % 2 == 0) return std::tan(t.Rest);
  return -1.0L / std::tan(t.Rest);
}

long double CosD(long double degrees) {
  if (!std::isfinite(degrees)) RaiseInvalidOp();
  const long double rad = degrees * kCosSinDegToRad;
  if (std::fabs(rad) >= kTrigLimitRad) return 0.0L;
  return CosRad(rad);
}

long double SinD(long double degrees) {
  if (!std::isfinite(degrees)) RaiseInvalidOp();
  const long double rad = degrees * kCosSinDegToRad;
  if (std::fabs(rad) >= kTrigLimitRad) return 0.0L;
  return SinRad(rad);
}

long double TanD(long double degrees) {
  if (!std::isfinite(degrees)) RaiseInvalidOp();
  const long double rad = degrees * kTanDegToRad;
  if (std::fabs(rad) >= kTrigLimitRad) RaiseInvalidOp();
  return TanRad(rad);
}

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

bool ParseDMS(std::string_view text, long double& value, std::string_view decimalSeparator) {
  value = 0;
  std::string_view s = TrimControls(text);
  if (s.empty()) return false;
  long double sign = 1;
  if (s.front() == '-') {
    sign = -1;
    s.remove_prefix(1);  // nothing is trimmed behind the sign
  }
  std::string_view degreesField = s;
  std::string_view minutesField;
  std::string_view secondsField;
  const size_t firstBlank = s.find(' ');
  if (firstBlank != std::string_view::npos) {
    degreesField = s.substr(0, firstBlank);
    const std::string_view rest = TrimControls(s.substr(firstBlank + 1));
    const size_t secondBlank = rest.find(' ');
    if (secondBlank == std::string_view::npos) {
      minutesField = rest;
    } else {
      minutesField = rest.substr(0, secondBlank);
      secondsField = TrimControls(rest.substr(secondBlank + 1));
    }
  }
  int32_t degrees = 0;
  int32_t minutes = 0;
  long double seconds = 0;
  if (!TryReadWholeNumber(degreesField, degrees)) return false;
  if (!minutesField.empty() && !TryReadWholeNumber(minutesField, minutes)) return false;
  if (!secondsField.empty() && !TryReadDecimalNumber(secondsField, decimalSeparator, seconds)) {
    return false;
  }
  const long double degreesAndMinutes = static_cast<long double>(degrees) + minutes / 60.0L;
  value = (degreesAndMinutes + seconds / 3600.0L) * sign;
  return true;
}

std::string NumberText(long double value, int width, int decimals,
                       std::string_view decimalSeparator) {
  if (!std::isfinite(value)) RaiseInvalidOp();
  if (decimals < 0) decimals = 0;
  // 18 significant digits of the magnitude, rounded to nearest with a tie to even.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p) {
    if (IsDigit(*p)) digits += *p;
  }
  const int exponent = std::atoi(p + 1);
  // digits[0] stands for 10^exponent; keep those down to 10^-decimals.
  const long long kept = static_cast<long long>(exponent) + 1 + decimals;
  std::string rounded;  // the magnitude times 10^decimals, as whole digits
  if (kept >= static_cast<long long>(digits.size())) {
    rounded = digits + std::string(static_cast<size_t>(kept) - digits.size(), '0');
  } else if (kept < 0) {
    rounded = "";
  } else {
    rounded = digits.substr(0, static_cast<size_t>(kept));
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
  // Lay the digits out around the separator.
  std::string integerPart;
  std::string fractionPart;
  const long long totalDigits = static_cast<long long>(rounded.size());
  const long long fractionStart = totalDigits - decimals;  // index of the first decimal
  if (fractionStart > 0) {
    integerPart = rounded.substr(0, static_cast<size_t>(fractionStart));
    fractionPart = rounded.substr(static_cast<size_t>(fractionStart));
  } else {
    fractionPart = std::string(static_cast<size_t>(-fractionStart), '0') + rounded;
  }
  const size_t firstNonZero = integerPart.find_first_not_of('0');
  integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
  const bool isZero = integerPart == "0" && fractionPart.find_first_not_of('0') == std::string::npos;
  std::string text;
  if (value < 0 && !isZero) text += '-';
  text += integerPart;
  if (decimals > 0) {
    text += decimalSeparator;
    text += fractionPart;
  }
  return PadLeft(std::move(text), width);
}

std::string IntText(int64_t value, int width) { return PadLeft(std::to_string(value), width); }

std::string FormatDMS(long double degrees, std::string_view decimalSeparator) {
  const long double a = std::fabs(degrees);
  if (!std::isfinite(a)) RaiseInvalidOp();
  // Whole degrees are held in 32 bits: any angle beyond them is a range fault.
  if (a >= 2147483648.0L) RaiseRangeCheck();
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

long double ZoneHoursOf(std::string_view entry) {
  const std::string_view hoursText = entry.size() > 3 ? entry.substr(3, 3) : std::string_view{};
  int32_t hours = 0;
  if (!TryReadWholeNumber(hoursText, hours)) RaiseNotAnInteger(hoursText);
  long double h = hours;
  if (entry.size() >= 9 && entry.substr(7, 2) == "30") {
    h += h >= 0 ? 0.5L : -0.5L;
  }
  return h;
}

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

}  // namespace zenthra
