// SPDX-License-Identifier: MIT
#include "plot/Analemma.h"

#include <algorithm>
#include <limits>

#include "core/Errors.h"
#include "core/Inputs.h"
#include "core/Solar.h"
#include "core/Trigonometry.h"

namespace zenthra {

namespace {

constexpr int32_t kSampleStepDays = 5;
constexpr int32_t kSampleCount = 365 / kSampleStepDays + 1;  // days 5, 10, ... 370
constexpr long double kPlotUnits = 1000;        // stick height and camera radius
constexpr long double kSouthAzimuthDeg = 180;
constexpr long double kBoxFillFraction = 0.9L;  // the figure fills 90% of the tighter side
constexpr float kScaleFloor = 0.01f;             // pixels per plot unit, at least
constexpr int64_t kHoursPerDay = 24;

// A projected value stored into a 32-bit coordinate; "-trunc" is formed in 64 bits first, so
// the negation of the smallest 64-bit value is a range fault, not an overflow.
int32_t NegatedTrunc(long double v) {
  const int64_t t = TruncToInt64(v);
  if (t == std::numeric_limits<int64_t>::min()) RaiseRangeCheck();
  return RangeToInt32(-t);
}

// The pixel of a plot coordinate: trunc(offset from the midpoint x scale) + centre, with the
// 32-bit range test on the sum. Offsets are 64-bit, so no extent can overflow them.
int32_t PixelOf(int64_t offsetFromMid, float scale, int32_t center) {
  const int64_t scaled = TruncToInt64(static_cast<long double>(offsetFromMid) * scale);
  // Anything this far from the centre cannot land in 32 bits; testing first keeps the sum exact.
  constexpr int64_t kFarBeyond = int64_t{1} << 33;
  if (scaled > kFarBeyond || scaled < -kFarBeyond) RaiseRangeCheck();
  return RangeToInt32(scaled + center);
}

TAnalemmaType SelectedType(const IZenthraView& view) {
  return static_cast<TAnalemmaType>(view.AnalemmaTypeIndex());
}

}  // namespace

const char* AnalemmaCaption(TAnalemmaType type) {
  switch (type) {
    case TAnalemmaType::Shadow:
      return "Shadow analemma";
    case TAnalemmaType::CameraSouth:
      return "Analemma - Camera facing South";
    case TAnalemmaType::CameraAtSun:
      return "Analemma - Camera facing sun on input date & time";
  }
  return "";
}

const std::vector<std::string>& AnalemmaExplanationLines() {
  static const std::vector<std::string> kLines = {
      "An analemma describes the shape of a figure formed by the sun's",
      "position in the sky if observed at the same time each day for a year.",
      "",
      "A common way to do this is to plot the tip of the shadow cast on the",
      "ground by vertical stick.  This plot simulates that shadow as well as",
      "a camera view with camera fixed pointing south or rotated to sun postition.",
      "Camera fixed south produces \"fisheye\" lens effect for early or late observation times",
      "",
      "The analemma looks best when plotted for hours around noon.  It is",
      "automatically scaled and panned to fit in the plot area but when the sun gets near",
      "the horizon, shadow lengths become very large.  This can result in",
      "truncated plot results",
      "",
      "The Red dot on analemma reflects the sun's position on the date and time",
      "entered in the input area",
  };
  return kLines;
}

TPlotPoint ProjectAnalemmaPoint(TAnalemmaType type, long double referenceAzimuth,
                                long double azimuth, long double altitude) {
  TPlotPoint p;
  switch (type) {
    case TAnalemmaType::Shadow: {
      // Seen from above by an observer facing south: x grows toward the west, y toward the north.
      const long double shadowLength = CheckedDiv(kPlotUnits, TanD(altitude));
      p.X = NegatedTrunc(shadowLength * SinD(azimuth - kSouthAzimuthDeg));
      p.Y = TruncToInt32(shadowLength * CosD(azimuth - kSouthAzimuthDeg));
      break;
    }
    case TAnalemmaType::CameraSouth:
      p.X = TruncToInt32(SinD(kSouthAzimuthDeg - azimuth) * kPlotUnits);
      p.Y = TruncToInt32(CosD(altitude) * kPlotUnits);
      break;
    case TAnalemmaType::CameraAtSun:
      p.X = TruncToInt32(SinD(referenceAzimuth - azimuth) * kPlotUnits);
      p.Y = TruncToInt32(CosD(altitude) * kPlotUnits);
      break;
  }
  return p;
}

void AnalemmaBtnClick(TZenthraState& state, IZenthraView& view, TAnalemmaTrace* trace) {
  if (trace != nullptr) *trace = TAnalemmaTrace{};

  const TShowMessage showMessage = [&view](const std::string& text) { view.ShowMessage(text); };
  if (GatherInputs(view.ReadRawInputs(), state.Regional.DecimalSeparator, showMessage,
                   state.Input)) {
    TObserverInput& in = state.Input;
    TPositionVector position;
    // One place for the whole run: its latitude's terms are formed once.
    const TLatitudeTerms latitude = LatitudeTermsOf(in.Latitude);
    // The entered instant first, so that an error of the model ends the run before anything
    // has changed.
    ComputeSun(state, in.DayOfYear, in.Longitude, latitude,
               static_cast<long double>(in.ClockTime) * kHoursPerDay, in.ZoneHours, position);

    state.Plot.LastReport = 'A';
    view.ClearReport();
    view.AppendReportLines(AnalemmaExplanationLines());
    state.Plot.PlotMode = TPlotMode::Analemma;

    // The time of day alone: whole days the clock time may carry are dropped.
    const long double clockTime = in.ClockTime;
    const long double hours = (clockTime - static_cast<long double>(TruncToInt64(clockTime))) *
                              static_cast<long double>(kHoursPerDay);
    // The full zone offset, half hours included, so the figure is that of the entered clock.
    const long double zone = in.ZoneHours;

    std::vector<TPlotPoint>& points = state.Plot.AnalemmaPoints;
    points.resize(kSampleCount);
    // The extents start beyond every 32-bit value, so the first accepted sample sets all four.
    int32_t largestX = std::numeric_limits<int32_t>::min();
    int32_t largestY = std::numeric_limits<int32_t>::min();
    int32_t smallestX = std::numeric_limits<int32_t>::max();
    int32_t smallestY = std::numeric_limits<int32_t>::max();
    size_t accepted = 0;

    ComputeSun(state, in.DayOfYear, in.Longitude, latitude, hours, zone, position);
    const long double referenceAzimuth = state.Sun.Azimuth;
    const TAnalemmaType type = SelectedType(view);
    // The sun state's current azimuth and altitude in the selected view.
    const auto project = [&] {
      return ProjectAnalemmaPoint(type, referenceAzimuth, state.Sun.Azimuth, state.Sun.Altitude);
    };

    for (int32_t i = 1; i <= kSampleCount; ++i) {
      const int32_t day = kSampleStepDays * i;
      ComputeSun(state, day, in.Longitude, latitude, hours, zone, position);
      if (state.Sun.Altitude > 0) {
        const TPlotPoint p = project();
        points[accepted++] = p;
        largestX = std::max(largestX, p.X);
        largestY = std::max(largestY, p.Y);
        smallestX = std::min(smallestX, p.X);
        smallestY = std::min(smallestY, p.Y);
        if (trace != nullptr) {
          trace->Samples.push_back({day, state.Sun.Azimuth, state.Sun.Altitude, p});
        }
      }
    }
    points.resize(accepted);

    if (accepted > 0) {
      // Pixels per plot unit: 90% of the box over the span, in the tighter direction. A
      // direction with no span (a single sample, or all alike) takes no part in the choice.
      const int64_t spanY = int64_t{largestY} - smallestY;
      const int64_t spanX = int64_t{largestX} - smallestX;
      long double scale = std::numeric_limits<long double>::infinity();
      if (spanY > 0) {
        scale = std::min(scale, CheckedDiv(view.PlotHeight() * kBoxFillFraction,
                                           static_cast<long double>(spanY)));
      }
      if (spanX > 0) {
        scale = std::min(scale, CheckedDiv(view.PlotWidth() * kBoxFillFraction,
                                           static_cast<long double>(spanX)));
      }
      float stored = (spanX > 0 || spanY > 0) ? ToSingle(scale) : kScaleFloor;
      if (stored < kScaleFloor) stored = kScaleFloor;
      state.Plot.AnalemmaScale = stored;

      const int64_t midX = (int64_t{largestX} + smallestX) / 2;
      const int64_t midY = (int64_t{largestY} + smallestY) / 2;
      for (size_t k = 0; k < points.size(); ++k) {
        TPlotPoint& p = points[k];
        p.X = PixelOf(p.X - midX, stored, state.Plot.CenterX);
        p.Y = PixelOf(p.Y - midY, stored, state.Plot.CenterY);
        if (trace != nullptr) trace->Samples[k].Pixel = p;
      }

      // The mark is the entered day's sun whatever its altitude; it need not lie on the figure.
      ComputeSun(state, in.DayOfYear, in.Longitude, latitude, hours, zone, position);
      const TPlotPoint mark = project();
      state.Plot.MarkX = PixelOf(mark.X - midX, stored, state.Plot.CenterX);
      state.Plot.MarkY = PixelOf(mark.Y - midY, stored, state.Plot.CenterY);
      if (trace != nullptr) {
        trace->HasMark = true;
        trace->Mark = {in.DayOfYear, state.Sun.Azimuth, state.Sun.Altitude,
                       {state.Plot.MarkX, state.Plot.MarkY}};
      }
    } else {
      // No figure: nothing to scale and no mark. The sun is still computed for the entered day,
      // so the sun state describes it after every run, as after one with a figure.
      ComputeSun(state, in.DayOfYear, in.Longitude, latitude, hours, zone, position);
    }
  }

  view.InvalidatePlot();
  view.SetImageCaption(AnalemmaCaption(SelectedType(view)));
}

}  // namespace zenthra
