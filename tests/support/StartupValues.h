// SPDX-License-Identifier: MIT
// The window's start-up values written out as literals, for tests: what a user sees in the
// controls after the first activation on 16 May 2001, and the geometry of its plot box. Tests
// compare the program's own defaults with these and build their inputs from them, so that a
// changed default shows as a failing test rather than moving every expectation with it.
#pragma once

#include <cstdint>

#include "core/Inputs.h"

namespace zenthra::testing {

// 16 May 2001, the date the window defaults are checked with; day 136 of the year.
inline constexpr double kDefaultDate = 37027;
inline constexpr const char* kEasternZoneEntry =
    "GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima ";
inline constexpr int32_t kEasternZoneIndex = 7;
inline constexpr const char* kStartLongitudeText = "70 11 ";
inline constexpr const char* kStartLatitudeText = "32 45 22";
inline constexpr double kNoon = 0.5;

// The plot box of 265 x 265 pixels: centre and earth disc radius.
inline constexpr int32_t kStartBoxPixels = 265;
inline constexpr int32_t kStartCenter = 132;
inline constexpr int32_t kStartEarthRadius = 99;

// The window's input defaults: 70 11 West, 32 45 22 North, the Eastern zone, no daylight
// saving, noon, on 16 May 2001.
inline TRawInputs StartRawInputs() {
  TRawInputs raw;
  raw.PickedDate = kDefaultDate;
  raw.ZoneEntry = kEasternZoneEntry;
  raw.LongitudeText = kStartLongitudeText;
  raw.EastWestIndex = 1;
  raw.LatitudeText = kStartLatitudeText;
  raw.NorthSouthIndex = 0;
  raw.DaylightIndex = 0;
  raw.PickedTime = kNoon;
  return raw;
}

}  // namespace zenthra::testing
