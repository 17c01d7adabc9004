// SPDX-License-Identifier: MIT
#include "plot/QPainterSurface.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Inputs.h"
#include "app/SunState.h"
#include "plot/Analemma.h"
#include "plot/PlotPaint.h"
#include "RecordingSurface.h"
#include "tests/plot/FakeView.h"

namespace zenthra {
namespace {

using namespace zenthra::testing;

// Draws through TQPainterSurface into in-memory images and checks the pixels that come out. The
// operation tests run a few calls on the white image that Drawn prepares, while the plot box tests
// set up a state and view and let PaintPlotImage paint the whole box. Both groups read the result
// through ColorAt and CountOf. Where a test must know where a dot fell, the same paint is repeated
// on a TRecordingSurface and its coordinates are looked up in the image. Text needs a running
// QGuiApplication, so each suite sets one up before its first test.
class QPainterSurfaceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these are
    // static and outlive this function.
    static int argc = 1;
    static char name[] = "zenthra_plot_qpainter_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object at a time. If one already exists it is used as it is and
    // m_app stays empty, so TearDownTestSuite does not destroy it. PlotImageTest inherits this
    // function, so it runs again for that suite after the first suite's reset.
    if (QGuiApplication::instance() == nullptr) m_app = std::make_unique<QGuiApplication>(argc, argv);
  }
  static void TearDownTestSuite() { m_app.reset(); }

  // A white image of the given size with `draw` run on a surface over it.
  static QImage Drawn(int width, int height, const std::function<void(IDrawSurface&)>& draw) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
      // The surface lives in a block of its own because it puts the painter's state back when it
      // is destroyed, which has to happen while the painter is still active, before end().
      TQPainterSurface surface(painter);
      draw(surface);
    }
    painter.end();
    return image;
  }

 private:
  static inline std::unique_ptr<QGuiApplication> m_app;
};

// Drops the alpha channel so that a pixel compares directly with the TColor constants. The point
// must lie inside the image.
TColor ColorAt(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return {static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()),
          static_cast<uint8_t>(c.blue())};
}

// QRect's bottom() and right() are the last row and column inside the area, hence the <= in both
// loops: QRect(45, 27, 11, 6) covers x 45 to 55 and y 27 to 32, 66 pixels. The area is not clipped
// to the image.
int CountOf(const QImage& image, const QRect& area, TColor color) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) n += ColorAt(image, x, y) == color;
  }
  return n;
}

struct TPixelCase {
  int x, y;
  TColor want;
  const char* source;
};

// Uses EXPECT rather than ASSERT, so one wrong pixel does not hide the others; the source text and
// the point identify the case that failed.
void ExpectPixels(const QImage& image, const std::vector<TPixelCase>& cases) {
  for (const TPixelCase& c : cases) {
    EXPECT_EQ(ColorAt(image, c.x, c.y), c.want) << c.source << " at (" << c.x << ", " << c.y << ")";
  }
}

// ---------------------------------------------------------------------------------------------
// The operations one by one.

TEST_F(QPainterSurfaceTest, RectangleIsOutlinedWithThePenAndFilledWithTheBrush) {
  const auto draw = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return Drawn(20, 20, [&](IDrawSurface& s) {
      s.SetPenColor(kRed);
      s.SetBrushColor(kBlue);
      s.Rectangle(x1, y1, x2, y2);
    });
  };
  // The corners 2 and 10 cover pixels 2 to 9, eight in each direction, because the right and
  // bottom edges are left out.
  const QImage image = draw(2, 2, 10, 10);
  ExpectPixels(image, {
                          {2, 2, kRed, "top-left corner"},
                          {9, 2, kRed, "top edge, last column"},
                          {9, 9, kRed, "bottom-right corner, one inside the given corner"},
                          {5, 5, kBlue, "inside"},
                          {10, 10, kWhite, "the given right and bottom corner is excluded"},
                          {10, 5, kWhite, "right of the box"},
                          {1, 1, kWhite, "above and left of the box"},
                      });
  // Comparing whole images also pins down which edge is left out: it is the larger coordinate, not
  // the second argument, so column and row 10 stay white here too.
  EXPECT_EQ(draw(10, 10, 2, 2), image) << "corners given the other way round";
}

