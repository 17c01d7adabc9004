// SPDX-License-Identifier: MIT
#include "plot/PlotPaint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/DateSerial.h"
#include "core/Errors.h"
#include "core/Inputs.h"
#include "app/SunState.h"
#include "core/SunModel.h"
#include "RecordingSurface.h"
#include "tests/plot/FakeView.h"
#include "tests/support/SystemError.h"

namespace zenthra {
namespace {

using namespace zenthra::testing;

// What the platform leaves on the surface before a paint: colours the paint never uses, so a
// colour the paint forgets to set shows.
constexpr TDrawState kLeftByThePlatform{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, 8, false};

TDrawCall Call(TDrawOp op, std::vector<int32_t> args, const TDrawState& state,
               std::string text = {}) {
  return {op, std::move(args), std::move(text), state};
}

// ---------------------------------------------------------------------------------------------
// Where the sun lands on the earth disc.

struct TSunPixelCase {
  long double azimuth, altitude;
  TPlotPoint want;
  const char* source;
};

const TSunPixelCase kSunPixelCases[] = {
    {90, 30, {217, 132}, "east, r = trunc(99 cos 30) = 85"},
    {180, 60, {132, 181}, "south, r = trunc(99 cos 60) = 49"},
    {0, 0, {132, 33}, "north on the rim"},
    {270, 0, {33, 132}, "west on the rim"},
    {123, 90, {132, 132}, "the zenith is the centre"},
    {45, 0, {202, 61}, "north-east: trunc(132 - 70.0036) = 61, the centre added first"},
};

TEST(SunPathPixel, PutsNorthUpEastRightAndTheZenithAtTheCentre) {
  const TPlotState plot = FirstActivatedState().Plot;
  for (const TSunPixelCase& c : kSunPixelCases) {
    EXPECT_EQ(SunPathPixel(plot, c.azimuth, c.altitude), c.want) << c.source;
  }
}

// ---------------------------------------------------------------------------------------------
// The sun-path paint.

class SunPathPaint : public ::testing::Test {
 protected:
  TZenthraState state = FirstActivatedState();
  TFakeView view;
  TRecordingSurface surface{kLeftByThePlatform};

  // Reads the window's inputs and computes the entered instant, as the sun report does before
  // it switches the plot box to the sun path.
  void Report() {
    ASSERT_TRUE(GatherInputs(view.Raw, ".", [](const std::string&) {}, state.Input));
    TPositionVector position;
    ComputeSun(state, state.Input.DayOfYear, state.Input.Longitude, state.Input.Latitude,
               24.0L * state.Input.ClockTime, state.Input.ZoneHours, position);
    state.Plot.PlotMode = TPlotMode::SunPath;
  }

  TSunState SunAt(int32_t day, long double hours) const {
    TSunState sun;
    TPositionVector position;
    ComputeSun(day, state.Input.Longitude, state.Input.Latitude, hours, state.Input.ZoneHours,
               state.Input.DaylightHours, sun, position);
    return sun;
  }

  // The calls after the disc, the letters, the centre dot and the equator.
  std::vector<TDrawCall> PathCalls() const {
    const std::vector<TDrawCall>& all = surface.Calls();
    return all.size() > 8 ? std::vector<TDrawCall>(all.begin() + 8, all.end())
                          : std::vector<TDrawCall>{};
  }

  // Each hour of the path is a MoveTo (the first) or LineTo to the sun, then a yellow dot
  // outlined black around it.
  void ExpectPathThroughHours(int32_t day, int firstHour, int lastHour) const {
    const std::vector<TDrawCall> path = PathCalls();
    ASSERT_EQ(path.size(), static_cast<size_t>(2 * (lastHour - firstHour + 1)));
    for (int h = firstHour; h <= lastHour; ++h) {
      SCOPED_TRACE("hour " + std::to_string(h));
      const TSunState sun = SunAt(day, h);
      const TPlotPoint p = SunPathPixel(state.Plot, sun.Azimuth, sun.Altitude);
      const TDrawCall& line = path[2 * (h - firstHour)];
      const TDrawCall& dot = path[2 * (h - firstHour) + 1];
      EXPECT_EQ(line.Op, h == firstHour ? TDrawOp::MoveTo : TDrawOp::LineTo);
      EXPECT_EQ(line.Args, (std::vector<int32_t>{p.X, p.Y}));
      EXPECT_EQ(line.State.Pen, kBlack);
      EXPECT_EQ(dot.Op, TDrawOp::Ellipse);
      EXPECT_EQ(dot.Args, (std::vector<int32_t>{p.X - 3, p.Y - 3, p.X + 3, p.Y + 3}));
      EXPECT_EQ(dot.State.Pen, kBlack);
      EXPECT_EQ(dot.State.Brush, kYellow);
    }
  }

