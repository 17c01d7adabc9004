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

TEST(ZoneTyped, AnEntryIsSpelledOutWhole) {
  const std::vector<std::string>& entries = ZoneEntryTexts();
  const struct {
    const char* typed;
    std::optional<int32_t> want;
  } cases[] = {
      {"GMT-03:30 Newfoundland", 9},
      {"gmt-03:30 newfoundland ", 9},
      // Entry 7 ends in a blank; typed without it, it is still entry 7.
      {"GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima", 7},
      {"GMT-03:30", std::nullopt},
      {"Newfoundland", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ItemTyped(entries, c.typed), c.want) << c.typed;
}

TEST(ZoneTyped, AZoneIsItsIdOrItsOneLastPart) {
  // "America/Paris" stands for a second zone of the same last part.
  const std::vector<std::string> ids = {"America/Indiana/Indianapolis", "America/New_York",
                                        "Asia/Kathmandu", "Europe/Berlin", "Europe/Paris",
                                        "America/Paris",  "UTC",           "UTC+05:45"};
  const struct {
    const char* typed;
    std::optional<std::string> want;
  } cases[] = {
      {"Europe/Berlin", "Europe/Berlin"},
      {"europe/berlin", "Europe/Berlin"},
      {" Asia/Kathmandu ", "Asia/Kathmandu"},
      {"Kathmandu", "Asia/Kathmandu"},
      {"new york", "America/New_York"},
      {"America/New York", "America/New_York"},
      {"Indianapolis", "America/Indiana/Indianapolis"},
      {"utc+05:45", "UTC+05:45"},
      {"UTC", "UTC"},
      {"Paris", std::nullopt},       // the last part of two ids
      {"Berl", std::nullopt},        // no id is spelled so
      {"Europe", std::nullopt},
      {"Indiana", std::nullopt},     // a middle part is no last part
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ZoneIdTyped(ids, c.typed), c.want) << c.typed;
}

TEST(ZoneTyped, TheRefusalQuotesTheText) {
  EXPECT_EQ(UnknownZoneMessage("GMT+5:45"),
            "Unknown time zone 'GMT+5:45': choose an entry of the list or type a zone name such "
            "as Europe/Berlin");
}

}  // namespace
}  // namespace zenthra
