// SPDX-License-Identifier: MIT
// A chart ready to draw at any size: its data computed once for a request, its drawing a
// function of the surface and the size. The window keeps one per tab and draws it again on
// every paint; a change of the inputs computes it anew.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "chart/ChartCanvas.h"
#include "chart/ChartFrame.h"
#include "chart/ChartKind.h"
#include "chart/ChartRequest.h"
#include "chart/SunPathChart.h"
#include "chart/YearChart.h"

namespace zenthra {

using TChartDrawing = std::function<void(IChartCanvas&, TChartSize)>;

struct TChart {
  TChartKind Kind = TChartKind::Year;
  std::string Title;     // the document's title in SVG and PDF: the chart, the year, the place and
                         // an elevation that is not 0
  TChartDrawing Draw;    // holds the data
};

// The chart of a kind for the request, its data computed here (YearChartDataOf or
// SunPathDataOf). Raises the model's errors.
TChart ChartOf(TChartKind kind, const TChartRequest& request);
// The same from data computed before: a sun path's data serve both projections.
TChart ChartOf(std::shared_ptr<const TYearChartData> data);
TChart ChartOf(std::shared_ptr<const TSunPathData> data, TSkyProjection projection);

}  // namespace zenthra
