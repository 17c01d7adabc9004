// SPDX-License-Identifier: MIT
// The charts there are, by the names the command line gives them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zenthra {

enum class TChartKind : uint8_t {
  Year,                // the year of daylight (chart/YearChart.h)
  SunPath,             // the sun-path diagram, polar (chart/SunPathChart.h)
  SunPathCylindrical,  // the same, cylindrical
};

// "year", "sunpath", "sunpath-cylindrical"
const char* ChartKindName(TChartKind kind);
// The kind a name names; none for any other text.
std::optional<TChartKind> ChartKindNamed(std::string_view name);

}  // namespace zenthra
