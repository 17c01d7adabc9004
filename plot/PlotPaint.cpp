// SPDX-License-Identifier: MIT
#include "plot/PlotPaint.h"

#include <cmath>
#include <exception>
#include <limits>

#include "core/DateSerial.h"
#include "core/Errors.h"
#include "core/Solar.h"
#include "app/SunState.h"
#include "core/Trigonometry.h"
#include "core/Units.h"

namespace zenthra {

namespace {

// The painting's own degree trigonometry uses pi/180 (kDegToRad), unlike the solar model's CosD
// and SinD.
constexpr long double kEastAzimuthDeg = 90;  // the screen's angle 0 points east
constexpr int kCompassFontPoints = 12;
constexpr int32_t kCompassLetterOffset = 10;  // letters sit this far left of / above their axis
constexpr int32_t kCompassLetterGap = 25;     // N and W stand this far beyond the rim
constexpr int32_t kCentreDotRadius = 2;
constexpr int32_t kHourDotRadius = 3;
constexpr int32_t kMarkRadius = 2;
// The hourly path is drawn for at most this many hours: every real day ends within 24, and a
// set time that whole hours cannot reach must not hold the window.
constexpr int kMostPathHours = 25;

long double SinPaint(long double degrees) { return std::sin(degrees * kDegToRad); }
long double CosPaint(long double degrees) { return std::cos(degrees * kDegToRad); }

// A pixel coordinate formed from 32-bit geometry, with the range test of the 32-bit field.
int32_t Px(int64_t v) { return RangeToInt32(v); }

// The same, held at the 32-bit limits instead: for the mark, which may lie far outside the box
// and is then not seen at all.
int32_t PxSaturated(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

void PaintSunPath(const TPlotState& plot, const TSunPathSamples& samples, int32_t windowWidth,
                  int32_t windowHeight, IDrawSurface& surface) {
  const int64_t cx = plot.CenterX;
  const int64_t cy = plot.CenterY;
  const int64_t r = plot.EarthRadius;

  // The window's outer size always exceeds the box, so the whole box turns black.
  surface.SetPenColor(kBlack);
  surface.SetBrushColor(kBlack);
  surface.Rectangle(0, 0, Px(int64_t{windowWidth} - 1), Px(int64_t{windowHeight} - 1));

  surface.SetBrushColor(kEarth);
  surface.Ellipse(Px(cx - r), Px(cy - r), Px(cx + r), Px(cy + r));

  surface.SetBrushColor(kBlack);
  surface.SetFontColor(kWhite);
  surface.SetFontSize(kCompassFontPoints);
  surface.SetFontBold(true);
  surface.TextOut(Px(cx - kCompassLetterOffset), Px(cy - r - kCompassLetterGap), "N");
  surface.TextOut(Px(cx - kCompassLetterOffset), Px(cy + r), "S");
  surface.TextOut(Px(cx - r - kCompassLetterGap), Px(cy - kCompassLetterOffset), "W");
  surface.TextOut(Px(cx + r + kCompassLetterOffset), Px(cy - kCompassLetterOffset), "E");

  surface.Ellipse(Px(cx - kCentreDotRadius), Px(cy - kCentreDotRadius),
                  Px(cx + kCentreDotRadius), Px(cy + kCentreDotRadius));

  // The equator seen from above the observer's latitude: the half of a flattened circle that
  // lies toward the equator, the lower half for a northern observer.
  const int64_t equatorHalfHeight = TruncToInt32(SinPaint(samples.Latitude) * plot.EarthRadius);
  const int64_t side = samples.Latitude > 0 ? 1 : -1;
  surface.Arc(Px(cx - r), Px(cy - equatorHalfHeight), Px(cx + r), Px(cy + equatorHalfHeight),
              Px(cx - side * r), Px(cy), Px(cx + side * r), Px(cy));

  // The sun at every whole hour after sunrise up to sunset, at its distance from the zenith
  // measured outward from the centre: north up, east right, the horizon on the rim.
  bool first = true;
  for (const TSunPathSample& hour : samples.Hours) {
    const auto [x, y] = SunPathPixel(plot, hour.AzimuthDeg, hour.AltitudeDeg);
    if (first) {
      surface.MoveTo(x, y);
      first = false;
    } else {
      surface.LineTo(x, y);
    }
    surface.SetBrushColor(kYellow);
    surface.Ellipse(Px(int64_t{x} - kHourDotRadius), Px(int64_t{y} - kHourDotRadius),
                    Px(int64_t{x} + kHourDotRadius), Px(int64_t{y} + kHourDotRadius));
  }
  // The computation stopped here: its error ends the paint where it arose.
  if (samples.Failure) std::rethrow_exception(samples.Failure);
}

void PaintAnalemma(const TPlotState& plot, int32_t windowWidth, int32_t windowHeight,
                   IDrawSurface& surface) {
  const std::vector<TPlotPoint>& points = plot.AnalemmaPoints;
  if (points.empty()) return;

  // Corners at the window's outer size: only the outline's top and left sides fall in the box.
  surface.SetBrushColor(kBlue);
  surface.SetPenColor(kBlack);
  surface.Rectangle(0, 0, windowWidth, windowHeight);

  // A closed outline: the first segment joins the last point to the first.
  surface.SetPenColor(kYellow);
  surface.MoveTo(points.back().X, points.back().Y);
  for (const TPlotPoint& p : points) surface.LineTo(p.X, p.Y);

  const int64_t mx = plot.MarkX;
  const int64_t my = plot.MarkY;
  surface.SetPenColor(kRed);
  surface.Ellipse(PxSaturated(mx - kMarkRadius), PxSaturated(my - kMarkRadius),
                  PxSaturated(mx + kMarkRadius), PxSaturated(my + kMarkRadius));
}

}  // namespace

TPlotPoint SunPathPixel(const TPlotState& plot, long double azimuth, long double altitude) {
  // The centre is added before the truncation.
  const int32_t distance = TruncToInt32(plot.EarthRadius * CosPaint(altitude));
  return {TruncToInt32(distance * CosPaint(azimuth - kEastAzimuthDeg) + plot.CenterX),
          TruncToInt32(distance * SinPaint(azimuth - kEastAzimuthDeg) + plot.CenterY)};
}

TSunPathSamples SunPathSamplesOf(TSunModel model, TSunQuery query, long double riseHours,
                                 long double setHours, long double latitude) {
  TSunPathSamples samples;
  samples.Latitude = latitude;
  try {
    const long double firstHour = static_cast<long double>(TruncToInt64(riseHours + 1.0L));
    TSunResult result;
    long double hour = firstHour;
    for (int taken = 0; taken < kMostPathHours && hour <= setHours; ++taken) {
      query.ClockHours = hour;
      ComputeSunResult(model, query, result, TSunNeeds::PositionOnly);
      samples.Hours.push_back({result.At.AzimuthDeg, result.At.AltitudeDeg});
      hour += 1;
    }
  } catch (...) {
    samples.Failure = std::current_exception();
  }
  return samples;
}

TSunPathSamples SampleSunPath(TZenthraState& state, const IZenthraView& view) {
  const TObserverInput& in = state.Input;
  // The picked date's day, the same for every hour and for the entered instant; only the sun's
  // place is sampled, so the date's events stay those of the report.
  const TSunDay day = SunDayOf(view.PickedDate());
  const TLatitudeTerms latitude = LatitudeTermsOf(in.Latitude);
  TSunPathSamples samples =
      SunPathSamplesOf(state.Model,
                       {day, in.Longitude, latitude, 0, in.ZoneHours, in.DaylightHours,
                        &state.Observer},
                       state.Sun.RiseTime, state.Sun.SetTime, in.Latitude);
  if (samples.Failure) return samples;
  try {
    // The entered instant last, so the sun state describes it again when sampling ends.
    TPositionVector position;
    ComputeSunWith(state, day, in.Longitude, latitude, kHoursPerDay * view.PickedTime(),
                   in.ZoneHours, position, TSunNeeds::PositionOnly);
  } catch (...) {
    samples.Failure = std::current_exception();
  }
  return samples;
}

void PBoxPaint(const TPlotState& plot, const TSunPathSamples& sunPath, int32_t windowWidth,
               int32_t windowHeight, IDrawSurface& surface) {
  switch (plot.PlotMode) {
    case TPlotMode::SunPath:
      PaintSunPath(plot, sunPath, windowWidth, windowHeight, surface);
      break;
    case TPlotMode::Analemma:
      PaintAnalemma(plot, windowWidth, windowHeight, surface);
      break;
    case TPlotMode::None:
      break;
  }
}

void PBoxPaint(TZenthraState& state, const IZenthraView& view, IDrawSurface& surface) {
  const TSunPathSamples sunPath = state.Plot.PlotMode == TPlotMode::SunPath
                                      ? SampleSunPath(state, view)
                                      : TSunPathSamples{};
  PBoxPaint(state.Plot, sunPath, view.WindowWidth(), view.WindowHeight(), surface);
}

}  // namespace zenthra
