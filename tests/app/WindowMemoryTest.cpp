// SPDX-License-Identifier: MIT
// What the window takes back from its memory: each value a control can take, nothing of the
// others, so that a damaged or hand-edited file leaves those controls their start-up values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/WindowMemory.h"

namespace zenthra {

// A failure prints the corner.
void PrintTo(const TScreenPoint& p, std::ostream* out) { *out << p.X << "," << p.Y; }

namespace {

// Every value usable: the memory of a window in Berlin with the precise model.
TWindowMemory Usable() {
  TWindowMemory memory;
  memory.LatitudeText = "52 31";
  memory.NorthSouthIndex = 0;
  memory.LongitudeText = "13 24";
  memory.EastWestIndex = 0;
  memory.PlaceName = "Berlin, Germany";
  memory.ZoneEntry = 14;
  memory.ZoneName = "Europe/Berlin";
  memory.DaylightIndex = 1;
  memory.Precise = true;
  memory.ElevationMetres = 34.5;
  memory.ShadowHeightMetres = 3;
  memory.AnalemmaTypeIndex = 2;
  memory.Position = TScreenPoint{-10, 20};
  memory.TableClockIndex = 3;
  return memory;
}

TEST(WindowMemory, KeepsEveryUsableValue) {
  TWindowMemory memory = Usable();
  DropUnusable(memory);
  EXPECT_EQ(memory, Usable());
  // The ends of the ranges, and texts as far as they may go.
  memory.LatitudeText = std::string(kMostRememberedTextBytes, '1');
  memory.LongitudeText = "-33,8688 \xD9\xAB";  // a regional separator beyond ASCII
  memory.NorthSouthIndex = 1;
  memory.ZoneEntry = 29;
  memory.DaylightIndex = 0;
  memory.ElevationMetres = 10000;
  memory.ShadowHeightMetres = kMostShadowHeightMetres;
  memory.AnalemmaTypeIndex = 0;
  memory.ZoneName = "UTC+05:45";
  const TWindowMemory kept = memory;
  DropUnusable(memory);
  EXPECT_EQ(memory, kept);
}

TEST(WindowMemory, DropsWhatNoControlTakes) {
  const struct {
    const char* what;
    std::function<void(TWindowMemory&)> spoil;
    std::function<void(TWindowMemory&)> lose;  // the one value that must be left out
  } cases[] = {
      {"a latitude text too long",
       [](TWindowMemory& m) { m.LatitudeText = std::string(kMostRememberedTextBytes + 1, '1'); },
       [](TWindowMemory& m) { m.LatitudeText.reset(); }},
      {"a longitude text with a line break", [](TWindowMemory& m) { m.LongitudeText = "13\n24"; },
       [](TWindowMemory& m) { m.LongitudeText.reset(); }},
      {"a place name with a NUL", [](TWindowMemory& m) { m.PlaceName = std::string("a\0b", 3); },
       [](TWindowMemory& m) { m.PlaceName.reset(); }},
      {"South's index beyond the items", [](TWindowMemory& m) { m.NorthSouthIndex = 2; },
       [](TWindowMemory& m) { m.NorthSouthIndex.reset(); }},
      {"no hemisphere", [](TWindowMemory& m) { m.EastWestIndex = -1; },
       [](TWindowMemory& m) { m.EastWestIndex.reset(); }},
      {"a zone entry beyond the list", [](TWindowMemory& m) { m.ZoneEntry = 30; },
       [](TWindowMemory& m) { m.ZoneEntry.reset(); }},
      {"an empty zone name", [](TWindowMemory& m) { m.ZoneName = ""; },
       [](TWindowMemory& m) { m.ZoneName.reset(); }},
      {"a zone name too long", [](TWindowMemory& m) { m.ZoneName = std::string(65, 'a'); },
       [](TWindowMemory& m) { m.ZoneName.reset(); }},
      {"three hours of daylight saving", [](TWindowMemory& m) { m.DaylightIndex = 3; },
       [](TWindowMemory& m) { m.DaylightIndex.reset(); }},
      {"an elevation beyond 10000 m", [](TWindowMemory& m) { m.ElevationMetres = 10000.05; },
       [](TWindowMemory& m) { m.ElevationMetres.reset(); }},
      {"a depth", [](TWindowMemory& m) { m.ElevationMetres = -1; },
       [](TWindowMemory& m) { m.ElevationMetres.reset(); }},
      {"no number", [](TWindowMemory& m) { m.ElevationMetres = std::nan(""); },
       [](TWindowMemory& m) { m.ElevationMetres.reset(); }},
      {"a shadow of nothing", [](TWindowMemory& m) { m.ShadowHeightMetres = 0; },
       [](TWindowMemory& m) { m.ShadowHeightMetres.reset(); }},
      {"a shadow's height below the ground", [](TWindowMemory& m) { m.ShadowHeightMetres = -3; },
       [](TWindowMemory& m) { m.ShadowHeightMetres.reset(); }},
      {"a shadow's height beyond the field's", [](TWindowMemory& m) { m.ShadowHeightMetres = 1e6; },
       [](TWindowMemory& m) { m.ShadowHeightMetres.reset(); }},
      {"a shadow's height that is no number",
       [](TWindowMemory& m) { m.ShadowHeightMetres = std::nan(""); },
       [](TWindowMemory& m) { m.ShadowHeightMetres.reset(); }},
      {"a fourth analemma view", [](TWindowMemory& m) { m.AnalemmaTypeIndex = 3; },
       [](TWindowMemory& m) { m.AnalemmaTypeIndex.reset(); }},
      {"a fifth clock of the table", [](TWindowMemory& m) { m.TableClockIndex = 4; },
       [](TWindowMemory& m) { m.TableClockIndex.reset(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TWindowMemory memory = Usable();
    c.spoil(memory);
    DropUnusable(memory);
    // That value is left out, and nothing else with it.
    TWindowMemory want = Usable();
    c.lose(want);
    EXPECT_EQ(memory, want);
  }
}

// The window's outer frame, 809 x 569 px with no decorations, over one screen of 1600 x 1000
// px or two side by side (the second to the right, taller, from 1600,-200) and one with a panel
// along its top (its area from 0,40).
constexpr int32_t kWidthPx = 809;
constexpr int32_t kHeightPx = 569;
const TScreenRect kLaptop{0, 0, 1600, 1000};
const TScreenRect kRightScreen{1600, -200, 1200, 1920};
const TScreenRect kBelowPanel{0, 40, 1600, 960};
const TScreenRect kSmallScreen{0, 0, 800, 500};

TEST(WindowMemory, APositionIsMovedTheLeastThatPutsTheWindowWhollyOnItsScreen) {
  const struct {
    const char* what;
    TScreenPoint corner;
    std::vector<TScreenRect> screens;
    std::optional<TScreenPoint> shown;
  } cases[] = {
      {"wholly on the screen already", {40, 50}, {kLaptop}, TScreenPoint{40, 50}},
      {"at the screen's far corner", {791, 431}, {kLaptop}, TScreenPoint{791, 431}},
      // 80 x 10 px of it showed: its bottom right corner on the screen's.
      {"mostly off the bottom right", {1590, 990}, {kLaptop}, TScreenPoint{791, 431}},
      {"beyond the right edge only", {1200, 100}, {kLaptop}, TScreenPoint{791, 100}},
      {"beyond the bottom edge only", {300, 700}, {kLaptop}, TScreenPoint{300, 431}},
      {"under the panel's edge", {300, 45}, {kBelowPanel}, TScreenPoint{300, 45}},
      {"on the second screen, beyond its bottom", {1900, 1700}, {kLaptop, kRightScreen},
       TScreenPoint{1900, 1151}},
      // Not pulled back onto the first: it lies wholly on the one that holds its corner.
      {"on the first screen, reaching into the second", {1000, 100}, {kLaptop, kRightScreen},
       TScreenPoint{791, 100}},
      // Larger than the screen: it covers it from its top left.
      {"wider and taller than a small screen", {300, 200}, {kSmallScreen}, TScreenPoint{0, 0}},
      {"on no screen", {-30000, -30000}, {kLaptop}, std::nullopt},
      {"just beyond the screen's right edge", {1600, 10}, {kLaptop}, std::nullopt},
      {"far beyond any screen", {2147483647, 2147483647}, {kLaptop, kRightScreen}, std::nullopt},
      {"with no screen at all", {40, 50}, {}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlaceOnScreen(c.corner, kWidthPx, kHeightPx, c.screens), c.shown);
  }
}

}  // namespace
}  // namespace zenthra
