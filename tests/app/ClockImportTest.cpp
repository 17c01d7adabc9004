// SPDX-License-Identifier: MIT
// "Set date/time to now" as decided from the system's clock: a whole-hour shift in force is a
// daylight-saving choice, none in force is 0, any other shift keeps the choice and is reported;
// the standard offset alone picks the entry, and an offset no entry has picks none.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/ClockImport.h"

namespace zenthra {
namespace {

TEST(ClockImport, TheShiftInForceIsTheChoiceAndTheStandardOffsetTheEntry) {
  const struct {
    bool daylight;
    int32_t daylightBias;
    int32_t bias;
    std::optional<int32_t> daylightIndex;
    std::optional<int32_t> zoneEntry;
    bool reported;
  } cases[] = {
      {true, -60, -60, 1, 14, false},             // Berlin in summer
      {false, -60, -60, 0, 14, false},            // Berlin in winter: the shift is not in force
      {true, -120, 300, 2, 7, false},             // two hours more, at GMT-05:00
      {true, -30, -630, std::nullopt, std::nullopt, true},  // Lord Howe: half an hour, +10:30
      {false, 0, -345, 0, std::nullopt, false},   // Kathmandu: no entry has +05:45
      {false, 0, -330, 0, 21, false},
  };
  for (const auto& c : cases) {
    const TClockImport import = ClockImportOf(c.daylight, c.daylightBias, c.bias, "who@example");
    EXPECT_EQ(import.DaylightIndex, c.daylightIndex) << c.bias;
    EXPECT_EQ(import.ZoneEntry, c.zoneEntry) << c.bias;
    EXPECT_EQ(!import.Lines.empty(), c.reported) << c.bias;
  }
}

TEST(ClockImport, AnUnexpectedShiftIsOneLineNamingTheFeedbackAddress) {
  const TClockImport import = ClockImportOf(true, -30, 0, "who@example");
  ASSERT_EQ(import.Lines.size(), 2U);
  EXPECT_EQ(import.Lines[0], "");
  EXPECT_EQ(import.Lines[1],
            "Unexpected Daylight Savings Time bias = -30 minutes.\rPlease, notify who@example");
}

}  // namespace
}  // namespace zenthra
