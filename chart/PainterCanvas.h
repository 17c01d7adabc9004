// SPDX-License-Identifier: MIT
// The charts' drawing surface on a QPainter: the window's widget, a PNG's image, a PDF page.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <map>
#include <utility>

#include "chart/ChartCanvas.h"

class QPainter;

namespace zenthra {

// The Qt font of the charts' text in `family`: its size in whole pixels, bold or not.
QFont ChartQFont(const TChartFont& font, const QString& family);

// Draws on a painter that is already active, antialiased; the painter's state is saved on
// construction and restored on destruction. Text is measured with the painter's device's
// metrics, so that the layout is the one drawn.
class TPainterCanvas final : public IChartCanvas {
 public:
  explicit TPainterCanvas(QPainter& painter,
                          const QString& fontFamily = QString::fromLatin1(kChartFontFamily));
  ~TPainterCanvas() override;
  TPainterCanvas(const TPainterCanvas&) = delete;
  TPainterCanvas& operator=(const TPainterCanvas&) = delete;

  TTextExtent MeasureText(std::string_view text, const TChartFont& font) const override;
  void BeginGroup(std::string_view, std::string_view) override {}
  void EndGroup() override {}
  void PushClip(const TChartRect& clip) override;
  void PopClip() override;
  void FillRect(const TChartRect& rect, TChartColor color) override;
  void FillPolygon(std::span<const TChartPoint> points, TChartColor color, bool crisp) override;
  void StrokePolyline(std::span<const TChartPoint> points, const TChartStroke& stroke) override;
  void StrokeRect(const TChartRect& rect, const TChartStroke& stroke) override;
  void FillCircle(TChartPoint centre, double radius, TChartColor color) override;
  void StrokeCircle(TChartPoint centre, double radius, const TChartStroke& stroke) override;
  void Text(const TChartRect& box, std::string_view text, const TChartFont& font,
            TChartColor color, TTextAlign align) override;

 private:
  QFont FontOf(const TChartFont& font) const;
  const QFontMetricsF& MetricsOf(const TChartFont& font) const;
  void UsePen(const TChartStroke& stroke);

  QPainter& m_painter;
  QString m_fontFamily;
  // Metrics by size and weight: a chart asks for a few fonts many times.
  mutable std::map<std::pair<double, bool>, QFontMetricsF> m_metrics;
};

}  // namespace zenthra
