// SPDX-License-Identifier: MIT
// A window view for tests: the headless window, with every request the logic makes of the window
// recorded in order.
#pragma once

#include <string>
#include <vector>

#include "app/HeadlessView.h"
#include "app/WindowState.h"

namespace zenthra {

class TRecordingView : public THeadlessView {
 public:
  explicit TRecordingView(const TZenthraState& state) : THeadlessView(TRawInputs{}), m_state(state) {}

  TRawInputs ReadRawInputs() const override {
    ++Reads;
    return Raw;
  }
  void ShowMessage(const std::string& text) override {
    THeadlessView::ShowMessage(text);
    Events.push_back("message");
  }
  void ClearReport() override {
    THeadlessView::ClearReport();
    Events.push_back("clear");
  }
  void AppendReportLines(const std::vector<std::string>& lines) override {
    THeadlessView::AppendReportLines(lines);
    Events.push_back("append " + std::to_string(lines.size()));
  }
  void InvalidatePlot() override {
    // The mode the plot box would be painted in.
    Events.push_back(m_state.Plot.PlotMode == TPlotMode::SunPath ? "invalidate sun path"
                                                                : "invalidate other");
  }
  void SetImageCaption(const std::string& caption) override {
    Caption = caption;
    Events.push_back("caption");
  }

  mutable int Reads = 0;
  std::string Caption;
  std::vector<std::string> Events;

 private:
  const TZenthraState& m_state;
};

}  // namespace zenthra
