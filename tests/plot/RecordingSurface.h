// SPDX-License-Identifier: MIT
// A drawing surface that draws nothing and keeps every drawing operation with its arguments and
// the pen, brush and font in force at that moment, so a test can hold a paint call by call.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "plot/DrawSurface.h"

namespace zenthra {

// The pen, brush and font state of a surface.
struct TDrawState {
  TColor Pen;
  TColor Brush;
  TColor FontColor;
  int FontSize = 0;  // points
  bool FontBold = false;
  friend bool operator==(const TDrawState&, const TDrawState&) = default;
};

enum class TDrawOp { Rectangle, Ellipse, Arc, MoveTo, LineTo, TextOut };

// One drawing operation. Args holds its coordinates in call order: four for Rectangle and
// Ellipse, eight for Arc, two for MoveTo, LineTo and TextOut; Text only for TextOut.
struct TDrawCall {
  TDrawOp Op = TDrawOp::MoveTo;
  std::vector<int32_t> Args;
  std::string Text;
  TDrawState State;  // as it stood when the operation was called
  friend bool operator==(const TDrawCall&, const TDrawCall&) = default;
};

// "Ellipse(33, 33, 231, 231) pen 0,0,0 brush 87,194,226 font 255,255,255 12pt bold"
std::string DescribeDrawCall(const TDrawCall& call);
std::ostream& operator<<(std::ostream& out, const TDrawCall& call);
std::ostream& operator<<(std::ostream& out, const TColor& color);

class TRecordingSurface : public IDrawSurface {
 public:
  // `initial` stands for what the platform leaves on the surface before a paint.
  explicit TRecordingSurface(const TDrawState& initial = {}) : m_state(initial) {}

  void SetPenColor(TColor color) override { m_state.Pen = color; }
  void SetBrushColor(TColor color) override { m_state.Brush = color; }
  void SetFontColor(TColor color) override { m_state.FontColor = color; }
  void SetFontSize(int points) override { m_state.FontSize = points; }
  void SetFontBold(bool bold) override { m_state.FontBold = bold; }

  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
  void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
           int32_t y4) override;
  void MoveTo(int32_t x, int32_t y) override;
  void LineTo(int32_t x, int32_t y) override;
  void TextOut(int32_t x, int32_t y, const std::string& text) override;

  // The drawing operations in call order.
  const std::vector<TDrawCall>& Calls() const { return m_calls; }
  // Those of one kind, in call order.
  std::vector<TDrawCall> CallsOf(TDrawOp op) const;
  const TDrawState& State() const { return m_state; }

 private:
  void Record(TDrawOp op, std::vector<int32_t> args, std::string text = {});

  TDrawState m_state;
  std::vector<TDrawCall> m_calls;
};

}  // namespace zenthra
