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
  // The return value of GatherInputs, kept apart from the messages so that a test can check both.
  bool ok;
  TObserverInput input;
  // In the order shown, so that comparing the whole vector checks order and count as well as
  // wording.
  std::vector<std::string> messages;
};

// Runs GatherInputs with "." as the decimal separator. The start value seeds the output before the
// call, so a test that passes non-default fields can tell a field that was written from one that
// was left alone.
Gathered Gather(const TRawInputs& raw, TObserverInput start = {}) {
  Gathered g{false, start, {}};
  // The lambda captures g by reference, so messages and input end up in the same object that is
  // returned.
  g.ok = GatherInputs(raw, ".", [&](const std::string& m) { g.messages.push_back(m); }, g.input);
  return g;
}

// Pins the values the starting texts and choices turn into. 37027 is the day serial of 16 May
// 2001, counted so that 1 January 2000 is 36526, and 136 is 31 + 28 + 31 + 30 days plus 16.
TEST(GatherInputs, WindowDefaults) {
  const Gathered g = Gather(Defaults());
  EXPECT_TRUE(g.ok);
  EXPECT_TRUE(g.messages.empty());
  EXPECT_EQ(g.input.DateSerial, 37027);
  EXPECT_EQ(g.input.DayOfYear, 136);
  EXPECT_EQ(g.input.ZoneHours, -5);
  EXPECT_EQ(g.input.DaylightHours, 0);
  EXPECT_EQ(g.input.ClockTime, 0.5);
  // West is negative. The 60.0L matters: an integer 11 / 60 would be 0. The comparison is exact,
  // so the expected value has to be built from the same long double steps as the result.
  EXPECT_EQ(g.input.Longitude, -(70 + 11 / 60.0L));
  EXPECT_EQ(g.input.Latitude, 32 + 45 / 60.0L + 22 / 3600.0L);
}

// Whole degrees and degrees with whole minutes take their sign from the index alone: "-70 11 "
// with index 0 gives +70.1833 and with index 1 gives -70.1833. The latitude text is "-10" in every
// row, so its sign too can come from nowhere but the index. The trailing blank is accepted.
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
    // Each row starts from fresh defaults, so nothing set for one row reaches the next.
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

// The offset is read from the head of the entry, and its sign covers the minutes too: "GMT-03:30"
// is -(3 + 30 / 60) = -3.5, not -3 + 0.5 = -2.5. The place names after it have no effect on the
// number.
TEST(GatherInputs, ZoneEntries) {
  const struct {
    std::optional<std::string> entry;
    // Whole and half hours are exact in binary, so these can be compared without a tolerance.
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

// A failed coordinate has to be overwritten with 0 and must not keep an older value. The start
// values 5 and 6 make the difference visible, since a field left alone would still show them. One
// bad coordinate does not stop the other from being read, and longitude is reported before
// latitude.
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
    // In the first row the longitude is 0 while the latitude still comes out as 32 + 45/60 +
    // 22/3600, because the two are judged separately.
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
    // Differs from the default of 0 hours, so the check below shows that this field is written
    // even when a coordinate fails.
    raw.DaylightIndex = 2;
    const Gathered g = Gather(raw, earlier);
    EXPECT_EQ(g.ok, c.ok) << c.lonText << " / " << c.latText;
    // Compares whole vectors: a missing, repeated or swapped message fails.
    EXPECT_EQ(g.messages, c.messages) << c.lonText << " / " << c.latText;
    EXPECT_EQ(g.input.Longitude, c.wantLon) << c.lonText;
    EXPECT_EQ(g.input.Latitude, c.wantLat) << c.latText;
    // Every other field is written as usual.
    EXPECT_EQ(g.input.DayOfYear, 136);
    EXPECT_EQ(g.input.ZoneHours, -5);
    EXPECT_EQ(g.input.DaylightHours, 2);
    EXPECT_EQ(g.input.ClockTime, 0.5);
  }
  // Wrapped in std::string so that the characters are compared and not two pointers.
  EXPECT_EQ(std::string(kInvalidLongitudeMessage),
            "Invalid longitude, must be 1 to 3 numbers separated by spaces");
  EXPECT_EQ(std::string(kInvalidLatitudeMessage),
            "Invalid latitude, must be 1 to 3 numbers separated by spaces");
}

