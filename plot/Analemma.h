// SPDX-License-Identifier: MIT
// The analemma: the sun at the entered clock time on every fifth day of a year, projected into
// one of three views, scaled and centred for the plot box, with a red mark for the entered date.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/WindowState.h"
#include "app/ZenthraView.h"

namespace zenthra {

// The views of the analemma: the selected item of the analemma view group.
enum class TAnalemmaType : int32_t { Shadow = 0, CameraSouth = 1, CameraAtSun = 2 };

// "Shadow analemma", "Analemma - Camera facing South",
// "Analemma - Camera facing sun on input date & time"; an empty text for any other index.
const char* AnalemmaCaption(TAnalemmaType type);

// The fifteen lines of explanation that replace the report area.
const std::vector<std::string>& AnalemmaExplanationLines();

// Plot units of the sun at azimuth A and altitude E (degrees) in a view. Shadow: the tip of the
// shadow of a vertical stick 1000 units high, x toward the west, y toward the north. Camera
// views: x = 1000 sin(ref - A) with ref 180 (south) or the reference azimuth, y = 1000 cos(E).
// Values beyond the 32-bit range raise "Range check error" (beyond 64 bits "Invalid floating
// point operation"); a Shadow of a sun at altitude 0 raises "Floating point division by zero".
// An index other than the three views gives (0, 0).
// ProjectAnalemmaPoint(Shadow, 0, 135, 30) == {1224, 1224}
TPlotPoint ProjectAnalemmaPoint(TAnalemmaType type, long double referenceAzimuth,
                                long double azimuth, long double altitude);

// What a run sampled, for exporting its data: each accepted sample and the mark.
struct TAnalemmaSample {
  int32_t Day = 0;
  long double Azimuth = 0;
  long double Altitude = 0;
  TPlotPoint Pixel;  // position in the plot box after scaling
};
struct TAnalemmaTrace {
  std::vector<TAnalemmaSample> Samples;  // in sampling order
  bool HasMark = false;
  TAnalemmaSample Mark;                  // Day is the entered day of the year
};

// The analemma for the state's gathered inputs in view `type`, for a plot box of `plotWidth` x
// `plotHeight` pixels centred at the plot state's centre: the entered instant first (an error
// there changes nothing), then `started` (when given) with LastReport 'A', then PlotMode
// Analemma, and the year sampled, scaled and marked as AnalemmaBtnClick describes. Returns the
// accepted samples and the mark; errors of the computation end the run where they arise.
TAnalemmaTrace RunAnalemma(TZenthraState& state, TAnalemmaType type, int32_t plotWidth,
                           int32_t plotHeight, const std::function<void()>& started = {});

// The same for `input` by `model` (the precise one with `observer`), into `plot` (its centre set
// by SetPlotGeometry) with a sun of its own: the analemma of a run without a window.
TAnalemmaTrace TraceAnalemma(const TObserverInput& input, TSunModel model,
                             const TObserverSettings& observer, TAnalemmaType type,
                             TPlotState& plot, int32_t plotWidth, int32_t plotHeight);

// "Analemma": takes the observation of the controls (ObservationOfView), samples days 5, 10,
// ... 370 at the entered clock time and zone,
// keeps the samples with the sun above the horizon, scales them to 90% of the plot box, marks the
// entered date and time, writes the explanation, switches the plot to the analemma and sets the
// caption. Extents, midpoints and offsets are 64-bit; a direction with no span takes no part in
// the choice of the scale (0.01 when neither has one). With no accepted sample the figure is
// empty, the scale and the mark keep their values and no mark is computed, but the sun state is
// still left at the entered day and hours. Errors of the computation stop the run where they
// arise, before the repaint request and the caption. `trace`, when given, is emptied and, once
// the run is complete, receives the accepted samples and the mark.
void AnalemmaBtnClick(TZenthraState& state, IZenthraView& view, TAnalemmaTrace* trace = nullptr);

}  // namespace zenthra
