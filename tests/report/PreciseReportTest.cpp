// SPDX-License-Identifier: MIT
// The sun report from the precise model: the same lines with times to the nearest minute, the
// dates near the polar circles that have one event of a pair, and the model's last line.
#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <string>
#include <vector>

#include "app/HeadlessView.h"
#include "app/ZoneList.h"
#include "core/DateSerial.h"
#include "core/PreciseSun.h"
#include "app/SunState.h"
#include "report/SunReport.h"
#include "report/TimeText.h"
#include "tests/support/StartupValues.h"

namespace zenthra {
namespace {

constexpr int32_t kBerlinZoneIndex = 14;  // GMT+01:00
constexpr int32_t kEasternZoneIndex = 7;  // GMT-05:00
const TRegionalSettings kC{};

struct TPreciseRun {
  TZenthraState State = FirstActivatedState();
  THeadlessView View{testing::StartRawInputs()};

  TPreciseRun(const char* latitude, int32_t northSouth, const char* longitude, int32_t eastWest,
              TCivilDate date, int32_t zoneIndex) {
    State.Model = TSunModel::Precise;
    View.Raw.LatitudeText = latitude;
    View.Raw.NorthSouthIndex = northSouth;
    View.Raw.LongitudeText = longitude;
    View.Raw.EastWestIndex = eastWest;
    View.Raw.PickedDate = EncodeDateSerial(date.Year, date.Month, date.Day);
    View.Raw.ZoneEntry = kTimeZoneEntries[static_cast<size_t>(zoneIndex)];
  }
  const std::vector<std::string>& Report() {
    ShowBtnClick(State, View);
    return View.Report;
  }
};

// The clock text of a precise time: to the nearest minute.
std::string NearestMinute(double hours) {
  return ClockText(std::round(hours * 60) / 60, kC);
}

TEST(PreciseReport, HasTheSameLinesWithMinuteTimesAndTheModelLast) {
  TPreciseRun run("32 45 22", 0, "70 11 ", 1, {2001, 5, 16}, kEasternZoneIndex);
  const std::vector<std::string>& lines = run.Report();
  // The sun's 17 lines, then the moon's.
  ASSERT_EQ(lines.size(), 17u + kMoonReportLineCount);
  EXPECT_EQ(lines[17].rfind("Moonrise:    ", 0), 0u) << lines[17];
  EXPECT_EQ(lines.back().rfind("Next full moon: ", 0), 0u) << lines.back();
  EXPECT_EQ(lines[1], "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  5/16/2001");

  const double lon = -(70 + 11 / 60.0), lat = 32 + 45 / 60.0 + 22 / 3600.0;
  const TPreciseSun sun = ComputePreciseSun({2001, 5, 16}, 12, lon, lat, -5, 0);
  EXPECT_EQ(lines[2].substr(0, 21), "Sunrise:     " + NearestMinute(sun.Horizon.RiseClock));
  EXPECT_EQ(lines[3].substr(0, 21), "Sunset:      " + NearestMinute(sun.Horizon.SetClock));
  EXPECT_NE(lines[4].find(":     " + NearestMinute(sun.Civil.RiseClock)), std::string::npos);
  EXPECT_NE(lines[5].find(":      " + NearestMinute(sun.Civil.SetClock)), std::string::npos);
  // Solar noon is written in the long time format, its seconds rounded away.
  EXPECT_EQ(lines[6].rfind("Solar noon: ", 0), 0u);
  EXPECT_EQ(lines[6].substr(lines[6].find(':') + 7, 6), ":00 AM") << lines[6];
  EXPECT_EQ(lines[10].rfind("12:00:00 PM local time,  Azimuth: 202.2, Altitude:  75.5,  ", 0), 0u)
      << lines[10];
  // The twilights and the photographers' bands follow, from the crossings of their altitudes.
  const double further[] = {-12, -18, -4, 6};
  std::array<TCrossings, 4> at;
  TPreciseOptions options;
  options.LevelsDeg = further;
  ComputePreciseSun({2001, 5, 16}, 12, lon, lat, -5, 0, options, at);
  EXPECT_EQ(lines[12], "Nautical Twilight (12 degrees below the horizon) - AM: " +
                           NearestMinute(at[0].RiseClock) + ", PM: " +
                           NearestMinute(at[0].SetClock));
  EXPECT_EQ(lines[13], "Astronomical Twilight (18 degrees below the horizon) - AM: " +
                           NearestMinute(at[1].RiseClock) + ", PM: " +
                           NearestMinute(at[1].SetClock));
  EXPECT_EQ(lines[14], "Blue hour (sun from -6 to -4 degrees) - AM: " +
                           NearestMinute(sun.Civil.RiseClock) + " to " +
                           NearestMinute(at[2].RiseClock) + ", PM: " +
                           NearestMinute(at[2].SetClock) + " to " +
                           NearestMinute(sun.Civil.SetClock));
  EXPECT_EQ(lines[15], "Golden hour (sun from -4 to 6 degrees) - AM: " +
                           NearestMinute(at[2].RiseClock) + " to " +
                           NearestMinute(at[3].RiseClock) + ", PM: " +
                           NearestMinute(at[3].SetClock) + " to " +
                           NearestMinute(at[2].SetClock));
  EXPECT_LT(at[1].RiseClock, at[0].RiseClock);
  EXPECT_EQ(lines[11].rfind("Position Vector (E,N,Up): ", 0), 0u);
  EXPECT_EQ(lines[16],
            "Computed with the precise solar model (VSOP87) for 2001: times to the nearest "
            "minute, altitudes with refraction (1010 hPa, 10 C).");

  // The vector is the unit direction of the sun at the instant.
  TZenthraState again = run.State;
  TPositionVector v;
  ComputeSunWith(again, {2001, 136}, lon, lat, 12, -5, v);
  EXPECT_NEAR(std::hypot(v.East, v.North, v.Up), 1.0L, 1e-12L);
  EXPECT_NEAR(v.Up, std::sin(again.Sun.Altitude * M_PI / 180), 1e-12L);
  EXPECT_GT(v.North, 0.9L * std::cos(again.Sun.Altitude * M_PI / 180)) << "the sun stands south";
}

// Near the polar circles, 15 degrees east in the GMT+01:00 zone, 2026: the dates on which a
// sunrise or a sunset (or a civil dawn or dusk) belongs to the neighbouring date, and the
// polar day and night. The states are those an independent evaluation finds (the core's ERFA
// comparison); here each reads as a line of the report.
struct TStateCase {
  const char* latitude;
  int32_t northSouth;
  TCivilDate date;
  std::vector<std::string> want;  // pieces the report's lines 3 to 6 must hold, in order
  const char* what;
};

TEST(PreciseReport, EachStateOfTheDateReadsAsALine) {
  const TStateCase cases[] = {
      {"68", 0, {2026, 5, 26},
       {"Sunrise:     12:18 AM, Azimuth ", "Sunset:      none on 5/26/2026, the sun is up until midnight",
        "Civil Twilight - For 5/26/2026 there is no Civil Sunset"},
       "the last sunrise before polar day: the sun does not set again that date"},
      {"68", 0, {2026, 7, 17},
       {"Sunrise:     none on 7/17/2026, the sun is up from midnight", "Sunset:      11:43 PM, Azimuth ",
        "Civil Twilight - For 7/17/2026 there is no Civil Sunset"},
       "the first sunset after polar day"},
      {"68", 0, {2026, 5, 4},
       {"Sunrise:     02:44 AM", "Sunset:      09:14 PM",
        "Civil Twilight - AM (For VFR pilots  - 6 degrees below horizon) :     12:20 AM",
        "Civil Twilight - PM (For VFR pilots - 6 degrees below horizon:      none on 5/4/2026"},
       "a dawn and no dusk: the evening's twilight ends after midnight"},
      {"68", 0, {2026, 8, 8},
       {"Civil Twilight - AM (For VFR pilots  - 6 degrees below horizon) :     none on 8/8/2026",
        "Civil Twilight - PM (For VFR pilots - 6 degrees below horizon:      11:45 PM"},
       "a dusk and no dawn"},
      {"68", 0, {2026, 6, 21},
       {"For 6/21/2026 the sun Sun never sets", "Civil Twilight - For 6/21/2026 there is no Civil Sunset"},
       "polar day"},
      {"78", 0, {2026, 12, 21},
       {"For 12/21/2026 the sun Sun never rises",
        "Civil Twilight - For 12/21/2026 there is no Civil Sunrise"},
       "polar night, too deep for twilight"},
  };
  for (const TStateCase& c : cases) {
    TPreciseRun run(c.latitude, c.northSouth, "15", 0, c.date, kBerlinZoneIndex);
    const std::vector<std::string>& lines = run.Report();
    ASSERT_GE(lines.size(), 10u) << c.what;
    std::string body;
    for (size_t i = 2; i + 7 < lines.size(); ++i) body += lines[i] + "\n";
    size_t at = 0;
    for (const std::string& piece : c.want) {
      const size_t found = body.find(piece, at);
      EXPECT_NE(found, std::string::npos) << c.what << ": no \"" << piece << "\" in\n" << body;
      if (found != std::string::npos) at = found + piece.size();
    }
  }
}

TEST(PreciseReport, ASunSkimmingTheHorizonSaysWhichCrossingsItShows) {
  // 68 S on 15 January 2026: the sun sets just after local midnight, rises again and sets
  // before the next midnight.
  TPreciseRun run("68", 1, "15", 0, {2026, 1, 15}, kBerlinZoneIndex);
  const std::vector<std::string>& lines = run.Report();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[lines.size() - 1 - kMoonReportLineCount].find("The sun crosses the horizon more than twice on this date: the "
                              "first sunrise and the last sunset are shown."),
            std::string::npos)
      << lines[lines.size() - 1 - kMoonReportLineCount];
  EXPECT_GT(run.State.Result.Day.Level(TSunLevel::Horizon).Count, 2);
}

TEST(PreciseReport, RoundsToTheMinuteButNeverOntoTheNextDate) {
  TZenthraState state = FirstActivatedState();
  state.Model = TSunModel::Precise;
  state.Input.DateSerial = testing::kDefaultDate;
  state.Result.Day.Year = 2001;
  TSunDayResult& day = state.Result.Day;
  const auto present = [](long double hours) { return TSunEvent{true, hours, TInstant{}, 0, 0}; };
  day.Level(TSunLevel::Horizon) = {
      TDayKind::RiseAndSet,
      present(6.9999f),   // 06:59:59.6: the closed formulas' text says 06:59
      present(23.9950f),  // 23:59:42, in the date's last half minute
      2};
  day.Level(TSunLevel::Civil) = {
      TDayKind::RiseAndSet,
      present(static_cast<float>(5.0 + 29.4 / 3600)),   // 05:00:29 rounds down
      present(static_cast<float>(20.0 + 30.6 / 3600)),  // 20:00:31 rounds up
      2};
  day.Transit = present(11.0 + 59.0 / 60 + 45.0 / 3600);
  const std::vector<std::string> lines = SunReportLines(state);
  EXPECT_EQ(lines[2].substr(0, 21), "Sunrise:     07:00 AM");
  EXPECT_EQ(lines[3].substr(0, 21), "Sunset:      11:59 PM");
  EXPECT_NE(lines[4].find(":     05:00 AM"), std::string::npos) << lines[4];
  EXPECT_NE(lines[5].find(":      08:01 PM"), std::string::npos) << lines[5];
  EXPECT_EQ(lines[6].substr(0, 23), "Solar noon: 12:00:00 PM");

  // The same state from the closed formulas keeps their own clock text.
  state.Model = TSunModel::Closed;
  const std::vector<std::string> closed = SunReportLines(state);
  EXPECT_EQ(closed.size(), 12u);
  EXPECT_EQ(closed[2].substr(0, 21), "Sunrise:     06:59 AM");
  EXPECT_EQ(closed[6].substr(0, 23), "Solar noon: 11:59:45 AM");
}

TEST(PreciseModelLine, NamesTheYearAndWhatLimitsIt) {
  TSunDayResult day;
  day.Year = 2200;
  day.DeltaTFitCovers = false;
  EXPECT_EQ(PreciseModelLine(day),
            "Computed with the precise solar model (VSOP87) for 2200: times to the nearest "
            "minute, altitudes with refraction (1010 hPa, 10 C). The Earth's rotation (Delta T) "
            "is extrapolated beyond the years -500 to 2150 of its fit: clock times are less "
            "certain.");
  // An observer above the level, in other air, written with the regional separator.
  day.DeltaTFitCovers = true;
  day.ElevationMetres = 2.5;
  day.PressureHpa = 1013.25;
  day.TemperatureC = -0.5;
  EXPECT_EQ(PreciseModelLine(day, ","),
            "Computed with the precise solar model (VSOP87) for 2200: times to the nearest "
            "minute, altitudes with refraction (1013,3 hPa, -0,5 C). The observer stands 2,5 m "
            "above the surrounding level: the horizon dips 2,8' and sunrise and sunset are found "
            "there.");
}

}  // namespace
}  // namespace zenthra
