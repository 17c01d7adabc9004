// SPDX-License-Identifier: MIT
#include "ui/ZoneChoice.h"

#include <cmath>

#include "core/Errors.h"
#include "core/ZoneOffset.h"

namespace zenthra::ui {

namespace {

constexpr long double kDegreesPerZoneHour = 15.0L;
constexpr long double kMinutesPerHour = 60.0L;

}  // namespace

// When several entries share an offset the lowest index wins. The comparison is exact, so 5.4 does
// not find an entry of 5.5 hours.
std::optional<int32_t> FirstZoneWithOffset(const std::vector<std::string>& entries,
                                           long double hours) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (ZoneHoursOf(entries[i]) == hours) return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

// The index alone decides the sign, and a sign in the text is dropped: -15 gives 15 with index 0
// and -15 with index 1.
long double SignedLongitude(long double textValue, int32_t eastWestIndex) {
  const long double magnitude = std::fabs(textValue);
  return eastWestIndex > 0 ? -magnitude : magnitude;
}

std::optional<int32_t> ZoneGuessedFromLongitude(const std::vector<std::string>& entries,
                                                long double longitude) {
  // Rounding to whole degrees comes first and can change the hour: 29.6 becomes 30 and gives 2,
  // where dividing at once would give 1.
  const int64_t wholeDegrees = RoundToInt64(longitude);
  const int64_t hours =
      TruncToInt64(static_cast<long double>(wholeDegrees) / kDegreesPerZoneHour);
  return FirstZoneWithOffset(entries, static_cast<long double>(hours));
}

long double ZoneHoursOfBias(int32_t biasMinutes) {
  // A bias of 300 gives -5 and one of -330 gives 5.5.
  return -static_cast<long double>(biasMinutes) / kMinutesPerHour;
}

}  // namespace zenthra::ui
