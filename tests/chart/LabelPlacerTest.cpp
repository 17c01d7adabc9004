// SPDX-License-Identifier: MIT
// Where labels may go: a segment meets a box when it passes within the clearance of it; the
// placer hands out the first candidate clear of every curve of the kinds a label avoids and of
// the labels placed before it.
#include <gtest/gtest.h>

#include <vector>

#include "chart/LabelPlacer.h"

namespace zenthra {
namespace {

TEST(SegmentMeetsBox, WithinTheClearanceOfTheBox) {
  const TChartRect box{10, 10, 20, 10};  // x 10 to 30, y 10 to 20
  struct Case {
    TChartPoint A, B;
    double Clearance;
    bool Meets;
    const char* What;
  };
  const Case cases[] = {
      {{0, 15}, {40, 15}, 0, true, "straight through"},
      {{15, 12}, {16, 13}, 0, true, "wholly inside"},
      {{0, 0}, {40, 0}, 0, false, "above it"},
      {{0, 0}, {40, 0}, 9.9, false, "above it, just beyond the clearance"},
      {{0, 0}, {40, 0}, 10.1, true, "above it, within the clearance"},
      {{0, 30}, {40, 0}, 0, true, "across a corner's side"},
      {{0, 9}, {9, 0}, 0, false, "past the top-left corner"},
      {{35, 15}, {50, 15}, 4.9, false, "ends short of the right edge"},
      {{35, 15}, {50, 15}, 5.0, true, "ends at the clearance"},
      {{20, 0}, {20, 40}, 0, true, "downward through"},
      {{20, 40}, {20, 21}, 0, false, "stops below it"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SegmentMeetsBox(c.A, c.B, box, c.Clearance), c.Meets) << c.What;
    EXPECT_EQ(SegmentMeetsBox(c.B, c.A, box, c.Clearance), c.Meets) << c.What << ", reversed";
  }
}

TEST(LabelPlacer, TakesTheFirstFreeCandidate) {
  TLabelPlacer placer({0, 0, 200, 100}, 16);
  const std::vector<TChartPoint> path{{0, 50}, {200, 50}};
  const std::vector<TChartPoint> hourLine{{100, 0}, {100, 100}};
  constexpr uint32_t kPath = 1, kHour = 2;
  placer.AddCurve(path, 2, kPath);
  placer.AddCurve(hourLine, 1, kHour);
  const TChartRect onPath{20, 45, 30, 10}, abovePath{20, 30, 30, 10}, onHour{90, 10, 30, 10};
  EXPECT_FALSE(placer.IsFree(onPath));
  EXPECT_TRUE(placer.IsFree(abovePath));
  EXPECT_FALSE(placer.IsFree(onHour));
  EXPECT_TRUE(placer.IsFree(onHour, kPath));  // a path's label may cover an hour line
  EXPECT_FALSE(placer.IsFree({190, 10, 30, 10}));  // beyond the bounds
  const std::vector<TChartRect> candidates{onPath, abovePath, {60, 30, 30, 10}};
  EXPECT_EQ(placer.Take(candidates).value().Left, abovePath.Left);
  // Taken: the next label goes to the next free place, then none is left.
  EXPECT_EQ(placer.Take(candidates).value().Left, 60);
  EXPECT_FALSE(placer.Take(candidates).has_value());
}

TEST(LabelPlacer, KeepsItsSpacingFromALabelBesideIt) {
  TLabelPlacer placer({0, 0, 200, 100}, 16, 4);
  ASSERT_TRUE(placer.Take(std::vector<TChartRect>{{50, 40, 20, 10}}).has_value());
  struct Case {
    TChartRect Box;
    bool Free;
    const char* What;
  };
  const Case cases[] = {
      {{70, 40, 20, 10}, false, "touching on the right"},
      {{73, 42, 20, 10}, false, "nearer than the spacing on the right"},
      {{27, 38, 20, 10}, false, "nearer than the spacing on the left"},
      {{74, 40, 20, 10}, true, "the spacing away on the right"},
      {{26, 40, 20, 10}, true, "the spacing away on the left"},
      {{50, 50, 20, 10}, true, "on the line below"},
      {{60, 30, 20, 10}, true, "on the line above"},
  };
  for (const Case& c : cases) EXPECT_EQ(placer.IsFree(c.Box), c.Free) << c.What;
}

TEST(BoxesAround, SurroundTheAnchorAtTheGap) {
  const std::vector<TChartRect> boxes = BoxesAround({100, 100}, 20, 10, 5);
  ASSERT_EQ(boxes.size(), 16U);
  // Right of it first, then left, above and below, each clear of the anchor by the gap.
  EXPECT_EQ(boxes[0].Left, 105);
  EXPECT_EQ(boxes[1].Right(), 95);
  EXPECT_EQ(boxes[2].Bottom(), 95);
  EXPECT_EQ(boxes[3].Top, 105);
  EXPECT_EQ(boxes[8].Left, 115);  // the second ring, three gaps away
  for (const TChartRect& box : boxes) EXPECT_FALSE(box.Contains({100, 100}));
}

}  // namespace
}  // namespace zenthra
