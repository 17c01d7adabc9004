// SPDX-License-Identifier: MIT
#include "chart/ChartFrame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/NumberText.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

// The picture whose measures the others scale from.
constexpr double kReferenceWidthPx = 1600;
constexpr double kReferenceHeightPx = 1000;
constexpr double kReferenceTextPx = 15;
constexpr double kReferenceLinePx = 2;
constexpr double kTitleScale = 1.4;
// The smallest share of its normal size a title is shrunk to before it is cut instead.
constexpr double kLeastTitleShrink = 0.7;

// The legend's proportions, in units of the text size.
constexpr double kMarkWidthEm = 1.8;
constexpr double kMarkGapEm = 0.45;
constexpr double kEntryGapEm = 1.3;
constexpr double kRowGapEm = 0.35;

TChartFont TitleFont(const TChartScale& scale) { return {scale.TextPx * kTitleScale, true}; }

// The longest beginning of `text` (whole UTF-8 characters) that fits `width` with an ellipsis.
std::string Ellipsised(const IChartCanvas& canvas, const std::string& text,
                       const TChartFont& font, double width) {
  const std::string ellipsis = "\u2026";
  std::string cut = text;
  while (!cut.empty()) {
    // Drop one character: its continuation bytes and its lead byte.
    do {
      cut.pop_back();
    } while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80);
    if (!cut.empty()) cut.pop_back();
    const std::string tried = cut + ellipsis;
    // The ellipsis is measured together with the text, so the whole of what is returned fits.
    if (canvas.MeasureText(tried, font).Width <= width) return tried;
  }
  // Reached when nothing of the text is left: the ellipsis is returned even where it is itself
  // wider than `width`.
  return ellipsis;
}

}  // namespace

// The tighter of the two directions sets the scale: 3200 by 1000 pixels gives min(2, 1) = 1, so
// text of 15 and lines of 2 pixels, while 3200 by 2000 doubles both. In small pictures the text
// stops at kLeastTextPx and lines at one pixel.
TChartScale ChartScaleOf(TChartSize size) {
  const double factor =
      std::min(size.Width / kReferenceWidthPx, size.Height / kReferenceHeightPx);
  return {std::max(kLeastTextPx, kReferenceTextPx * factor),
          std::max(1.0, kReferenceLinePx * factor)};
}

namespace {

// The title's parts, as its text joins them, and the dash a line that goes on ends with.
constexpr const char* kTitleSeparator = " \u2014 ";
constexpr const char* kTitleLineEnd = " \u2014";

// The words of `text` (between single spaces) after `line`, as many to a line as fit in
// `width`, a word wider than that on a line alone: each line filled goes to `lines`, the last
// stays in `line` for what follows it. The last word is measured with `tail` after it.
void WrapWords(const IChartCanvas& canvas, const std::string& text, const TChartFont& font,
               double width, const std::string& tail, std::vector<std::string>& lines,
               std::string& line) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    const bool last = end == text.size();
    const std::string tried = line.empty() ? word : line + " " + word;
    if (!line.empty() && canvas.MeasureText(tried + (last ? tail : ""), font).Width > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = tried;
    }
    start = end + 1;
  }
}

