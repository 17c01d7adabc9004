// SPDX-License-Identifier: MIT
#include "chart/Charts.h"

#include <array>
#include <utility>

namespace zenthra {

namespace {

// Maps chart kinds to their names and back, and builds charts whose drawing function owns the data
// it draws. A request goes through the overload that computes the data, which hands them to one of
// the two overloads for ready data; those set the kind and title and bind the data into Draw.
struct TKindName {
  TChartKind Kind;
  const char* Name;
};
// Both lookups walk this one table, so a kind and its name stay in step.
constexpr std::array<TKindName, 3> kKindNames{{
    {TChartKind::Year, "year"},
    {TChartKind::SunPath, "sunpath"},
    {TChartKind::SunPathCylindrical, "sunpath-cylindrical"},
}};

}  // namespace

const char* ChartKindName(TChartKind kind) {
  for (const TKindName& k : kKindNames) {
    if (k.Kind == kind) return k.Name;
  }
  return "";
}

std::optional<TChartKind> ChartKindNamed(std::string_view name) {
  for (const TKindName& k : kKindNames) {
    // The match is exact, case included.
    if (name == k.Name) return k.Kind;
  }
  return std::nullopt;
}

TChart ChartOf(std::shared_ptr<const TYearChartData> data) {
  TChart chart;
  chart.Kind = TChartKind::Year;
  chart.Title = "Daylight and twilight in " + std::to_string(data->Year) + ", " + data->PlaceText;
  if (const std::string elevation = ElevationText(data->Basis.ElevationMetres); !elevation.empty()) {
    chart.Title += ", " + elevation;
  }
  chart.Draw = [data = std::move(data)](IChartCanvas& canvas, TChartSize size) {
    DrawYearChart(canvas, *data, size);
  };
  return chart;
}

TChart ChartOf(std::shared_ptr<const TSunPathData> data, TSkyProjection projection) {
  TChart chart;
  chart.Kind = projection == TSkyProjection::Polar ? TChartKind::SunPath
                                                   : TChartKind::SunPathCylindrical;
  chart.Title = "Sun path " + std::to_string(data->Year) + ", " + data->PlaceText;
  if (const std::string elevation = ElevationText(data->Basis.ElevationMetres); !elevation.empty()) {
    chart.Title += ", " + elevation;
  }
  chart.Draw = [data = std::move(data), projection](IChartCanvas& canvas, TChartSize size) {
    DrawSunPathChart(canvas, *data, projection, size);
  };
  return chart;
}

TChart ChartOf(TChartKind kind, const TChartRequest& request) {
  if (kind == TChartKind::Year) {
    return ChartOf(std::make_shared<const TYearChartData>(YearChartDataOf(request)));
  }
  return ChartOf(std::make_shared<const TSunPathData>(SunPathDataOf(request)),
                 kind == TChartKind::SunPath ? TSkyProjection::Polar : TSkyProjection::Cylindrical);
}

}  // namespace zenthra