// Each text goes in as both longitude and latitude, so the values stay within 90 degrees. A minus
// counts only where the last given field of degrees or minutes has decimals: "-33.8688" is south
// with index 0, while "-33" is +33. Text and index that both say south do not cancel out. "89 60"
// is read as 89 + 60/60 = 90, which is still allowed.
TEST(GatherInputs, ReadsCoordinatesAsPeopleHaveThem) {
  // The text gives the magnitude in any of its forms, the hemisphere choice the sign, and so does
  // the minus sign of decimal degrees and decimal minutes.
  const struct {
    const char* text;
    int32_t hemisphere;  // 0 East or North, 1 West or South
    long double want;
  } cases[] = {
      {"52.52", 0, 52.52L},
      {"52.52", 1, -52.52L},
      {"52 31.2", 0, 52 + 31.2L / 60},
      {"52 31 12", 1, -(52 + 31 / 60.0L + 12 / 3600.0L)},
      // Decimal degrees as maps give them: the minus sign gives the side, as South does; both
      // say south.
      {"-33.8688", 0, -33.8688L},
      {"-33.8688", 1, -33.8688L},
      {"-33 52.1", 0, -(33 + 52.1L / 60)},
      // In D M S text it has no effect, as ever.
      {"-33 52 6", 0, 33 + 52 / 60.0L + 6 / 3600.0L},
      {"-33", 0, 33},
      {"40 42 51", 0, 40 + 42 / 60.0L + 51 / 3600.0L},
      {"90", 1, -90},
      {"89 60", 0, 90},
  };
  for (const auto& c : cases) {
    TRawInputs raw = Defaults();
    raw.LongitudeText = c.text;
    raw.EastWestIndex = c.hemisphere;
    raw.LatitudeText = c.text;
    raw.NorthSouthIndex = c.hemisphere;
    const Gathered g = Gather(raw);
    EXPECT_TRUE(g.ok) << c.text;
    EXPECT_TRUE(g.messages.empty()) << c.text;
    // The tolerance leaves room for the parser and the expected expression to round differently,
    // as 52 + 31.2L / 60 is reached by other steps than 52.52L.
    EXPECT_NEAR(g.input.Longitude, c.want, 1e-15L) << c.text;
    EXPECT_NEAR(g.input.Latitude, c.want, 1e-15L) << c.text;
  }
}

// The limit applies to the magnitude of the summed fields, whatever the hemisphere: "89 59 60.01"
// is 89 + 59/60 + 60.01/3600, about 90.000003, and is refused, while exactly 90 passes. A refused
// latitude becomes 0 and leaves the longitude as read.
TEST(GatherInputs, ALatitudeBeyondAPoleIsRefused) {
  const struct {
    const char* lonText;
    const char* latText;
    int32_t northSouth;
    bool ok;
    std::vector<std::string> messages;
    // The east-west choice stays at its default, West, so the longitudes that can be read are
    // negative. 190 is kept as -190 and is not wrapped to 170.
    long double wantLon;
    long double wantLat;
  } cases[] = {
      {"70 11", "95", 0, false, {kLatitudeBeyondPoleMessage}, -(70 + 11 / 60.0L), 0},
      {"70 11", "95", 1, false, {kLatitudeBeyondPoleMessage}, -(70 + 11 / 60.0L), 0},
      {"70 11", "-95", 0, false, {kLatitudeBeyondPoleMessage}, -(70 + 11 / 60.0L), 0},
      {"70 11", "90.0001", 0, false, {kLatitudeBeyondPoleMessage}, -(70 + 11 / 60.0L), 0},
      {"70 11", "89 59 60.01", 0, false, {kLatitudeBeyondPoleMessage}, -(70 + 11 / 60.0L), 0},
      {"70 11", "0 0 1e25", 0, false, {kLatitudeBeyondPoleMessage}, -(70 + 11 / 60.0L), 0},
      {"70 1x", "95", 0, false, {kInvalidLongitudeMessage, kLatitudeBeyondPoleMessage}, 0, 0},
      {"70 11", "90", 0, true, {}, -(70 + 11 / 60.0L), 90},
      {"70 11", "90 0 0", 1, true, {}, -(70 + 11 / 60.0L), -90},
      // A longitude has no such limit: the models take it a whole turn round.
      {"190", "10", 0, true, {}, -190, 10},
      {"400 30", "10", 0, true, {}, -400.5L, 10},
  };
  for (const auto& c : cases) {
    TRawInputs raw = Defaults();
    raw.LongitudeText = c.lonText;
    raw.LatitudeText = c.latText;
    raw.NorthSouthIndex = c.northSouth;
    const Gathered g = Gather(raw);
    EXPECT_EQ(g.ok, c.ok) << c.lonText << " / " << c.latText;
    EXPECT_EQ(g.messages, c.messages) << c.lonText << " / " << c.latText;
    EXPECT_EQ(g.input.Longitude, c.wantLon) << c.lonText;
    EXPECT_EQ(g.input.Latitude, c.wantLat) << c.latText;
  }
  EXPECT_EQ(std::string(kLatitudeBeyondPoleMessage), "Invalid latitude, must be 0 to 90 degrees");
}

