// SPDX-License-Identifier: MIT
// What the window remembers from one run to the next: the place (its coordinate texts and
// hemispheres, and the name of a place chosen by name), the zone (an entry of the list or a zone
// named by its IANA id), the daylight-saving choice, the "Precise model" box, the elevation and
// the height of the object whose shadow is asked for,
// the analemma view and where the window stood on the screen. A value not remembered (none was
// stored, or no control can take the one stored) leaves its control the start-up value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace zenthra {

struct TScreenPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TScreenPoint&, const TScreenPoint&) = default;
};

struct TWindowMemory {
  std::optional<std::string> LatitudeText;
  std::optional<int32_t> NorthSouthIndex;  // 0 North, 1 South
  std::optional<std::string> LongitudeText;
  std::optional<int32_t> EastWestIndex;    // 0 East, 1 West
  std::optional<std::string> PlaceName;    // a place chosen by its name, kept as it was stored
  std::optional<int32_t> ZoneEntry;        // an entry of the zone list...
  std::optional<std::string> ZoneName;     // ...or a zone named by its IANA id, which comes first
  std::optional<int32_t> DaylightIndex;    // the user's own choice, also under a named zone
  std::optional<bool> Precise;
  std::optional<double> ElevationMetres;
  std::optional<double> ShadowHeightMetres;  // none while no shadow is asked for
  std::optional<int32_t> AnalemmaTypeIndex;
  std::optional<TScreenPoint> Position;    // the window's outer top left corner on the screen

  friend bool operator==(const TWindowMemory&, const TWindowMemory&) = default;
};

// The tallest object whose shadow the window gives, in metres.
inline constexpr double kMostShadowHeightMetres = 999999.999;

// The longest text the window takes back from its memory, in bytes.
inline constexpr size_t kMostRememberedTextBytes = 256;

// Leaves out every value no control can take: a text longer than kMostRememberedTextBytes or
// holding a control character, an index beyond its control's items, an elevation that is not
// a number of 0 to kMaxElevationMetres, a shadow's height that is not a number above 0 and up to
// kMostShadowHeightMetres, an empty zone name or one longer than 64 bytes. (Whether
// Qt knows the zone, and whether the position lies on a screen, the window decides.)
void DropUnusable(TWindowMemory& memory);

}  // namespace zenthra
