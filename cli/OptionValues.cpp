// SPDX-License-Identifier: MIT
#include "cli/OptionValues.h"

#include <QByteArray>
#include <QDate>
#include <QTimeZone>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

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

namespace {

// A decimal number as people type it: a sign, up to `mostWholeDigits` digits, a point and any
// number of decimals (a double written to its 17 significant digits, Python's repr of
// 52.520008000000004, is read to the double nearest to it, as from_chars reads every length), no
// exponent; none for any other text.
std::optional<double> PlainDecimal(std::string_view text, size_t mostWholeDigits) {
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  const size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  const auto allDigits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() || whole.size() > mostWholeDigits || !allDigits(whole) ||
      !allDigits(fraction) || (point != std::string_view::npos && fraction.empty())) {
    return std::nullopt;
  }
  // from_chars takes no leading '+'.
  const std::string_view number = text.front() == '+' ? text.substr(1) : text;
  double value = 0;
  const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec != std::errc{} || end != number.data() + number.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ReadDecimalDegrees(std::string_view text, double limit) {
  constexpr size_t kMostDegreeDigits = 3;
  const std::optional<double> value = PlainDecimal(text, kMostDegreeDigits);
  if (!value || !(std::fabs(*value) <= limit)) return std::nullopt;
  return value;
}

std::optional<double> ReadDecimalNumber(std::string_view text, double low, double high,
                                        std::string_view decimalSeparator) {
  constexpr size_t kMostWholeDigits = 9;
  std::optional<double> value = PlainDecimal(text, kMostWholeDigits);
  // The regional separator in the point's place (one only: PlainDecimal takes one point).
  const size_t separator = decimalSeparator.empty() || decimalSeparator == "."
                               ? std::string_view::npos
                               : text.find(decimalSeparator);
  if (!value && separator != std::string_view::npos) {
    std::string pointed(text);
    pointed.replace(separator, decimalSeparator.size(), ".");
    value = PlainDecimal(pointed, kMostWholeDigits);
  }
  if (!value || !(*value >= low && *value <= high)) return std::nullopt;
  return *value + 0.0;  // -0 is 0
}

std::optional<std::pair<double, double>> ReadDecimalPair(std::string_view text, double low,
                                                         double high,
                                                         std::string_view decimalSeparator) {
  std::optional<std::pair<double, double>> pair;
  for (size_t comma = text.find(','); comma != std::string_view::npos;
       comma = text.find(',', comma + 1)) {
    const auto a = ReadDecimalNumber(text.substr(0, comma), low, high, decimalSeparator);
    const auto b = ReadDecimalNumber(text.substr(comma + 1), low, high, decimalSeparator);
    if (!a || !b || !(*a < *b)) continue;
    if (pair) return std::nullopt;  // the commas read as the pair's two ways
    pair = std::pair{*a, *b};
  }
  return pair;
}

std::optional<TDegreesPlace> ReadPlace(std::string_view text) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<double> lat = ReadDecimalDegrees(text.substr(0, comma), 90);
  const std::optional<double> lon = ReadDecimalDegrees(text.substr(comma + 1), 180);
  if (!lat || !lon) return std::nullopt;
  return TDegreesPlace{*lat, *lon};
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

// The folder of the time-zone database's files, where the C library and Qt read them.
std::string ZoneDatabaseFolder() {
  const char* folder = std::getenv("TZDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo";
}

// Whether the database holds a zone file of this name: the names Qt lists and the aliases the
// database keeps as files of their own (US/Eastern, Etc/GMT+5). The "right/" files count leap
// seconds into UTC, which no civil clock does.
bool IsDatabaseZone(const std::string& name) {
  if (QTimeZone::isTimeZoneIdAvailable(QByteArray::fromStdString(name))) return true;
  if (name.rfind("right/", 0) == 0) return false;
  std::ifstream file(ZoneDatabaseFolder() + "/" + name, std::ios::binary);
  char magic[4] = {};
  return file.read(magic, sizeof magic) && std::string_view(magic, sizeof magic) == "TZif";
}

std::optional<std::string> ZoneOfTzPath() {
  const char* tz = std::getenv("TZ");
  if (tz == nullptr) return std::nullopt;
  std::string path = tz;
  if (!path.empty() && path.front() == ':') path.erase(0, 1);  // the C library's "file" mark
  if (path.empty() || path.front() != '/') return std::nullopt;
  // The file the path leads to (the local-time file is a link into the database), named by its
  // place under the database's folder.
  char* real = realpath(path.c_str(), nullptr);
  char* folder = realpath(ZoneDatabaseFolder().c_str(), nullptr);
  std::optional<std::string> name;
  if (real != nullptr && folder != nullptr) {
    const std::string file = real, root = std::string(folder) + "/";
    if (file.rfind(root, 0) == 0 && IsDatabaseZone(file.substr(root.size()))) {
      name = file.substr(root.size());
    }
  }
  std::free(real);
  std::free(folder);
  return name;
}

QTimeZone ZoneNamed(const std::string& name) {
  if (name == "system") {
    // TZ may name the zone by its file's path, which the C library takes and Qt does not.
    if (const std::optional<std::string> zone = ZoneOfTzPath()) {
      return QTimeZone(QByteArray::fromStdString(*zone));
    }
    return QTimeZone::systemTimeZone();
  }
  // A name of the database, never a rule string ("UTC+5", "Tokyo" read as a rule) or a path.
  if (!IsZoneNameShape(name) || !IsDatabaseZone(name)) return QTimeZone();
  return QTimeZone(QByteArray::fromStdString(name));
}

std::vector<std::string> NearZoneNames(const std::string& name) {
  // The names whose last part (or whole) is the given one, or begins with it, whatever the case.
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string wanted = lower(name);
  std::vector<std::string> exact, starting;
  if (wanted.empty()) return exact;
  for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
    const std::string zone = id.toStdString();
    const std::string whole = lower(zone);
    const std::string last = whole.substr(whole.rfind('/') + 1);
    if (whole == wanted || last == wanted) {
      exact.push_back(zone);
    } else if (last.rfind(wanted, 0) == 0 || whole.rfind(wanted, 0) == 0) {
      starting.push_back(zone);
    }
  }
  constexpr size_t kMostSuggestions = 5;
  std::vector<std::string>& near = exact.empty() ? starting : exact;
  if (near.size() > kMostSuggestions) near.resize(kMostSuggestions);
  return near;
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
