// SPDX-License-Identifier: MIT
#include "app/WindowMemory.h"

#include <algorithm>
#include <cmath>

#include "app/ZoneList.h"
#include "core/PreciseSun.h"

namespace zenthra {

namespace {

constexpr int32_t kHemisphereItems = 2;
constexpr int32_t kDaylightItems = 3;
constexpr int32_t kAnalemmaTypeItems = 3;
// The table window's clocks: the regional one, the 12-hour and 24-hour local ones, UTC.
constexpr int32_t kTableClockItems = 4;
constexpr size_t kMostZoneNameBytes = 64;

void KeepTextIfUsable(std::optional<std::string>& text, size_t mostBytes) {
  if (!text) return;
  const bool control = std::any_of(text->begin(), text->end(), [](char c) {
    // Where char is signed, a UTF-8 byte such as 0xC3 is negative and would count as below 0x20
    // without the cast, dropping accented place names.
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
  });
  if (control || text->size() > mostBytes) text.reset();
}

void KeepIndexIfUsable(std::optional<int32_t>& index, int32_t items) {
  if (index && (*index < 0 || *index >= items)) index.reset();
}

bool Holds(const TScreenRect& screen, TScreenPoint point) {
  const int64_t x = int64_t{point.X} - screen.X;
  const int64_t y = int64_t{point.Y} - screen.Y;
  return x >= 0 && x < screen.Width && y >= 0 && y < screen.Height;
}

// The start along one side of a window of `length` at `start` on a screen's side from `first`
// of `extent`: as little moved as lets it lie within, or, longer than the side, cover it.
int64_t PlaceAlong(int64_t start, int64_t length, int64_t first, int64_t extent) {
  const int64_t last = first + extent - length;  // the start that puts its far edge on the side's
  if (last < first) return first;
  return std::clamp(start, first, last);
}

}  // namespace

std::optional<TScreenPoint> PlaceOnScreen(TScreenPoint corner, int32_t width, int32_t height,
                                          const std::vector<TScreenRect>& screens) {
  for (const TScreenRect& screen : screens) {
    if (!Holds(screen, corner)) continue;
    // Within the screen, both ends of a side lie within 32 bits.
    return TScreenPoint{
        static_cast<int32_t>(PlaceAlong(corner.X, width, screen.X, screen.Width)),
        static_cast<int32_t>(PlaceAlong(corner.Y, height, screen.Y, screen.Height))};
  }
  return std::nullopt;
}

void DropUnusable(TWindowMemory& memory) {
  KeepTextIfUsable(memory.LatitudeText, kMostRememberedTextBytes);
  KeepTextIfUsable(memory.LongitudeText, kMostRememberedTextBytes);
  KeepTextIfUsable(memory.PlaceName, kMostRememberedTextBytes);
  // A path as long as the file system takes one; an empty one is none.
  KeepTextIfUsable(memory.HorizonFile, kMostRememberedPathBytes);
  if (memory.HorizonFile && memory.HorizonFile->empty()) memory.HorizonFile.reset();
  KeepTextIfUsable(memory.ZoneName, kMostZoneNameBytes);
  if (memory.ZoneName && memory.ZoneName->empty()) memory.ZoneName.reset();
  KeepIndexIfUsable(memory.NorthSouthIndex, kHemisphereItems);
  KeepIndexIfUsable(memory.EastWestIndex, kHemisphereItems);
  KeepIndexIfUsable(memory.ZoneEntry, static_cast<int32_t>(kTimeZoneEntries.size()));
  KeepIndexIfUsable(memory.DaylightIndex, kDaylightItems);
  KeepIndexIfUsable(memory.AnalemmaTypeIndex, kAnalemmaTypeItems);
  KeepIndexIfUsable(memory.TableClockIndex, kTableClockItems);
  if (memory.ElevationMetres &&
      !(*memory.ElevationMetres >= 0 && *memory.ElevationMetres <= kMaxElevationMetres)) {
    memory.ElevationMetres.reset();
  }
  if (memory.ShadowHeightMetres &&
      !(*memory.ShadowHeightMetres > 0 && *memory.ShadowHeightMetres <= kMostShadowHeightMetres)) {
    memory.ShadowHeightMetres.reset();
  }
}

}  // namespace zenthra