// Ties the full message to its parts: "Invalid ", the coordinate's name, ", " and the rule for the
// fault. Changing the wording in one place alone breaks this test.
TEST(ReadCoordinate, TheMessagesStateTheRuleTheTextBreaks) {
  // The command line words its usage errors with the same rules.
  const struct {
    TCoordinateKind kind;
    TCoordinateFault fault;
    const char* message;
  } cases[] = {
      {TCoordinateKind::Longitude, TCoordinateFault::Unreadable, kInvalidLongitudeMessage},
      {TCoordinateKind::Latitude, TCoordinateFault::Unreadable, kInvalidLatitudeMessage},
      {TCoordinateKind::Latitude, TCoordinateFault::BeyondPole, kLatitudeBeyondPoleMessage},
  };
  for (const auto& c : cases) {
    const std::string name = c.kind == TCoordinateKind::Latitude ? "latitude" : "longitude";
    EXPECT_EQ(CoordinateMessageOf(c.kind, c.fault), c.message);
    EXPECT_EQ(c.message, "Invalid " + name + ", " + CoordinateRuleOf(c.fault));
  }
  EXPECT_EQ(CoordinateMessageOf(TCoordinateKind::Latitude, TCoordinateFault::None), "");
  // Starts away from 0 and is reused by the calls below. The same "95" is stored as a longitude,
  // then refused as a latitude, which must replace the stored 95 with 0.
  long double value = 5;
  EXPECT_EQ(ReadCoordinate("95", 0, TCoordinateKind::Longitude, ".", value),
            TCoordinateFault::None);
  EXPECT_EQ(value, 95);
  EXPECT_EQ(ReadCoordinate("95", 0, TCoordinateKind::Latitude, ".", value),
            TCoordinateFault::BeyondPole);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(ReadCoordinate("9 5 N", 0, TCoordinateKind::Latitude, ".", value),
            TCoordinateFault::Unreadable);
  EXPECT_EQ(value, 0);
}

// With a comma as separator "32 45 22,5" is 32 + 45/60 + 22.5/3600 = 32.75625. With a point as
// separator the same text is unreadable.
TEST(GatherInputs, SecondsFollowTheRegionalSeparator) {
  TRawInputs raw = Defaults();
  raw.LatitudeText = "32 45 22,5";
  TObserverInput input;
  std::vector<std::string> messages;
  const auto show = [&](const std::string& m) { messages.push_back(m); };
  EXPECT_TRUE(GatherInputs(raw, ",", show, input));
  EXPECT_EQ(input.Latitude, 32.75625L);
  EXPECT_FALSE(GatherInputs(raw, ".", show, input));
  // The list is shared by both calls, so a single entry also shows that the first call reported
  // nothing.
  EXPECT_EQ(messages, std::vector<std::string>{kInvalidLatitudeMessage});
  // A point is read beside a regional comma, for every decimal field.
  for (const char* text : {"32 45 22.5", "32 45.375", "32.75625"}) {
    // Three spellings of one angle: 22.5 seconds are 0.375 minutes, and 45.375 minutes are 0.75625
    // degrees.
    raw.LatitudeText = text;
    EXPECT_TRUE(GatherInputs(raw, ",", show, input)) << text;
    EXPECT_NEAR(input.Latitude, 32.75625L, 1e-15L) << text;
  }
}

}  // namespace
}  // namespace zenthra
