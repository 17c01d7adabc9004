// SPDX-License-Identifier: MIT
#include "core/Instant.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zenthra {
namespace {

// The second an instant is shown at is the nearest one, a half second up, before 1970 as after
// it: a truncating division would show -1.6 s at -1 and 23:59:59.5 of 31 December 1969 at
// 23:59:59.
TEST(Instant, IsShownAtItsNearestSecondAHalfSecondUp) {
  struct TCase {
    long double seconds;
    int64_t shown;
  };
  const TCase cases[] = {
      {0, 0},
      {0.4999994L, 0},
      {0.5L, 1},
      {1.4999994L, 1},
      {-0.5L, 0},
      {-0.5000006L, -1},
      {-1.6L, -2},
      {-1.5L, -1},
      {-86400.5L, -86400},
      {1776383999.5L, 1776384000},
      {1776383999.49L, 1776383999},
      // 31 December 9999, 23:59:59.7 UTC: the calendar's last second fits.
      {253402300799.7L, 253402300800},
      // 1 January of the year 1, 00:00:00.2.
      {-62135596799.8L, -62135596800},
  };
  for (const TCase& c : cases) {
    const TInstant at = TInstant::OfSeconds(c.seconds);
    EXPECT_EQ(at.ShownSecond(), c.shown) << static_cast<double>(c.seconds);
    EXPECT_NEAR(static_cast<double>(at.Seconds()), static_cast<double>(c.seconds), 1e-6)
        << static_cast<double>(c.seconds);
  }
}

// The instant is kept to the microsecond and differences are exact: the day-length and the
// hours of a chart subtract two instants without losing the fraction to the magnitude of a
// year 2026 count of seconds, as a double's 0.24 us step there would.
TEST(Instant, KeepsTheMicrosecondAndSubtractsExactly) {
  const TInstant a = TInstant::OfSeconds(1776383999.000001L);
  const TInstant b = TInstant::OfSeconds(1776384000.000003L);
  EXPECT_EQ(b.Microseconds - a.Microseconds, 1'000'002);
  EXPECT_EQ(b.SecondsSince(a), 1.000002L);
  EXPECT_LT(a, b);
  EXPECT_EQ(TInstant::OfWholeSeconds(-3).Microseconds, -3'000'000);
  EXPECT_EQ(TInstant::OfSeconds(2.0000004L), TInstant::OfWholeSeconds(2));
  EXPECT_EQ(TInstant::OfSeconds(2.0000005L).Microseconds, 2'000'001);
}

}  // namespace
}  // namespace zenthra
