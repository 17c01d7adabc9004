// SPDX-License-Identifier: MIT
#include "RecordingSurface.h"

#include <ostream>
#include <sstream>
#include <utility>

namespace zenthra {

namespace {

// Keeps a log of drawing calls and renders them as text for test messages. Each drawing method
// packs its arguments into a list for Record, which appends them with a copy of the current pen,
// brush and font, so later setter calls leave earlier entries unchanged. The stream operators let
// GoogleTest print colours and calls when a comparison fails.
const char* OpName(TDrawOp op) {
  switch (op) {
    case TDrawOp::Rectangle:
      return "Rectangle";
    case TDrawOp::Ellipse:
      return "Ellipse";
    case TDrawOp::Arc:
      return "Arc";
    case TDrawOp::MoveTo:
      return "MoveTo";
    case TDrawOp::LineTo:
      return "LineTo";
    case TDrawOp::TextOut:
      return "TextOut";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new operation lacks a name.
  return "?";
}

}  // namespace

// The channels are widened to int because a stream prints a uint8_t as a character: 87 would
// appear as W.
std::ostream& operator<<(std::ostream& out, const TColor& color) {
  return out << int{color.R} << ',' << int{color.G} << ',' << int{color.B};
}

std::string DescribeDrawCall(const TDrawCall& call) {
  std::ostringstream out;
  out << OpName(call.Op) << '(';
  for (size_t i = 0; i < call.Args.size(); ++i) out << (i > 0 ? ", " : "") << call.Args[i];
  // Gives, for example, TextOut(5, 5, "N"); quotes inside the text are not escaped.
  if (call.Op == TDrawOp::TextOut) out << ", \"" << call.Text << '"';
  out << ") pen " << call.State.Pen << " brush " << call.State.Brush << " font "
      << call.State.FontColor << ' ' << call.State.FontSize << "pt"
      << (call.State.FontBold ? " bold" : "");
  return out.str();
}

std::ostream& operator<<(std::ostream& out, const TDrawCall& call) {
  return out << DescribeDrawCall(call);
}

void TRecordingSurface::Record(TDrawOp op, std::vector<int32_t> args, std::string text) {
  m_calls.push_back({op, std::move(args), std::move(text), m_state});
}

void TRecordingSurface::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Record(TDrawOp::Rectangle, {x1, y1, x2, y2});
}

void TRecordingSurface::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Record(TDrawOp::Ellipse, {x1, y1, x2, y2});
}

void TRecordingSurface::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                            int32_t y3, int32_t x4, int32_t y4) {
  // The box's corners come first, then the start ray's point, then the end ray's.
  Record(TDrawOp::Arc, {x1, y1, x2, y2, x3, y3, x4, y4});
}

void TRecordingSurface::MoveTo(int32_t x, int32_t y) { Record(TDrawOp::MoveTo, {x, y}); }

void TRecordingSurface::LineTo(int32_t x, int32_t y) { Record(TDrawOp::LineTo, {x, y}); }

void TRecordingSurface::TextOut(int32_t x, int32_t y, const std::string& text) {
  Record(TDrawOp::TextOut, {x, y}, text);
}

// Returns copies, so the result stays valid while more calls are recorded, unlike references into
// Calls().
std::vector<TDrawCall> TRecordingSurface::CallsOf(TDrawOp op) const {
  std::vector<TDrawCall> out;
  for (const TDrawCall& call : m_calls) {
    if (call.Op == op) out.push_back(call);
  }
  return out;
}

}  // namespace zenthra
