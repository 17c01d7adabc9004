// SPDX-License-Identifier: MIT
// A stand-in for the main window: input values as plain fields, and a record of what the logic
// asked the window to show.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/HeadlessView.h"
#include "app/WindowState.h"
#include "tests/support/StartupValues.h"

namespace zenthra {

// How a failing test prints a point: "(132, 181)".
inline void PrintTo(const TPlotPoint& p, std::ostream* out) {
  *out << '(' << p.X << ", " << p.Y << ')';
}

}  // namespace zenthra

namespace zenthra::testing {

// The headless window with the start-up inputs on 16 May 2001, counting the report area's
// clearings and the repaint requests and keeping every caption set.
class TFakeView : public THeadlessView {
 public:
  TFakeView() : THeadlessView(StartRawInputs()) {}

  int ClearCount = 0;
  int InvalidateCount = 0;
  std::vector<std::string> Captions;

  void ClearReport() override {
    ++ClearCount;
    THeadlessView::ClearReport();
  }
  void InvalidatePlot() override { ++InvalidateCount; }
  void SetImageCaption(const std::string& caption) override { Captions.push_back(caption); }
};

// A clock time given in hours, minutes and seconds as the time picker holds it.
inline double PickerTime(int hours, int minutes, int seconds) {
  return (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0;
}

}  // namespace zenthra::testing
