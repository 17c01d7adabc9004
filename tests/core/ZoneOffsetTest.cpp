// SPDX-License-Identifier: MIT
#include "core/ZoneOffset.h"

#include <gtest/gtest.h>


#include "core/Errors.h"

namespace zenthra {
namespace {

// Checks that ZoneHoursOf turns the head of a zone entry, such as "GMT-03:30", into hours, and
// which message it throws when there is no number there.
TEST(ZoneHoursOf, ReadsSignHoursAndHalfHours) {
  const struct {
    const char* entry;
    long double hours;
  } cases[] = {
      {"GMT-03:30 Newfoundland", -3.5L},
      {"GMT+05:30 Bombay, Calcutta, Madras, New Delhi, Colombo", 5.5L},
      {"GMT+09:30 Adelaide, Darwin", 9.5L},
      {"GMT-00:00 GMT, Dublin, Edinburgh, London, Lisbon, Monrovia, Casablanca", 0},
      {"GMT-12:00 Eniwetok, Kwajalein", -12},
      {"GMT+01:00 Berlin", 1},
      {"GMT+05:45 Kathmandu", 5},  // only "30" adds a half hour
      {"GMT+04", 4},
  };
  for (const auto& c : cases) EXPECT_EQ(ZoneHoursOf(c.entry), c.hours) << c.entry;
}

TEST(ZoneHoursOf, NonNumericHoursNameTheCharacters) {
  try {
    ZoneHoursOf("UTC plus one");
    FAIL();
  } catch (const TRunError& e) {
    // The message quotes characters four to six, where "GMT+05" has its sign and hours: a blank, p
    // and l.
    EXPECT_STREQ(e.what(), "' pl' is not a valid integer value");
  }
  EXPECT_THROW(ZoneHoursOf("GMT"), TRunError);
}

}  // namespace
}  // namespace zenthra
