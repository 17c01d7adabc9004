// SPDX-License-Identifier: MIT
// The charts' drawing surface written as SVG: every named part of a chart is a group with its id
// and title (the month paths, the hour lines, the bands), which QSvgGenerator cannot give (it
// writes one group per change of the painter's state and names none). Text is measured with
// Qt's metrics of the same font as the painter's, so the layout is the PNG's.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "chart/ChartCanvas.h"
#include "chart/ChartFrame.h"

namespace zenthra {

class TSvgCanvas final : public IChartCanvas {
 public:
  // A document of `size` pixels with `title` as its title.
  TSvgCanvas(TChartSize size, std::string title,
             const QString& fontFamily = QString::fromLatin1(kChartFontFamily));

  // The document: the drawing so far, its open groups and clips closed. UTF-8.
  std::string Document() const;

  TTextExtent MeasureText(std::string_view text, const TChartFont& font) const override;
  void BeginGroup(std::string_view id, std::string_view title) override;
  void EndGroup() override;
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
  const QFontMetricsF& MetricsOf(const TChartFont& font) const;
  std::string StrokeAttributes(const TChartStroke& stroke) const;

  TChartSize m_size;
  std::string m_title;
  QString m_fontFamily;
  QImage m_measuringDevice;  // the metrics of an image, as a PNG's painter has them
  mutable std::map<std::pair<double, bool>, QFontMetricsF> m_metrics;
  std::string m_body;
  int32_t m_openElements = 0;  // groups and clips not yet closed
  int32_t m_clips = 0;
  std::set<std::string> m_ids;
};

// "12.5", "-3", "0.25": a coordinate to two decimals without trailing zeros, whatever the C
// library's locale.
std::string SvgNumber(double value);

// Text with the characters XML reserves written as entities, by Qt's XML writer: "a < b & c" ==
// "a &lt; b &amp; c"; a character XML cannot hold at all (a control character other than a tab,
// a line feed or a carriage return) is left out, so that the document stays readable.
std::string XmlEscaped(std::string_view text);

}  // namespace zenthra
