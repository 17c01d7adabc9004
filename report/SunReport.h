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

// Sets PlotMode to SunPath and asks the plot box to repaint.
void ShowSunPath(TZenthraState& state, IZenthraView& view);

// "Compute Sunrise/Sunset": gathers the inputs, computes the sun for the entered instant,
// switches the plot to the sun path and appends the report (emptying the area first when the
// analemma was shown). Does nothing while state.Tag > 0 or when a coordinate is unreadable.
void ShowBtnClick(TZenthraState& state, IZenthraView& view);

}  // namespace zenthra
