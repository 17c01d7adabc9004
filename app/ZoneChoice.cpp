// SPDX-License-Identifier: MIT
#include "app/ZoneChoice.h"

#include <cmath>

#include "core/Errors.h"
#include "app/ZoneList.h"
#include "core/ZoneOffset.h"
#include "core/Units.h"

namespace zenthra {

namespace {

constexpr long double kDegreesPerZoneHour = 15.0L;
constexpr int32_t kDaylightOneHourShiftMin = -60;
constexpr int32_t kDaylightTwoHourShiftMin = -120;

}  // namespace

const std::vector<std::string>& ZoneEntryTexts() {
  static const std::vector<std::string> kEntries(kTimeZoneEntries.begin(), kTimeZoneEntries.end());
  return kEntries;
}

std::optional<int32_t> FirstZoneWithOffset(const std::vector<std::string>& entries,
                                           long double hours) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (ZoneHoursOf(entries[i]) == hours) return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

long double SignedLongitude(long double textValue, int32_t eastWestIndex) {
  const long double magnitude = std::fabs(textValue);
  return eastWestIndex > 0 ? -magnitude : magnitude;
}

std::optional<int32_t> ZoneGuessedFromLongitude(const std::vector<std::string>& entries,
                                                long double longitude) {
  const int64_t wholeDegrees = RoundToInt64(longitude);
  const int64_t hours =
      TruncToInt64(static_cast<long double>(wholeDegrees) / kDegreesPerZoneHour);
  return FirstZoneWithOffset(entries, static_cast<long double>(hours));
}

long double ZoneHoursOfBias(int32_t biasMinutes) {
  return -static_cast<long double>(biasMinutes) / kMinutesPerHour;
}

std::optional<int32_t> DaylightIndexOfBias(int32_t daylightBiasMinutes) {
  switch (daylightBiasMinutes) {
    case kDaylightOneHourShiftMin:
      return 1;
    case kDaylightTwoHourShiftMin:
      return 2;
    default:
      return std::nullopt;
  }
}

}  // namespace zenthra
