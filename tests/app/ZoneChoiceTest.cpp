// SPDX-License-Identifier: MIT
// Choosing a zone entry and a daylight-saving choice: the guess from a longitude (rounded whole
// degrees, halves to the even neighbour, divided by 15 and truncated toward zero), the exact
// offset match of the clock import, and the daylight shift the clock import reads.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/ZoneChoice.h"
#include "app/ZoneList.h"

namespace zenthra {
namespace {

TEST(ZoneEntryTexts, AreTheZoneListInItsOrder) {
  const std::vector<std::string>& entries = ZoneEntryTexts();
  ASSERT_EQ(entries.size(), kTimeZoneEntries.size());
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i], kTimeZoneEntries[i]) << i;
}

TEST(ZoneGuess, RoundsHalvesToEvenAndTruncatesHours) {
  const std::vector<std::string>& entries = ZoneEntryTexts();
  const struct {
    long double longitude;
    std::optional<int32_t> zone;
  } cases[] = {
      {0, 13},       {-0.0L, 13},  {14.5L, 13}, {-14.5L, 13}, {14.5000001L, 14}, {15.5L, 14},
      {-15, 12},     {-29.5L, 11}, {-74, 8},    {-75, 7},     {180, 29},         {194.4L, 29},
      {195.5L, {}},  {-194, 0},    {-195, {}},  {1e9L, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZoneGuessedFromLongitude(entries, c.longitude), c.zone)
        << static_cast<double>(c.longitude);
  }
}

TEST(ZoneGuess, SignComesFromTheHemisphereChoice) {
  EXPECT_EQ(SignedLongitude(70.5L, 1), -70.5L);
  EXPECT_EQ(SignedLongitude(-70.5L, 1), -70.5L);
  EXPECT_EQ(SignedLongitude(-70.5L, 0), 70.5L);
  EXPECT_EQ(SignedLongitude(-70.5L, -1), 70.5L);  // nothing chosen counts as East
}

TEST(ZoneGuess, OffsetsMatchExactlyOrNotAtAll) {
  const std::vector<std::string>& entries = ZoneEntryTexts();
  EXPECT_EQ(FirstZoneWithOffset(entries, ZoneHoursOfBias(300)), 7);
  EXPECT_EQ(FirstZoneWithOffset(entries, ZoneHoursOfBias(-330)), 21);
  EXPECT_EQ(FirstZoneWithOffset(entries, ZoneHoursOfBias(210)), 9);
  EXPECT_EQ(FirstZoneWithOffset(entries, ZoneHoursOfBias(0)), 13);
  EXPECT_EQ(FirstZoneWithOffset(entries, ZoneHoursOfBias(-345)), std::nullopt);
  EXPECT_EQ(FirstZoneWithOffset(entries, ZoneHoursOfBias(-780)), std::nullopt);
}

TEST(DaylightIndexOfBias, OnlyWholeHourShiftsHaveAChoice) {
  const struct {
    int32_t biasMinutes;
    std::optional<int32_t> index;
  } cases[] = {
      {-60, 1}, {-120, 2},                       // the two shifts the choice offers
      {0, std::nullopt}, {-30, std::nullopt},    // none, or Lord Howe's half hour
      {60, std::nullopt}, {-180, std::nullopt},  // a shift backward, or three hours
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DaylightIndexOfBias(c.biasMinutes), c.index) << c.biasMinutes;
  }
}

}  // namespace
}  // namespace zenthra
