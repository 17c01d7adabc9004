// SPDX-License-Identifier: MIT
// A chart on a QPainter and as the bytes of a PNG, SVG or PDF file. The window paints with
// PaintChart into its widget and exports with ChartFileBytes; zenthra-report writes the bytes.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chart/Charts.h"

class QPainter;

namespace zenthra {

enum class TChartFormat : uint8_t { Png, Svg, Pdf };
// "PNG", "SVG", "PDF"
const char* ChartFormatName(TChartFormat format);

// Draws the chart on an active painter over (0, 0) to `size` in the painter's coordinates: a
// widget's paint event, an image, a page. Needs a QGuiApplication (fonts).
void PaintChart(QPainter& painter, const TChart& chart, TChartSize size);

// The chart in an image of its size (rounded to whole pixels) on white; a null image when no
// image that large can be made.
QImage ChartImage(const TChart& chart, TChartSize size);

// The chart as the bytes of a file: a PNG image of `size` pixels, an SVG document of that size
// (every part a group with an id and a title), or a PDF of one page of that size at 96 pixels an
// inch. False with the cause in words when it cannot be made.
bool ChartFileBytes(const TChart& chart, TChartFormat format, TChartSize size, QByteArray& bytes,
                    std::string& cause);

}  // namespace zenthra
