// SPDX-License-Identifier: MIT
#include "plot/Analemma.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "app/SunState.h"
#include "tests/plot/FakeView.h"

namespace zenthra {
namespace {

using namespace zenthra::testing;

// Drives the analemma button's action against a fake window and checks the figure it leaves
// behind, after checking the projection alone from tables of known angles. A test sets the raw
// inputs and view index, calls Run, then compares the plot state, the window's records and the
// trace of samples and mark with suns computed independently. The expected suns are built from the
// parsed inputs in the state, so those must be filled, by a run or by GatherInputs, before SunAt
// is called. Several tests also assert that their own inputs produce the situation they are about,
// so a changed default cannot make them pass emptily.
template <typename F>
std::string RunErrorOf(F&& action) {
  try {
    // Only TRunError is turned into text; another exception type escapes and fails the test by
    // itself.
    action();
  } catch (const TRunError& e) {
    return e.what();
  }
  // Returned when nothing was thrown, so tests that expect success can compare against this text
  // and a failure then prints the message that was raised.
  return "(no error)";
}

// ---------------------------------------------------------------------------------------------
// The three views' projections.

struct TProjectionCase {
  TAnalemmaType type;
  // Degrees, with azimuth counted clockwise from north. The reference azimuth matters only to the
  // CameraAtSun rows, where x depends on the difference between it and the sun's azimuth.
  long double referenceAzimuth, azimuth, altitude;
  TPlotPoint want;
  const char* source;
};

const TProjectionCase kProjectionCases[] = {
    {TAnalemmaType::Shadow, 0, 180, 30, {0, 1732}, "noon sun due south: shadow 1000/tan 30 north"},
    {TAnalemmaType::Shadow, 0, 135, 30, {1224, 1224}, "sun south-east: shadow north-west"},
    {TAnalemmaType::Shadow, 0, 225, 30, {-1224, 1224}, "sun south-west: shadow north-east"},
    {TAnalemmaType::CameraSouth, 0, 135, 30, {707, 866}, "east of the meridian: right, 1000 cos 30"},
    {TAnalemmaType::CameraSouth, 0, 225, 60, {-707, 500}, "west of the meridian: left, higher"},
    {TAnalemmaType::CameraAtSun, 150, 150, 45, {0, 707}, "at the reference azimuth: x = 0"},
    {TAnalemmaType::CameraAtSun, 200, 155, 30, {707, 866}, "45 degrees east of the reference"},
};

TEST(ProjectAnalemmaPoint, GivesThePlotUnitsOfEachView) {
  for (const TProjectionCase& c : kProjectionCases) {
    const TPlotPoint got = ProjectAnalemmaPoint(c.type, c.referenceAzimuth, c.azimuth, c.altitude);
    EXPECT_EQ(got, c.want) << c.source << ": view " << static_cast<int>(c.type) << " A "
                           << static_cast<double>(c.azimuth) << " E "
                           << static_cast<double>(c.altitude);
  }
}

struct TProjectionFaultCase {
  long double azimuth, altitude;
  const char* message;
  const char* source;
};

// Three failures are told apart: a zero tangent, a length that fits 64 bits but not 32, and one
// that does not fit 64 bits either. The 90 degree row moves the excess from y to x, so both
// coordinates have to be checked.
const TProjectionFaultCase kShadowFaults[] = {
    {180, 0, kDivByZeroMessage, "sun on the horizon: tan 0"},
    {180, 1e-6L, kRangeCheckMessage, "shadow of 5.7e10 units does not fit 32 bits"},
    {90, 1e-6L, kRangeCheckMessage, "the same length east-west, in x"},
    {180, 1e-20L, kInvalidOpMessage, "shadow of 5.7e22 units is beyond even 64 bits"},
};

TEST(ProjectAnalemmaPoint, ShadowOfASunOnTheHorizonRaisesTheSystemsErrors) {
  for (const TProjectionFaultCase& c : kShadowFaults) {
    EXPECT_EQ(RunErrorOf([&] {
                ProjectAnalemmaPoint(TAnalemmaType::Shadow, 0, c.azimuth, c.altitude);
              }),
              c.message)
        << c.source;
  }
}

// ---------------------------------------------------------------------------------------------
// A run of the action against a window at its defaults.

class AnalemmaRun : public ::testing::Test {
 protected:
  // The state, view and trace last for a whole test, so a test that runs the action several times
  // also checks that results of the previous run are replaced.
  TZenthraState state = FirstActivatedState();
  TFakeView view;
  TAnalemmaTrace trace;

