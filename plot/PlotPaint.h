// SPDX-License-Identifier: MIT
// Painting of the plot box by PlotMode: the sun's hourly path over the earth disc, the analemma
// with its mark, or nothing. The plot geometry comes from SetPlotGeometry (app/WindowDefaults.h).
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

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

// The sun's place at each whole hour of the sun path, and where its computation stopped.
struct TSunPathSample {
  long double AzimuthDeg = 0;
  long double AltitudeDeg = 0;
};
struct TSunPathSamples {
  long double Latitude = 0;           // degrees north: the equator's arc
  std::vector<TSunPathSample> Hours;  // every whole hour after sunrise up to sunset, at most 25
  std::exception_ptr Failure;         // the computation's error after the last hour, if any
};

// The sun path's samples for one date and place: the sun by `model` at every whole hour after
// `riseHours` up to `setHours` (at most 25) of the query's day, place, zone and daylight hours
// (its clock hours are not read), with `latitude` for the equator's arc. An error of the
// computation ends the sampling where it arises and is kept in Failure.
TSunPathSamples SunPathSamplesOf(TSunModel model, TSunQuery query, long double riseHours,
                                 long double setHours, long double latitude);

// Computes the sun path's samples for the window's state: the sun afresh for every whole hour
// after the sun state's sunrise up to its sunset (at most 25) and once more for the entered
// instant, so that state.Sun describes the entered instant when sampling ends. An error of the
// computation ends the sampling where it arises and is kept in Failure.
TSunPathSamples SampleSunPath(TZenthraState& state, const IZenthraView& view);

// Draws the plot box through `surface` by plot.PlotMode from the plot state, the sun path's
// samples and the window's outer size; it computes nothing. A sampling's Failure is raised
// after the hours before it are drawn, so that the paint ends where the computation did.
void PBoxPaint(const TPlotState& plot, const TSunPathSamples& sunPath, int32_t windowWidth,
               int32_t windowHeight, IDrawSurface& surface);

// The window's paint: the samples of its state (in the sun-path mode), then the drawing.
void PBoxPaint(TZenthraState& state, const IZenthraView& view, IDrawSurface& surface);

}  // namespace zenthra
