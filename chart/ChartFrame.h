// SPDX-License-Identifier: MIT
// What both charts share around their plots: the measures a picture's size gives them, the
// palette of the page, the title line, the legend and the texts of dates and clock hours.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chart/ChartCanvas.h"
#include "chart/ChartSize.h"
#include "core/DateSerial.h"

namespace zenthra {

// The measures a picture is drawn with: the text and the lines grow with the picture, from its
// size at 1600 x 1000; the text never below kLeastTextPx, the lines never below one pixel.
struct TChartScale {
  double TextPx = 15;   // labels and the legend; the title is larger
  double LinePx = 2;    // the main curves
  double Em() const { return TextPx; }
};
inline constexpr double kLeastTextPx = 10;
TChartScale ChartScaleOf(TChartSize size);
// The grid's and the frames' lines: a pixel up to 1600 x 1000, thicker beyond.
inline double HairlinePx(const TChartScale& scale) { return scale.LinePx > 2 ? scale.LinePx / 2 : 1; }

// The page's colours: they read on a screen and in print, dark on white.
inline constexpr TChartColor kPaperColor{255, 255, 255};
inline constexpr TChartColor kInkColor{31, 41, 55};
inline constexpr TChartColor kQuietInkColor{90, 98, 112};
inline constexpr TChartColor kFrameColor{120, 126, 138};

// The title: one bold line, made smaller (to 70 %) until it fits the row's width; a title that
// does not fit at 70 % is broken there onto more lines, between its parts (joined by " — ",
// the dash kept at the end of a line) and, a part wider than the row, between its words. Only
// a word wider than the row is cut, with an ellipsis.
struct TTitleLayout {
  TChartFont Font;
  std::vector<std::string> Lines;
  double LineHeightPx = 0;
  double RowHeightPx = 0;  // one line: the full size's height, whatever size it is drawn at
};
TTitleLayout LayoutTitle(const IChartCanvas& canvas, const std::string& text, double width,
                         const TChartScale& scale);
// The title as LayoutTitle laid it out for the row's width, its lines in the row's middle.
// Returns the rectangle it took.
TChartRect DrawTitle(IChartCanvas& canvas, const TChartRect& row, const TTitleLayout& title);

// A legend's entry: a filled swatch, a line, or a marker, and its words.
enum class TLegendMark : uint8_t { Swatch, Line, Marker };
struct TLegendEntry {
  TLegendMark Mark = TLegendMark::Swatch;
  TChartColor Fill;                // the swatch's or the marker's fill
  TChartStroke Stroke{{}, 0, {}};  // the line's, or the marker's and the swatch's outline (width 0:
                                   // none)
  std::string Label;
  TChartStroke Halo{{}, 0, {}};    // a wider line drawn below the line (width 0: none)
};
// Where each entry goes: entries flow in rows, left to right, within `width`; a label wider
// than that is broken between words onto lines of its own.
struct TLegendLayout {
  std::vector<TChartRect> Boxes;               // each entry's mark and label
  std::vector<std::vector<std::string>> Lines;  // each entry's label, line by line
  TChartRect Bounds;                           // all of them
};
// `column`: one entry to a row.
TLegendLayout LayoutLegend(const IChartCanvas& canvas, std::span<const TLegendEntry> entries,
                           TChartPoint topLeft, double width, const TChartScale& scale,
                           bool column = false);
void DrawLegend(IChartCanvas& canvas, std::span<const TLegendEntry> entries,
                const TLegendLayout& layout, const TChartScale& scale);

// The box of a text anchored at a point: the point is the box's top-left (Left), top centre
// (Centre) or top right (Right), raised by `raise` times the box's height (0.5: the point is
// the box's middle height).
TChartRect TextBoxAt(const IChartCanvas& canvas, TChartPoint anchor, const std::string& text,
                     const TChartFont& font, TTextAlign align, double raise);
// Text drawn with a paper-coloured halo of `haloPx` behind its box, so that it reads over grid
// lines and fills.
void HaloText(IChartCanvas& canvas, const TChartRect& box, const std::string& text,
              const TChartFont& font, TChartColor color, TTextAlign align, TChartColor halo);

// "Jan" ... "Dec".
const char* MonthAbbreviation(int32_t month);
// "21 Jun"; "21 Jun 2026" with the year.
std::string DayMonthText(const TCivilDate& date, bool withYear = false);
// "06:00" of whole hours (24 gives "24:00").
std::string WholeHourText(int32_t hours);
// "UTC+01:00", "UTC-03:30".
std::string UtcOffsetText(int32_t offsetSeconds);
// "16 h 50 min" of hours, to the nearest minute.
std::string HoursMinutesText(double hours);
// The observer's elevation as a title names it: "elevation 2850 m", "elevation 12.5 m" (to a
// tenth of a metre); empty at 0, the level the charts are drawn for unless told.
std::string ElevationText(double metres);

}  // namespace zenthra