TEST_F(QPainterSurfaceTest, EllipseIsOutlinedWithThePenAndFilledWithTheBrush) {
  // The box covers pixels 2 to 17, so the outline touches column 2 and row 2 near the middle, and
  // column 18 is already outside.
  const QImage image = Drawn(20, 20, [](IDrawSurface& s) {
    s.SetPenColor(kRed);
    s.SetBrushColor(kBlue);
    s.Ellipse(2, 2, 18, 18);
  });
  ExpectPixels(image, {
                          {10, 10, kBlue, "centre"},
                          {2, 10, kRed, "leftmost point of the outline"},
                          {10, 2, kRed, "topmost point of the outline"},
                          {2, 2, kWhite, "the box's corner lies outside the ellipse"},
                          {18, 10, kWhite, "the given right edge is excluded"},
                      });
}

struct TArcCase {
  int32_t box[4];
  // These points only give a direction from the ellipse's centre and need not lie on the curve:
  // (50, 0) is above the topmost point (50, 30) and means straight up, and (0, 50) means the same
  // as (10, 50).
  int32_t startRay[2], endRay[2];
  bool top, bottom, left, right;  // which extreme points of the ellipse are drawn
  const char* source;
};

// The ellipse of the box (10, 30)-(90, 70): centre (50, 50).
const TArcCase kArcCases[] = {
    {{10, 30, 90, 70}, {10, 50}, {90, 50}, false, true, true, true,
     "west to east counterclockwise: the lower half"},
    {{10, 30, 90, 70}, {90, 50}, {10, 50}, true, false, true, true,
     "east to west counterclockwise: the upper half"},
    {{10, 70, 90, 30}, {10, 50}, {90, 50}, false, true, true, true,
     "box with y2 < y1: the same ellipse, the lower half"},
    {{10, 30, 90, 70}, {50, 0}, {50, 100}, true, true, true, false,
     "top to bottom counterclockwise: the left half"},
    {{10, 30, 90, 70}, {50, 0}, {0, 50}, true, false, true, false,
     "top to west counterclockwise: the upper-left quarter"},
    {{10, 30, 90, 70}, {0, 50}, {50, 0}, true, true, true, true,
     "west to top counterclockwise: three quarters, through the bottom and the east"},
    {{10, 30, 90, 70}, {10, 50}, {10, 50}, true, true, true, true,
     "rays that coincide: the whole ellipse"},
};

// Counterclockwise is meant as seen on the screen, where y grows downward: from west (10, 50) to
// east (90, 50) the arc passes the bottom at y = 70. Coinciding rays give the full ellipse, not an
// empty arc.
TEST_F(QPainterSurfaceTest, ArcRunsCounterclockwiseFromTheStartRayToTheEndRay) {
  for (const TArcCase& c : kArcCases) {
    SCOPED_TRACE(c.source);
    const QImage image = Drawn(100, 100, [&](IDrawSurface& s) {
      s.SetPenColor(kBlack);
      s.SetBrushColor(kRed);  // an arc is not filled
      s.Arc(c.box[0], c.box[1], c.box[2], c.box[3], c.startRay[0], c.startRay[1], c.endRay[0],
            c.endRay[1]);
    });
    // Small windows around the ellipse's extreme points, clear of where the halves meet.
    EXPECT_EQ(CountOf(image, QRect(45, 27, 11, 6), kBlack) > 0, c.top) << "top";
    EXPECT_EQ(CountOf(image, QRect(45, 67, 11, 6), kBlack) > 0, c.bottom) << "bottom";
    // The side windows reach five pixels above and below the centre row, so an arc that starts or
    // ends at the side still leaves black in them: both the upper and the lower half count as
    // touching left and right.
    EXPECT_EQ(CountOf(image, QRect(7, 45, 6, 11), kBlack) > 0, c.left) << "left";
    EXPECT_EQ(CountOf(image, QRect(87, 45, 6, 11), kBlack) > 0, c.right) << "right";
    EXPECT_EQ(CountOf(image, image.rect(), kRed), 0);
  }
}

