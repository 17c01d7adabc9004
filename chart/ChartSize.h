// SPDX-License-Identifier: MIT
// A chart picture's size and the sizes it may take: the one place both front ends read them.
#pragma once

#include <cstdint>
#include <string>

namespace zenthra {

// The sizes a chart is laid out for, in pixels: from a small window (320 x 200) to a poster
// (10000 on a side), 1600 x 1000 unless told.
inline constexpr int32_t kLeastChartWidthPx = 320;
inline constexpr int32_t kLeastChartHeightPx = 200;
inline constexpr int32_t kMostChartSidePx = 10000;
inline constexpr int32_t kDefaultChartWidthPx = 1600;
inline constexpr int32_t kDefaultChartHeightPx = 1000;

// A size in pixels as WIDTHxHEIGHT, the form people type it in: "1600x1000".
inline std::string ChartSizeText(int32_t width, int32_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// A picture's size in pixels.
struct TChartSize {
  double Width = kDefaultChartWidthPx;
  double Height = kDefaultChartHeightPx;
};

}  // namespace zenthra
