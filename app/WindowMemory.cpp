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
constexpr size_t kMostZoneNameBytes = 64;

void KeepTextIfUsable(std::optional<std::string>& text, size_t mostBytes) {
  if (!text) return;
  const bool control = std::any_of(text->begin(), text->end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '\x7f';
  });
  if (control || text->size() > mostBytes) text.reset();
}

void KeepIndexIfUsable(std::optional<int32_t>& index, int32_t items) {
  if (index && (*index < 0 || *index >= items)) index.reset();
}

}  // namespace

void DropUnusable(TWindowMemory& memory) {
  KeepTextIfUsable(memory.LatitudeText, kMostRememberedTextBytes);
  KeepTextIfUsable(memory.LongitudeText, kMostRememberedTextBytes);
  KeepTextIfUsable(memory.PlaceName, kMostRememberedTextBytes);
  KeepTextIfUsable(memory.ZoneName, kMostZoneNameBytes);
  if (memory.ZoneName && memory.ZoneName->empty()) memory.ZoneName.reset();
  KeepIndexIfUsable(memory.NorthSouthIndex, kHemisphereItems);
  KeepIndexIfUsable(memory.EastWestIndex, kHemisphereItems);
  KeepIndexIfUsable(memory.ZoneEntry, static_cast<int32_t>(kTimeZoneEntries.size()));
  KeepIndexIfUsable(memory.DaylightIndex, kDaylightItems);
  KeepIndexIfUsable(memory.AnalemmaTypeIndex, kAnalemmaTypeItems);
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
