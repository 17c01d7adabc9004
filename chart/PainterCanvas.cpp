// SPDX-License-Identifier: MIT
#include "chart/PainterCanvas.h"

#include <QBrush>
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include <algorithm>

#include "report/QtText.h"

namespace zenthra {

namespace {

QColor ToQColor(TChartColor c) { return QColor(c.R, c.G, c.B, c.A); }
QRectF ToQRect(const TChartRect& r) { return QRectF(r.Left, r.Top, r.Width, r.Height); }
QPolygonF ToQPolygon(std::span<const TChartPoint> points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TChartPoint& p : points) polygon << QPointF(p.X, p.Y);
  return polygon;
}

}  // namespace

TPainterCanvas::TPainterCanvas(QPainter& painter, const QString& fontFamily)
    : m_painter(painter), m_fontFamily(fontFamily) {
  m_painter.save();
  m_painter.setRenderHint(QPainter::Antialiasing, true);
  m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

TPainterCanvas::~TPainterCanvas() { m_painter.restore(); }

QFont ChartQFont(const TChartFont& font, const QString& family) {
  QFont f(family);
  f.setPixelSize(std::max(1, static_cast<int>(font.SizePx + 0.5)));
  f.setBold(font.Bold);
  return f;
}

QFont TPainterCanvas::FontOf(const TChartFont& font) const {
  return ChartQFont(font, m_fontFamily);
}

const QFontMetricsF& TPainterCanvas::MetricsOf(const TChartFont& font) const {
  const auto key = std::make_pair(font.SizePx, font.Bold);
  auto found = m_metrics.find(key);
  if (found == m_metrics.end()) {
    // Measured for the painter's own device, as metrics can differ between a screen and a page.
    found = m_metrics.emplace(key, QFontMetricsF(FontOf(font), m_painter.device())).first;
  }
  // The reference stays valid when other fonts are added later, because a map does not move its
  // elements.
  return found->second;
}

TTextExtent TPainterCanvas::MeasureText(std::string_view text, const TChartFont& font) const {
  const QFontMetricsF& metrics = MetricsOf(font);
  return {metrics.horizontalAdvance(QStringOf(text)), metrics.ascent(), metrics.descent()};
}

void TPainterCanvas::PushClip(const TChartRect& clip) {
  m_painter.save();
  // Intersecting keeps an inner clip within the outer one; replacing it would let drawing escape
  // the outer clip.
  m_painter.setClipRect(ToQRect(clip), Qt::IntersectClip);
}

// Brings back the whole saved state, so the pen, brush and font set since PushClip are undone
// along with the clip.
void TPainterCanvas::PopClip() { m_painter.restore(); }

void TPainterCanvas::UsePen(const TChartStroke& stroke) {
  QPen pen(ToQColor(stroke.Color));
  pen.setWidthF(stroke.WidthPx);
  pen.setCapStyle(Qt::RoundCap);
  // Bevelled corners: the charts' curves turn by small angles at many points, where Qt's round
  // joins leave a pixel-wide bump.
  pen.setJoinStyle(Qt::BevelJoin);
  if (!stroke.DashesPx.empty()) {
    // Qt counts dashes in pen widths, and its round caps lengthen each by a width.
    QVector<qreal> dashes;
    const double width = std::max(stroke.WidthPx, 1.0);
    for (size_t i = 0; i < stroke.DashesPx.size(); ++i) {
      // Even entries are dashes and odd ones gaps. At width 2, dashes of 6 and gaps of 4 become 2
      // and 3 pen widths, that is 4 and 6 pixels; the two round caps add 2 to the dash and take 2
      // from the gap, giving 6 and 4 again.
      const double cap = i % 2 == 0 ? -width : width;
      // The floor keeps a dash no longer than the pen is wide above zero, so that it shows as a
      // dot.
      dashes << std::max(stroke.DashesPx[i] + cap, 0.01) / width;
    }
    pen.setDashPattern(dashes);
  }
  m_painter.setPen(pen);
  // Without this, drawRect and drawEllipse would fill the shape with the brush of an earlier fill.
  m_painter.setBrush(Qt::NoBrush);
}

void TPainterCanvas::FillRect(const TChartRect& rect, TChartColor color) {
  m_painter.fillRect(ToQRect(rect), ToQColor(color));
}

void TPainterCanvas::FillPolygon(std::span<const TChartPoint> points, TChartColor color,
                                 bool crisp) {
  m_painter.save();
  // Crisp edges let polygons that share an edge meet without the faint seam antialiasing leaves
  // between them. The save and restore around it keep the setting from reaching later calls.
  m_painter.setRenderHint(QPainter::Antialiasing, !crisp);
  m_painter.setPen(Qt::NoPen);
  m_painter.setBrush(ToQColor(color));
  // With the winding rule, parts an outline covers twice in the same direction stay filled, where
  // Qt's default rule would leave holes.
  m_painter.drawPolygon(ToQPolygon(points), Qt::WindingFill);
  m_painter.restore();
}

void TPainterCanvas::StrokePolyline(std::span<const TChartPoint> points,
                                    const TChartStroke& stroke) {
  UsePen(stroke);
  m_painter.drawPolyline(ToQPolygon(points));
}

void TPainterCanvas::StrokeRect(const TChartRect& rect, const TChartStroke& stroke) {
  UsePen(stroke);
  m_painter.drawRect(ToQRect(rect));
}

void TPainterCanvas::FillCircle(TChartPoint centre, double radius, TChartColor color) {
  m_painter.setPen(Qt::NoPen);
  m_painter.setBrush(ToQColor(color));
  m_painter.drawEllipse(QPointF(centre.X, centre.Y), radius, radius);
}

void TPainterCanvas::StrokeCircle(TChartPoint centre, double radius, const TChartStroke& stroke) {
  UsePen(stroke);
  m_painter.drawEllipse(QPointF(centre.X, centre.Y), radius, radius);
}

void TPainterCanvas::Text(const TChartRect& box, std::string_view text, const TChartFont& font,
                          TChartColor color, TTextAlign) {
  m_painter.setFont(FontOf(font));
  m_painter.setPen(ToQColor(color));
  m_painter.drawText(QPointF(box.Left, box.Top + MetricsOf(font).ascent()), QStringOf(text));
}

}  // namespace zenthra
