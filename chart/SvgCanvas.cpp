// SPDX-License-Identifier: MIT
#include "chart/SvgCanvas.h"

#include <QXmlStreamWriter>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "chart/PainterCanvas.h"
#include "core/NumberText.h"
#include "report/QtText.h"

namespace zenthra {

namespace {

// Eight characters hold the hash sign, six hex digits and the closing zero: {176, 18, 122} gives
// "#b0127a". The alpha is left to PaintAttributes.
std::string ColorText(TChartColor c) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02x%02x%02x", c.R, c.G, c.B);
  return text.data();
}

// fill="#rrggbb" and its opacity when it is not opaque.
std::string PaintAttributes(const char* name, TChartColor c) {
  std::string text = std::string(" ") + name + "=\"" + ColorText(c) + "\"";
  // The alpha becomes an opacity from 0 to 1 with two decimals: 110 of 255 is written as 0.43.
  if (c.A != 255) text += std::string(" ") + name + "-opacity=\"" + SvgNumber(c.A / 255.0) + "\"";
  return text;
}

std::string PointsText(std::span<const TChartPoint> points) {
  std::string text;
  text.reserve(points.size() * 14);
  for (const TChartPoint& p : points) {
    if (!text.empty()) text += ' ';
    text += SvgNumber(p.X);
    text += ',';
    text += SvgNumber(p.Y);
  }
  return text;
}

std::string RectAttributes(const TChartRect& r) {
  return " x=\"" + SvgNumber(r.Left) + "\" y=\"" + SvgNumber(r.Top) + "\" width=\"" +
         SvgNumber(r.Width) + "\" height=\"" + SvgNumber(r.Height) + "\"";
}

}  // namespace

std::string SvgNumber(double value) {
  const double rounded = std::round(value * 100) / 100;
  std::array<char, 32> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), rounded,
                                          std::chars_format::fixed, 2);
  if (error != std::errc()) return "0";
  return FewestDecimals(std::string(text.data(), end), ".");
}

std::string XmlEscaped(std::string_view text) {
  QString escaped;
  QXmlStreamWriter writer(&escaped);
  writer.writeCharacters(QStringOf(text));
  return Utf8Of(escaped);
}

TSvgCanvas::TSvgCanvas(TChartSize size, std::string title, const QString& fontFamily)
    : m_size(size), m_title(std::move(title)), m_fontFamily(fontFamily),
      m_measuringDevice(1, 1, QImage::Format_RGB32) {}

const QFontMetricsF& TSvgCanvas::MetricsOf(const TChartFont& font) const {
  const auto key = std::make_pair(font.SizePx, font.Bold);
  auto found = m_metrics.find(key);
  if (found == m_metrics.end()) {
    found =
        m_metrics.emplace(key, QFontMetricsF(ChartQFont(font, m_fontFamily), &m_measuringDevice))
            .first;
  }
  return found->second;
}

TTextExtent TSvgCanvas::MeasureText(std::string_view text, const TChartFont& font) const {
  const QFontMetricsF& metrics = MetricsOf(font);
  return {metrics.horizontalAdvance(QStringOf(text)), metrics.ascent(), metrics.descent()};
}

void TSvgCanvas::BeginGroup(std::string_view id, std::string_view title) {
  // Ids are unique within a document: a repeated one is numbered.
  std::string unique(id);
  for (int32_t n = 2; m_ids.count(unique) != 0; ++n) unique = std::string(id) + "-" + std::to_string(n);
  m_ids.insert(unique);
  m_body += "<g id=\"" + XmlEscaped(unique) + "\"><title>" + XmlEscaped(title) + "</title>\n";
  ++m_openElements;
}

void TSvgCanvas::EndGroup() {
  // An end without an open element writes nothing, which keeps a stray closing tag out of the
  // document.
  if (m_openElements == 0) return;
  m_body += "</g>\n";
  --m_openElements;
}

void TSvgCanvas::PushClip(const TChartRect& clip) {
  // The counter is not lowered when a clip closes, so no two clips of a document share an id.
  const std::string id = "clip" + std::to_string(++m_clips);
  m_body += "<clipPath id=\"" + id + "\"><rect" + RectAttributes(clip) + "/></clipPath>\n";
  m_body += "<g clip-path=\"url(#" + id + ")\">\n";
  ++m_openElements;
}

void TSvgCanvas::PopClip() { EndGroup(); }

void TSvgCanvas::FillRect(const TChartRect& rect, TChartColor color) {
  m_body += "<rect" + RectAttributes(rect) + PaintAttributes("fill", color) + "/>\n";
}

