// SPDX-License-Identifier: MIT
// The choice of the solar model: the closed formulas exactly as ComputeSun gives them, the
// precise model's day numbers counted on into the next year, and the system's errors for what
// no date can be.
#include "app/SunState.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/Errors.h"
#include "core/PreciseSun.h"
#include "tests/support/SystemError.h"

namespace zenthra {
namespace {

std::string ErrorOf(TZenthraState& state, TSunDay day, long double lon, long double lat,
                    long double hours, long double zone) {
  return testing::MessageOf([&] {
    TPositionVector position;
    ComputeSunWith(state, day, lon, lat, hours, zone, position);
  });
}

TEST(ComputeSunWith, TheClosedFormulasAreComputeSunItself) {
  const struct {
    int32_t day;
    long double lon, lat, hours, zone;
    int32_t daylight;
  } cases[] = {
      {136, -70.183333L, 32.756111L, 12, -5, 0},  // the window's defaults
      {136, -70.183333L, 32.756111L, 12, -5, 1},
      {172, 15, 70, 12, 1, 0},                    // polar day
      {355, 15, 80, 3, 1, 2},                     // polar night
      {370, 18.4L, -33.9L, 27, 2, 0},             // past the year's end, clock past midnight
  };
  for (const auto& c : cases) {
    TZenthraState state;
    state.Input.DaylightHours = c.daylight;
    TPositionVector got;
    ComputeSunWith(state, {1999, c.day}, c.lon, c.lat, c.hours, c.zone, got);
    TSunState want;
    TPositionVector wantPosition;
    ComputeSun(c.day, c.lon, c.lat, c.hours, c.zone, c.daylight, want, wantPosition);
    SCOPED_TRACE("day " + std::to_string(c.day));
    EXPECT_EQ(state.Sun.RiseTime, want.RiseTime);
    EXPECT_EQ(state.Sun.SetTime, want.SetTime);
    EXPECT_EQ(state.Sun.Azimuth, want.Azimuth);
    EXPECT_EQ(state.Sun.Altitude, want.Altitude);
    EXPECT_EQ(state.Sun.NoonTime, want.NoonTime);
    EXPECT_EQ(state.Sun.RiseSetNote, want.RiseSetNote);
    EXPECT_EQ(got.East, wantPosition.East);
    EXPECT_EQ(got.Up, wantPosition.Up);
    // The result the report reads is the closed formulas' own, for the query's year.
    EXPECT_EQ(state.Result.Day.Year, 1999);
    EXPECT_EQ(state.Result.At.AzimuthDeg, want.Azimuth);
  }
}

TEST(ComputeSunWith, PreciseDayNumbersRunOnIntoTheNextYear) {
  TZenthraState state;
  state.Model = TSunModel::Precise;
  TPositionVector position;
  ComputeSunWith(state, {2025, 370}, 10, 50, 12, 1, position, TSunNeeds::PositionOnly);
  const TPrecisePosition want = PrecisePositionAt({2026, 1, 5}, 12, 10, 50, 1, 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(state.Sun.Azimuth), want.AzimuthDeg);
  EXPECT_DOUBLE_EQ(static_cast<double>(state.Sun.Altitude), want.AltitudeDeg);

  ComputeSunWith(state, {2024, 0}, 10, 50, 12, 1, position);  // day 0 is 31 December 2023
  EXPECT_EQ(state.Result.Day.Year, 2023);
}

TEST(ComputeSunWith, WhatNoDateCanBeIsTheSystemsError) {
  const struct {
    TSunDay day;
    long double lon;
    const char* want;
  } cases[] = {
      {{2026, INT_MIN}, 10, kDateEncodeMessage},       // millions of years before year 1
      {{2026, INT_MAX}, 10, kRangeCheckMessage},       // beyond the serial's 32-bit days
      {{0, 100}, 10, kDateEncodeMessage},              // no year 0 in the date serial
      {{9999, 400}, 10, kDateEncodeMessage},           // runs into the year 10000
      {{INT_MIN, INT_MIN}, std::numeric_limits<long double>::quiet_NaN(), kInvalidOpMessage},
  };
  for (const auto& c : cases) {
    TZenthraState state;
    state.Model = TSunModel::Precise;
    state.Sun.RiseSetNote = "written before";
    EXPECT_EQ(ErrorOf(state, c.day, c.lon, 50, 12, 1), c.want)
        << c.day.Year << " day " << c.day.DayOfYear;
    EXPECT_EQ(state.Sun.RiseSetNote, "written before");
  }
}

}  // namespace
}  // namespace zenthra
