// SPDX-License-Identifier: MIT
#include "core/Inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/StartupValues.h"

namespace zenthra {
namespace {

using testing::kEasternZoneEntry;

// The window's defaults on 16 May 2001.
TRawInputs Defaults() { return testing::StartRawInputs(); }

// Gathers with a message box that records what it was asked to show.
struct Gathered {
  bool ok;
  TObserverInput input;
  std::vector<std::string> messages;
};

Gathered Gather(const TRawInputs& raw, TObserverInput start = {}) {
  Gathered g{false, start, {}};
  g.ok = GatherInputs(raw, ".", [&](const std::string& m) { g.messages.push_back(m); }, g.input);
  return g;
}

TEST(GatherInputs, WindowDefaults) {
  const Gathered g = Gather(Defaults());
  EXPECT_TRUE(g.ok);
  EXPECT_TRUE(g.messages.empty());
  EXPECT_EQ(g.input.DateSerial, 37027);
  EXPECT_EQ(g.input.DayOfYear, 136);
  EXPECT_EQ(g.input.ZoneHours, -5);
  EXPECT_EQ(g.input.DaylightHours, 0);
  EXPECT_EQ(g.input.ClockTime, 0.5);
  EXPECT_EQ(g.input.Longitude, -(70 + 11 / 60.0L));
  EXPECT_EQ(g.input.Latitude, 32 + 45 / 60.0L + 22 / 3600.0L);
}

TEST(GatherInputs, TheHemisphereChoiceAloneDecidesTheSign) {
  const long double lon = 70 + 11 / 60.0L;
  const struct {
    const char* text;
    int32_t eastWest;
    int32_t northSouth;
    long double wantLon;
    long double wantLat;
  } cases[] = {
      {"-70 11 ", 0, 0, lon, 10},   // minus in the text, East: still east
      {"-70 11 ", 1, 1, -lon, -10}, // West and South
      {"70 11 ", -1, -1, lon, 10},  // nothing chosen counts as East and North
      {"70 11 ", 2, 2, -lon, -10},  // any index above 0 is West / South
  };
  for (const auto& c : cases) {
    TRawInputs raw = Defaults();
    raw.LongitudeText = c.text;
    raw.EastWestIndex = c.eastWest;
    raw.LatitudeText = "-10";
    raw.NorthSouthIndex = c.northSouth;
    const Gathered g = Gather(raw);
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(g.input.Longitude, c.wantLon) << c.text << " index " << c.eastWest;
    EXPECT_EQ(g.input.Latitude, c.wantLat) << "index " << c.northSouth;
  }
}

TEST(GatherInputs, ZoneEntries) {
  const struct {
    std::optional<std::string> entry;
    long double hours;
  } cases[] = {
      {"GMT+05:30 Bombay, Calcutta, Madras, New Delhi, Colombo", 5.5L},
      {"GMT-00:00 GMT, Dublin, Edinburgh, London, Lisbon, Monrovia, Casablanca", 0},
      {"GMT-03:30 Newfoundland", -3.5L},
      {std::nullopt, 0},  // no selected entry is no failure
  };
  for (const auto& c : cases) {
    TRawInputs raw = Defaults();
    raw.ZoneEntry = c.entry;
    const Gathered g = Gather(raw);
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(g.input.ZoneHours, c.hours) << c.entry.value_or("(none)");
  }
}

TEST(GatherInputs, UnreadableCoordinatesAreReportedInOrderAndHoldZero) {
  TObserverInput earlier;
  earlier.Longitude = 5;
  earlier.Latitude = 6;
  earlier.DayOfYear = 1;
  earlier.ClockTime = 0.25;

  const struct {
    const char* lonText;
    const char* latText;
    bool ok;
    std::vector<std::string> messages;
    long double wantLon;
    long double wantLat;
  } cases[] = {
      {"70 1x", "32 45 22", false, {kInvalidLongitudeMessage}, 0, 32 + 45 / 60.0L + 22 / 3600.0L},
      {"", "32 45 22", false, {kInvalidLongitudeMessage}, 0, 32 + 45 / 60.0L + 22 / 3600.0L},
      {"70 11", "north", false, {kInvalidLatitudeMessage}, -(70 + 11 / 60.0L), 0},
      {"x", "   ", false, {kInvalidLongitudeMessage, kInvalidLatitudeMessage}, 0, 0},
  };
  for (const auto& c : cases) {
    TRawInputs raw = Defaults();
    raw.LongitudeText = c.lonText;
    raw.LatitudeText = c.latText;
    raw.DaylightIndex = 2;
    const Gathered g = Gather(raw, earlier);
    EXPECT_EQ(g.ok, c.ok) << c.lonText << " / " << c.latText;
    EXPECT_EQ(g.messages, c.messages) << c.lonText << " / " << c.latText;
    EXPECT_EQ(g.input.Longitude, c.wantLon) << c.lonText;
    EXPECT_EQ(g.input.Latitude, c.wantLat) << c.latText;
    // Every other field is written as usual.
    EXPECT_EQ(g.input.DayOfYear, 136);
    EXPECT_EQ(g.input.ZoneHours, -5);
    EXPECT_EQ(g.input.DaylightHours, 2);
    EXPECT_EQ(g.input.ClockTime, 0.5);
  }
  EXPECT_EQ(std::string(kInvalidLongitudeMessage),
            "Invalid longitude, must be 1 to 3 numbers separated by spaces");
  EXPECT_EQ(std::string(kInvalidLatitudeMessage),
            "Invalid latitude, must be 1 to 3 numbers separated by spaces");
}

TEST(GatherInputs, SecondsFollowTheRegionalSeparator) {
  TRawInputs raw = Defaults();
  raw.LatitudeText = "32 45 22,5";
  TObserverInput input;
  std::vector<std::string> messages;
  const auto show = [&](const std::string& m) { messages.push_back(m); };
  EXPECT_TRUE(GatherInputs(raw, ",", show, input));
  EXPECT_EQ(input.Latitude, 32.75625L);
  EXPECT_FALSE(GatherInputs(raw, ".", show, input));
  EXPECT_EQ(messages, std::vector<std::string>{kInvalidLatitudeMessage});
}

}  // namespace
}  // namespace zenthra
