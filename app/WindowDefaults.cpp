// SPDX-License-Identifier: MIT
#include "app/WindowDefaults.h"

#include "app/ZoneList.h"

namespace zenthra {

// Builds the start-up values in two separate halves: the raw control inputs around the caller's
// date, and a window state whose plot geometry follows from the box size.
TRawInputs DefaultRawInputs(double pickedDate) {
  TRawInputs raw;
  raw.PickedDate = pickedDate;
  raw.ZoneEntry = kTimeZoneEntries[kDefaultZoneIndex];
  raw.LongitudeText = kDefaultLongitudeText;
  raw.EastWestIndex = kDefaultEastWestIndex;
  raw.LatitudeText = kDefaultLatitudeText;
  raw.NorthSouthIndex = kDefaultNorthSouthIndex;
  raw.DaylightIndex = kDefaultDaylightIndex;
  raw.PickedTime = kDefaultClockTime;
  return raw;
}

void SetPlotGeometry(TPlotState& plot, int32_t boxWidth, int32_t boxHeight) {
  plot.CenterX = boxWidth / 2;
  plot.CenterY = boxHeight / 2;
  // Multiplied before dividing: 265 * 3 = 795, and 795 / 8 truncates to 99, while 3 / 8 taken
  // first would be 0.
  plot.EarthRadius = boxWidth * 3 / 8;
}

void ApplyFirstActivation(TZenthraState& state, int32_t plotBoxWidth, int32_t plotBoxHeight) {
  // A new record's mode is SunPath, the zero value, so None has to be set explicitly.
  state.Plot.PlotMode = TPlotMode::None;
  SetPlotGeometry(state.Plot, plotBoxWidth, plotBoxHeight);
}

TZenthraState FirstActivatedState(const TRegionalSettings& regional, int32_t plotBoxWidth,
                                  int32_t plotBoxHeight) {
  TZenthraState state;
  state.Regional = regional;
  ApplyFirstActivation(state, plotBoxWidth, plotBoxHeight);
  return state;
}

}  // namespace zenthra