// With y1 equal to y2 the box has no height, and the half ellipse from east to west collapses onto
// row 50.
TEST_F(QPainterSurfaceTest, FlatArcIsALine) {
  const QImage image = Drawn(100, 100, [](IDrawSurface& s) {
    s.SetPenColor(kBlack);
    s.Arc(10, 50, 90, 50, 90, 50, 10, 50);
  });
  // The window holds 79 pixels, x 10 to 88; asking for more than 70 leaves room for how the line's
  // ends are rounded.
  EXPECT_GT(CountOf(image, QRect(10, 50, 79, 1), kBlack), 70);
}

TEST_F(QPainterSurfaceTest, TextStandsOnTheBrushColourInTheFontColour) {
  const QImage image = Drawn(60, 40, [](IDrawSurface& s) {
    s.SetBrushColor(kBlue);
    s.SetFontColor(kBlack);
    s.SetFontSize(12);
    s.SetFontBold(true);
    s.SetPenColor(kRed);
    s.TextOut(5, 5, "N");
    // Shapes after text are outlined with the pen again, not with the font's colour.
    s.SetBrushColor(kWhite);
    s.Rectangle(40, 30, 50, 38);
  });
  // The limits are loose because the number of pixels in the letter depends on the font the system
  // supplies.
  EXPECT_GT(CountOf(image, QRect(5, 5, 30, 25), kBlue), 20) << "background of the text";
  EXPECT_GT(CountOf(image, QRect(5, 5, 30, 25), kBlack), 20) << "the letter";
  EXPECT_EQ(CountOf(image, QRect(0, 0, 60, 5), kWhite), 60 * 5) << "nothing above the top";
  EXPECT_EQ(CountOf(image, QRect(0, 0, 5, 30), kWhite), 5 * 30) << "nothing left of the left";
  EXPECT_EQ(ColorAt(image, 40, 30), kRed);

  // 12 points at 96 dots per inch are 16 pixels; a capital stands about 12 of them high.
  int top = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    // Only columns 0 to 39 are scanned, which keeps the rectangle at x = 40 out of the
    // measurement. If no black is found, top and bottom both stay -1, the height comes out as 1
    // and the lower limit below fails.
    if (CountOf(image, QRect(0, y, 40, 1), kBlack) > 0) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  EXPECT_GE(bottom - top + 1, 9);
  EXPECT_LE(bottom - top + 1, 14);
}

TEST_F(QPainterSurfaceTest, ShapesAtTheIntegerLimitsAreDrawnWhereTheyMeetTheImage) {
  const QImage image = Drawn(100, 100, [](IDrawSurface& s) {
    s.SetPenColor(kRed);
    s.SetBrushColor(kBlue);
    // The width, INT32_MAX - INT32_MIN, is 4294967295 and does not fit in int32_t, so a size
    // worked out in that type would overflow.
    s.Rectangle(INT32_MIN, 50, INT32_MAX, INT32_MAX);
    s.Ellipse(INT32_MAX - 2, INT32_MIN, INT32_MAX, INT32_MIN + 2);  // a mark far away
  });
  ExpectPixels(image, {
                          {10, 80, kBlue, "inside the huge rectangle"},
                          {50, 50, kRed, "its top side"},
                          {50, 49, kWhite, "above it"},
                          {99, 0, kWhite, "nothing of the far ellipse"},
                      });
}

TEST_F(QPainterSurfaceTest, LinesReachingFarBeyondTheImageAreStillDrawnInside) {
  const QImage image = Drawn(100, 100, [](IDrawSurface& s) {
    s.SetPenColor(kBlack);
    s.MoveTo(0, 10);
    s.LineTo(INT32_MAX, 10);
    s.MoveTo(50, 50);
    // Both coordinates change by the same amount, so the line has slope 1 and must pass exactly
    // through (40, 40) and (5, 5); shortening it carelessly would bend it off these pixels.
    s.LineTo(INT32_MIN, INT32_MIN);
  });
  ExpectPixels(image, {
                          {0, 10, kBlack, "start of the level line"},
                          {99, 10, kBlack, "the level line at the image's edge"},
                          {40, 40, kBlack, "the diagonal toward the far corner"},
                          {5, 5, kBlack, "the diagonal near the image's corner"},
                          {60, 60, kWhite, "nothing beyond the diagonal's start"},
                      });
}

