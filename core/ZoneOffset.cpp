// SPDX-License-Identifier: MIT
#include "core/ZoneOffset.h"

#include <cstdint>

#include "core/DmsText.h"
#include "core/Errors.h"

namespace zenthra {

// Works by fixed character positions, so the hours must parse before the minutes are looked at.
long double ZoneHoursOf(std::string_view entry) {
  const std::string_view hoursText = entry.size() > 3 ? entry.substr(3, 3) : std::string_view{};
  int32_t hours = 0;
  if (!TryReadWholeNumber(hoursText, hours)) RaiseNotAnInteger(hoursText);
  long double h = hours;
  if (entry.size() >= 9 && entry.substr(7, 2) == "30") {
    // Moves away from zero: "GMT-03:30" reads -3 and becomes -3.5, where adding would give -2.5.
    h += h >= 0 ? 0.5L : -0.5L;
  }
  return h;
}

}  // namespace zenthra
