// SPDX-License-Identifier: MIT
#include "core/DeltaT.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zenthra {
namespace {

// A year just either side of a join, close enough that a continuous Delta T (under 3 s a year
// anywhere near the table) moves by far less than kContinuousTolS across it.
constexpr double kAcrossJoinYears = 1e-9;
constexpr double kContinuousTolS = 1e-6;

struct TPublishedCase {
  double year;
  double publishedS;
  const char* source;
};

// Published values at the table's years and between them. Tolerance: the values' own 0.1 s.
constexpr double kObservedTolS = 0.1;
const TPublishedCase kObservedCases[] = {
    {1620.0, 121.0, "Meeus, table 10.A"},
    {1700.0, 7.0, "Meeus, table 10.A"},
    {1800.0, 13.1, "Meeus, table 10.A"},
    {1900.0, -2.8, "Meeus, table 10.A"},
    {1950.0, 29.1, "Meeus, table 10.A"},
    {1990.0, 56.86, "USNO deltat.data, 1990-01-01: 56.8553"},
    {2000.0, 63.83, "USNO deltat.data, 2000-01-01: 63.8285"},
    {2010.0, 66.07, "USNO deltat.data, 2010-01-01: 66.0699"},
    {2020.0, 69.36, "USNO deltat.data, 2020-01-01: 69.3612"},
    {2024.0, 69.18, "USNO deltat.data, 2024-01-01: 69.1752"},
    {2026.0, 69.11, "USNO deltat.data, 2026-01-01: 69.1099"},
    // Between the table's values, against values the table does not hold.
    {1901.0, -1.48, "McCarthy and Babcock, USNO historic_deltat.data, 1901.0: -1.48"},
    {1961.0, 33.58, "McCarthy and Babcock, USNO historic_deltat.data, 1961.0: 33.584"},
    {1973.0, 43.37, "McCarthy and Babcock, USNO historic_deltat.data, 1973.0: 43.373"},
    {1998.5, 63.26, "USNO deltat.data, 1998-07-01: 63.2599"},
    {2024.5, 69.19, "USNO deltat.data, 2024-07-01: 69.1879"},
};

TEST(DeltaT, FollowsThePublishedObservedValues) {
  for (const TPublishedCase& c : kObservedCases) {
    EXPECT_NEAR(DeltaTSeconds(c.year), c.publishedS, kObservedTolS)
        << "year " << c.year << " (" << c.source << ")";
  }
}

TEST(DeltaT, JoinsWithoutAJump) {
  // The table's ends, its change from two-yearly to yearly values, and the years where the
  // offsets that join it to the polynomials have faded to nothing.
  const double joins[] = {
      kDeltaTObservedFirstYear - kDeltaTJoinYears,
      kDeltaTObservedFirstYear,
      1974.0,
      kDeltaTObservedLastYear,
      kDeltaTObservedLastYear + kDeltaTJoinYears,
  };
  for (const double year : joins) {
    EXPECT_NEAR(DeltaTSeconds(year - kAcrossJoinYears), DeltaTSeconds(year + kAcrossJoinYears),
                kContinuousTolS)
        << "at " << year;
  }
  // The era polynomials meet one another within a few tenths of a second (their own joins);
  // those outside the table are the ones DeltaTSeconds crosses.
  constexpr double kEraJoinTolS = 0.3;
  for (const double edge : {-500.0, 500.0, 1600.0, 1700.0, 1800.0, 1860.0, 1900.0, 1920.0,
                            1941.0, 1961.0, 1986.0, 2005.0, 2050.0, 2150.0}) {
    EXPECT_NEAR(DeltaTFitSeconds(edge - kAcrossJoinYears), DeltaTFitSeconds(edge), kEraJoinTolS)
        << "fit at " << edge;
  }
  for (const double edge : {-500.0, 500.0, 1600.0, 2050.0, 2150.0}) {
    EXPECT_NEAR(DeltaTSeconds(edge - kAcrossJoinYears), DeltaTSeconds(edge), kEraJoinTolS)
        << "at " << edge;
  }
}

TEST(DeltaT, ThePolynomialsOutsideTheTable) {
  // The table less the polynomial at each end: 121 - 95.4 s at 1620, 69.11 - 75.08 s at 2026.
  constexpr double kOffsetTolS = 0.05;
  const double firstOffset =
      DeltaTSeconds(kDeltaTObservedFirstYear) - DeltaTFitSeconds(kDeltaTObservedFirstYear);
  const double lastOffset =
      DeltaTSeconds(kDeltaTObservedLastYear) - DeltaTFitSeconds(kDeltaTObservedLastYear);
  EXPECT_NEAR(firstOffset, 25.62, kOffsetTolS);
  EXPECT_NEAR(lastOffset, -5.97, kOffsetTolS);
  // The offset fades linearly: half of it is left halfway, none beyond kDeltaTJoinYears.
  const struct {
    double year;
    double offsetS;
  } fading[] = {
      {kDeltaTObservedFirstYear - kDeltaTJoinYears / 2, firstOffset / 2},
      {kDeltaTObservedLastYear + kDeltaTJoinYears / 2, lastOffset / 2},
      {kDeltaTObservedLastYear + kDeltaTJoinYears / 4, lastOffset * 3 / 4},
  };
  constexpr double kFadeTolS = 1e-9;
  for (const auto& f : fading) {
    EXPECT_NEAR(DeltaTSeconds(f.year) - DeltaTFitSeconds(f.year), f.offsetS, kFadeTolS)
        << "year " << f.year;
  }
  for (const double year : {-3000.0, -500.0, 0.0, 1000.0, 1519.0, 2127.0, 2150.0, 2500.0}) {
    EXPECT_DOUBLE_EQ(DeltaTSeconds(year), DeltaTFitSeconds(year)) << "year " << year;
  }
  // Beyond the eras the parabola keeps it finite and growing.
  EXPECT_GT(DeltaTSeconds(9999.0), DeltaTSeconds(5000.0));
  EXPECT_TRUE(std::isfinite(DeltaTSeconds(1e6)));
}

TEST(DeltaT, TheFitFollowsObservationUntilItsProjection) {
  // The era polynomials against observed values (USNO): close while they rest on observation,
  // drifting after 2005, where the polynomial is a projection (6 s high by 2026). And against
  // Morrison and Stephenson's (2004) values that the polynomials before 1600 were fitted to.
  const struct {
    double year;
    double publishedS;
    double tolS;
  } rows[] = {
      {0.0, 10580.0, 5.0},  {1000.0, 1570.0, 5.0}, {1900.0, -2.72, 0.5}, {1950.0, 29.15, 0.5},
      {1970.0, 40.18, 0.5}, {1990.0, 56.86, 0.5},  {2000.0, 63.83, 0.5}, {2010.0, 66.07, 1.0},
      {2020.0, 69.36, 3.0}, {2026.0, 69.11, 7.0},
  };
  for (const auto& r : rows) {
    EXPECT_NEAR(DeltaTFitSeconds(r.year), r.publishedS, r.tolS) << "year " << r.year;
  }
  EXPECT_TRUE(DeltaTFitCovers(1.0));
  EXPECT_TRUE(DeltaTFitCovers(2024.0));
  EXPECT_TRUE(DeltaTFitCovers(2150.0));
  EXPECT_FALSE(DeltaTFitCovers(2150.5));
  EXPECT_FALSE(DeltaTFitCovers(-501.0));
}

}  // namespace
}  // namespace zenthra