  void ExpectSunAt(const TSunState& want) const {
    EXPECT_EQ(state.Sun.Azimuth, want.Azimuth);
    EXPECT_EQ(state.Sun.Altitude, want.Altitude);
    EXPECT_EQ(state.Sun.HourAngle, want.HourAngle);
    EXPECT_EQ(state.Sun.RiseTime, want.RiseTime);
    EXPECT_EQ(state.Sun.SetTime, want.SetTime);
  }
};

TEST_F(SunPathPaint, DrawsTheDiscLettersCentreDotAndEquatorForTheDefaultPlace) {
  Report();
  PBoxPaint(state, view, surface);

  TDrawState blackBox = kLeftByThePlatform;
  blackBox.Pen = kBlack;
  blackBox.Brush = kBlack;
  TDrawState earth = blackBox;
  earth.Brush = kEarth;
  TDrawState letters = blackBox;
  letters.FontColor = kWhite;
  letters.FontSize = 12;
  letters.FontBold = true;

  const std::vector<TDrawCall> want = {
      Call(TDrawOp::Rectangle, {0, 0, 816, 599}, blackBox),
      Call(TDrawOp::Ellipse, {33, 33, 231, 231}, earth),
      Call(TDrawOp::TextOut, {122, 8}, letters, "N"),
      Call(TDrawOp::TextOut, {122, 231}, letters, "S"),
      Call(TDrawOp::TextOut, {8, 122}, letters, "W"),
      Call(TDrawOp::TextOut, {241, 122}, letters, "E"),
      Call(TDrawOp::Ellipse, {130, 130, 134, 134}, letters),
      // 32 45 22 north: half-height trunc(99 sin 32.756) = 53, the lower half west to east.
      Call(TDrawOp::Arc, {33, 79, 231, 185, 33, 132, 231, 132}, letters),
  };
  ASSERT_GE(surface.Calls().size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_EQ(surface.Calls()[k], want[k]) << "call " << k;
  }
}

TEST_F(SunPathPaint, HourlyPathRunsFromTheHourAfterSunriseUpToSunset) {
  Report();
  // Sunrise 4.6934 and sunset 18.5397 on the clock: dots at hours 5 to 18.
  ASSERT_NEAR(state.Sun.RiseTime, 4.6934, 1e-4);
  ASSERT_NEAR(state.Sun.SetTime, 18.5397, 1e-4);
  PBoxPaint(state, view, surface);
  ExpectPathThroughHours(136, 5, 18);
}

TEST_F(SunPathPaint, LeavesTheSunStateAtTheEnteredInstant) {
  Report();
  PBoxPaint(state, view, surface);
  ExpectSunAt(SunAt(136, 12));
}

TEST_F(SunPathPaint, ReadsTheDateAndTimePickersThemselves) {
  Report();
  // The pickers moved on after the inputs were read: ten days later, three o'clock.
  view.Raw.PickedDate = kDefaultDate + 10;
  view.Raw.PickedTime = PickerTime(15, 0, 0);
  PBoxPaint(state, view, surface);
  ExpectPathThroughHours(146, 5, 18);
  ExpectSunAt(SunAt(146, 15));
}

struct TPolarCase {
  double date;
  int32_t dayOfYear;
  const char* note;
  int firstHour, lastHour;  // lastHour < firstHour: no path
};

const TPolarCase kPolarCases[] = {
    {kDefaultDate + 36, 172, "Sun never sets", 1, 24},
    {kDefaultDate + 219, 355, "Sun never rises", 1, 0},
};

TEST_F(SunPathPaint, PolarDayDrawsTwentyFourHoursAndPolarNightNoPath) {
  for (const TPolarCase& c : kPolarCases) {
    SCOPED_TRACE(c.note);
    view.Raw.PickedDate = c.date;
    view.Raw.LongitudeText = "15";
    view.Raw.EastWestIndex = 0;
    view.Raw.LatitudeText = "70";
    view.Raw.ZoneEntry = "GMT+01:00 Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna";
    Report();
    ASSERT_EQ(state.Input.DayOfYear, c.dayOfYear);
    ASSERT_EQ(state.Sun.RiseSetNote, c.note);

    surface = TRecordingSurface{kLeftByThePlatform};
    PBoxPaint(state, view, surface);
    if (c.lastHour >= c.firstHour) {
      ExpectPathThroughHours(c.dayOfYear, c.firstHour, c.lastHour);
    } else {
      EXPECT_TRUE(PathCalls().empty());
      ASSERT_EQ(surface.Calls().size(), 8u);
      EXPECT_EQ(surface.Calls().back().Op, TDrawOp::Arc);
    }
    ExpectSunAt(SunAt(c.dayOfYear, 12));
  }
}

struct TPoleRingCase {
  const char* where;
  int32_t northSouthIndex;
  int32_t year, month, day;  // a date of polar day there
  int turn;                  // +1: the dots run clockwise on the screen, hour by hour; -1: back
};

TEST_F(SunPathPaint, AtThePolesTheHourlyDotsFormAnEvenRing) {
  // On a polar day at the pole itself the sun circles at one altitude and its azimuth follows
  // the hour angle: 24 dots at one distance from the centre, a fifteenth of a turn apart,
  // clockwise at the North Pole and the other way at the South Pole. Both models.
  constexpr double kStepDeg = 15;
  constexpr double kStepTolDeg = 1.5;  // two dots truncated to whole pixels some 90 px out
  constexpr double kDistanceTolPx = 1.5;
  constexpr double kDegPerRad = 180 / 3.14159265358979323846;
  const TPoleRingCase cases[] = {
      {"90 N, 21 June", 0, 2024, 6, 21, +1},
      {"90 S, 31 December", 1, 2024, 12, 31, -1},
  };
  for (const TSunModel model : {TSunModel::Closed, TSunModel::Precise}) {
    for (const TPoleRingCase& c : cases) {
      SCOPED_TRACE(std::string(c.where) +
                   (model == TSunModel::Precise ? ", precise model" : ", closed formulas"));
      view.Raw.PickedDate = EncodeDateSerial(c.year, c.month, c.day);
      view.Raw.LatitudeText = "90";
      view.Raw.NorthSouthIndex = c.northSouthIndex;
      state.Model = model;
      ASSERT_TRUE(GatherInputs(view.Raw, ".", [](const std::string&) {}, state.Input));
      TPositionVector position;
      ComputeSunWith(state, SunDayOf(state.Input), state.Input.Longitude, state.Input.Latitude,
                     24.0L * state.Input.ClockTime, state.Input.ZoneHours, position);
      ASSERT_EQ(state.Sun.RiseSetNote, "Sun never sets");
      state.Plot.PlotMode = TPlotMode::SunPath;

      surface = TRecordingSurface{kLeftByThePlatform};
      PBoxPaint(state, view, surface);
      std::vector<double> azimuths, distances;
      for (const TDrawCall& dot : surface.CallsOf(TDrawOp::Ellipse)) {
        if (dot.State.Brush != kYellow) continue;
        // The dot's centre, and the azimuth it stands at: north up, east right.
        const double dx = (dot.Args[0] + dot.Args[2]) / 2.0 - state.Plot.CenterX;
        const double dy = (dot.Args[1] + dot.Args[3]) / 2.0 - state.Plot.CenterY;
        azimuths.push_back(std::atan2(dx, -dy) * kDegPerRad);
        distances.push_back(std::hypot(dx, dy));
      }
      ASSERT_EQ(azimuths.size(), 24u);
      for (size_t i = 1; i < azimuths.size(); ++i) {
        SCOPED_TRACE("dot " + std::to_string(i));
        EXPECT_NEAR(distances[i], distances[0], kDistanceTolPx);
        const double step = std::remainder(azimuths[i] - azimuths[i - 1], 360.0);
        EXPECT_NEAR(step, c.turn * kStepDeg, kStepTolDeg)
            << azimuths[i - 1] << " then " << azimuths[i];
      }
    }
  }
}

TEST_F(SunPathPaint, SouthernLatitudeDrawsTheUpperHalfOfTheEquator) {
  view.Raw.NorthSouthIndex = 1;
  Report();
  PBoxPaint(state, view, surface);
  const std::vector<TDrawCall> arcs = surface.CallsOf(TDrawOp::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  // The box's top and bottom trade places and the run goes east to west.
  EXPECT_EQ(arcs[0].Args, (std::vector<int32_t>{33, 185, 231, 79, 231, 132, 33, 132}));
}

TEST_F(SunPathPaint, PathIsBoundedWhenWholeHoursCannotReachSunset) {
  Report();
  // Four billion degrees west: sunrise and sunset lie near 2^28 hours, where single precision
  // keeps them 32 hours apart.
  state.Input.Longitude = -4026532000.0L;
  TPositionVector position;
  ComputeSun(state, 136, state.Input.Longitude, state.Input.Latitude, 12, -5, position);
  ASSERT_GT(state.Sun.SetTime - std::trunc(state.Sun.RiseTime + 1.0L), 25.0L);

  EXPECT_NO_THROW(PBoxPaint(state, view, surface));
  size_t dots = 0;
  for (const TDrawCall& c : surface.CallsOf(TDrawOp::Ellipse)) dots += c.State.Brush == kYellow;
  EXPECT_EQ(dots, 25u);
}

// ---------------------------------------------------------------------------------------------
// The analemma paint and the modes that draw nothing.

TEST(AnalemmaPaint, DrawsTheBlueBoxTheClosedYellowOutlineAndTheRedMark) {
  TZenthraState state = FirstActivatedState();
  TFakeView view;
  state.Plot.PlotMode = TPlotMode::Analemma;
  state.Plot.AnalemmaPoints = {{10, 20}, {200, 40}, {120, 230}};
  state.Plot.MarkX = 100;
  state.Plot.MarkY = 110;
  TRecordingSurface surface{kLeftByThePlatform};
  PBoxPaint(state, view, surface);

  TDrawState box = kLeftByThePlatform;
  box.Pen = kBlack;
  box.Brush = kBlue;
  TDrawState outline = box;
  outline.Pen = kYellow;
  TDrawState mark = box;
  mark.Pen = kRed;
  const std::vector<TDrawCall> want = {
      Call(TDrawOp::Rectangle, {0, 0, 817, 600}, box),
      Call(TDrawOp::MoveTo, {120, 230}, outline),
      Call(TDrawOp::LineTo, {10, 20}, outline),
      Call(TDrawOp::LineTo, {200, 40}, outline),
      Call(TDrawOp::LineTo, {120, 230}, outline),
      Call(TDrawOp::Ellipse, {98, 108, 102, 112}, mark),
  };
  EXPECT_EQ(surface.Calls(), want);
}

TEST(AnalemmaPaint, OnePointIsAMoveAndALineToItself) {
  TZenthraState state = FirstActivatedState();
  TFakeView view;
  state.Plot.PlotMode = TPlotMode::Analemma;
  state.Plot.AnalemmaPoints = {{132, 132}};
  state.Plot.MarkX = 140;
  state.Plot.MarkY = 120;
  TRecordingSurface surface{kLeftByThePlatform};
  PBoxPaint(state, view, surface);

  ASSERT_EQ(surface.Calls().size(), 4u);
  EXPECT_EQ(surface.Calls()[0].Op, TDrawOp::Rectangle);
  EXPECT_EQ(surface.Calls()[1], Call(TDrawOp::MoveTo, {132, 132}, surface.Calls()[1].State));
  EXPECT_EQ(surface.Calls()[2], Call(TDrawOp::LineTo, {132, 132}, surface.Calls()[2].State));
  EXPECT_EQ(surface.Calls()[3].Args, (std::vector<int32_t>{138, 118, 142, 122}));
  EXPECT_EQ(surface.Calls()[3].State.Pen, kRed);
}

TEST(AnalemmaPaint, MarkFarOutsideTheBoxIsHeldAtTheIntegerLimits) {
  TZenthraState state = FirstActivatedState();
  TFakeView view;
  state.Plot.PlotMode = TPlotMode::Analemma;
  state.Plot.AnalemmaPoints = {{132, 132}};
  state.Plot.MarkX = INT32_MAX;
  state.Plot.MarkY = INT32_MIN;
  TRecordingSurface surface;
  ASSERT_NO_THROW(PBoxPaint(state, view, surface));
  EXPECT_EQ(surface.Calls().back().Args,
            (std::vector<int32_t>{INT32_MAX - 2, INT32_MIN, INT32_MAX, INT32_MIN + 2}));
}

TEST(PlotPaint, NothingIsDrawnWithoutAFigureOrInModeNone) {
  const struct {
    TPlotMode mode;
    const char* source;
  } cases[] = {
      {TPlotMode::Analemma, "analemma with no points"},
      {TPlotMode::None, "mode None"},
      {static_cast<TPlotMode>(7), "a mode beyond the three"},
  };
  for (const auto& c : cases) {
    TZenthraState state = FirstActivatedState();
    TFakeView view;
    ASSERT_TRUE(GatherInputs(view.Raw, ".", [](const std::string&) {}, state.Input));
    state.Plot.PlotMode = c.mode;
    state.Sun.Azimuth = 12.5;
    TRecordingSurface surface;
    PBoxPaint(state, view, surface);
    EXPECT_TRUE(surface.Calls().empty()) << c.source;
    EXPECT_EQ(state.Sun.Azimuth, 12.5L) << c.source << ": the sun is not computed";
  }
}

// The sun path's plot state of the window's plot box, for paints of samples given by hand.
TPlotState SunPathPlot() {
  TPlotState plot;
  plot.PlotMode = TPlotMode::SunPath;
  plot.CenterX = plot.CenterY = 132;
  plot.EarthRadius = 99;
  return plot;
}

TEST(PlotPaint, TheSunPathIsDrawnFromItsSamplesAlone) {
  // Samples given by hand: the paint draws exactly these hours and asks no model for anything.
  const TPlotState plot = SunPathPlot();
  TSunPathSamples samples;
  samples.Latitude = 30;
  samples.Hours = {{90, 30}, {180, 60}, {270, 0}};
  TRecordingSurface surface;
  PBoxPaint(plot, samples, 817, 600, surface);
  std::vector<TDrawCall> path;
  for (const TDrawCall& call : surface.Calls()) {
    if (call.Op == TDrawOp::MoveTo || call.Op == TDrawOp::LineTo) path.push_back(call);
  }
  ASSERT_EQ(path.size(), 3u);
  const TPlotPoint want[] = {SunPathPixel(plot, 90, 30), SunPathPixel(plot, 180, 60),
                             SunPathPixel(plot, 270, 0)};
  EXPECT_EQ(path[0].Op, TDrawOp::MoveTo);
  for (size_t i = 0; i < path.size(); ++i) {
    EXPECT_EQ(path[i].Args, (std::vector<int32_t>{want[i].X, want[i].Y})) << i;
  }
  // The first rectangle is the window's outer size less a pixel: the box turns black.
  ASSERT_FALSE(surface.Calls().empty());
  EXPECT_EQ(surface.Calls().front().Args, (std::vector<int32_t>{0, 0, 816, 599}));
}

TEST(PlotPaint, ASamplingErrorEndsThePaintAfterTheHoursBeforeIt) {
  const TPlotState plot = SunPathPlot();
  TSunPathSamples samples;
  samples.Hours = {{90, 30}, {120, 40}};
  samples.Failure = std::make_exception_ptr(TRunError(kOverflowMessage));
  TRecordingSurface surface;
  EXPECT_EQ(testing::MessageOf([&] { PBoxPaint(plot, samples, 817, 600, surface); }),
            kOverflowMessage);
  ASSERT_FALSE(surface.Calls().empty());
  EXPECT_EQ(surface.Calls().back().Op, TDrawOp::Ellipse);  // the second hour's dot
  size_t dots = 0;
  for (const TDrawCall& call : surface.Calls()) {
    dots += call.Op == TDrawOp::Ellipse && call.State.Brush == kYellow;
  }
  EXPECT_EQ(dots, 2u);
}

}  // namespace
}  // namespace zenthra
