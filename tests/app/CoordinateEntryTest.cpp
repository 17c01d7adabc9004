// SPDX-License-Identifier: MIT
// The window's decisions on its coordinate and shadow texts: the side a minus sign puts a
// decimal text on (never a D M S text's), the text left when North or East is chosen against
// it, the signed longitude of the zone guess, and the shadow's height with either separator.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/CoordinateEntry.h"

namespace zenthra {
namespace {

using enum TCoordinateKind;

TEST(CoordinateEntry, AMinusSignPutsDecimalTextsSouthOrWestAndIsTakenBackByNorthOrEast) {
  const struct {
    const char* text;
    TCoordinateKind kind;
    const char* dp;
    std::optional<int32_t> side;          // SideOfMinusSign
    std::optional<std::string> onNorth;   // TextOnSideChosen with North or East chosen
  } cases[] = {
      {"-33.8688", Latitude, ".", 1, "33.8688"},
      {"-33 52.1", Latitude, ".", 1, "33 52.1"},
      {"-33,8688", Latitude, ",", 1, "33,8688"},
      {"-151.2", Longitude, ".", 1, "151.2"},
      {" -70.5", Longitude, ".", 1, " 70.5"},
      {"-70 11", Longitude, ".", std::nullopt, std::nullopt},  // D M S: the sign means nothing
      {"33.8688", Latitude, ".", std::nullopt, std::nullopt},
      {"-91.5", Latitude, ".", std::nullopt, std::nullopt},  // beyond the pole: unreadable
      {"-", Latitude, ".", std::nullopt, std::nullopt},
      {"", Longitude, ".", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SideOfMinusSign(c.text, c.kind, c.dp), c.side) << c.text;
    EXPECT_EQ(TextOnSideChosen(c.text, 0, c.kind, c.dp), c.onNorth) << c.text;
    // South or West chosen: the text stays as typed.
    EXPECT_EQ(TextOnSideChosen(c.text, 1, c.kind, c.dp), std::nullopt) << c.text;
  }
}

TEST(CoordinateEntry, TheGuessedLongitudeIsSignedByTheChoiceNotTheText) {
  EXPECT_EQ(TypedLongitude("70 30", 1, "."), -70.5L);
  EXPECT_EQ(TypedLongitude("-70.5", 0, "."), 70.5L);
  EXPECT_EQ(TypedLongitude("-70,5", 1, ","), -70.5L);
  EXPECT_EQ(TypedLongitude("70 x", 0, "."), std::nullopt);
  EXPECT_EQ(TypedLongitude("", 0, "."), std::nullopt);
}

TEST(CoordinateEntry, AShadowHeightIsAboveZeroAndWithinTheFieldsRange) {
  const struct {
    const char* text;
    const char* dp;
    std::optional<double> metres;
  } cases[] = {
      {"3", ".", 3.0},           {"2.5", ".", 2.5},          {"2,5", ",", 2.5},
      {"2.5", ",", 2.5},         {"999999", ".", 999999.0},
      {"", ".", std::nullopt},   {"0", ".", std::nullopt},   {"0.000", ".", std::nullopt},
      {"1000000", ".", std::nullopt},                        {"2,5", ".", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ShadowHeightOfText(c.text, c.dp), c.metres) << c.text;
}

}  // namespace
}  // namespace zenthra
