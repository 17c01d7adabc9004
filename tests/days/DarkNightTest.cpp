// SPDX-License-Identifier: MIT
// The dark night of a date from hand-made event lists: where it begins and ends, and the spans
// with the moon below the horizon within it.
#include "days/DarkNight.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zenthra {
namespace {

// Instants in hours after the date's midnight (UTC): 30 is 06:00 of the next date.
TInstant H(double hours) { return TInstant::OfSeconds(hours * 3600.0L); }

TListedEvent Sun(double hours, TEventDirection direction) {
  TListedEvent e;
  e.At = H(hours);
  e.Body = TBody::Sun;
  e.Level = TSunLevel::Astronomical;
  e.Direction = direction;
  return e;
}
TListedEvent Moon(double hours, TEventDirection direction) {
  TListedEvent e;
  e.At = H(hours);
  e.Body = TBody::Moon;
  e.Level = TSunLevel::Horizon;
  e.Direction = direction;
  return e;
}

constexpr auto kUp = TEventDirection::Rising;
constexpr auto kDown = TEventDirection::Setting;

struct TCase {
  const char* What;
  std::vector<TListedEvent> Date, Next;
  bool BelowAllDate;
  bool MoonUpWithoutEvents;
  bool HasNight;
  double DarkHours;
  double DarkFrom, DarkTo;  // the longest span; -1: none
};

TEST(DarkNight, IsTheNightsTimeWithTheMoonDownAndItsLongestSpan) {
  const std::vector<TCase> cases = {
      {"a moonless night: the moon set before dusk and rises after dawn",
       {Sun(5, kUp), Moon(10, kUp), Moon(17, kDown), Sun(20, kDown)},
       {Sun(29, kUp), Moon(34, kUp)}, false, false, true, 9, 20, 29},
      {"the moon rises in the night: dark from dusk to moonrise",
       {Sun(5, kUp), Moon(12, kDown), Sun(20, kDown), Moon(23, kUp)},
       {Sun(29, kUp), Moon(36, kDown)}, false, false, true, 3, 20, 23},
      {"the moon sets in the night and another rise comes before dawn: the longer span counts",
       {Sun(5, kUp), Moon(9, kUp), Sun(20, kDown), Moon(21, kDown)},
       {Moon(27, kUp), Sun(29, kUp)}, false, false, true, 6, 21, 27},
      {"up all night: no dark span",
       {Sun(5, kUp), Moon(16, kUp), Sun(20, kDown)},
       {Sun(29, kUp), Moon(31, kDown)}, false, false, true, 0, -1, -1},
      {"the first moon event after dusk tells it was up: a set",
       {Sun(20, kDown)}, {Moon(26, kDown), Sun(29, kUp)}, false, false, true, 3, 26, 29},
      {"no moon event in the two dates: the moon's place at dusk says (down)",
       {Sun(20, kDown)}, {Sun(29, kUp)}, false, false, true, 9, 20, 29},
      {"no moon event in the two dates: the moon's place at dusk says (up)",
       {Sun(20, kDown)}, {Sun(29, kUp)}, false, true, true, 0, -1, -1},
      {"polar summer: the sun never reaches 18 degrees below, no night",
       {Moon(3, kUp), Moon(15, kDown)}, {}, false, false, false, 0, -1, -1},
      {"polar night: the night begins at the date's start and runs to the next date's end",
       {Moon(3, kUp), Moon(15, kDown)}, {}, true, false, true, 36, 15, 48},
      {"a dawn on the same date after its last dusk ends the night there",
       {Sun(1, kDown), Sun(3, kUp)}, {}, false, false, true, 2, 1, 3},
      {"the last of two dusks of the date begins it",
       {Sun(1, kDown), Sun(3, kUp), Sun(22, kDown)}, {Sun(26, kUp)}, false, false, true, 4, 22,
       26},
  };
  for (const TCase& c : cases) {
    const TDarkNight night =
        DarkNightOf(c.Date, c.Next, c.BelowAllDate, H(0), H(48),
                    [&](TInstant) { return c.MoonUpWithoutEvents; });
    EXPECT_EQ(night.HasNight, c.HasNight) << c.What;
    EXPECT_NEAR(static_cast<double>(night.DarkMicroseconds) / 3.6e9, c.DarkHours, 1e-9) << c.What;
    EXPECT_EQ(night.HasDark, c.DarkFrom >= 0) << c.What;
    if (night.HasDark && c.DarkFrom >= 0) {
      EXPECT_EQ(night.DarkStart, H(c.DarkFrom)) << c.What;
      EXPECT_EQ(night.DarkEnd, H(c.DarkTo)) << c.What;
    }
  }
}

}  // namespace
}  // namespace zenthra
