// SPDX-License-Identifier: MIT
// Painting of the plot box by PlotMode: the sun's hourly path over the earth disc, the analemma
// with its mark, or nothing. The plot geometry comes from SetPlotGeometry (app/WindowDefaults.h).
#pragma once

#include "app/WindowState.h"
#include "plot/DrawSurface.h"
#include "app/ZenthraView.h"

namespace zenthra {

// Where the sun-path paint draws the sun at `azimuth` and `altitude` (degrees) on the earth disc
// of `plot`'s geometry: north up, east right, the zenith at the centre and the horizon on the
// rim, at trunc(EarthRadius cos(altitude)) from the centre. Pixels beyond 32 bits raise
// "Range check error".
// With the centre (132, 132) and radius 99: SunPathPixel(plot, 90, 30) == {217, 132},
// SunPathPixel(plot, 180, 60) == {132, 181}.
TPlotPoint SunPathPixel(const TPlotState& plot, long double azimuth, long double altitude);

// Draws the plot box through `surface`. In the sun-path mode it computes the sun afresh for every
// whole hour after sunrise up to sunset (at most 25) and once more for the entered instant, so
// state.Sun describes the entered instant when painting ends. Errors of the computation end the
// paint where they arise and pass to the caller.
void PBoxPaint(TZenthraState& state, const IZenthraView& view, IDrawSurface& surface);

}  // namespace zenthra
