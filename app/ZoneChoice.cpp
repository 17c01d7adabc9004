// SPDX-License-Identifier: MIT
#include "app/ZoneChoice.h"

#include <cmath>

#include "core/Errors.h"
#include "app/ZoneList.h"
#include "core/ZoneOffset.h"
#include "core/Units.h"

namespace zenthra {

namespace {

// Turns longitudes, offsets in minutes and typed text into choices for the zone field, an empty
// optional meaning that nothing fits. The longitude guess is reduced to whole hours and handed to
// the offset search. Typed text is compared only after Folded has brought both sides to the same
// form.
constexpr long double kDegreesPerZoneHour = 15.0L;
constexpr int32_t kDaylightOneHourShiftMin = -60;
constexpr int32_t kDaylightTwoHourShiftMin = -120;

// The text without blanks at either end, its letters in lower case (ASCII: entries and zone ids
// are ASCII) and, where `blankIsUnderscore`, each blank an underscore.
std::string Folded(std::string_view text, bool blankIsUnderscore) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Only spaces are replaced; a tab is trimmed at the ends but kept inside the text.
    if (blankIsUnderscore && c == ' ') c = '_';
  }
  return folded;
}

}  // namespace

const std::vector<std::string>& ZoneEntryTexts() {
  static const std::vector<std::string> kEntries(kTimeZoneEntries.begin(), kTimeZoneEntries.end());
  return kEntries;
}

std::optional<int32_t> FirstZoneWithOffset(const std::vector<std::string>& entries,
                                           long double hours) {
  for (size_t i = 0; i < entries.size(); ++i) {
    // Compared without tolerance, so the hours passed in must be exact; quarter hours such as 5.75
    // are exact in binary. Among entries sharing an offset the earliest wins.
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
  // Rounding comes before the division: 14.6 becomes 15 and gives hour 1, where truncating 14.6 /
  // 15 would give 0.
  const int64_t wholeDegrees = RoundToInt64(longitude);
  const int64_t hours =
      TruncToInt64(static_cast<long double>(wholeDegrees) / kDegreesPerZoneHour);
  return FirstZoneWithOffset(entries, static_cast<long double>(hours));
}

long double ZoneHoursOfBias(int32_t biasMinutes) {
  // Converted before the sign changes, so negating the smallest int32_t cannot overflow and the
  // division keeps its fraction.
  return -static_cast<long double>(biasMinutes) / kMinutesPerHour;
}

std::optional<int32_t> ItemTyped(const std::vector<std::string>& items, std::string_view typed) {
  const std::string wanted = Folded(typed, false);
  if (wanted.empty()) return std::nullopt;
  for (size_t i = 0; i < items.size(); ++i) {
    if (Folded(items[i], false) == wanted) return static_cast<int32_t>(i);
  }
  return std::nullopt;
}

std::optional<std::string> ZoneIdTyped(const std::vector<std::string>& ids, std::string_view typed) {
  const std::string wanted = Folded(typed, true);
  if (wanted.empty()) return std::nullopt;
  std::optional<std::string> byLastPart;
  int lastPartMatches = 0;
  for (const std::string& id : ids) {
    const std::string folded = Folded(id, true);
    // A full match returns at once, even after last-part matches were counted, so a complete id
    // wins wherever it stands in the list.
    if (folded == wanted) return id;
    // Only the part after the last slash counts: for a three-part id, the last two parts typed
    // together do not match.
    const size_t slash = folded.rfind('/');
    if (slash != std::string::npos && folded.compare(slash + 1, std::string::npos, wanted) == 0) {
      byLastPart = id;
      ++lastPartMatches;
    }
  }
  // With two or more matches byLastPart holds just the latest, so the count decides whether it may
  // be returned.
  if (lastPartMatches == 1) return byLastPart;
  return std::nullopt;
}

std::string UnknownZoneMessage(std::string_view typed) {
  return "Unknown time zone '" + std::string(typed) +
         "': choose an entry of the list or type a zone name such as Europe/Berlin";
}

std::optional<int32_t> DaylightIndexOfBias(int32_t daylightBiasMinutes) {
  switch (daylightBiasMinutes) {
    case kDaylightOneHourShiftMin:
      return 1;
    case kDaylightTwoHourShiftMin:
      return 2;
    // A shift of 0 ends here too, so none does not tell an absent shift from an unlisted one.
    default:
      return std::nullopt;
  }
}

}  // namespace zenthra
