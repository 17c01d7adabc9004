// SPDX-License-Identifier: MIT
// A window view for tests: the input controls hold plain values, the report area is a list of
// lines, and every request the logic makes of the window is recorded in order.
#pragma once

#include <string>
#include <vector>

#include "core/State.h"
#include "report/ZenthraView.h"

namespace zenthra {

class TRecordingView : public IZenthraView {
 public:
  explicit TRecordingView(const TZenthraState& state) : State_(state) {}

  TRawInputs ReadRawInputs() const override {
    ++Reads;
    return Raw;
  }
  void ShowMessage(const std::string& text) override {
    Messages.push_back(text);
    Events.push_back("message");
  }
  void ClearReport() override {
    Report.clear();
    Events.push_back("clear");
  }
  void AppendReportLines(const std::vector<std::string>& lines) override {
    Report.insert(Report.end(), lines.begin(), lines.end());
    Events.push_back("append " + std::to_string(lines.size()));
  }
  void InvalidatePlot() override {
    // The mode the plot box would be painted in.
    Events.push_back(State_.Plot.PlotMode == TPlotMode::SunPath ? "invalidate sun path"
                                                                : "invalidate other");
  }
  int32_t PlotWidth() const override { return 265; }
  int32_t PlotHeight() const override { return 265; }
  void SetImageCaption(const std::string& caption) override {
    Caption = caption;
    Events.push_back("caption");
  }
  int32_t AnalemmaTypeIndex() const override { return 0; }
  double PickedDate() const override { return Raw.PickedDate; }
  double PickedTime() const override { return Raw.PickedTime; }
  int32_t WindowWidth() const override { return 817; }
  int32_t WindowHeight() const override { return 600; }

  TRawInputs Raw;
  mutable int Reads = 0;
  std::vector<std::string> Messages;
  std::vector<std::string> Report;
  std::string Caption;
  std::vector<std::string> Events;

 private:
  const TZenthraState& State_;
};

}  // namespace zenthra