  // The click parses view.Raw into state.Input itself, so inputs have to be set before this call.
  void Run() { AnalemmaBtnClick(state, view, &trace); }

  // The sun as the model gives it for the entered place with another day, hours and zone.
  TSunState SunAt(int32_t day, long double hours, long double zone) const {
    // Computes into locals, leaving state.Sun as the action left it. That matters because some
    // tests compare state.Sun with the result of this very function.
    TSunState sun;
    TPositionVector position;
    ComputeSun(day, state.Input.Longitude, state.Input.Latitude, hours, zone,
               state.Input.DaylightHours, sun, position);
    return sun;
  }

  // The plot units of a traced sample in the selected view.
  TPlotPoint UnitsOf(const TAnalemmaSample& s) const {
    // The mark's azimuth serves as the reference, so in the CameraAtSun view the mark has x = 0.
    // It is meaningful only after a run that produced a mark.
    return ProjectAnalemmaPoint(static_cast<TAnalemmaType>(view.TypeIndex), trace.Mark.Azimuth,
                                s.Azimuth, s.Altitude);
  }
};

struct TPixelBounds {
  int32_t MinX, MaxX, MinY, MaxY;
};

TPixelBounds BoundsOf(const std::vector<TPlotPoint>& points) {
  // Seeded from the first point rather than from 0, so a figure lying wholly to one side gets its
  // true extent. An empty list throws from at().
  TPixelBounds b{points.at(0).X, points.at(0).X, points.at(0).Y, points.at(0).Y};
  for (const TPlotPoint& p : points) {
    b.MinX = std::min(b.MinX, p.X);
    b.MaxX = std::max(b.MaxX, p.X);
    b.MinY = std::min(b.MinY, p.Y);
    b.MaxY = std::max(b.MaxY, p.Y);
  }
  return b;
}

TEST_F(AnalemmaRun, ReplacesTheReportWithTheExplanationAndShowsTheAnalemma) {
  view.Report = {"an earlier sun report"};
  Run();

  const std::vector<std::string> want = {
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
  EXPECT_EQ(view.Report, want);
  EXPECT_EQ(view.ClearCount, 1);
  EXPECT_TRUE(view.Messages.empty());
  EXPECT_EQ(state.Plot.LastReport, 'A');
  EXPECT_EQ(state.Plot.PlotMode, TPlotMode::Analemma);
  EXPECT_EQ(view.InvalidateCount, 1);
  EXPECT_EQ(view.Captions, std::vector<std::string>{"Shadow analemma"});
}

TEST_F(AnalemmaRun, CaptionNamesTheSelectedView) {
  const struct {
    int32_t index;
    const char* caption;
  } cases[] = {
      {0, "Shadow analemma"},
      {1, "Analemma - Camera facing South"},
      {2, "Analemma - Camera facing sun on input date & time"},
  };
  for (const auto& c : cases) {
    view.TypeIndex = c.index;
    // The fake view appends each caption, so without clearing the second pass would hold two.
    view.Captions.clear();
    Run();
    EXPECT_EQ(view.Captions, std::vector<std::string>{c.caption}) << "view " << c.index;
  }
}

TEST_F(AnalemmaRun, AcceptsTheFifthDaysWithTheSunAboveTheHorizon) {
  // 06:00 at the default place: the sun is up on the summer samples and down on the winter ones.
  view.Raw.PickedTime = PickerTime(6, 0, 0);
  Run();

  std::vector<int32_t> wantDays;
  // Steps of 5 up to 370 make 74 candidate days and run past the end of the year. The sun must be
  // strictly above the horizon to count.
  for (int32_t day = 5; day <= 370; day += 5) {
    if (SunAt(day, 6, -5).Altitude > 0) wantDays.push_back(day);
  }
  ASSERT_GT(wantDays.size(), 0u);
  ASSERT_LT(wantDays.size(), 74u) << "the fixture needs days with the sun down";

  std::vector<int32_t> gotDays;
  for (const TAnalemmaSample& s : trace.Samples) gotDays.push_back(s.Day);
  EXPECT_EQ(gotDays, wantDays);
  ASSERT_EQ(state.Plot.AnalemmaPoints.size(), trace.Samples.size());
  for (size_t k = 0; k < trace.Samples.size(); ++k) {
    // Exact equality is possible because 06:00 is stored as 0.25 and 0.25 * 24 is exactly 6, so
    // both sides start from the same hours.
    const TSunState sun = SunAt(trace.Samples[k].Day, 6, -5);
    EXPECT_EQ(trace.Samples[k].Azimuth, sun.Azimuth) << "day " << trace.Samples[k].Day;
    EXPECT_EQ(trace.Samples[k].Altitude, sun.Altitude) << "day " << trace.Samples[k].Day;
    EXPECT_EQ(trace.Samples[k].Pixel, state.Plot.AnalemmaPoints[k]) << "sample " << k;
  }
}

TEST_F(AnalemmaRun, NoonAtTheEquatorGivesAllSeventyFourSamples) {
  // At latitude 0 the noon sun never drops below about 66 degrees, so the horizon test rejects no
  // day and the full series from 5 to 370 can be checked.
  view.Raw.LongitudeText = "0";
  view.Raw.LatitudeText = "0";
  view.Raw.ZoneEntry = "GMT-00:00 GMT, Dublin, Edinburgh, London, Lisbon, Monrovia, Casablanca";
  Run();

  ASSERT_EQ(state.Plot.AnalemmaPoints.size(), 74u);
  ASSERT_EQ(trace.Samples.size(), 74u);
  EXPECT_EQ(trace.Samples.front().Day, 5);
  EXPECT_EQ(trace.Samples.back().Day, 370);
  for (size_t k = 0; k < trace.Samples.size(); ++k) {
    EXPECT_EQ(trace.Samples[k].Day, static_cast<int32_t>(5 * (k + 1)));
  }
}

struct TFigureCase {
  int32_t typeIndex;
  int hours, minutes;
  bool allWest;  // every sample's x is negative (the afternoon views)
  const char* source;
};

// In the afternoon rows every x is below 0. A bounding box that started at 0 would come out too
// wide there, leaving the figure small and off centre.
const TFigureCase kFigureCases[] = {
    {0, 12, 0, false, "shadow at noon"},
    {1, 12, 0, false, "camera south at noon"},
    {2, 12, 0, false, "camera at the sun at noon"},
    {0, 9, 30, false, "shadow in the morning"},
    {0, 16, 0, true, "shadow in the afternoon: every shadow points east, x < 0"},
    {1, 16, 0, true, "camera south in the afternoon: every sun west, x < 0"},
};

TEST_F(AnalemmaRun, FigureFillsNinetyPercentOfTheBoxAndIsCentred) {
  for (const TFigureCase& c : kFigureCases) {
    SCOPED_TRACE(c.source);
    view.TypeIndex = c.typeIndex;
    view.Raw.PickedTime = PickerTime(c.hours, c.minutes, 0);
    Run();
    ASSERT_GT(trace.Samples.size(), 10u);
    if (c.allWest) {
      for (const TAnalemmaSample& s : trace.Samples) {
        ASSERT_LT(UnitsOf(s).X, 0) << "fixture: day " << s.Day << " should lie west";
      }
    }

    const TPixelBounds b = BoundsOf(state.Plot.AnalemmaPoints);
    // 90% of 265 pixels is 238.5; each end may lose a pixel to the truncation.
    const int32_t tighter = std::max(b.MaxX - b.MinX, b.MaxY - b.MinY);
    // Only the wider direction has to fill the box, as one scale serves both. Ends at -119.25 and
    // 119.25 truncate to -119 and 119, which become pixels 13 and 251: 238 across with the middle
    // at 132.
    EXPECT_GE(tighter, 236);
    EXPECT_LE(tighter, 239);
    EXPECT_NEAR((b.MinX + b.MaxX) / 2.0, 132, 1.0) << "x from " << b.MinX << " to " << b.MaxX;
    EXPECT_NEAR((b.MinY + b.MaxY) / 2.0, 132, 1.0) << "y from " << b.MinY << " to " << b.MaxY;
  }
}

struct THalfHourZoneCase {
  const char* zoneEntry;
  const char* longitudeText;
  // 1 is west and 0 is east, as the two rows show.
  int32_t eastWest;
  const char* latitudeText;
  long double zoneHours;
  long double wholeHours;  // what a truncated zone would have used
};

// The negative row checks that the sign covers the minutes too: -03:30 has to become -3.5, not
// -2.5.
const THalfHourZoneCase kHalfHourZones[] = {
    {"GMT+05:30 Bombay, Calcutta, Madras, New Delhi, Colombo", "77 13", 0, "28 36", 5.5L, 5},
    {"GMT-03:30 Newfoundland", "52 43", 1, "47 34", -3.5L, -3},
};

TEST_F(AnalemmaRun, HalfHourZoneIsUsedWithItsFullOffset) {
  for (const THalfHourZoneCase& c : kHalfHourZones) {
    SCOPED_TRACE(c.zoneEntry);
    view.Raw.ZoneEntry = c.zoneEntry;
    view.Raw.LongitudeText = c.longitudeText;
    view.Raw.EastWestIndex = c.eastWest;
    view.Raw.LatitudeText = c.latitudeText;
    view.Raw.PickedTime = 0.5;
    Run();
    ASSERT_EQ(state.Input.ZoneHours, c.zoneHours);
    ASSERT_FALSE(trace.Samples.empty());
    // If both zones gave the same azimuth, the comparisons below could not tell a truncated offset
    // from the full one.
    ASSERT_NE(SunAt(trace.Samples[0].Day, 12, c.wholeHours).Azimuth,
              SunAt(trace.Samples[0].Day, 12, c.zoneHours).Azimuth)
        << "fixture: the whole-hour zone must give another sun";

    for (const TAnalemmaSample& s : trace.Samples) {
      const TSunState sun = SunAt(s.Day, 12, c.zoneHours);
      EXPECT_EQ(s.Azimuth, sun.Azimuth) << "day " << s.Day;
      EXPECT_EQ(s.Altitude, sun.Altitude) << "day " << s.Day;
    }
    // Day 136 is the fake view's start-up date, 16 May 2001: 31 + 28 + 31 + 30 + 16.
    const TSunState entered = SunAt(136, 12, c.zoneHours);
    ASSERT_TRUE(trace.HasMark);
    EXPECT_EQ(trace.Mark.Day, 136);
    EXPECT_EQ(trace.Mark.Azimuth, entered.Azimuth);
    EXPECT_EQ(trace.Mark.Altitude, entered.Altitude);
    // The sun state is left at the entered day and clock time.
    EXPECT_EQ(state.Sun.Azimuth, entered.Azimuth);
    EXPECT_EQ(state.Sun.Altitude, entered.Altitude);
  }
}

TEST_F(AnalemmaRun, WholeDaysOfTheClockTimeAreDropped) {
  view.Raw.PickedTime = 0.4;
  Run();
  // Copied, because the second run overwrites the plot state.
  const std::vector<TPlotPoint> timeOfDay = state.Plot.AnalemmaPoints;
  const TPlotPoint markOfTimeOfDay{state.Plot.MarkX, state.Plot.MarkY};

  view.Raw.PickedTime = 3.4;
  Run();
  ASSERT_FALSE(timeOfDay.empty());
  // The fractions of 0.4 and 3.4 differ in their last binary digits, so whole pixels are compared,
  // not angles.
  EXPECT_EQ(state.Plot.AnalemmaPoints, timeOfDay);
  EXPECT_EQ((TPlotPoint{state.Plot.MarkX, state.Plot.MarkY}), markOfTimeOfDay);
}

TEST_F(AnalemmaRun, MarkIsTheEnteredDayEvenOffTheSampledDays) {
  // Day 136 is no multiple of 5: the mark lies between the samples of days 135 and 140.
  view.TypeIndex = 1;
  Run();
  ASSERT_TRUE(trace.HasMark);
  const TSunState entered = SunAt(136, 12, -5);
  EXPECT_EQ(trace.Mark.Azimuth, entered.Azimuth);
  EXPECT_EQ(trace.Mark.Altitude, entered.Altitude);
  EXPECT_EQ(trace.Mark.Pixel, (TPlotPoint{state.Plot.MarkX, state.Plot.MarkY}));

  const auto sampleOf = [&](int32_t day) {
    // The day asked for must be among the accepted samples, since the iterator is dereferenced
    // directly. At noon days 135 and 140 both are.
    return *std::find_if(trace.Samples.begin(), trace.Samples.end(),
                         [day](const TAnalemmaSample& s) { return s.Day == day; });
  };
  const TPlotPoint before = sampleOf(135).Pixel, after = sampleOf(140).Pixel;
  // Only y is bracketed. In mid-May the noon sun still climbs from day to day, but its east-west
  // offset is close to a turning point, so x need not lie between the two samples.
  EXPECT_LE(std::min(before.Y, after.Y), state.Plot.MarkY);
  EXPECT_GE(std::max(before.Y, after.Y), state.Plot.MarkY);
  EXPECT_NE(before, after);
}

TEST_F(AnalemmaRun, OneAcceptedSampleLiesAtTheCentreWithTheFloorScale) {
  // 04:36:40 at the default place: the sun has just risen on day 170 only.
  view.Raw.PickedTime = PickerTime(4, 36, 40);
  for (int32_t typeIndex : {0, 1, 2}) {
    SCOPED_TRACE(typeIndex);
    view.TypeIndex = typeIndex;
    // The counter accumulates over runs; resetting it lets each view be checked for exactly one
    // repaint.
    view.InvalidateCount = 0;
    EXPECT_EQ(RunErrorOf([&] { Run(); }), "(no error)");
    ASSERT_EQ(trace.Samples.size(), 1u);
    EXPECT_EQ(state.Plot.AnalemmaPoints, (std::vector<TPlotPoint>{{132, 132}}));
    // A single sample has no width or height to derive a scale from, so the floor of 0.01 applies.
    EXPECT_EQ(state.Plot.AnalemmaScale, 0.01f);

    // The entered day's sun is still below the horizon at this time, yet it gets a mark: the
    // horizon test applies to samples, and one accepted sample is enough for a mark.
    ASSERT_TRUE(trace.HasMark);
    const TPlotPoint sample = UnitsOf(trace.Samples[0]);
    const TPlotPoint mark = UnitsOf(trace.Mark);
    // Truncation comes before the centre is added. An offset of -150 units gives -1.5, then -1,
    // then pixel 131; adding 132 first would give 130.5 and so 130.
    EXPECT_EQ(state.Plot.MarkX,
              static_cast<int32_t>(std::trunc(static_cast<long double>(mark.X - sample.X) *
                                              0.01f)) + 132);
    EXPECT_EQ(state.Plot.MarkY,
              static_cast<int32_t>(std::trunc(static_cast<long double>(mark.Y - sample.Y) *
                                              0.01f)) + 132);
    EXPECT_EQ(view.InvalidateCount, 1);
  }
}

TEST_F(AnalemmaRun, NoSampleAboveTheHorizonLeavesAnEmptyFigureAndNoMark) {
  // Values left over from an earlier figure show what a run without samples touches: the points
  // are cleared, while the scale and the mark keep their old values.
  state.Plot.AnalemmaPoints = {{1, 2}, {3, 4}};
  state.Plot.AnalemmaScale = 3;
  state.Plot.MarkX = 77;
  state.Plot.MarkY = 88;
  view.Raw.PickedTime = 0;  // midnight

  EXPECT_EQ(RunErrorOf([&] { Run(); }), "(no error)");
  EXPECT_TRUE(state.Plot.AnalemmaPoints.empty());
  EXPECT_TRUE(trace.Samples.empty());
  EXPECT_FALSE(trace.HasMark);
  EXPECT_EQ(state.Plot.AnalemmaScale, 3);
  EXPECT_EQ(state.Plot.MarkX, 77);
  EXPECT_EQ(state.Plot.MarkY, 88);
  EXPECT_EQ(state.Plot.PlotMode, TPlotMode::Analemma);
  EXPECT_EQ(view.Report.size(), 15u);
  EXPECT_EQ(view.InvalidateCount, 1);
  EXPECT_EQ(view.Captions, std::vector<std::string>{"Shadow analemma"});
  // The entered instant is still computed when no sample was accepted, so the sun state does not
  // stay at the last sampled day.
  EXPECT_EQ(state.Sun.Azimuth, SunAt(136, 0, -5).Azimuth);
}

TEST_F(AnalemmaRun, ScaleBelowTheFloorIsRaisedToIt) {
  // 05:00 in the shadow view: a sun a fraction of a degree up casts a shadow of millions of
  // units, far more than 238 pixels at 0.01 pixels per unit.
  view.Raw.PickedTime = PickerTime(5, 0, 0);
  Run();
  ASSERT_GT(trace.Samples.size(), 1u);
  int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  for (const TAnalemmaSample& s : trace.Samples) {
    const TPlotPoint u = UnitsOf(s);
    minX = std::min(minX, u.X);
    maxX = std::max(maxX, u.X);
    minY = std::min(minY, u.Y);
    maxY = std::max(maxY, u.Y);
  }
  // Widened to double before subtracting, since the difference of two 32-bit coordinates may not
  // fit 32 bits. The floor takes over once a side exceeds 23850 units, as 238.5 / 23850 = 0.01.
  const double unfloored =
      std::min(238.5 / (static_cast<double>(maxX) - minX), 238.5 / (static_cast<double>(maxY) - minY));
  ASSERT_LT(unfloored, 0.01) << "fixture: the figure must need a scale below the floor";

  EXPECT_EQ(state.Plot.AnalemmaScale, 0.01f);
  const TPixelBounds b = BoundsOf(state.Plot.AnalemmaPoints);
  // Two pixels of tolerance cover the truncation at both ends. The figure is allowed to run far
  // outside the box here.
  EXPECT_NEAR(b.MaxX - b.MinX, (static_cast<double>(maxX) - minX) * 0.01, 2.0);
  EXPECT_NEAR(b.MaxY - b.MinY, (static_cast<double>(maxY) - minY) * 0.01, 2.0);
}

TEST_F(AnalemmaRun, UnreadableCoordinateLeavesTheFigureButStillRetitlesAndRepaints) {
  // Distinct earlier values, so that an action which switched mode or report before the latitude
  // was rejected would show.
  state.Plot.PlotMode = TPlotMode::SunPath;
  state.Plot.LastReport = 'S';
  state.Plot.AnalemmaPoints = {{5, 6}};
  view.Report = {"the sun report"};
  view.Raw.LatitudeText = "32 4x5";
  view.TypeIndex = 1;
  Run();

  EXPECT_EQ(view.Messages, std::vector<std::string>{kInvalidLatitudeMessage});
  EXPECT_EQ(state.Plot.PlotMode, TPlotMode::SunPath);
  EXPECT_EQ(state.Plot.LastReport, 'S');
  EXPECT_EQ(state.Plot.AnalemmaPoints, (std::vector<TPlotPoint>{{5, 6}}));
  EXPECT_EQ(view.Report, std::vector<std::string>{"the sun report"});
  EXPECT_EQ(view.InvalidateCount, 1);
  EXPECT_EQ(view.Captions, std::vector<std::string>{"Analemma - Camera facing South"});
}

TEST_F(AnalemmaRun, ShadowOfASunAHairAboveTheHorizonStopsTheRunBeforeTheRepaint) {
  // Find the clock time at which the sun on day 5 stands less than a millionth of a degree up:
  // its shadow is then longer than 32 bits of plot units.
  GatherInputs(view.Raw, ".", [](const std::string&) {}, state.Input);
  const auto altitudeOnDay5 = [&](double pickedTime) {
    const long double t = pickedTime;
    return SunAt(5, (t - std::trunc(t)) * 24, -5).Altitude;
  };
  double below = PickerTime(5, 0, 0), above = PickerTime(9, 0, 0);
  ASSERT_LT(altitudeOnDay5(below), 0);
  ASSERT_GT(altitudeOnDay5(above), 0);
  // Bisection keeps the sun down at one end and up at the other, and moves the upper end until it
  // is close enough to the horizon. Some 26 halvings of the four hours suffice; 200 only bounds
  // the loop.
  for (int i = 0; i < 200 && !(altitudeOnDay5(above) < 1e-6L); ++i) {
    const double middle = (below + above) / 2;
    (altitudeOnDay5(middle) > 0 ? above : below) = middle;
  }
  // Both limits matter: at or below 0 the day would be skipped without an error, and from 1e-6
  // degrees upwards the shadow might fit. At 1e-6 it is already about 5.7e10 units, against a
  // 32-bit limit of about 2.1e9.
  ASSERT_GT(altitudeOnDay5(above), 0);
  ASSERT_LT(altitudeOnDay5(above), 1e-6L);

  view.Raw.PickedTime = above;
  EXPECT_EQ(RunErrorOf([&] { Run(); }), kRangeCheckMessage);
  // The error leaves the action halfway. The report and the mode, set before the sampling, stay
  // changed, while the repaint and the caption, which come after it, never happen.
  EXPECT_EQ(state.Plot.LastReport, 'A');
  EXPECT_EQ(state.Plot.PlotMode, TPlotMode::Analemma);
  EXPECT_EQ(view.Report.size(), 15u);
  EXPECT_EQ(view.InvalidateCount, 0);
  EXPECT_TRUE(view.Captions.empty());
}

}  // namespace
}  // namespace zenthra

namespace zenthra {
namespace {

// The analemma without a window (the command line's) and the window's run of the same inputs.
struct TTraceCase {
  const char* Name;
  TSunModel Model;
  TAnalemmaType Type;
  double ClockTime;
  double ElevationMetres;
};

const TTraceCase kTraceCases[] = {
    {"closed shadow at noon", TSunModel::Closed, TAnalemmaType::Shadow, 0.5, 0},
    {"closed camera south mid-morning", TSunModel::Closed, TAnalemmaType::CameraSouth, 0.4, 0},
    {"closed camera at the sun", TSunModel::Closed, TAnalemmaType::CameraAtSun, 0.65, 0},
    {"precise shadow from a height", TSunModel::Precise, TAnalemmaType::Shadow, 0.55, 1200},
    {"precise camera at the sun", TSunModel::Precise, TAnalemmaType::CameraAtSun, 0.3, 0},
};

TEST(TraceAnalemma, IsTheWindowsRunWithoutItsState) {
  for (const TTraceCase& c : kTraceCases) {
    TZenthraState state = FirstActivatedState();
    state.Input.Latitude = 48.2L;
    state.Input.Longitude = 16.37L;
    state.Input.ZoneHours = 1;
    state.Input.DaylightHours = 1;
    state.Input.DateSerial = 46200;
    state.Input.DayOfYear = 178;
    state.Input.ClockTime = c.ClockTime;
    state.Model = c.Model;
    state.Observer.ElevationMetres = c.ElevationMetres;
    TPlotState plot = state.Plot;
    const TAnalemmaTrace own =
        TraceAnalemma(state.Input, c.Model, state.Observer, c.Type, plot, 400, 400);
    const TAnalemmaTrace window = RunAnalemma(state, c.Type, 400, 400);
    ASSERT_FALSE(window.Samples.empty()) << c.Name;
    ASSERT_EQ(own.Samples.size(), window.Samples.size()) << c.Name;
    for (size_t k = 0; k < own.Samples.size(); ++k) {
      EXPECT_EQ(own.Samples[k].Day, window.Samples[k].Day) << c.Name;
      EXPECT_EQ(own.Samples[k].Azimuth, window.Samples[k].Azimuth) << c.Name;
      EXPECT_EQ(own.Samples[k].Altitude, window.Samples[k].Altitude) << c.Name;
      EXPECT_EQ(own.Samples[k].Pixel, window.Samples[k].Pixel) << c.Name;
    }
    EXPECT_TRUE(own.HasMark && window.HasMark) << c.Name;
    EXPECT_EQ(own.Mark.Pixel, window.Mark.Pixel) << c.Name;
    EXPECT_EQ(plot.AnalemmaPoints, state.Plot.AnalemmaPoints) << c.Name;
    EXPECT_EQ(plot.AnalemmaScale, state.Plot.AnalemmaScale) << c.Name;
    EXPECT_EQ(plot.PlotMode, TPlotMode::Analemma) << c.Name;
    EXPECT_EQ(plot.LastReport, 'A') << c.Name;
  }
}

}  // namespace
}  // namespace zenthra