// The title's text on lines no wider than `width`: its parts as many to a line as fit, a part
// wider than a line broken between its words.
std::vector<std::string> TitleLines(const IChartCanvas& canvas, const std::string& text,
                                    const TChartFont& font, double width) {
  const std::string separator = kTitleSeparator;
  const std::string lineEnd = kTitleLineEnd;
  std::vector<std::string> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + separator.size();
  }
  const auto fits = [&](const std::string& line) {
    return canvas.MeasureText(line, font).Width <= width;
  };
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < parts.size(); ++i) {
    // A line that goes on ends with the dash.
    const std::string tail = i + 1 < parts.size() ? lineEnd : "";
    const std::string joined = line.empty() ? parts[i] : line + separator + parts[i];
    if (fits(joined + tail)) {
      line = joined;
      continue;
    }
    if (!line.empty()) {
      lines.push_back(line + lineEnd);
      line.clear();
    }
    if (fits(parts[i] + tail)) {
      line = parts[i];
      continue;
    }
    WrapWords(canvas, parts[i], font, width, tail, lines, line);
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

TTitleLayout LayoutTitle(const IChartCanvas& canvas, const std::string& text, double width,
                         const TChartScale& scale) {
  TTitleLayout layout;
  layout.Font = TitleFont(scale);
  layout.RowHeightPx = canvas.MeasureText("Ag", layout.Font).Height();
  TTextExtent extent = canvas.MeasureText(text, layout.Font);
  if (extent.Width > width) {
    layout.Font.SizePx = std::max(layout.Font.SizePx * width / extent.Width,
                                  layout.Font.SizePx * kLeastTitleShrink);
    extent = canvas.MeasureText(text, layout.Font);
  }
  layout.LineHeightPx = extent.Height();
  if (extent.Width <= width) {
    layout.Lines = {text};
    return layout;
  }
  layout.Lines = TitleLines(canvas, text, layout.Font, width);
  for (std::string& line : layout.Lines) {
    if (canvas.MeasureText(line, layout.Font).Width > width) {
      line = Ellipsised(canvas, line, layout.Font, width);
    }
  }
  layout.RowHeightPx = std::max(
      layout.RowHeightPx, layout.LineHeightPx * static_cast<double>(layout.Lines.size()));
  return layout;
}

TChartRect DrawTitle(IChartCanvas& canvas, const TChartRect& row, const TTitleLayout& layout) {
  const double height = layout.LineHeightPx * static_cast<double>(layout.Lines.size());
  TChartRect taken{row.Left, row.Top + (row.Height - height) / 2, 0, height};
  TCanvasGroup group(canvas, "title", "Title");
  double top = taken.Top;
  for (const std::string& line : layout.Lines) {
    const TTextExtent extent = canvas.MeasureText(line, layout.Font);
    canvas.Text({row.Left, top, extent.Width, extent.Height()}, line, layout.Font, kInkColor,
                TTextAlign::Left);
    taken.Width = std::max(taken.Width, extent.Width);
    top += layout.LineHeightPx;
  }
  return taken;
}

namespace {

// A label's words on lines no wider than `width` (a word wider than that on a line alone).
std::vector<std::string> WrappedLines(const IChartCanvas& canvas, const std::string& text,
                                      const TChartFont& font, double width) {
  std::vector<std::string> lines;
  std::string line;
  WrapWords(canvas, text, font, width, "", lines, line);
  lines.push_back(line);
  return lines;
}

}  // namespace

// Places entries left to right and starts a new row when one does not fit, or after each entry if
// `column` is set. Boxes and Lines gain one element per entry, in the entries' order, and
// DrawLegend pairs them by index.
TLegendLayout LayoutLegend(const IChartCanvas& canvas, std::span<const TLegendEntry> entries,
                           TChartPoint topLeft, double width, const TChartScale& scale,
                           bool column) {
  TLegendLayout layout;
  const TChartFont font{scale.TextPx, false};
  const double em = scale.Em();
  const double rowHeight = canvas.MeasureText("Ag", font).Height();
  const double markWidth = (kMarkWidthEm + kMarkGapEm) * em;
  double x = topLeft.X, y = topLeft.Y, right = topLeft.X, rowBottom = topLeft.Y;
  for (const TLegendEntry& entry : entries) {
    std::vector<std::string> lines{entry.Label};
    double w = markWidth + canvas.MeasureText(entry.Label, font).Width;
    if (w > width) {
      lines = WrappedLines(canvas, entry.Label, font, width - markWidth);
      // The width is taken anew from the widest wrapped line, so the box hugs its text; a single
      // long word can still make it exceed `width`.
      w = markWidth;
      for (const std::string& line : lines) {
        w = std::max(w, markWidth + canvas.MeasureText(line, font).Width);
      }
    }
    const double h = rowHeight * static_cast<double>(lines.size());
    // The first entry of a row never breaks, however wide, so no empty row arises. With a width of
    // 300, an entry 120 wide starting 200 in would end at 320 and moves down.
    if (x > topLeft.X && (column || x + w > topLeft.X + width)) {
      x = topLeft.X;
      // The new row starts below the lowest box so far, so a label of several lines is not
      // overlapped by what follows.
      y = rowBottom + kRowGapEm * em;
    }
    layout.Boxes.push_back({x, y, w, h});
    layout.Lines.push_back(std::move(lines));
    right = std::max(right, x + w);
    rowBottom = std::max(rowBottom, y + h);
    // The gap is added after `right` is taken, so the bounds do not include a gap behind the last
    // entry.
    x += w + kEntryGapEm * em;
  }
  const double bottom = entries.empty() ? topLeft.Y : rowBottom;
  layout.Bounds = {topLeft.X, topLeft.Y, right - topLeft.X, bottom - topLeft.Y};
  return layout;
}

// Needs the entries and the scale the layout was made with: boxes and lines come from the layout,
// but the mark's width and the gap are computed again from `scale`.
void DrawLegend(IChartCanvas& canvas, std::span<const TLegendEntry> entries,
                const TLegendLayout& layout, const TChartScale& scale) {
  TCanvasGroup group(canvas, "legend", "Legend");
  const TChartFont font{scale.TextPx, false};
  const double em = scale.Em();
  for (size_t i = 0; i < entries.size() && i < layout.Boxes.size(); ++i) {
    const TLegendEntry& entry = entries[i];
    const TChartRect& box = layout.Boxes[i];
    // Undoes the multiplication in LayoutLegend, giving back the height of one line; the mark is
    // then set beside the first line of a wrapped label, not the middle of the whole.
    const double lineHeight = box.Height / static_cast<double>(layout.Lines[i].size());
    const double midY = box.Top + lineHeight / 2;
    const TChartRect mark{box.Left, box.Top + lineHeight * 0.2, kMarkWidthEm * em,
                          lineHeight * 0.6};
    switch (entry.Mark) {
      case TLegendMark::Swatch:
        canvas.FillRect(mark, entry.Fill);
        if (entry.Stroke.WidthPx > 0) canvas.StrokeRect(mark, entry.Stroke);
        break;
      case TLegendMark::Line: {
        const std::array<TChartPoint, 2> line{{{mark.Left, midY}, {mark.Right(), midY}}};
        // The halo goes first so that the line itself lies on top of it.
        if (entry.Halo.WidthPx > 0) canvas.StrokePolyline(line, entry.Halo);
        canvas.StrokePolyline(line, entry.Stroke);
        break;
      }
      case TLegendMark::Marker: {
        const TChartPoint centre{mark.Left + mark.Width / 2, midY};
        const double radius = mark.Height * 0.55;
        canvas.FillCircle(centre, radius, entry.Fill);
        if (entry.Stroke.WidthPx > 0) canvas.StrokeCircle(centre, radius, entry.Stroke);
        break;
      }
    }
    double top = box.Top;
    for (const std::string& line : layout.Lines[i]) {
      const TTextExtent extent = canvas.MeasureText(line, font);
      // Starts at the same distance from the box's left that LayoutLegend reserved as `markWidth`,
      // so the text ends within the box.
      canvas.Text({mark.Right() + kMarkGapEm * em, top, extent.Width, extent.Height()}, line,
                  font, kInkColor, TTextAlign::Left);
      top += lineHeight;
    }
  }
}

TChartRect TextBoxAt(const IChartCanvas& canvas, TChartPoint anchor, const std::string& text,
                     const TChartFont& font, TTextAlign align, double raise) {
  const TTextExtent extent = canvas.MeasureText(text, font);
  const double left = align == TTextAlign::Left     ? anchor.X
                      : align == TTextAlign::Centre ? anchor.X - extent.Width / 2
                                                    : anchor.X - extent.Width;
  return {left, anchor.Y - raise * extent.Height(), extent.Width, extent.Height()};
}

void HaloText(IChartCanvas& canvas, const TChartRect& box, const std::string& text,
              const TChartFont& font, TChartColor color, TTextAlign align, TChartColor halo) {
  // The halo is a plain rectangle, not an outline of the letters, 12% of the font size larger on
  // each side, and has to be filled before the text.
  canvas.FillRect(box.Grown(font.SizePx * 0.12), halo);
  canvas.Text(box, text, font, color, align);
}

const char* MonthAbbreviation(int32_t month) {
  static constexpr std::array<const char*, 12> kNames{
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? kNames[static_cast<size_t>(month - 1)] : "";
}

std::string DayMonthText(const TCivilDate& date, bool withYear) {
  std::string text = std::to_string(date.Day) + " " + MonthAbbreviation(date.Month);
  // Appended piece by piece: GCC 12 at -O3 warns falsely of an overlap in "literal" + string.
  if (withYear) {
    text += ' ';
    text += std::to_string(date.Year);
  }
  return text;
}

std::string WholeHourText(int32_t hours) { return TwoDigits(hours) + ":00"; }

std::string UtcOffsetText(int32_t offsetSeconds) { return "UTC" + OffsetText(offsetSeconds); }

std::string ElevationText(double metres) {
  if (metres == 0) return "";
  return "elevation " + FewestDecimals(NumberText(metres, 0, 1, "."), ".") + " m";
}

std::string HoursMinutesText(double hours) {
  // Rounded to whole minutes before the split, so 1.999 hours becomes 120 minutes, thus 2 hours
  // and 0 minutes, and never 1 hour and 60.
  const auto minutes = static_cast<int64_t>(std::llround(hours * 60));
  return std::to_string(minutes / 60) + " h " + TwoDigits(minutes % 60) + " min";
}

}  // namespace zenthra
