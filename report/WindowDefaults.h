// SPDX-License-Identifier: MIT
// The main window as it starts: the values its input controls hold and the sizes of the window
// and its plot box. The selected time zone is kDefaultZoneIndex of report/ZoneList.h; the date is
// today's.
#pragma once

#include <cstdint>

namespace zenthra {

inline constexpr const char* kDefaultLatitudeText = "32 45 22";
inline constexpr int32_t kDefaultNorthSouthIndex = 0;  // North
inline constexpr const char* kDefaultLongitudeText = "70 11 ";
inline constexpr int32_t kDefaultEastWestIndex = 1;    // West
inline constexpr int32_t kDefaultDaylightIndex = 0;    // no hours added
inline constexpr double kDefaultClockTime = 0.5;       // fraction of a day: 12:00:00

// The plot box is square; the window's outer size.
inline constexpr int32_t kPlotBoxPixels = 265;
inline constexpr int32_t kWindowWidthPixels = 817;
inline constexpr int32_t kWindowHeightPixels = 600;

}  // namespace zenthra
