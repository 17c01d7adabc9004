// SPDX-License-Identifier: MIT
// The main window without a window: the input controls hold plain values, the report area is a
// list of lines, messages are collected, and the plot box is never shown. The command line and
// the benchmarks run the handlers against it; tests extend it to record what the logic asks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/WindowDefaults.h"
#include "app/ZenthraView.h"

namespace zenthra {

class THeadlessView : public IZenthraView {
 public:
  // The controls as the window's first activation leaves them, on the stored date 16 May 2001.
  THeadlessView();
  explicit THeadlessView(TRawInputs raw, int32_t analemmaTypeIndex = kDefaultAnalemmaTypeIndex);

  TRawInputs ReadRawInputs() const override { return Raw; }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  void ClearReport() override { Report.clear(); }
  void AppendReportLines(const std::vector<std::string>& lines) override {
    Report.insert(Report.end(), lines.begin(), lines.end());
  }
  void InvalidatePlot() override {}
  int32_t PlotWidth() const override { return BoxWidth; }
  int32_t PlotHeight() const override { return BoxHeight; }
  void SetImageCaption(const std::string&) override {}
  int32_t AnalemmaTypeIndex() const override { return TypeIndex; }
  double PickedDate() const override { return Raw.PickedDate; }
  double PickedTime() const override { return Raw.PickedTime; }
  int32_t WindowWidth() const override { return OuterWidth; }
  int32_t WindowHeight() const override { return OuterHeight; }

  TRawInputs Raw;
  int32_t TypeIndex = kDefaultAnalemmaTypeIndex;
  int32_t BoxWidth = kPlotBoxPixels;
  int32_t BoxHeight = kPlotBoxPixels;
  int32_t OuterWidth = kWindowWidthPixels;
  int32_t OuterHeight = kWindowHeightPixels;

  std::vector<std::string> Messages;  // every message box's text, in order
  std::vector<std::string> Report;    // the report area's lines
};

}  // namespace zenthra