TEST_F(QPainterSurfaceTest, PainterStateIsRestoredWhenTheSurfaceEnds) {
  QImage image(20, 20, QImage::Format_RGB32);
  QPainter painter(&image);
  // Pen, brush and font all differ from a new painter's defaults, so a surface that merely reset
  // the painter instead of restoring it would fail.
  painter.setPen(QPen(Qt::green, 3));
  painter.setBrush(Qt::magenta);
  painter.setFont(QFont(QString::fromLatin1(kDefaultPlotFontFamily), 7));
  {
    TQPainterSurface surface(painter);
    surface.SetPenColor(kRed);
    surface.SetBrushColor(kBlue);
    surface.SetFontSize(20);
    surface.Ellipse(1, 1, 5, 5);
    surface.TextOut(1, 1, "S");
  }
  EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
  EXPECT_EQ(painter.pen().width(), 3);
  EXPECT_EQ(painter.brush().color(), QColor(Qt::magenta));
  EXPECT_EQ(painter.font().pointSize(), 7);
  // Transparent is a painter's default mode and is not set above; the check shows that the filled
  // background behind text does not change it for later drawing.
  EXPECT_EQ(painter.backgroundMode(), Qt::TransparentMode);
  painter.end();
}

// ---------------------------------------------------------------------------------------------
// The plot box painted into an image.

class PlotImageTest : public QPainterSurfaceTest {
 protected:
  TZenthraState state = FirstActivatedState();
  TFakeView view;

  // Does the work that must precede a sun path paint: reads the inputs from the view, computes the
  // sun into the state and selects the plot mode. Changes to view.Raw must come before this call,
  // or they do not reach the inputs.
  void SunReport() {
    ASSERT_TRUE(GatherInputs(view.Raw, ".", [](const std::string&) {}, state.Input));
    TPositionVector position;
    // ClockTime is a fraction of a day and the computation takes hours: 0.4375 becomes 10.5.
    ComputeSun(state, state.Input.DayOfYear, state.Input.Longitude, state.Input.Latitude,
               24.0L * state.Input.ClockTime, state.Input.ZoneHours, position);
    state.Plot.PlotMode = TPlotMode::SunPath;
  }

  // The calls of the same paint, for where its dots and marks fall.
  std::vector<TDrawCall> Recorded() {
    // The paint works on a copy, so whatever it changes in the state cannot influence the image
    // painted afterwards.
    TZenthraState copy = state;
    TRecordingSurface surface;
    PBoxPaint(copy, view, surface);
    return surface.Calls();
  }
};

TEST_F(PlotImageTest, SunPathShowsTheEarthDiscLettersEquatorAndYellowDots) {
  SunReport();
  const std::vector<TDrawCall> calls = Recorded();
  const QImage image = PaintPlotImage(state, view);
  ASSERT_EQ(image.size(), QSize(265, 265));

  ExpectPixels(image, {
                          {0, 0, kBlack, "corner of the box"},
                          {264, 264, kBlack, "far corner of the box"},
                          {132, 60, kEarth, "inside the disc, north of the centre"},
                          {132, 132, kBlack, "the centre dot"},
                          {132, 80, kEarth, "no equator in the northern half"},
                      });
  EXPECT_GT(CountOf(image, QRect(122, 8, 18, 20), kWhite), 10) << "the letter N";
  EXPECT_GT(CountOf(image, QRect(241, 122, 18, 20), kWhite), 10) << "the letter E";
  // At the centre column the equator lies about 52 rows from the centre row 132: near 184 for a
  // northern observer, near 80 for a southern one. Each test looks for it on one side and for
  // plain earth on the other.
  EXPECT_GT(CountOf(image, QRect(130, 180, 5, 8), kBlack), 0) << "the equator's lower half";

  // The last hour's dot: no line is drawn over it.
  ASSERT_EQ(calls.back().Op, TDrawOp::Ellipse);
  // An hour's dot is drawn as the box from centre - 3 to centre + 3, so adding 3 to its first
  // corner gives the centre back.
  const int x = calls.back().Args[0] + 3, y = calls.back().Args[1] + 3;
  EXPECT_EQ(ColorAt(image, x, y), kYellow) << "dot at (" << x << ", " << y << ")";
  // The dot covers x - 3 to x + 2 with its outline, which leaves the inner 4 by 4 pixels; up to
  // four of the 16 may belong to the outline at the corners.
  EXPECT_GE(CountOf(image, QRect(x - 2, y - 2, 4, 4), kYellow), 12);
}

