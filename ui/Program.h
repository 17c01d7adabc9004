// SPDX-License-Identifier: MIT
// The window's program as zenthra starts it, shared by zenthra and the first-frame benchmark.
#pragma once

#include <functional>

class QWidget;

namespace zenthra::ui {

// Runs the program: the application with its names, the main window on the system's regional
// settings and clock, shown, and the event loop until it ends; returns the loop's exit code.
// `beforeShow`, when given, is handed the window just before it is shown.
int RunZenthra(int& argc, char** argv, const std::function<void(QWidget&)>& beforeShow = {});

}  // namespace zenthra::ui
