// SPDX-License-Identifier: MIT
// The window's program as zenthra starts it, shared by zenthra and the first-frame benchmark.
#pragma once

#include <functional>

class QWidget;

namespace zenthra::ui {

// Runs the program: the command line read first (ui/ProgramOptions.h), so that the help and the
// version are printed and a usage error refused with exit status 2 before a display is needed;
// then the application with its names, the main window on the system's regional
// settings and clock with the user's settings of the application as its memory (forgotten
// first with its kResetOption), shown, and the event loop until it ends; returns the loop's exit
// code. `beforeShow`, when given, is handed the window just before it is shown.
int RunZenthra(int& argc, char** argv, const std::function<void(QWidget&)>& beforeShow = {});

}  // namespace zenthra::ui
