// SPDX-License-Identifier: MIT
// A chart canvas that keeps what is drawn on it: every line and text with the groups it was
// drawn in, text measured as the painter measures it (Qt's metrics of an image).
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "chart/ChartCanvas.h"

namespace zenthra::testing {

struct TRecordedLine {
  std::vector<std::string> Groups;  // the ids, outermost first
  std::vector<TChartPoint> Points;
  TChartStroke Stroke;
};
struct TRecordedText {
  std::vector<std::string> Groups;
  std::string Text;
  TChartRect Box;
};

class TRecordingCanvas final : public IChartCanvas {
 public:
  TRecordingCanvas();
  TTextExtent MeasureText(std::string_view text, const TChartFont& font) const override;
  void BeginGroup(std::string_view id, std::string_view) override { m_groups.emplace_back(id); }
  void EndGroup() override { m_groups.pop_back(); }
  void PushClip(const TChartRect&) override {}
  void PopClip() override {}
  void FillRect(const TChartRect&, TChartColor) override {}
  void FillPolygon(std::span<const TChartPoint>, TChartColor, bool) override {}
  void StrokePolyline(std::span<const TChartPoint> points, const TChartStroke& stroke) override {
    Lines.push_back({m_groups, {points.begin(), points.end()}, stroke});
  }
  void StrokeRect(const TChartRect&, const TChartStroke&) override {}
  void FillCircle(TChartPoint, double, TChartColor) override {}
  void StrokeCircle(TChartPoint, double, const TChartStroke&) override {}
  void Text(const TChartRect& box, std::string_view text, const TChartFont&, TChartColor,
            TTextAlign) override {
    Texts.push_back({m_groups, std::string(text), box});
  }

  // Whether a line or text was drawn within a group whose id begins with `prefix`.
  static bool In(const std::vector<std::string>& groups, const std::string& prefix);

  std::vector<TRecordedLine> Lines;
  std::vector<TRecordedText> Texts;

 private:
  QImage m_device;
  std::vector<std::string> m_groups;
  mutable std::map<std::pair<double, bool>, QFontMetricsF> m_metrics;
};

}  // namespace zenthra::testing
