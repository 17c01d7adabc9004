// SPDX-License-Identifier: MIT
// The charts' drawing surface: fills, strokes, circles and text in pixels of the picture, y
// growing downward from its top-left corner, and named parts of the picture. The charts draw
// through it alone; chart/PainterCanvas.h puts it on a QPainter (the window, PNG, PDF) and
// chart/SvgCanvas.h writes SVG, so every format shows the same drawing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zenthra {

struct TChartColor {
  uint8_t R = 0, G = 0, B = 0;
  uint8_t A = 255;  // 255 opaque, 0 transparent
  friend bool operator==(const TChartColor&, const TChartColor&) = default;
};

struct TChartPoint {
  double X = 0;
  double Y = 0;
};

struct TChartRect {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;

  double Right() const { return Left + Width; }
  double Bottom() const { return Top + Height; }
  TChartPoint Centre() const { return {Left + Width / 2, Top + Height / 2}; }
  bool Contains(TChartPoint p) const {
    return p.X >= Left && p.X <= Right() && p.Y >= Top && p.Y <= Bottom();
  }
  bool Overlaps(const TChartRect& o) const {
    return Left < o.Right() && o.Left < Right() && Top < o.Bottom() && o.Top < Bottom();
  }
  // The box grown by `by` pixels on every side.
  TChartRect Grown(double by) const {
    return {Left - by, Top - by, Width + 2 * by, Height + 2 * by};
  }
};

// A line: its colour, width in pixels and dashes (lengths in pixels, drawn and left alternately;
// none: solid). Ends are round, corners bevelled.
struct TChartStroke {
  TChartColor Color;
  double WidthPx = 1;
  std::vector<double> DashesPx;
};

// Text in the charts' one family (kChartFontFamily), its size in pixels.
struct TChartFont {
  double SizePx = 12;
  bool Bold = false;
};
inline constexpr const char* kChartFontFamily = "DejaVu Sans";

// The extent of a line of text: its advance and the font's ascent and descent, in pixels. The
// text's box is Width wide and Ascent + Descent high, its baseline Ascent below the top.
struct TTextExtent {
  double Width = 0;
  double Ascent = 0;
  double Descent = 0;
  double Height() const { return Ascent + Descent; }
};

enum class TTextAlign : uint8_t { Left, Centre, Right };

class IChartCanvas {
 public:
  virtual ~IChartCanvas() = default;

  // The extent of `text` (UTF-8) in `font`, as this surface draws it.
  virtual TTextExtent MeasureText(std::string_view text, const TChartFont& font) const = 0;

  // A named part of the picture until the matching EndGroup: SVG's group with its id and title;
  // a painter ignores it. Groups nest.
  virtual void BeginGroup(std::string_view id, std::string_view title) = 0;
  virtual void EndGroup() = 0;
  // Everything until the matching PopClip is cut to the rectangle (and to earlier clips).
  virtual void PushClip(const TChartRect& clip) = 0;
  virtual void PopClip() = 0;

  virtual void FillRect(const TChartRect& rect, TChartColor color) = 0;
  // A polygon filled by the non-zero rule. `crisp`: without antialiasing, so that polygons
  // sharing an edge meet without a seam of what lies below.
  virtual void FillPolygon(std::span<const TChartPoint> points, TChartColor color, bool crisp) = 0;
  virtual void StrokePolyline(std::span<const TChartPoint> points, const TChartStroke& stroke) = 0;
  virtual void StrokeRect(const TChartRect& rect, const TChartStroke& stroke) = 0;
  virtual void FillCircle(TChartPoint centre, double radius, TChartColor color) = 0;
  virtual void StrokeCircle(TChartPoint centre, double radius, const TChartStroke& stroke) = 0;
  // One line of text in the box MeasureText gives it, the box's top-left at `box`'s; `align`
  // says which edge (or the centre) of the box a surface whose own fonts may differ keeps.
  virtual void Text(const TChartRect& box, std::string_view text, const TChartFont& font,
                    TChartColor color, TTextAlign align) = 0;
};

// A group for the extent of a scope: BeginGroup on construction, EndGroup on destruction.
class TCanvasGroup {
 public:
  TCanvasGroup(IChartCanvas& canvas, std::string_view id, std::string_view title)
      : m_canvas(canvas) {
    m_canvas.BeginGroup(id, title);
  }
  ~TCanvasGroup() { m_canvas.EndGroup(); }
  TCanvasGroup(const TCanvasGroup&) = delete;
  TCanvasGroup& operator=(const TCanvasGroup&) = delete;

 private:
  IChartCanvas& m_canvas;
};

// A clip for the extent of a scope.
class TCanvasClip {
 public:
  TCanvasClip(IChartCanvas& canvas, const TChartRect& clip) : m_canvas(canvas) {
    m_canvas.PushClip(clip);
  }
  ~TCanvasClip() { m_canvas.PopClip(); }
  TCanvasClip(const TCanvasClip&) = delete;
  TCanvasClip& operator=(const TCanvasClip&) = delete;

 private:
  IChartCanvas& m_canvas;
};

}  // namespace zenthra
