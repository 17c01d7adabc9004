// SPDX-License-Identifier: MIT
#include "chart/LabelPlacer.h"

#include <algorithm>
#include <cmath>

namespace zenthra {

namespace {

// Finds free places for labels by keeping curves as segments in a grid of square cells and placed
// labels as a plain list of boxes. AddCurve and AddBox record what is in the way, and Take returns
// the first candidate that IsFree accepts and records it as taken. What is added later is not
// checked against labels already placed, so curves and fixed boxes have to be added before Take is
// called.
size_t CellIndex(double value, double origin, double cell, size_t count) {
  const double index = std::floor((value - origin) / cell);
  // Clamped while still a double, since casting a negative one to size_t is undefined. With origin
  // 100 and cell 50, 230 gives cell 2, and 80 gives -1, which becomes 0.
  return static_cast<size_t>(std::clamp(index, 0.0, static_cast<double>(count - 1)));
}

}  // namespace

// Narrows the range t0 to t1 of the segment's parameter edge by edge; a range left over means
// contact, and a mere touch counts. From (0, 5) to (20, 5) against a box spanning 8 to 12 across
// and 0 to 10 down, without clearance, the left edge gives t0 = 0.4 and the right t1 = 0.6, so
// they meet.
bool SegmentMeetsBox(TChartPoint a, TChartPoint b, const TChartRect& box, double clearance) {
  const TChartRect grown = box.Grown(clearance);
  // Liang and Barsky: the part of the segment within the box's four half-planes.
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  double t0 = 0, t1 = 1;
  const auto clip = [&](double p, double q) {
    // The segment runs parallel to this edge: it is wholly inside or outside, and dividing by p
    // must be avoided.
    if (p == 0) return q >= 0;
    const double t = q / p;
    if (p < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
    return true;
  };
  return clip(-dx, a.X - grown.Left) && clip(dx, grown.Right() - a.X) &&
         clip(-dy, a.Y - grown.Top) && clip(dy, grown.Bottom() - a.Y) && t0 <= t1;
}

TLabelPlacer::TLabelPlacer(const TChartRect& bounds, double cellPx, double spacingPx)
    : m_bounds(bounds), m_cellPx(std::max(cellPx, 1.0)), m_spacingPx(std::max(spacingPx, 0.0)) {
  m_columns = std::max<size_t>(1, static_cast<size_t>(std::ceil(bounds.Width / m_cellPx)));
  m_rows = std::max<size_t>(1, static_cast<size_t>(std::ceil(bounds.Height / m_cellPx)));
  m_cells.resize(m_columns * m_rows);
}

// The cells from the box's top-left to its bottom-right corner, both included; parts beyond the
// bounds fall to the border cells.
std::vector<size_t> TLabelPlacer::CellsOf(const TChartRect& box) const {
  std::vector<size_t> cells;
  const size_t c0 = CellIndex(box.Left, m_bounds.Left, m_cellPx, m_columns);
  const size_t c1 = CellIndex(box.Right(), m_bounds.Left, m_cellPx, m_columns);
  const size_t r0 = CellIndex(box.Top, m_bounds.Top, m_cellPx, m_rows);
  const size_t r1 = CellIndex(box.Bottom(), m_bounds.Top, m_cellPx, m_rows);
  for (size_t r = r0; r <= r1; ++r) {
    for (size_t c = c0; c <= c1; ++c) cells.push_back(r * m_columns + c);
  }
  return cells;
}

void TLabelPlacer::AddCurve(std::span<const TChartPoint> points, double clearancePx,
                            uint32_t kind) {
  // Starts at the second point, so a curve of fewer than two points adds nothing.
  for (size_t i = 1; i < points.size(); ++i) {
    const TChartPoint a = points[i - 1], b = points[i];
    const size_t index = m_segments.size();
    m_segments.push_back({a, b, clearancePx, kind});
    const TChartRect reach{std::min(a.X, b.X), std::min(a.Y, b.Y), std::fabs(b.X - a.X),
                           std::fabs(b.Y - a.Y)};
    // Grown by the clearance here, so that IsFree need only look in the cells of the label's own
    // box to find every segment that could come too near.
    const TChartRect grown = reach.Grown(clearancePx);
    if (!grown.Overlaps(m_bounds)) continue;
    // A slanting segment is also listed in cells it does not cross; SegmentMeetsBox makes the
    // exact decision later.
    for (const size_t cell : CellsOf(grown)) m_cells[cell].push_back(index);
  }
}

void TLabelPlacer::AddBox(const TChartRect& box) { m_boxes.push_back(box); }

bool TLabelPlacer::IsFree(const TChartRect& box, uint32_t avoid) const {
  if (box.Left < m_bounds.Left || box.Top < m_bounds.Top || box.Right() > m_bounds.Right() ||
      box.Bottom() > m_bounds.Bottom()) {
    return false;
  }
  const TChartRect widened{box.Left - m_spacingPx, box.Top, box.Width + 2 * m_spacingPx,
                           box.Height};
  for (const TChartRect& taken : m_boxes) {
    if (taken.Overlaps(widened)) return false;
  }
  for (const size_t cell : CellsOf(box)) {
    for (const size_t index : m_cells[cell]) {
      const TSegment& s = m_segments[index];
      if ((s.Kind & avoid) == 0) continue;
      if (SegmentMeetsBox(s.A, s.B, box, s.ClearancePx)) return false;
    }
  }
  return true;
}

std::optional<TChartRect> TLabelPlacer::Take(std::span<const TChartRect> candidates,
                                             uint32_t avoid) {
  // The order of the candidates is the order of preference.
  for (const TChartRect& box : candidates) {
    if (IsFree(box, avoid)) {
      AddBox(box);
      return box;
    }
  }
  return std::nullopt;
}

std::vector<TChartRect> BoxesAround(TChartPoint anchor, double width, double height, double gap) {
  std::vector<TChartRect> boxes;
  // All eight near places come before the far ones. For a box 40 x 10 at gap 4 from (100, 50), the
  // first starts at (104, 45) and the ninth at (112, 45).
  for (const double g : {gap, 3 * gap}) {
    const double x = anchor.X, y = anchor.Y;
    boxes.push_back({x + g, y - height / 2, width, height});              // right
    boxes.push_back({x - g - width, y - height / 2, width, height});      // left
    boxes.push_back({x - width / 2, y - g - height, width, height});      // above
    boxes.push_back({x - width / 2, y + g, width, height});               // below
    boxes.push_back({x + g, y - g - height, width, height});              // above right
    boxes.push_back({x - g - width, y - g - height, width, height});      // above left
    boxes.push_back({x + g, y + g, width, height});                       // below right
    boxes.push_back({x - g - width, y + g, width, height});               // below left
  }
  return boxes;
}

}  // namespace zenthra