void TSvgCanvas::FillPolygon(std::span<const TChartPoint> points, TChartColor color, bool crisp) {
  m_body += "<polygon points=\"" + PointsText(points) + "\"" + PaintAttributes("fill", color) +
            (crisp ? " shape-rendering=\"crispEdges\"" : "") + "/>\n";
}

std::string TSvgCanvas::StrokeAttributes(const TChartStroke& stroke) const {
  std::string text = " fill=\"none\"" + PaintAttributes("stroke", stroke.Color) +
                     " stroke-width=\"" + SvgNumber(stroke.WidthPx) +
                     "\" stroke-linecap=\"round\" stroke-linejoin=\"bevel\"";
  if (!stroke.DashesPx.empty()) {
    // As on the painter: the round caps lengthen each dash by a width.
    const double width = std::max(stroke.WidthPx, 1.0);
    text += " stroke-dasharray=\"";
    for (size_t i = 0; i < stroke.DashesPx.size(); ++i) {
      // Even entries are dashes and odd ones gaps. With a width of 2, {6, 5} is written as 4,7:
      // the caps add 2 to the dash and take 2 from the gap.
      const double cap = i % 2 == 0 ? -width : width;
      // The floor keeps a dash no longer than the width from turning zero or negative; 0.01 still
      // shows at SvgNumber's two decimals.
      text += (i == 0 ? "" : ",") + SvgNumber(std::max(stroke.DashesPx[i] + cap, 0.01));
    }
    text += "\"";
  }
  return text;
}

void TSvgCanvas::StrokePolyline(std::span<const TChartPoint> points, const TChartStroke& stroke) {
  m_body += "<polyline points=\"" + PointsText(points) + "\"" + StrokeAttributes(stroke) + "/>\n";
}

void TSvgCanvas::StrokeRect(const TChartRect& rect, const TChartStroke& stroke) {
  m_body += "<rect" + RectAttributes(rect) + StrokeAttributes(stroke) + "/>\n";
}

void TSvgCanvas::FillCircle(TChartPoint centre, double radius, TChartColor color) {
  m_body += "<circle cx=\"" + SvgNumber(centre.X) + "\" cy=\"" + SvgNumber(centre.Y) +
            "\" r=\"" + SvgNumber(radius) + "\"" + PaintAttributes("fill", color) + "/>\n";
}

void TSvgCanvas::StrokeCircle(TChartPoint centre, double radius, const TChartStroke& stroke) {
  m_body += "<circle cx=\"" + SvgNumber(centre.X) + "\" cy=\"" + SvgNumber(centre.Y) +
            "\" r=\"" + SvgNumber(radius) + "\"" + StrokeAttributes(stroke) + "/>\n";
}

void TSvgCanvas::Text(const TChartRect& box, std::string_view text, const TChartFont& font,
                      TChartColor color, TTextAlign align) {
  // The edge the alignment keeps: a viewer's own font, a little wider or narrower, keeps it.
  const double x = align == TTextAlign::Left     ? box.Left
                   : align == TTextAlign::Centre ? box.Left + box.Width / 2
                                                 : box.Right();
  const char* anchor = align == TTextAlign::Left     ? ""
                       : align == TTextAlign::Centre ? " text-anchor=\"middle\""
                                                     : " text-anchor=\"end\"";
  // SVG places text by its baseline, so y is the box's top plus the ascent: a top of 10 and an
  // ascent of 12 give 22.
  m_body += "<text x=\"" + SvgNumber(x) + "\" y=\"" + SvgNumber(box.Top + MetricsOf(font).ascent()) +
            "\" font-size=\"" + SvgNumber(std::round(font.SizePx)) + "\"" +
            (font.Bold ? " font-weight=\"bold\"" : "") + PaintAttributes("fill", color) + anchor +
            ">" + XmlEscaped(text) + "</text>\n";
}

std::string TSvgCanvas::Document() const {
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  doc += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         SvgNumber(m_size.Width) + "\" height=\"" + SvgNumber(m_size.Height) +
         "\" viewBox=\"0 0 " + SvgNumber(m_size.Width) + " " + SvgNumber(m_size.Height) +
         "\" font-family=\"" + XmlEscaped(Utf8Of(m_fontFamily)) +
         ", Verdana, sans-serif\">\n";
  doc += "<title>" + XmlEscaped(m_title) + "</title>\n";
  doc += m_body;
  for (int32_t i = 0; i < m_openElements; ++i) doc += "</g>\n";
  doc += "</svg>\n";
  return doc;
}

}  // namespace zenthra
