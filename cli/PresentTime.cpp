// SPDX-License-Identifier: MIT
#include "cli/PresentTime.h"

#include <optional>
#include <string>
#include <string_view>

#include "app/ZoneClock.h"
#include "cli/OptionValues.h"

namespace zenthra {

namespace {

// "Z", "+HH:MM", "+HHMM" or "+HH" (and with '-') as seconds east of UTC, up to 18 hours.
std::optional<int32_t> ReadOffset(std::string_view text) {
  if (text == "Z" || text == "z") return 0;
  if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
  const int32_t sign = text[0] == '-' ? -1 : 1;
  std::string_view rest = text.substr(1);
  int32_t hours = 0, minutes = 0;
  if (!ReadUnsigned(rest.substr(0, 2), 2, hours) || rest.size() == 1) return std::nullopt;
  rest.remove_prefix(2);
  if (!rest.empty() && rest[0] == ':') rest.remove_prefix(1);
  if (!rest.empty() && (rest.size() != 2 || !ReadUnsigned(rest, 2, minutes))) return std::nullopt;
  if (hours > 18 || minutes > 59) return std::nullopt;
  return sign * (hours * 3600 + minutes * 60);
}

}  // namespace

std::optional<TAtInstant> ReadAtInstant(std::string_view text) {
  if (text.size() < 16 || (text[10] != 'T' && text[10] != 't' && text[10] != ' ')) {
    return std::nullopt;
  }
  const std::optional<double> date = ReadIsoDate(text.substr(0, 10));
  if (!date) return std::nullopt;
  std::string_view rest = text.substr(11);
  // The clock reading runs to the offset's sign or Z, if any.
  const size_t end = rest.find_first_of("Zz+-");
  const std::optional<double> time = ReadClockTime(rest.substr(0, end));
  if (!time) return std::nullopt;
  TAtInstant at;
  at.DateSerial = *date;
  at.SecondsOfDay = SecondsOfDayOf(*time);
  if (end != std::string_view::npos) {
    const std::optional<int32_t> offset = ReadOffset(rest.substr(end));
    if (!offset) return std::nullopt;
    at.UtcSeconds = LocalSecondsOf(at.DateSerial, at.SecondsOfDay) - *offset;
  }
  return at;
}

std::optional<int32_t> ReadRelativeDays(std::string_view text) {
  if (text == "today") return 0;
  if (text == "tomorrow") return 1;
  if (text == "yesterday") return -1;
  int32_t days = 0;
  if (text.size() < 2 || (text[0] != '+' && text[0] != '-') ||
      !ReadUnsigned(text.substr(1), 5, days)) {
    return std::nullopt;
  }
  return text[0] == '-' ? -days : days;
}

}  // namespace zenthra
