// SPDX-License-Identifier: MIT
// A stand-in for the main window: input values as plain fields, and a record of what the logic
// asked the window to show.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/Inputs.h"
#include "core/State.h"
#include "report/ZenthraView.h"

namespace zenthra {

// How a failing test prints a point: "(132, 181)".
inline void PrintTo(const TPlotPoint& p, std::ostream* out) {
  *out << '(' << p.X << ", " << p.Y << ')';
}

}  // namespace zenthra

namespace zenthra::testing {

// 16 May 2001, the date the window defaults are checked with; day 136 of the year.
inline constexpr double kDefaultDate = 37027;
inline constexpr const char* kEasternZoneEntry =
    "GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima ";

// The window's input defaults: 70 11 West, 32 45 22 North, the Eastern zone, no daylight
// saving, noon.
inline TRawInputs DefaultRawInputs() {
  TRawInputs raw;
  raw.PickedDate = kDefaultDate;
  raw.ZoneEntry = kEasternZoneEntry;
  raw.LongitudeText = "70 11 ";
  raw.EastWestIndex = 1;
  raw.LatitudeText = "32 45 22";
  raw.NorthSouthIndex = 0;
  raw.DaylightIndex = 0;
  raw.PickedTime = 0.5;
  return raw;
}

class TFakeView : public IZenthraView {
 public:
  TRawInputs Raw = DefaultRawInputs();
  int32_t TypeIndex = 0;
  int32_t BoxWidth = 265, BoxHeight = 265;
  int32_t OuterWidth = 817, OuterHeight = 600;

  std::vector<std::string> Messages;
  std::vector<std::string> Report;
  int ClearCount = 0;
  int InvalidateCount = 0;
  std::vector<std::string> Captions;

  TRawInputs ReadRawInputs() const override { return Raw; }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  void ClearReport() override {
    ++ClearCount;
    Report.clear();
  }
  void AppendReportLines(const std::vector<std::string>& lines) override {
    Report.insert(Report.end(), lines.begin(), lines.end());
  }
  void InvalidatePlot() override { ++InvalidateCount; }
  int32_t PlotWidth() const override { return BoxWidth; }
  int32_t PlotHeight() const override { return BoxHeight; }
  void SetImageCaption(const std::string& caption) override { Captions.push_back(caption); }
  int32_t AnalemmaTypeIndex() const override { return TypeIndex; }
  double PickedDate() const override { return Raw.PickedDate; }
  double PickedTime() const override { return Raw.PickedTime; }
  int32_t WindowWidth() const override { return OuterWidth; }
  int32_t WindowHeight() const override { return OuterHeight; }
};

// The state as the window's first activation leaves it for the 265 x 265 plot box.
inline TZenthraState FirstActivatedState() {
  TZenthraState state;
  state.Plot.PlotMode = TPlotMode::None;
  state.Plot.CenterX = 132;
  state.Plot.CenterY = 132;
  state.Plot.EarthRadius = 99;
  return state;
}

// A clock time given in hours, minutes and seconds as the time picker holds it.
inline double PickerTime(int hours, int minutes, int seconds) {
  return (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
}

}  // namespace zenthra::testing
