// SPDX-License-Identifier: MIT
// The main window as it starts: the values its input controls hold, the sizes of the window and
// its plot box, and the state its first activation leaves. The window builds its controls from
// these values, and the command line, the benchmarks and the tests stand in for the window with
// them. The selected time zone is kDefaultZoneIndex of app/ZoneList.h; the date is today's.
#pragma once

#include <cstdint>

#include "core/Inputs.h"
#include "core/Regional.h"
#include "app/WindowState.h"

namespace zenthra {

inline constexpr const char* kDefaultLatitudeText = "32 45 22";
inline constexpr int32_t kDefaultNorthSouthIndex = 0;  // North
inline constexpr const char* kDefaultLongitudeText = "70 11 ";
inline constexpr int32_t kDefaultEastWestIndex = 1;    // West
inline constexpr int32_t kDefaultDaylightIndex = 0;    // no hours added
inline constexpr double kDefaultClockTime = 0.5;       // fraction of a day: 12:00:00
inline constexpr int32_t kDefaultAnalemmaTypeIndex = 0;  // Shadow

// What the controls hold before the first activation replaces it: the zone list's stored
// selection (GMT+01:00) and the date picker's stored date, 16 May 2001.
inline constexpr int32_t kStoredZoneIndex = 14;
inline constexpr int32_t kStoredPickerYear = 2001;
inline constexpr int32_t kStoredPickerMonth = 5;
inline constexpr int32_t kStoredPickerDay = 16;

// The plot box is square; the window's outer size, and its client area (the outer size less a
// frame of 4 pixels at the sides and the bottom and a title bar of 27) that the layout fills.
inline constexpr int32_t kPlotBoxPixels = 265;
inline constexpr int32_t kWindowWidthPixels = 817;
inline constexpr int32_t kWindowHeightPixels = 600;
inline constexpr int32_t kClientWidthPixels = 809;
inline constexpr int32_t kClientHeightPixels = 569;

// The input controls' values after the first activation, with `pickedDate` (a date serial) as
// the date: 70 11 West, 32 45 22 North, the default zone entry, no daylight saving, noon.
TRawInputs DefaultRawInputs(double pickedDate);

// The plot geometry of a plot box of the given size in pixels: its centre (width div 2,
// height div 2) and the earth disc's radius (width x 3 div 8); 132, 132 and 99 for 265 x 265.
void SetPlotGeometry(TPlotState& plot, int32_t boxWidth, int32_t boxHeight);

// What the window's first activation does to its state: nothing shown in the plot box, and the
// plot geometry of the plot box's size. (The window also selects the default zone entry and
// today's date in its controls.)
void ApplyFirstActivation(TZenthraState& state, int32_t plotBoxWidth, int32_t plotBoxHeight);

// A window state just after its first activation, writing with `regional`.
TZenthraState FirstActivatedState(const TRegionalSettings& regional = {},
                                  int32_t plotBoxWidth = kPlotBoxPixels,
                                  int32_t plotBoxHeight = kPlotBoxPixels);

}  // namespace zenthra