TEST_F(PlotImageTest, SouthernObserverSeesTheUpperHalfOfTheEquator) {
  view.Raw.NorthSouthIndex = 1;
  SunReport();
  const QImage image = PaintPlotImage(state, view);
  EXPECT_GT(CountOf(image, QRect(130, 77, 5, 7), kBlack), 0) << "the equator's upper half";
  EXPECT_EQ(ColorAt(image, 132, 184), kEarth) << "no equator in the southern half";
}

TEST_F(PlotImageTest, AnalemmaShowsTheBlueBoxYellowFigureAndRedMark) {
  // The click handler alone fills the points and the mark, so SunReport is not needed first.
  AnalemmaBtnClick(state, view);
  ASSERT_GT(state.Plot.AnalemmaPoints.size(), 10u);
  const QImage image = PaintPlotImage(state, view);

  ExpectPixels(image, {
                          {0, 0, kBlack, "the outline's top-left corner"},
                          {200, 0, kBlack, "the outline's top side"},
                          {0, 200, kBlack, "the outline's left side"},
                          {264, 264, kBlue, "the outline's other sides lie beyond the box"},
                          {5, 5, kBlue, "background"},
                      });
  const int mx = state.Plot.MarkX, my = state.Plot.MarkY;
  EXPECT_GT(CountOf(image, QRect(mx - 2, my - 2, 4, 4), kRed), 4) << "mark at " << mx << ", " << my;
  // Equal counts for the whole image and for the mark's window mean that no red pixel lies outside
  // the window.
  EXPECT_EQ(CountOf(image, image.rect(), kRed), CountOf(image, QRect(mx - 2, my - 2, 4, 4), kRed))
      << "red only at the mark";

  int yellowPoints = 0;
  for (const TPlotPoint& p : state.Plot.AnalemmaPoints) {
    // Points within 4 pixels of the mark in both directions are skipped, as the mark may cover
    // them. With the mark at x = 100, a point at 104 in the same row is skipped and one at 105 is
    // checked.
    if (std::abs(p.X - mx) > 4 || std::abs(p.Y - my) > 4) {
      EXPECT_EQ(ColorAt(image, p.X, p.Y), kYellow) << "point (" << p.X << ", " << p.Y << ")";
      ++yellowPoints;
    }
  }
  // Guards against a loop that skipped nearly every point and so proved nothing.
  EXPECT_GT(yellowPoints, 10);
}

TEST_F(PlotImageTest, NothingToShowLeavesTheWindowsFace) {
  const struct {
    TPlotMode mode;
    const char* source;
  } cases[] = {{TPlotMode::None, "mode None"}, {TPlotMode::Analemma, "analemma with no points"}};
  // No test step here clicks the analemma button, so the point list is still empty when the mode
  // is set to Analemma. The count must equal all 70225 pixels of the box.
  for (const auto& c : cases) {
    state.Plot.PlotMode = c.mode;
    const QImage image = PaintPlotImage(state, view);
    EXPECT_EQ(CountOf(image, image.rect(), kWindowFace), 265 * 265) << c.source;
  }
}

}  // namespace
}  // namespace zenthra
