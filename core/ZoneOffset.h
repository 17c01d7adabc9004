// SPDX-License-Identifier: MIT
// The offset from GMT of an entry of the time-zone list.
#pragma once

#include <string_view>

namespace zenthra {

// Offset from GMT in hours, east positive, of a zone list entry such as "GMT-03:30 Newfoundland":
// characters 4 to 6 read as a whole number, then a half hour more (away from zero) when
// characters 8 and 9 are "30". Characters 4 to 6 that are no whole number raise
// "'<chars>' is not a valid integer value".
// ZoneHoursOf("GMT+05:30 Bombay, ...") == 5.5
long double ZoneHoursOf(std::string_view entry);

}  // namespace zenthra
