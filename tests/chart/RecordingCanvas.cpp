// SPDX-License-Identifier: MIT
#include "tests/chart/RecordingCanvas.h"

#include <QString>

#include <algorithm>

#include "report/QtText.h"

namespace zenthra::testing {

// Measures text with Qt font metrics taken against a 1 by 1 image, keeping them per size and
// weight, and matches group ids by prefix.
TRecordingCanvas::TRecordingCanvas() : m_device(1, 1, QImage::Format_RGB32) {}

TTextExtent TRecordingCanvas::MeasureText(std::string_view text, const TChartFont& font) const {
  const auto key = std::make_pair(font.SizePx, font.Bold);
  auto found = m_metrics.find(key);
  if (found == m_metrics.end()) {
    QFont f(QString::fromLatin1(kChartFontFamily));
    f.setPixelSize(std::max(1, static_cast<int>(font.SizePx + 0.5)));
    f.setBold(font.Bold);
    found = m_metrics.emplace(key, QFontMetricsF(f, &m_device)).first;
  }
  const QFontMetricsF& m = found->second;
  return {m.horizontalAdvance(QStringOf(text)), m.ascent(), m.descent()};
}

bool TRecordingCanvas::In(const std::vector<std::string>& groups, const std::string& prefix) {
  // Searching back from position 0 can match only at the start of an id.
  return std::any_of(groups.begin(), groups.end(),
                     [&](const std::string& g) { return g.rfind(prefix, 0) == 0; });
}

}  // namespace zenthra::testing
