// SPDX-License-Identifier: MIT
// The sun report: one computation for the entered date, time and place turned into the lines of
// the report area, and the switch of the plot box to the sun's path.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowState.h"
#include "core/SunDay.h"
#include "app/ZenthraView.h"

namespace zenthra {

inline constexpr const char* kSunPathCaption =
    "Sun path mapped onto earth's surface and viewed from directly above current Latitude";

// The zone a named zone's report names on its first line: its IANA id and the offset the
// inputs computed with (the one in force at the entered instant): "Europe/Berlin (UTC+02:00)".
std::string ZoneLabelOf(const TObserverInput& input);

// The report's lines for the gathered inputs and what `model` found for them: 12 lines, 11 when
// a note replaces two lines, 10 when both do; with the precise model its times rounded to the
// nearest minute, "none on <date>" for an event the date does not have (a sunset with no
// sunrise near the polar circles), and PreciseModelLine last. A level the sun stays above or
// below all day gives its note (RiseSetNoteOf, TwilightNoteOf). With a zone chosen by name the
// line of the place and date ends with ZoneLabelOf. Built whole before anything is
// shown; FormatDMS of a coordinate beyond the 32-bit degree range raises "Range check error".
// What a report may show besides: the shadow of a vertical object of a height at the entered
// instant (the precise model's lines only).
// The moon's lines at the end of a report that has them.
inline constexpr size_t kMoonReportLineCount = 5;

struct TReportExtras {
  std::optional<double> ShadowHeight;
  // The moon's lines at the end (the precise model's report only): its rise, set and transit of
  // the date, its phase, light and place at the entered time, the next full and new moon; for
  // the observer of `MoonObserver` (none: at sea level in the standard air).
  bool Moon = false;
  const TObserverSettings* MoonObserver = nullptr;
  // With a skyline (a horizon profile), its line after the sun's levels: the first appearance
  // and the last disappearance of the date (clock hours as the report's events), and the hours
  // of direct sun within the date.
  struct TSkylineDay {
    std::string Name;
    TSunEvent VisibleSunrise, VisibleSunset;
    long double DirectSunHours = 0;
  };
  std::optional<TSkylineDay> Skyline;
};
std::vector<std::string> SunReportLines(const TObserverInput& input, const TSunResult& result,
                                        TSunModel model, const TRegionalSettings& regional,
                                        const TReportExtras& extras = {});

// The same for the window's state: its inputs, the last result, its model and settings, and the
// shadow asked for.
std::vector<std::string> SunReportLines(const TZenthraState& state);

// The notes of a day without a pair of events at the horizon ("Sun never sets", "Sun never
// rises") or at civil twilight ("no Civil Sunset", "no Civil Sunrise"); none for a level that
// is crossed.
const char* RiseSetNoteOf(TDayKind kind);
const char* TwilightNoteOf(TDayKind kind);

// The precise model's last line: the model, the year, that altitudes include refraction, and
// when they apply, that the horizon was crossed more than twice and that the year lies outside
// the Delta T fit.
// "Computed with the precise solar model (VSOP87) for 2026: times to the nearest minute,
// altitudes with refraction (1010 hPa, 10 C)."
// Its numbers (the air, the elevation) are written with the decimal separator `dp`.
std::string PreciseModelLine(const TSunDayResult& day, const std::string& dp = ".");

// The shadow of a vertical object `height` high on level ground at the instant: its length (in
// the height's unit) from the apparent altitude and its direction, the sun's azimuth + 180; "no
// shadow, the sun is below the horizon" when the sun is seen at the horizon or below it.
// "Shadow of a vertical object 2 high: length 3.47, direction 305.2 degrees from North"
std::string ShadowLine(double height, const TSunInstant& at, const TRegionalSettings& regional);

// Sets PlotMode to SunPath and asks the plot box to repaint.
void ShowSunPath(TZenthraState& state, IZenthraView& view);

// "Compute Sunrise/Sunset": takes the observation of the controls (ObservationOfView), computes
// the sun for the entered instant,
// switches the plot to the sun path and appends the report (emptying the area first when the
// analemma was shown). Does nothing while state.Tag > 0 or when a coordinate is unreadable.
void ShowBtnClick(TZenthraState& state, IZenthraView& view);

}  // namespace zenthra
