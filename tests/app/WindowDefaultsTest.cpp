// SPDX-License-Identifier: MIT
// The window's start-up values and first activation, against the values a user sees, written out.
#include "app/WindowDefaults.h"

#include <gtest/gtest.h>

#include "app/HeadlessView.h"
#include "app/ZoneList.h"
#include "tests/support/StartupValues.h"

namespace zenthra {
namespace {

// Each field gets its own non-fatal check, so one run reports every control that differs. A field
// added to TRawInputs goes uncompared until it gets a line here.
void ExpectSameInputs(const TRawInputs& got, const TRawInputs& want) {
  EXPECT_EQ(got.PickedDate, want.PickedDate);
  EXPECT_EQ(got.ZoneEntry, want.ZoneEntry);
  EXPECT_EQ(got.LongitudeText, want.LongitudeText);
  EXPECT_EQ(got.EastWestIndex, want.EastWestIndex);
  EXPECT_EQ(got.LatitudeText, want.LatitudeText);
  EXPECT_EQ(got.NorthSouthIndex, want.NorthSouthIndex);
  EXPECT_EQ(got.DaylightIndex, want.DaylightIndex);
  EXPECT_EQ(got.PickedTime, want.PickedTime);
}

TEST(DefaultRawInputs, AreTheControlsAfterTheFirstActivation) {
  ExpectSameInputs(DefaultRawInputs(testing::kDefaultDate), testing::StartRawInputs());
  // The date is the one given, today's in the window.
  EXPECT_EQ(DefaultRawInputs(45000).PickedDate, 45000);
  // The std::string on one side makes this a comparison of characters, not of pointers.
  EXPECT_EQ(kTimeZoneEntries[kDefaultZoneIndex], std::string(testing::kEasternZoneEntry));
}

TEST(HeadlessView, StartsAsTheWindowOnItsStoredDate) {
  const THeadlessView view;
  ExpectSameInputs(view.ReadRawInputs(), testing::StartRawInputs());
  EXPECT_EQ(view.PlotWidth(), testing::kStartBoxPixels);
  EXPECT_EQ(view.PlotHeight(), testing::kStartBoxPixels);
  // The outer size is written out as numbers, not taken from the constants, so a change to either
  // shows up here.
  EXPECT_EQ(view.WindowWidth(), 817);
  EXPECT_EQ(view.WindowHeight(), 600);
  EXPECT_EQ(view.AnalemmaTypeIndex(), 0);
}

TEST(HeadlessView, CollectsTheReportAndTheMessages) {
  // The index 2 differs from the 0 of a default view, so a constructor that dropped its argument
  // would fail here.
  THeadlessView view(testing::StartRawInputs(), 2);
  EXPECT_EQ(view.AnalemmaTypeIndex(), 2);
  // An empty string counts as a report line of its own, and a later call adds behind the lines
  // already there.
  view.AppendReportLines({"a", ""});
  view.AppendReportLines({"b"});
  EXPECT_EQ(view.Report, (std::vector<std::string>{"a", "", "b"}));
  view.ClearReport();
  EXPECT_TRUE(view.Report.empty());
  view.ShowMessage("m1");
  view.ShowMessage("m2");
  EXPECT_EQ(view.Messages, (std::vector<std::string>{"m1", "m2"}));
}

// Halves are cut to whole pixels: 265 gives the centre 132, 201 gives 100. The expected radii
// agree with three eighths of the width, cut the same way: 99.375 to 99 and 112.5 to 112. The 300
// x 201 box tells the sides apart, as its height would give only 75.
TEST(SetPlotGeometry, CentreAndDiscFollowTheBoxSize) {
  const struct {
    int32_t width, height;
    // Only the centre and the radius are set and compared; the other fields keep their defaults.
    TPlotState want;
  } cases[] = {
      {265, 265, [] { TPlotState p; p.CenterX = 132; p.CenterY = 132; p.EarthRadius = 99; return p; }()},
      {300, 201, [] { TPlotState p; p.CenterX = 150; p.CenterY = 100; p.EarthRadius = 112; return p; }()},
  };
  for (const auto& c : cases) {
    TPlotState plot;
    SetPlotGeometry(plot, c.width, c.height);
    EXPECT_EQ(plot.CenterX, c.want.CenterX) << c.width << " x " << c.height;
    EXPECT_EQ(plot.CenterY, c.want.CenterY) << c.width << " x " << c.height;
    EXPECT_EQ(plot.EarthRadius, c.want.EarthRadius) << c.width << " x " << c.height;
  }
}

TEST(FirstActivatedState, ShowsNothingAndHasThePlotBoxGeometry) {
  TRegionalSettings german;
  german.DecimalSeparator = ",";
  const TZenthraState state = FirstActivatedState(german);
  EXPECT_EQ(state.Plot.PlotMode, TPlotMode::None);
  EXPECT_EQ(state.Plot.CenterX, testing::kStartCenter);
  EXPECT_EQ(state.Plot.CenterY, testing::kStartCenter);
  EXPECT_EQ(state.Plot.EarthRadius, testing::kStartEarthRadius);
  EXPECT_EQ(state.Plot.LastReport, 0);
  EXPECT_EQ(state.Tag, 0);
  EXPECT_EQ(state.Regional.DecimalSeparator, ",");

  // The activation leaves the rest of a state that already holds a computation as it was.
  TZenthraState used = FirstActivatedState();
  used.Plot.PlotMode = TPlotMode::SunPath;
  used.Sun.Azimuth = 123;
  // A box unlike the starting one shows that the geometry is formed anew: the centre moves from
  // 132 to 150, the plot mode falls back to None, and the azimuth of 123 stays.
  ApplyFirstActivation(used, 300, 201);
  EXPECT_EQ(used.Plot.PlotMode, TPlotMode::None);
  EXPECT_EQ(used.Plot.CenterX, 150);
  EXPECT_EQ(used.Plot.EarthRadius, 112);
  EXPECT_EQ(used.Sun.Azimuth, 123);
}

}  // namespace
}  // namespace zenthra
