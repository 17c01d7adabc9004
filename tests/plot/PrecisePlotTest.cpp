// SPDX-License-Identifier: MIT
// The plots with the precise model: the analemma samples days 5, 10, ... 370 of the picked
// date's year (day 366 and later in the next year) and marks the entered date, the sun path's
// hourly dots are the precise positions, and both leave the date's events as the report found
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RecordingSurface.h"
#include "core/DateSerial.h"
#include "core/PreciseSun.h"
#include "core/SunModel.h"
#include "plot/Analemma.h"
#include "plot/PlotPaint.h"
#include "report/SunReport.h"
#include "tests/plot/FakeView.h"

namespace zenthra {
namespace {

using namespace zenthra::testing;

// The default place as the precise model takes it.
constexpr double kLonDeg = -(70 + 11 / 60.0);
constexpr double kLatDeg = 32 + 45 / 60.0 + 22 / 3600.0;
constexpr double kZoneHours = -5;
constexpr double kAngleToleranceDeg = 1e-9;
constexpr long double kInterpolationToleranceDeg = 1e-4L;

TCivilDate DateOf(int32_t year, int32_t dayOfYear) {
  return DecodeDateSerial(EncodeDateSerial(year, 1, 1) + (dayOfYear - 1));
}

class PrecisePlots : public ::testing::Test {
 protected:
  TZenthraState state = FirstActivatedState();
  TFakeView view;
  void SetUp() override {
    state.Model = TSunModel::Precise;
    view.Raw.PickedDate = EncodeDateSerial(2024, 3, 1);  // a leap year: day 61 is 1 March
    view.Raw.PickedTime = (10 * 60 + 30) / 1440.0;       // 10:30
  }
};

TEST_F(PrecisePlots, AnalemmaSamplesThePickedYearAndRunsIntoTheNext) {
  TAnalemmaTrace trace;
  AnalemmaBtnClick(state, view, &trace);
  ASSERT_TRUE(trace.HasMark);
  ASSERT_FALSE(trace.Samples.empty());
  EXPECT_EQ(trace.Samples.back().Day, 370);  // 4 January 2025 in a leap year
  for (const TAnalemmaSample& s : trace.Samples) {
    SCOPED_TRACE("day " + std::to_string(s.Day));
    const TPrecisePosition want =
        PrecisePositionAt(DateOf(2024, s.Day), 10.5, kLonDeg, kLatDeg, kZoneHours, 0);
    EXPECT_NEAR(static_cast<double>(s.Azimuth), want.AzimuthDeg, kAngleToleranceDeg);
    EXPECT_NEAR(static_cast<double>(s.Altitude), want.AltitudeDeg, kAngleToleranceDeg);
  }
  EXPECT_EQ(DateOf(2024, 370), (TCivilDate{2025, 1, 4}));
  // The mark is the entered date and time.
  const TPrecisePosition mark =
      PrecisePositionAt({2024, 3, 1}, 10.5, kLonDeg, kLatDeg, kZoneHours, 0);
  EXPECT_EQ(trace.Mark.Day, 61);
  EXPECT_NEAR(static_cast<double>(trace.Mark.Azimuth), mark.AzimuthDeg, kAngleToleranceDeg);
  EXPECT_NEAR(static_cast<double>(trace.Mark.Altitude), mark.AltitudeDeg, kAngleToleranceDeg);

  // The closed formulas give another figure for the same inputs.
  TZenthraState closed = FirstActivatedState();
  TAnalemmaTrace closedTrace;
  AnalemmaBtnClick(closed, view, &closedTrace);
  ASSERT_EQ(closedTrace.Samples.size(), trace.Samples.size());
  EXPECT_NE(closedTrace.Samples.front().Azimuth, trace.Samples.front().Azimuth);
}

TEST_F(PrecisePlots, SunPathDotsAreThePrecisePositionsAndTheEventsStay) {
  ShowBtnClick(state, view);
  const TSunState reported = state.Sun;
  TRecordingSurface surface;
  PBoxPaint(state, view, surface);

  const std::vector<TDrawCall> dots = [&] {
    std::vector<TDrawCall> yellow;
    for (const TDrawCall& c : surface.CallsOf(TDrawOp::Ellipse)) {
      if (c.State.Brush == kYellow) yellow.push_back(c);
    }
    return yellow;
  }();
  const int firstHour = static_cast<int>(std::trunc(reported.RiseTime + 1));
  const int lastHour = static_cast<int>(std::floor(reported.SetTime));
  ASSERT_EQ(dots.size(), static_cast<size_t>(lastHour - firstHour + 1));
  for (int h = firstHour; h <= lastHour; ++h) {
    SCOPED_TRACE("hour " + std::to_string(h));
    const TPrecisePosition at = PrecisePositionAt({2024, 3, 1}, h, kLonDeg, kLatDeg, kZoneHours, 0);
    const TPlotPoint p = SunPathPixel(state.Plot, at.AzimuthDeg, at.AltitudeDeg);
    EXPECT_EQ(dots[static_cast<size_t>(h - firstHour)].Args,
              (std::vector<int32_t>{p.X - 3, p.Y - 3, p.X + 3, p.Y + 3}));
  }
  // The paint ends at the entered instant and leaves the date's events as the report found them.
  // (The report's instant comes from the date's interpolated positions, the paint's from a
  // series evaluation of its own: they agree far below what is shown.)
  EXPECT_NEAR(state.Sun.Azimuth, reported.Azimuth, kInterpolationToleranceDeg);
  EXPECT_NEAR(state.Sun.Altitude, reported.Altitude, kInterpolationToleranceDeg);
  EXPECT_EQ(state.Sun.RiseTime, reported.RiseTime);
  EXPECT_EQ(state.Sun.SetTime, reported.SetTime);
  EXPECT_EQ(state.Sun.NoonTime, reported.NoonTime);
}

}  // namespace
}  // namespace zenthra
