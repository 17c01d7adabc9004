// SPDX-License-Identifier: MIT
#include "plot/PlotPaint.h"

#include <cmath>
#include <limits>

#include "core/DateSerial.h"
#include "core/Errors.h"
#include "core/Solar.h"
#include "app/SunState.h"
#include "core/Trigonometry.h"

namespace zenthra {

namespace {

// The painting's own degree trigonometry uses pi/180, unlike the solar model's CosD and SinD.
constexpr long double kPaintDegToRad = 3.14159265358979323846264338327950288L / 180;
constexpr long double kEastAzimuthDeg = 90;  // the screen's angle 0 points east
constexpr long double kHoursPerDay = 24;
constexpr int kCompassFontPoints = 12;
constexpr int32_t kCompassLetterOffset = 10;  // letters sit this far left of / above their axis
constexpr int32_t kCompassLetterGap = 25;     // N and W stand this far beyond the rim
constexpr int32_t kCentreDotRadius = 2;
constexpr int32_t kHourDotRadius = 3;
constexpr int32_t kMarkRadius = 2;
// The hourly path is drawn for at most this many hours: every real day ends within 24, and a
// set time that whole hours cannot reach must not hold the window.
constexpr int kMostPathHours = 25;

long double SinPaint(long double degrees) { return std::sin(degrees * kPaintDegToRad); }
long double CosPaint(long double degrees) { return std::cos(degrees * kPaintDegToRad); }

// A pixel coordinate formed from 32-bit geometry, with the range test of the 32-bit field.
int32_t Px(int64_t v) { return RangeToInt32(v); }

// The same, held at the 32-bit limits instead: for the mark, which may lie far outside the box
// and is then not seen at all.
int32_t PxSaturated(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

void PaintSunPath(TZenthraState& state, const IZenthraView& view, IDrawSurface& surface) {
  const int64_t cx = state.Plot.CenterX;
  const int64_t cy = state.Plot.CenterY;
  const int64_t r = state.Plot.EarthRadius;

  // The window's outer size always exceeds the box, so the whole box turns black.
  surface.SetPenColor(kBlack);
  surface.SetBrushColor(kBlack);
  surface.Rectangle(0, 0, Px(int64_t{view.WindowWidth()} - 1),
                    Px(int64_t{view.WindowHeight()} - 1));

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
  const TObserverInput& in = state.Input;
  const int64_t equatorHalfHeight = TruncToInt32(SinPaint(in.Latitude) * state.Plot.EarthRadius);
  const int64_t side = in.Latitude > 0 ? 1 : -1;
  surface.Arc(Px(cx - r), Px(cy - equatorHalfHeight), Px(cx + r), Px(cy + equatorHalfHeight),
              Px(cx - side * r), Px(cy), Px(cx + side * r), Px(cy));

  // The sun at every whole hour after sunrise up to sunset, at its distance from the zenith
  // measured outward from the centre: north up, east right, the horizon on the rim.
  TPositionVector position;
  const TLatitudeTerms latitude = LatitudeTermsOf(in.Latitude);
  const auto firstHour = [&state] {
    return static_cast<long double>(TruncToInt64(state.Sun.RiseTime + 1.0L));
  };
  long double hour = firstHour();
  // The picked date's day, the same for every hour and for the entered instant; only the sun's
  // place is drawn, so the date's events stay those of the report.
  const TSunDay day = SunDayOf(view.PickedDate());
  for (int drawn = 0; drawn < kMostPathHours && hour <= state.Sun.SetTime; ++drawn) {
    ComputeSunWith(state, day, in.Longitude, latitude, hour, in.ZoneHours, position,
                   TSunNeeds::PositionOnly);
    const auto [x, y] = SunPathPixel(state.Plot, state.Sun.Azimuth, state.Sun.Altitude);
    if (hour == firstHour()) {
      surface.MoveTo(x, y);
    } else {
      surface.LineTo(x, y);
    }
    surface.SetBrushColor(kYellow);
    surface.Ellipse(Px(int64_t{x} - kHourDotRadius), Px(int64_t{y} - kHourDotRadius),
                    Px(int64_t{x} + kHourDotRadius), Px(int64_t{y} + kHourDotRadius));
    hour += 1;
  }

  // The entered instant last, so the sun state describes it again when painting ends.
  ComputeSunWith(state, day, in.Longitude, latitude, kHoursPerDay * view.PickedTime(),
                 in.ZoneHours, position, TSunNeeds::PositionOnly);
}

void PaintAnalemma(const TZenthraState& state, const IZenthraView& view,
                   IDrawSurface& surface) {
  const std::vector<TPlotPoint>& points = state.Plot.AnalemmaPoints;
  if (points.empty()) return;

  // Corners at the window's outer size: only the outline's top and left sides fall in the box.
  surface.SetBrushColor(kBlue);
  surface.SetPenColor(kBlack);
  surface.Rectangle(0, 0, view.WindowWidth(), view.WindowHeight());

  // A closed outline: the first segment joins the last point to the first.
  surface.SetPenColor(kYellow);
  surface.MoveTo(points.back().X, points.back().Y);
  for (const TPlotPoint& p : points) surface.LineTo(p.X, p.Y);

  const int64_t mx = state.Plot.MarkX;
  const int64_t my = state.Plot.MarkY;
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

void PBoxPaint(TZenthraState& state, const IZenthraView& view, IDrawSurface& surface) {
  switch (state.Plot.PlotMode) {
    case TPlotMode::SunPath:
      PaintSunPath(state, view, surface);
      break;
    case TPlotMode::Analemma:
      PaintAnalemma(state, view, surface);
      break;
    case TPlotMode::None:
      break;
  }
}

}  // namespace zenthra
