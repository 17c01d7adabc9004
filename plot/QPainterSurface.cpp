// SPDX-License-Identifier: MIT
#include "plot/QPainterSurface.h"

#include <QBrush>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

#include "plot/PlotPaint.h"

namespace zenthra {

namespace {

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
  // The pixels it covers as Qt's aliased painter strokes a rectangle: the outline runs through
  // the left and the last pixel column, so the width handed over is one less.
  QRectF Outline() const {
    return QRectF(static_cast<double>(Left), static_cast<double>(Top),
                  static_cast<double>(std::max<int64_t>(Right - Left - 1, 0)),
                  static_cast<double>(std::max<int64_t>(Bottom - Top - 1, 0)));
  }
};

// The screen angle of the ray from the centre toward a point: 0 toward the right, growing
// counterclockwise as seen, with y growing downward on the screen.
double RayAngleDeg(double cx, double cy, double x, double y) {
  return std::atan2(-(y - cy), x - cx) * 180 / std::numbers::pi;
}

}  // namespace

TQPainterSurface::TQPainterSurface(QPainter& painter, const QString& fontFamily)
    : m_painter(painter), m_fontFamily(fontFamily) {
  m_painter.save();
  m_painter.setRenderHint(QPainter::Antialiasing, false);
  m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

TQPainterSurface::~TQPainterSurface() { m_painter.restore(); }

void TQPainterSurface::SetPenColor(TColor color) { m_pen = ToQColor(color); }
void TQPainterSurface::SetBrushColor(TColor color) { m_brush = ToQColor(color); }
void TQPainterSurface::SetFontColor(TColor color) { m_fontColor = ToQColor(color); }
void TQPainterSurface::SetFontSize(int points) { m_fontPoints = points; }
void TQPainterSurface::SetFontBold(bool bold) { m_fontBold = bold; }

void TQPainterSurface::UseShapePenAndBrush() {
  m_painter.setPen(QPen(m_pen, 1, Qt::SolidLine));
  m_painter.setBrush(QBrush(m_brush, Qt::SolidPattern));
  m_painter.setBackgroundMode(Qt::TransparentMode);
}

void TQPainterSurface::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const TCornerBox box(x1, y1, x2, y2);
  if (box.IsEmpty()) return;
  UseShapePenAndBrush();
  m_painter.drawRect(box.Outline());
}

void TQPainterSurface::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const TCornerBox box(x1, y1, x2, y2);
  if (box.IsEmpty()) return;
  UseShapePenAndBrush();
  m_painter.drawEllipse(box.Outline());
}

void TQPainterSurface::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                           int32_t y3, int32_t x4, int32_t y4) {
  const TCornerBox box(x1, y1, x2, y2);
  // A box with no height (or width) is a flat ellipse: the arc then runs along a line.
  if (box.Right == box.Left && box.Bottom == box.Top) return;
  const double cx = box.CenterX(), cy = box.CenterY();
  const double start = RayAngleDeg(cx, cy, x3, y3);
  double span = RayAngleDeg(cx, cy, x4, y4) - start;
  // Counterclockwise from the start ray to the end ray; rays that coincide give the whole ellipse.
  while (span <= 0) span += kFullTurnDeg;
  m_painter.setPen(QPen(m_pen, 1, Qt::SolidLine));
  m_painter.setBrush(Qt::NoBrush);
  m_painter.drawArc(box.Outline(), static_cast<int>(std::lround(start * kSixteenthsPerDegree)),
                   static_cast<int>(std::lround(span * kSixteenthsPerDegree)));
}

void TQPainterSurface::MoveTo(int32_t x, int32_t y) { m_position = QPoint(x, y); }

void TQPainterSurface::LineTo(int32_t x, int32_t y) {
  const QPoint to(x, y);
  m_painter.setPen(QPen(m_pen, 1, Qt::SolidLine));
  m_painter.drawLine(m_position, to);
  m_position = to;
}

void TQPainterSurface::TextOut(int32_t x, int32_t y, const std::string& text) {
  QFont font(m_fontFamily, m_fontPoints, m_fontBold ? QFont::Bold : QFont::Normal);
  m_painter.setFont(font);
  m_painter.setPen(QPen(m_fontColor, 1, Qt::SolidLine));
  // Text stands on a box of the brush colour.
  m_painter.setBackgroundMode(Qt::OpaqueMode);
  m_painter.setBackground(QBrush(m_brush, Qt::SolidPattern));
  const QFontMetrics metrics = m_painter.fontMetrics();
  m_painter.drawText(QPointF(x, static_cast<double>(y) + metrics.ascent()),
                    QString::fromStdString(text));
  m_painter.setBackgroundMode(Qt::TransparentMode);
}

QImage PaintPlotImage(const TPlotState& plot, const TSunPathSamples& sunPath,
                      const TPlotPicture& picture, const QString& fontFamily, TColor background) {
  QImage image(picture.PlotWidth, picture.PlotHeight, QImage::Format_RGB32);
  if (image.isNull()) {
    // Nothing to show; the computation's error is still the caller's.
    if (plot.PlotMode == TPlotMode::SunPath && sunPath.Failure) {
      std::rethrow_exception(sunPath.Failure);
    }
    return image;
  }
  image.fill(ToQColor(background));
  QPainter painter(&image);
  {
    TQPainterSurface surface(painter, fontFamily);
    PBoxPaint(plot, sunPath, picture.WindowWidth, picture.WindowHeight, surface);
  }
  painter.end();
  return image;
}

QImage PaintPlotImage(TZenthraState& state, const IZenthraView& view, const QString& fontFamily,
                      TColor background) {
  // The samples first: without an image to paint, the sun state is still left as a paint of
  // the box would leave it.
  const TSunPathSamples sunPath = state.Plot.PlotMode == TPlotMode::SunPath
                                      ? SampleSunPath(state, view)
                                      : TSunPathSamples{};
  return PaintPlotImage(state.Plot, sunPath,
                        {view.PlotWidth(), view.PlotHeight(), view.WindowWidth(),
                         view.WindowHeight()},
                        fontFamily, background);
}

}  // namespace zenthra
