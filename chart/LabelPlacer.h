// SPDX-License-Identifier: MIT
// Where a chart's labels may go: inside the picture's plot, clear of the curves they name (and
// every other curve given) and of the labels already placed. A label with no free place among
// its candidates is left out rather than drawn over a curve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "chart/ChartCanvas.h"

namespace zenthra {

// Kinds of curves, as bits: a label avoids the kinds it is asked to (every kind unless told).
inline constexpr uint32_t kEveryCurve = 0xFFFFFFFFu;

class TLabelPlacer {
 public:
  // Labels stay within `bounds`; curves are indexed in square cells of `cellPx`. A label keeps
  // `spacingPx` from a box beside it on its line, so that two side by side ("8", "7") do not
  // read as one ("87").
  TLabelPlacer(const TChartRect& bounds, double cellPx, double spacingPx = 0);

  // A curve of a kind no label that avoids the kind may come nearer to than `clearancePx` from
  // its centre line.
  void AddCurve(std::span<const TChartPoint> points, double clearancePx, uint32_t kind = 1);
  // A box no label may overlap (a label, the legend).
  void AddBox(const TChartRect& box);

  // Whether a label's box lies within the bounds, clear of every box (by the spacing across)
  // and of the curves of the kinds in `avoid`.
  bool IsFree(const TChartRect& box, uint32_t avoid = kEveryCurve) const;
  // The first free candidate, which is then taken; none when none is free.
  std::optional<TChartRect> Take(std::span<const TChartRect> candidates,
                                 uint32_t avoid = kEveryCurve);

 private:
  struct TSegment {
    TChartPoint A, B;
    double ClearancePx;
    uint32_t Kind;
  };
  std::vector<size_t> CellsOf(const TChartRect& box) const;

  TChartRect m_bounds;
  double m_cellPx;
  double m_spacingPx;
  size_t m_columns, m_rows;
  std::vector<TSegment> m_segments;
  std::vector<std::vector<size_t>> m_cells;  // the segments crossing each cell's box
  std::vector<TChartRect> m_boxes;
};

// Whether the segment from `a` to `b` comes within `clearance` of the box (its edges grown by
// the clearance; the corners taken square).
bool SegmentMeetsBox(TChartPoint a, TChartPoint b, const TChartRect& box, double clearance);

// A label box of `width` x `height` at `gap` from an anchor point in each of eight directions
// (right, left, above, below, then the four corners), and the same at three times the gap.
std::vector<TChartRect> BoxesAround(TChartPoint anchor, double width, double height, double gap);

}  // namespace zenthra
