// SPDX-License-Identifier: MIT
#include "cli/OptionValues.h"

#include <QByteArray>
#include <QDate>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "core/DateSerial.h"
#include "plot/Analemma.h"

namespace zenthra {

namespace {

// The names of the analemma views, in the order of the window's analemma type box.
struct TAnalemmaViewName {
  const char* Name;
  TAnalemmaType Type;
};
constexpr TAnalemmaViewName kAnalemmaViewNames[] = {
    {"shadow", TAnalemmaType::Shadow},
    {"south", TAnalemmaType::CameraSouth},
    {"sun", TAnalemmaType::CameraAtSun},
};

}  // namespace

bool ReadUnsigned(std::string_view text, size_t maxDigits, int32_t& value) {
  if (text.empty() || text.size() > maxDigits) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{};
}

std::optional<double> ReadIsoDate(std::string_view text) {
  int32_t year = 0, month = 0, day = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' ||
      !ReadUnsigned(text.substr(0, 4), 4, year) || !ReadUnsigned(text.substr(5, 2), 2, month) ||
      !ReadUnsigned(text.substr(8, 2), 2, day)) {
    return std::nullopt;
  }
  // Qt's calendar is the proleptic Gregorian one of the date serial, but it has years before 1.
  if (year < kFirstComputableYear || !QDate::isValid(year, month, day)) return std::nullopt;
  return EncodeDateSerial(year, month, day);
}

std::optional<int32_t> ReadYear(std::string_view text) {
  int32_t year = 0;
  if (!ReadUnsigned(text, 4, year) || text.size() != 4 || year < kFirstComputableYear) {
    return std::nullopt;
  }
  return year;
}

std::optional<double> ReadClockTime(std::string_view text) {
  int32_t hour = 0, minute = 0, second = 0;
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || !ReadUnsigned(text.substr(0, colon), 2, hour)) {
    return std::nullopt;
  }
  std::string_view rest = text.substr(colon + 1);
  const size_t colon2 = rest.find(':');
  if (colon2 != std::string_view::npos) {
    const std::string_view seconds = rest.substr(colon2 + 1);
    if (seconds.size() != 2 || !ReadUnsigned(seconds, 2, second)) return std::nullopt;
    rest = rest.substr(0, colon2);
  }
  if (rest.size() != 2 || !ReadUnsigned(rest, 2, minute)) return std::nullopt;
  if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
  return DayFractionOfClockTime(hour, minute, second);
}

std::optional<double> ReadDecimalDegrees(std::string_view text, double limit) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  const size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  const auto allDigits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || whole.size() > 3 || !allDigits(whole) || !allDigits(fraction) ||
      (point != std::string_view::npos && fraction.empty()) || fraction.size() > 15) {
    return std::nullopt;
  }
  // from_chars takes no leading '+'.
  const std::string_view number = text.front() == '+' ? text.substr(1) : text;
  double value = 0;
  if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc{}) {
    return std::nullopt;
  }
  if (!(std::fabs(value) <= limit)) return std::nullopt;
  return value;
}

std::optional<TReportOptions::TPlace> ReadPlace(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<double> lat = ReadDecimalDegrees(text.substr(0, comma), 90);
  const std::optional<double> lon = ReadDecimalDegrees(text.substr(comma + 1), 180);
  if (!lat || !lon) return std::nullopt;
  return TReportOptions::TPlace{*lat, *lon};
}

// Nothing but this shape reaches the zone data, so that a name can never stand for a path
// outside it ("..", a leading "/").
bool IsZoneNameShape(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  bool partStart = true;
  for (const char c : name) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (partStart) {
      if (!letter) return false;
      partStart = false;
      continue;
    }
    if (c == '/') {
      partStart = true;
    } else if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-' && c != '+') {
      return false;
    }
  }
  return !partStart;
}

QTimeZone ZoneNamed(const std::string& name) {
  if (name == "system") return QTimeZone::systemTimeZone();
  if (!IsZoneNameShape(name)) return QTimeZone();
  return QTimeZone(QByteArray::fromStdString(name));
}

std::optional<int32_t> ReadAnalemmaView(std::string_view text) {
  std::optional<int32_t> index;
  for (const TAnalemmaViewName& view : kAnalemmaViewNames) {
    if (text == view.Name) index = static_cast<int32_t>(view.Type);
  }
  return index;
}

const char* AnalemmaViewName(int32_t index) {
  return kAnalemmaViewNames[static_cast<size_t>(index)].Name;
}

}  // namespace zenthra
