// SPDX-License-Identifier: MIT
// The plot box's drawing surface: pen, brush and font, and the six drawing operations the plot
// painting uses. Coordinates are pixels from the box's top-left corner, y growing downward;
// everything is clipped to the box.
#pragma once

#include <cstdint>
#include <string>

namespace zenthra {

struct TColor {
  uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor kBlack{0, 0, 0};
inline constexpr TColor kWhite{255, 255, 255};
inline constexpr TColor kYellow{255, 255, 0};
inline constexpr TColor kBlue{0, 0, 255};
inline constexpr TColor kRed{255, 0, 0};
inline constexpr TColor kEarth{87, 194, 226};

class IDrawSurface {
 public:
  virtual ~IDrawSurface() = default;

  // The pen is one pixel wide and solid; the brush is solid, fills shapes and is the background
  // behind text; the font's colour is the text colour.
  virtual void SetPenColor(TColor color) = 0;
  virtual void SetBrushColor(TColor color) = 0;
  virtual void SetFontColor(TColor color) = 0;
  virtual void SetFontSize(int points) = 0;
  virtual void SetFontBold(bool bold) = 0;

  // Rectangle with corners (x1, y1) and (x2, y2), outlined with the pen, filled with the brush.
  virtual void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  // Ellipse inscribed in that box, outlined and filled; the current position does not move.
  virtual void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) = 0;
  // Part of the ellipse inscribed in (x1, y1)-(x2, y2), drawn with the pen counterclockwise on
  // the screen from the ray from its centre toward (x3, y3) to the ray toward (x4, y4). A box
  // with y2 < y1 is the same ellipse. The current position does not move.
  virtual void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                   int32_t x4, int32_t y4) = 0;
  virtual void MoveTo(int32_t x, int32_t y) = 0;
  // Line with the pen from the current position to (x, y), which becomes the current position.
  virtual void LineTo(int32_t x, int32_t y) = 0;
  // Text with its top-left corner at (x, y) in the font's colour on the brush colour.
  virtual void TextOut(int32_t x, int32_t y, const std::string& text) = 0;
};

}  // namespace zenthra
