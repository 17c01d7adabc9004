// SPDX-License-Identifier: MIT
#include "plot/QPainterSurface.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "plot/PlotPaint.h"
#include "plot/RecordingSurface.h"

namespace zenthra {

namespace {

// Coordinates are kept within this many pixels of the origin before they reach the painter,
// whose rasteriser works in a narrower fixed-point range; every plot box lies far inside it.
constexpr double kCoordLimitPx = 1 << 20;
constexpr int kSixteenthsPerDegree = 16;
constexpr double kFullTurnDeg = 360;

QColor ToQColor(TColor c) { return QColor(c.R, c.G, c.B); }

// A box given by two corners, normalised, with the right and bottom edges excluded.
struct TCornerBox {
  int64_t Left, Top, Right, Bottom;  // Right and Bottom are one past the last pixel
  TCornerBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
      : Left(std::min(x1, x2)), Top(std::min(y1, y2)), Right(std::max(x1, x2)),
        Bottom(std::max(y1, y2)) {}
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  double CenterX() const { return (static_cast<double>(Left) + static_cast<double>(Right)) / 2; }
  double CenterY() const { return (static_cast<double>(Top) + static_cast<double>(Bottom)) / 2; }
  // Whether it can touch the device at all.
  bool Meets(const QPaintDevice& device) const {
    return Right >= 0 && Bottom >= 0 && Left <= device.width() && Top <= device.height();
  }
  // The pixels it covers as Qt's aliased painter strokes a rectangle: the outline runs through
  // the left and the last pixel column, so the width handed over is one less.
  QRectF Outline() const {
    return QRectF(static_cast<double>(Left), static_cast<double>(Top),
                  static_cast<double>(std::max<int64_t>(Right - Left - 1, 0)),
                  static_cast<double>(std::max<int64_t>(Bottom - Top - 1, 0)));
  }
};

double Clamped(int64_t v) {
  return std::clamp(static_cast<double>(v), -kCoordLimitPx, kCoordLimitPx);
}

// Liang-Barsky: the part of the segment a-b inside the square of kCoordLimitPx around the
// origin; false when none is. A part drawn so is the same straight line wherever it is seen.
bool ClipSegment(double& ax, double& ay, double& bx, double& by) {
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {ax + kCoordLimitPx, kCoordLimitPx - ax, ay + kCoordLimitPx,
                       kCoordLimitPx - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const double sx = ax, sy = ay;
  ax = sx + t0 * dx;
  ay = sy + t0 * dy;
  bx = sx + t1 * dx;
  by = sy + t1 * dy;
  return true;
}

// The screen angle of the ray from the centre toward a point: 0 toward the right, growing
// counterclockwise as seen, with y growing downward on the screen.
double RayAngleDeg(double cx, double cy, double x, double y) {
  return std::atan2(-(y - cy), x - cx) * 180 / std::numbers::pi;
}

}  // namespace

TQPainterSurface::TQPainterSurface(QPainter& painter, const QString& fontFamily)
    : Painter_(painter), FontFamily_(fontFamily) {
  Painter_.save();
  Painter_.setRenderHint(QPainter::Antialiasing, false);
  Painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

TQPainterSurface::~TQPainterSurface() { Painter_.restore(); }

void TQPainterSurface::SetPenColor(TColor color) { Pen_ = ToQColor(color); }
void TQPainterSurface::SetBrushColor(TColor color) { Brush_ = ToQColor(color); }
void TQPainterSurface::SetFontColor(TColor color) { FontColor_ = ToQColor(color); }
void TQPainterSurface::SetFontSize(int points) { FontPoints_ = points; }
void TQPainterSurface::SetFontBold(bool bold) { FontBold_ = bold; }

void TQPainterSurface::UseShapePenAndBrush() {
  Painter_.setPen(QPen(Pen_, 1, Qt::SolidLine));
  Painter_.setBrush(QBrush(Brush_, Qt::SolidPattern));
  Painter_.setBackgroundMode(Qt::TransparentMode);
}

void TQPainterSurface::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  TCornerBox box(x1, y1, x2, y2);
  if (box.IsEmpty() || !box.Meets(*Painter_.device())) return;
  // Held near the device, a rectangle looks the same: its far sides are out of sight anyway.
  const TCornerBox near(static_cast<int32_t>(Clamped(box.Left)),
                        static_cast<int32_t>(Clamped(box.Top)),
                        static_cast<int32_t>(Clamped(box.Right)),
                        static_cast<int32_t>(Clamped(box.Bottom)));
  UseShapePenAndBrush();
  Painter_.drawRect(near.Outline());
}

void TQPainterSurface::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const TCornerBox box(x1, y1, x2, y2);
  if (box.IsEmpty() || !box.Meets(*Painter_.device())) return;
  UseShapePenAndBrush();
  Painter_.drawEllipse(box.Outline());
}

void TQPainterSurface::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                           int32_t y3, int32_t x4, int32_t y4) {
  const TCornerBox box(x1, y1, x2, y2);
  // A box with no height (or width) is a flat ellipse: the arc then runs along a line.
  if ((box.Right == box.Left && box.Bottom == box.Top) || !box.Meets(*Painter_.device())) {
    return;
  }
  const double cx = box.CenterX(), cy = box.CenterY();
  const double start = RayAngleDeg(cx, cy, x3, y3);
  double span = RayAngleDeg(cx, cy, x4, y4) - start;
  // Counterclockwise from the start ray to the end ray; rays that coincide give the whole ellipse.
  while (span <= 0) span += kFullTurnDeg;
  Painter_.setPen(QPen(Pen_, 1, Qt::SolidLine));
  Painter_.setBrush(Qt::NoBrush);
  Painter_.drawArc(box.Outline(), static_cast<int>(std::lround(start * kSixteenthsPerDegree)),
                   static_cast<int>(std::lround(span * kSixteenthsPerDegree)));
}

