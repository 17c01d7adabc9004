// SPDX-License-Identifier: MIT
#include "plot/Analemma.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/Errors.h"
#include "core/Inputs.h"
#include "core/Solar.h"
#include "app/Observation.h"
#include "app/SunState.h"
#include "core/Trigonometry.h"
#include "core/Units.h"

namespace zenthra {

namespace {

constexpr int32_t kSampleStepDays = 5;
constexpr int32_t kSampleCount = 365 / kSampleStepDays + 1;  // days 5, 10, ... 370
constexpr long double kPlotUnits = 1000;        // stick height and camera radius
constexpr long double kSouthAzimuthDeg = 180;
constexpr long double kBoxFillFraction = 0.9L;  // the figure fills 90% of the tighter side
constexpr float kScaleFloor = 0.01f;             // pixels per plot unit, at least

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


// What the run's sun is computed by and left in: the model, the inputs' daylight hours and the
// precise model's observer, and the result and sun state each computation writes.
struct TAnalemmaSun {
  TSunModel Model;
  int32_t DaylightHours;
  const TObserverSettings* Observer;
  TSunResult& Result;
  TSunState& State;
  void Compute(const TSunQuery& query, TSunNeeds needs) {
    TPositionVector position;
    ComputeSunInto(Model, query, Result, State, position, needs);
  }
};

// The run's place and instant: one place for the whole year, so its latitude's terms are formed
// once, and the time of day of the entered clock time.
struct TAnalemmaRun {
  TAnalemmaSun& Sun;
  int32_t Year;  // the picked date's; day numbers past its end fall in the next year
  long double Longitude;
  TLatitudeTerms Latitude;
  long double Hours;  // time of day in hours; whole days the clock time may carry are dropped
  long double Zone;
  TAnalemmaType Type;
  long double ReferenceAzimuth = 0;

