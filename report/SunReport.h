// SPDX-License-Identifier: MIT
// The sun report: one computation for the entered date, time and place turned into the lines of
// the report area, and the switch of the plot box to the sun's path.
#pragma once

#include <string>
#include <vector>

#include "core/State.h"
#include "app/ZenthraView.h"

namespace zenthra {

inline constexpr const char* kSunPathCaption =
    "Sun path mapped onto earth's surface and viewed from directly above current Latitude";

// The report's lines for inputs, the TSunState that ComputeSun left for them and its vector:
// 12 lines, 11 when one note replaces two lines, 10 when both do. Built whole before anything
// is shown; FormatDMS of a coordinate beyond the 32-bit degree range raises "Range check error".
std::vector<std::string> SunReportLines(const TObserverInput& input, const TSunState& sun,
                                        const TPositionVector& position,
                                        const TRegionalSettings& regional);

// The same for the window's state, written by the model it chose: with the closed formulas the
// lines above; with the precise model the same lines with its times rounded to the nearest
// minute, "none on <date>" for an event the date does not have (a sunset with no sunrise near
// the polar circles), and PreciseModelLine last.
std::vector<std::string> SunReportLines(const TZenthraState& state,
                                        const TPositionVector& position);

// The precise model's last line: the model, the year, that altitudes include refraction, and
// when they apply, that the horizon was crossed more than twice and that the year lies outside
// the Delta T fit.
// "Computed with the precise solar model (VSOP87) for 2026: times to the nearest minute,
// altitudes with refraction (1010 hPa, 10 C)."
std::string PreciseModelLine(const TSunEvents& events);

// Sets PlotMode to SunPath and asks the plot box to repaint.
void ShowSunPath(TZenthraState& state, IZenthraView& view);

// "Compute Sunrise/Sunset": gathers the inputs, computes the sun for the entered instant,
// switches the plot to the sun path and appends the report (emptying the area first when the
// analemma was shown). Does nothing while state.Tag > 0 or when a coordinate is unreadable.
void ShowBtnClick(TZenthraState& state, IZenthraView& view);

}  // namespace zenthra
