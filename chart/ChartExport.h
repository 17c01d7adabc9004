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

// Readies Qt's painting of large images for a process short of memory. Qt's raster engine hands
// the rows of a large fill to the global thread pool and waits for all of them; a pool thread
// that cannot be started (no room left for its stack beside a large image) leaves its rows
// undone and the wait never ends. The pool is given one thread, started now and kept for the
// process's life, which takes every share in turn: no thread is started while an image is
// painted. False with the cause when not even one thread can be started now. For a process
// that paints a picture and ends; a window would lose the pool's other threads.
bool KeepOnePaintingThread(std::string& cause);

// An image of the size (rounded to whole pixels), white, for the chart to be painted on; a null
// image when no image that large can be made.
QImage BlankChartImage(TChartSize size);

// The chart in an image of its size (rounded to whole pixels) on white; a null image when no
// image that large can be made. `blank`, when it is a BlankChartImage(size) that no other image
// shares, is painted on instead of a new one (made beforehand, on another thread).
QImage ChartImage(const TChart& chart, TChartSize size, QImage blank = {});

// Loads, on the calling thread, the fonts a chart of the size draws and measures its text in
// first: fontconfig's start, Qt's font database, the family's faces at the text's sizes. Qt keeps
// a thread's fonts for that thread; the painting on it then finds them ready. The fonts are the
// ones the painting would load itself.
void ReadyChartFonts(TChartSize size);

// The chart as the bytes of a file: a PNG image of `size` pixels, an SVG document of that size
// (every part a group with an id and a title), or a PDF of one page of that size at 96 pixels an
// inch. False with the cause in words when it cannot be made, memory that runs out included.
// `blank` as for ChartImage, for the PNG.
bool ChartFileBytes(const TChart& chart, TChartFormat format, TChartSize size, QByteArray& bytes,
                    std::string& cause, QImage blank = {});

}  // namespace zenthra