void TQPainterSurface::MoveTo(int32_t x, int32_t y) { Position_ = QPoint(x, y); }

void TQPainterSurface::LineTo(int32_t x, int32_t y) {
  double ax = Position_.x(), ay = Position_.y(), bx = x, by = y;
  Position_ = QPoint(x, y);
  if (!ClipSegment(ax, ay, bx, by)) return;
  Painter_.setPen(QPen(Pen_, 1, Qt::SolidLine));
  Painter_.drawLine(QPointF(ax, ay), QPointF(bx, by));
}

void TQPainterSurface::TextOut(int32_t x, int32_t y, const std::string& text) {
  QFont font(FontFamily_, FontPoints_, FontBold_ ? QFont::Bold : QFont::Normal);
  Painter_.setFont(font);
  Painter_.setPen(QPen(FontColor_, 1, Qt::SolidLine));
  // Text stands on a box of the brush colour.
  Painter_.setBackgroundMode(Qt::OpaqueMode);
  Painter_.setBackground(QBrush(Brush_, Qt::SolidPattern));
  const QFontMetrics metrics = Painter_.fontMetrics();
  Painter_.drawText(QPointF(Clamped(x), Clamped(int64_t{y} + metrics.ascent())),
                    QString::fromStdString(text));
  Painter_.setBackgroundMode(Qt::TransparentMode);
}

QImage PaintPlotImage(TZenthraState& state, const IZenthraView& view, const QString& fontFamily,
                      TColor background) {
  QImage image(view.PlotWidth(), view.PlotHeight(), QImage::Format_RGB32);
  if (image.isNull()) {
    // Nothing to show, but the paint still leaves the sun state as a paint of the box would.
    TRecordingSurface discarded;
    PBoxPaint(state, view, discarded);
    return image;
  }
  image.fill(ToQColor(background));
  QPainter painter(&image);
  {
    TQPainterSurface surface(painter, fontFamily);
    PBoxPaint(state, view, surface);
  }
  painter.end();
  return image;
}

}  // namespace zenthra
