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
#include <vector>

namespace zenthra {

// Pixels of the desktop, x to the right and y down from the top left of its first screen.
struct TScreenPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TScreenPoint&, const TScreenPoint&) = default;
};

// An area of the desktop: its top left corner and its size in pixels.
struct TScreenRect {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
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
  std::optional<int32_t> TableClockIndex;  // the table window's clock (TClockFace's order)
  std::optional<std::string> HorizonFile;  // the skyline's file ("Horizon..."), its path

  friend bool operator==(const TWindowMemory&, const TWindowMemory&) = default;
};

// The tallest object whose shadow the window gives, in metres.
inline constexpr double kMostShadowHeightMetres = 999999.999;

// The longest text the window takes back from its memory, in bytes.
inline constexpr size_t kMostRememberedTextBytes = 256;
// The longest path of a file the window takes back (Linux's PATH_MAX).
inline constexpr size_t kMostRememberedPathBytes = 4096;

// Where a window of `width` x `height` px (its outer frame) remembered with its top left corner
// at `corner` is shown, over `screens` (the areas each screen leaves to windows): moved the
// least that makes it lie wholly on the screen that holds the corner; along a side where it is
// larger than that screen it covers the screen, its top or left edge on the screen's. None when
// no screen holds the corner (the screen it stood on is gone): the window keeps its start-up
// place.
// PlaceOnScreen({1590, 990}, 809, 569, {{0, 0, 1600, 1000}}) == TScreenPoint{791, 431}
std::optional<TScreenPoint> PlaceOnScreen(TScreenPoint corner, int32_t width, int32_t height,
                                          const std::vector<TScreenRect>& screens);

// Leaves out every value no control can take: a text longer than kMostRememberedTextBytes or
// holding a control character, an index beyond its control's items, an elevation that is not
// a number of 0 to kMaxElevationMetres, a shadow's height that is not a number above 0 and up to
// kMostShadowHeightMetres, an empty zone name or one longer than 64 bytes. (Whether Qt knows the
// zone the window decides, and where the position leaves it PlaceOnScreen, over the window's
// screens.)
void DropUnusable(TWindowMemory& memory);

}  // namespace zenthra