  // The sun's place on `day` at the run's time of day, left in the state's TSunState.
  void ComputeDay(int32_t day) {
    Sun.Compute({{Year, day}, Longitude, Latitude, Hours, Zone, Sun.DaylightHours, Sun.Observer},
                TSunNeeds::PositionOnly);
  }
  // The sun state's current azimuth and altitude in the selected view, in plot units.
  TPlotPoint Project() const {
    return ProjectAnalemmaPoint(Type, ReferenceAzimuth, Sun.State.Azimuth, Sun.State.Altitude);
  }
};

// A sample in plot units, before it is scaled into the plot box.
struct TUnscaledSample {
  TAnalemmaSample Sample;
  TPlotPoint Units;
};

// Step 1: the sun on days 5, 10, ... 370; the samples with the sun above the horizon.
std::vector<TUnscaledSample> SampleYear(TAnalemmaRun& run) {
  std::vector<TUnscaledSample> samples;
  samples.reserve(kSampleCount);
  for (int32_t i = 1; i <= kSampleCount; ++i) {
    const int32_t day = kSampleStepDays * i;
    run.ComputeDay(day);
    if (run.Sun.State.Altitude > 0) {
      const TPlotPoint units = run.Project();
      samples.push_back({{day, run.Sun.State.Azimuth, run.Sun.State.Altitude, {}}, units});
    }
  }
  return samples;
}

// Step 2: the figure's extents in plot units.
struct TExtents {
  // They start beyond every 32-bit value, so the first sample sets all four.
  int32_t LargestX = std::numeric_limits<int32_t>::min();
  int32_t LargestY = std::numeric_limits<int32_t>::min();
  int32_t SmallestX = std::numeric_limits<int32_t>::max();
  int32_t SmallestY = std::numeric_limits<int32_t>::max();
  // Midpoints in 64 bits, so that no pair of 32-bit extents can overflow them.
  int64_t MidX() const { return (int64_t{LargestX} + SmallestX) / 2; }
  int64_t MidY() const { return (int64_t{LargestY} + SmallestY) / 2; }
};
TExtents ExtentsOf(const std::vector<TUnscaledSample>& samples) {
  TExtents e;
  for (const TUnscaledSample& s : samples) {
    e.LargestX = std::max(e.LargestX, s.Units.X);
    e.LargestY = std::max(e.LargestY, s.Units.Y);
    e.SmallestX = std::min(e.SmallestX, s.Units.X);
    e.SmallestY = std::min(e.SmallestY, s.Units.Y);
  }
  return e;
}

// Step 3: pixels per plot unit, 90% of the box over the span in the tighter direction, at least
// 0.01. A direction with no span (a single sample, or all alike) is left out of the choice:
// dividing by its zero span would make the scale infinite.
float ScaleOf(const TExtents& e, int32_t plotWidth, int32_t plotHeight) {
  const int64_t spanY = int64_t{e.LargestY} - e.SmallestY;
  const int64_t spanX = int64_t{e.LargestX} - e.SmallestX;
  long double scale = std::numeric_limits<long double>::infinity();
  if (spanY > 0) {
    scale = std::min(scale, CheckedDiv(plotHeight * kBoxFillFraction,
                                       static_cast<long double>(spanY)));
  }
  if (spanX > 0) {
    scale = std::min(scale, CheckedDiv(plotWidth * kBoxFillFraction,
                                       static_cast<long double>(spanX)));
  }
  const float stored = (spanX > 0 || spanY > 0) ? ToSingle(scale) : kScaleFloor;
  return std::max(stored, kScaleFloor);
}

// The analemma of `in` into `plot`, its sun computed by and left in `sun`: RunAnalemma's steps.
TAnalemmaTrace TraceInto(const TObserverInput& in, TAnalemmaSun& sun, TPlotState& plot,
                         TAnalemmaType type, int32_t plotWidth, int32_t plotHeight,
                         const std::function<void()>& started) {
  const TLatitudeTerms latitude = LatitudeTermsOf(in.Latitude);
  // The entered instant first, so that an error of the model ends the run before anything has
  // changed.
  const TSunDay enteredDay = SunDayOf(in);
  sun.Compute({enteredDay, in.Longitude, latitude,
               static_cast<long double>(in.ClockTime) * kHoursPerDay, in.ZoneHours,
               sun.DaylightHours, sun.Observer},
              TSunNeeds::Everything);

  plot.LastReport = 'A';
  if (started) started();
  plot.PlotMode = TPlotMode::Analemma;

  const long double clockTime = in.ClockTime;
  TAnalemmaRun run{sun,
                   enteredDay.Year,
                   in.Longitude,
                   latitude,
                   (clockTime - static_cast<long double>(TruncToInt64(clockTime))) *
                       kHoursPerDay,
                   // The full zone offset, half hours included: a zone cut to whole hours would
                   // sample the sun half an hour away from the entered clock time in a half-hour
                   // zone, and the mark would not lie on its own figure.
                   in.ZoneHours,
                   type};
  // The camera turned toward the sun looks along the entered day's azimuth.
  run.ComputeDay(in.DayOfYear);
  run.ReferenceAzimuth = sun.State.Azimuth;

  std::vector<TUnscaledSample> samples = SampleYear(run);
  std::vector<TPlotPoint>& points = plot.AnalemmaPoints;
  points.resize(samples.size());
  TAnalemmaTrace trace;
  if (samples.empty()) {
    // No figure: nothing to scale and no mark; the scale and the mark keep their values. The sun
    // is still computed for the entered day, so that the sun state describes it after every run.
    run.ComputeDay(in.DayOfYear);
    return trace;
  }
  for (size_t k = 0; k < samples.size(); ++k) points[k] = samples[k].Units;

  const TExtents extents = ExtentsOf(samples);
  const float scale = ScaleOf(extents, plotWidth, plotHeight);
  plot.AnalemmaScale = scale;
  const int64_t midX = extents.MidX();
  const int64_t midY = extents.MidY();
  for (size_t k = 0; k < samples.size(); ++k) {
    TPlotPoint& p = points[k];
    p.X = PixelOf(p.X - midX, scale, plot.CenterX);
    p.Y = PixelOf(p.Y - midY, scale, plot.CenterY);
    samples[k].Sample.Pixel = p;
  }

  // The mark is the entered day's sun whatever its altitude; it need not lie on the figure.
  run.ComputeDay(in.DayOfYear);
  const TPlotPoint mark = run.Project();
  plot.MarkX = PixelOf(mark.X - midX, scale, plot.CenterX);
  plot.MarkY = PixelOf(mark.Y - midY, scale, plot.CenterY);

  trace.Samples.reserve(samples.size());
  for (const TUnscaledSample& s : samples) trace.Samples.push_back(s.Sample);
  trace.HasMark = true;
  trace.Mark = {in.DayOfYear, sun.State.Azimuth, sun.State.Altitude, {plot.MarkX, plot.MarkY}};
  return trace;
}

}  // namespace

TAnalemmaTrace RunAnalemma(TZenthraState& state, TAnalemmaType type, int32_t plotWidth,
                           int32_t plotHeight, const std::function<void()>& started) {
  TAnalemmaSun sun{state.Model, state.Input.DaylightHours, &state.Observer, state.Result,
                   state.Sun};
  return TraceInto(state.Input, sun, state.Plot, type, plotWidth, plotHeight, started);
}

TAnalemmaTrace TraceAnalemma(const TObserverInput& input, TSunModel model,
                             const TObserverSettings& observer, TAnalemmaType type,
                             TPlotState& plot, int32_t plotWidth, int32_t plotHeight) {
  TSunResult result;
  TSunState state;
  TAnalemmaSun sun{model, input.DaylightHours, &observer, result, state};
  return TraceInto(input, sun, plot, type, plotWidth, plotHeight, {});
}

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

  // The observation of the controls; the state keeps its inputs as the window's model and
  // paint read them, also those of refused coordinates (held as 0).
  if (const std::optional<TObservation> observation = ObservationOfView(view, state, state.Input)) {
    state.Input = ObserverInputOf(*observation);
    TAnalemmaTrace run =
        RunAnalemma(state, SelectedType(view), view.PlotWidth(), view.PlotHeight(), [&view] {
          // The explanation replaces the report once the entered instant is computed.
          view.ClearReport();
          view.AppendReportLines(AnalemmaExplanationLines());
        });
    if (trace != nullptr) *trace = std::move(run);
  }

  view.InvalidatePlot();
  view.SetImageCaption(AnalemmaCaption(SelectedType(view)));
}

}  // namespace zenthra
