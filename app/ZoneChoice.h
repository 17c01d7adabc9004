// SPDX-License-Identifier: MIT
// Choosing an entry of the window's zone list and a daylight-saving choice: from a longitude
// typed by the user, and from the offsets the operating system reports; and what a text typed
// into the zone field chooses: an entry or a zone named by its IANA id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zenthra {

// The window's zone list (app/ZoneList.h) as texts, in the order of its drop-down list.
const std::vector<std::string>& ZoneEntryTexts();

// The first entry of `entries` whose offset (ZoneHoursOf, hours east of GMT) equals `hours`
// exactly; none when no entry has that offset.
// FirstZoneWithOffset(kTimeZoneEntries, 5.5) == 21; FirstZoneWithOffset(..., 5.75) == none
std::optional<int32_t> FirstZoneWithOffset(const std::vector<std::string>& entries,
                                           long double hours);

// A longitude in degrees east as the input gathering signs it: the magnitude of the value read
// from the text, negative when the east/west choice is West (index above 0). A minus sign typed
// in the text does not turn the hemisphere round.
// SignedLongitude(-70.5, 1) == -70.5; SignedLongitude(-70.5, 0) == 70.5
long double SignedLongitude(long double textValue, int32_t eastWestIndex);

// The zone entry guessed from a longitude in degrees east: the longitude rounded to whole
// degrees (halves to the even neighbour), divided by 15 and truncated toward zero gives the
// hours, and the first entry with that offset is the guess. Whole degrees from -14 to 14 give
// hour 0, 15 to 29 hour 1, -15 to -29 hour -1. None when no entry has the offset (beyond -12 to
// 12 hours). A longitude beyond the 64-bit integer range raises "Invalid floating point
// operation".
// ZoneGuessedFromLongitude(kTimeZoneEntries, -75) == 7; (..., -74) == 8; (..., 200) == none
std::optional<int32_t> ZoneGuessedFromLongitude(const std::vector<std::string>& entries,
                                                long double longitude);

// The standard offset in hours east of GMT of a Bias in minutes (UTC = local + Bias):
// ZoneHoursOfBias(300) == -5; ZoneHoursOfBias(-345) == 5.75
long double ZoneHoursOfBias(int32_t biasMinutes);

// The daylight-saving choice (hours added to local time) of a DaylightBias in minutes (minutes
// added to Bias while daylight time is in effect): -60 gives 1 and -120 gives 2; any other shift
// has no choice of its own and gives none.
// DaylightIndexOfBias(-60) == 1; DaylightIndexOfBias(-30) == none
std::optional<int32_t> DaylightIndexOfBias(int32_t daylightBiasMinutes);

// The item of `items` (the zone list's texts) a typed text names: the one it spells out, blanks
// at either end and the case of letters aside; none when it spells out none.
// ItemTyped(entries, "gmt-03:30 newfoundland ") == 9
std::optional<int32_t> ItemTyped(const std::vector<std::string>& items, std::string_view typed);

// The IANA id among `ids` a typed text names: the id it spells out, or the one id whose last part
// it spells out, the case of letters aside, a blank standing for an underscore and blanks at
// either end aside ("asia/kathmandu", "Kathmandu", "new york": America/New_York); none when it
// names no id or the last part of more than one.
std::optional<std::string> ZoneIdTyped(const std::vector<std::string>& ids, std::string_view typed);

// The message that refuses a text typed into the zone field that names neither an entry nor a
// zone: "Unknown time zone 'GMT+5:45': choose an entry of the list or type a zone name such as
// Europe/Berlin".
std::string UnknownZoneMessage(std::string_view typed);

}  // namespace zenthra
