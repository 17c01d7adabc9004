// SPDX-License-Identifier: MIT
#include "report/SunReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Errors.h"
#include "core/Inputs.h"
#include "app/SunState.h"
#include "report/TimeText.h"
#include "app/ZoneList.h"
#include "tests/report/RecordingView.h"
#include "tests/support/StartupValues.h"

namespace zenthra {
namespace {

const std::vector<std::string> kIntroduction = {
    "This is version 2.0 corrects several minor errors and adds an enhancement or two.", ""};
const char* const kAsterisks = "**********************************";

// The window after its first activation, its controls at their defaults on 16 May 2001 and the
// report area holding the start of its introduction.
struct Window {
  TZenthraState state;
  TRecordingView view{state};
  Window() {
    state.Plot.PlotMode = TPlotMode::None;
    view.Raw = testing::StartRawInputs();
    view.Report = kIntroduction;
  }
  void Click() { ShowBtnClick(state, view); }
  // Clicks, expecting the system's error with `message`.
  void ClickFailing(const char* message) {
    try {
      Click();
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const TRunError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
};

std::vector<std::string> Tail(const std::vector<std::string>& lines, size_t from) {
  return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
}

TEST(ShowBtnClick, AppendsTheReportBelowTheIntroduction) {
  Window w;
  w.Click();
  ASSERT_EQ(w.view.Report.size(), kIntroduction.size() + 12);
  EXPECT_EQ(std::vector<std::string>(w.view.Report.begin(), w.view.Report.begin() + 2), kIntroduction);
  EXPECT_EQ(w.view.Report[2], kAsterisks);
  EXPECT_EQ(w.view.Report[3], "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  5/16/2001");
  EXPECT_EQ(w.state.Plot.LastReport, 'S');
  EXPECT_EQ(w.state.Plot.PlotMode, TPlotMode::SunPath);
  EXPECT_EQ(w.view.Caption,
            "Sun path mapped onto earth's surface and viewed from directly above current Latitude");
  // The plot is switched to the sun path before it is asked to repaint; the lines come whole.
  EXPECT_EQ(w.view.Events,
            (std::vector<std::string>{"invalidate sun path", "append 12", "caption"}));
  EXPECT_TRUE(w.view.Messages.empty());
}

TEST(ShowBtnClick, ASecondReportFollowsTheFirst) {
  Window w;
  w.Click();
  const std::vector<std::string> first = Tail(w.view.Report, kIntroduction.size());
  w.Click();
  ASSERT_EQ(w.view.Report.size(), kIntroduction.size() + 24);
  EXPECT_EQ(Tail(w.view.Report, kIntroduction.size() + 12), first);
}

TEST(ShowBtnClick, ReportsTheComputationForTheEnteredInstant) {
  Window w;
  w.view.Raw.PickedTime = 0.75;                 // 18:00
  w.view.Raw.ZoneEntry = kTimeZoneEntries[9];   // GMT-03:30 Newfoundland
  w.view.Raw.DaylightIndex = 1;
  w.Click();

  // Day 136, the clock time in hours and the zone's full offset; daylight saving from the input.
  TSunState want;
  TPositionVector position;
  ComputeSun(136, -(70 + 11 / 60.0L), 32 + 45 / 60.0L + 22 / 3600.0L, 18, -3.5L, 1, want, position);
  EXPECT_EQ(w.state.Sun.Azimuth, want.Azimuth);
  EXPECT_EQ(w.state.Sun.Altitude, want.Altitude);
  EXPECT_EQ(w.state.Sun.RiseTime, want.RiseTime);
  TSunResult wantResult;
  ClosedSunOf(136, -(70 + 11 / 60.0L), LatitudeTermsOf(32 + 45 / 60.0L + 22 / 3600.0L), 18, -3.5L,
              1, wantResult);
  EXPECT_EQ(Tail(w.view.Report, kIntroduction.size()),
            SunReportLines(w.state.Input, wantResult, TSunModel::Closed, w.state.Regional));
  EXPECT_EQ(w.view.Report.back().rfind("Position Vector (E,N,Up): ", 0), 0U);
  EXPECT_EQ(w.view.Report[kIntroduction.size() + 10].rfind("6:00:00 PM local time", 0), 0U);
}

TEST(ShowBtnClick, DaylightSavingMovesEveryClockTimeOfTheReport) {
  Window standard, daylight;
  daylight.view.Raw.DaylightIndex = 1;
  standard.Click();
  daylight.Click();
  const TRegionalSettings& r = standard.state.Regional;
  const size_t rise = kIntroduction.size() + 2;
  EXPECT_EQ(daylight.view.Report[rise].substr(0, 21),
            "Sunrise:     " + ClockText(standard.state.Sun.RiseTime + 1.0L, r));
  EXPECT_EQ(daylight.state.Sun.NoonTime, standard.state.Sun.NoonTime + 1);
}

TEST(ShowBtnClick, AfterTheAnalemmaTheReportStandsAlone) {
  Window w;
  w.state.Plot.PlotMode = TPlotMode::Analemma;
  w.state.Plot.LastReport = 'A';
  w.view.Report = {"An analemma describes the shape of a figure formed by the sun's", "..."};
  w.Click();
  ASSERT_EQ(w.view.Report.size(), 12U);
  EXPECT_EQ(w.view.Report.front(), kAsterisks);
  EXPECT_EQ(w.view.Events.front(), "clear");
  EXPECT_EQ(w.state.Plot.PlotMode, TPlotMode::SunPath);
  EXPECT_EQ(w.state.Plot.LastReport, 'S');
}

TEST(ShowBtnClick, ReportsOfAnyOtherModeAreKept) {
  for (TPlotMode mode : {TPlotMode::None, TPlotMode::SunPath}) {
    Window w;
    w.state.Plot.PlotMode = mode;
    w.Click();
    EXPECT_EQ(w.view.Report.size(), kIntroduction.size() + 12) << static_cast<int>(mode);
  }
}

TEST(ShowBtnClick, DoesNothingWhileTheWindowAppliesItsDefaults) {
  Window w;
  w.state.Tag = 1;
  w.view.Raw.LatitudeText = "";  // would show a message if the inputs were read
  w.Click();
  EXPECT_EQ(w.view.Reads, 0);
  EXPECT_TRUE(w.view.Events.empty());
  EXPECT_EQ(w.view.Report, kIntroduction);
  EXPECT_EQ(w.state.Plot.LastReport, 0);
  EXPECT_EQ(w.state.Plot.PlotMode, TPlotMode::None);
}

TEST(ShowBtnClick, UnreadableCoordinatesShowTheirMessagesAndChangeNothingElse) {
  struct Case {
    const char* longitude;
    const char* latitude;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"70 1l", "32 45 22", {kInvalidLongitudeMessage}},
      {"70 11 ", "", {kInvalidLatitudeMessage}},
      {"", "32 45 22 10", {kInvalidLongitudeMessage, kInvalidLatitudeMessage}},
  };
  for (const Case& c : cases) {
    Window w;
    w.state.Plot.PlotMode = TPlotMode::Analemma;
    w.state.Plot.LastReport = 'A';
    w.view.Raw.LongitudeText = c.longitude;
    w.view.Raw.LatitudeText = c.latitude;
    w.Click();
    EXPECT_EQ(w.view.Messages, c.messages) << c.longitude << " / " << c.latitude;
    EXPECT_EQ(w.view.Report, kIntroduction);
    EXPECT_EQ(w.view.Events, std::vector<std::string>(c.messages.size(), "message"));
    EXPECT_EQ(w.state.Plot.LastReport, 'A');
    EXPECT_EQ(w.state.Plot.PlotMode, TPlotMode::Analemma);
    EXPECT_TRUE(w.view.Caption.empty());
  }
}

// A coordinate of 2^31 degrees or more cannot be written: the report area stays as it was
// (nothing of the report is appended), while the mode and the last report have changed.
TEST(ShowBtnClick, AnUnwritableCoordinateLeavesTheReportAreaAsItWas) {
  Window w;
  w.view.Raw.LongitudeText = "2147483647 60";  // 2^31 degrees
  w.ClickFailing(kRangeCheckMessage);
  EXPECT_EQ(w.view.Report, kIntroduction);
  EXPECT_EQ(w.view.Events, (std::vector<std::string>{"invalidate sun path"}));
  EXPECT_EQ(w.state.Plot.LastReport, 'S');
  EXPECT_EQ(w.state.Plot.PlotMode, TPlotMode::SunPath);
  EXPECT_TRUE(w.view.Caption.empty());
}

// An error of the solar model ends the action before the plot is switched: the analemma's text
// is already gone, nothing is written.
TEST(ShowBtnClick, AnErrorOfTheComputationEndsTheActionBeforeThePlotSwitches) {
  Window w;
  w.state.Plot.PlotMode = TPlotMode::Analemma;
  w.view.Raw.LongitudeText = "0 0 1e4931";  // readable, but the model overflows
  w.ClickFailing(kOverflowMessage);
  EXPECT_TRUE(w.view.Report.empty());
  EXPECT_EQ(w.view.Events, (std::vector<std::string>{"clear"}));
  EXPECT_EQ(w.state.Plot.LastReport, 'S');
  EXPECT_EQ(w.state.Plot.PlotMode, TPlotMode::Analemma);
}

TEST(ShowBtnClick, SolarNoonAzimuthTellsWhereTheSunCulminates) {
  struct Case {
    const char* latitude;
    int32_t northSouth;
    const char* azimuth;
  };
  // In May the sun culminates south of 32 degrees north, and north of 32 degrees south and of
  // the tropic.
  const Case cases[] = {{"32 45 22", 0, ", Azimuth: 180  0  0.00, Altitude: 76 12 23.19"},
                        {"32 45 22", 1, ", Azimuth:   0  0  0.00, Altitude: 38 16 52.81"},
                        {"10", 0, ", Azimuth:   0  0  0.00, Altitude: 81"}};
  for (const Case& c : cases) {
    Window w;
    w.view.Raw.LatitudeText = c.latitude;
    w.view.Raw.NorthSouthIndex = c.northSouth;
    w.Click();
    const std::string& noon = w.view.Report.at(kIntroduction.size() + 6);
    EXPECT_NE(noon.find(c.azimuth), std::string::npos) << noon;
  }
}

TEST(ShowSunPath, SwitchesThePlotThenAsksForARepaint) {
  for (TPlotMode mode : {TPlotMode::None, TPlotMode::Analemma, TPlotMode::SunPath}) {
    TZenthraState state;
    state.Plot.PlotMode = mode;
    TRecordingView view(state);
    ShowSunPath(state, view);
    EXPECT_EQ(state.Plot.PlotMode, TPlotMode::SunPath);
    EXPECT_EQ(view.Events, (std::vector<std::string>{"invalidate sun path"}));
  }
}

}  // namespace
}  // namespace zenthra
