// SPDX-License-Identifier: MIT
#include "ui/Program.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "report/TimeText.h"
#include "ui/Application.h"
#include "ui/ProgramOptions.h"
#include "ui/SystemClock.h"
#include "ui/U_Zenthra2.h"
#include "ui/WindowSettings.h"

namespace zenthra::ui {

namespace {

// A text on standard output, for the help and the version: 0 when it was written, otherwise 1
// with a line on standard error.
int Printed(const std::string& text) {
  std::cout << text << std::flush;
  if (std::cout) return 0;
  std::cerr << kWindowProgramName << ": cannot write the output\n";
  return 1;
}

}  // namespace

int RunZenthra(int& argc, char** argv, const std::function<void(QWidget&)>& beforeShow) {
  // The command line is read before the application is made, which needs a display: the help,
  // the version and a usage error are answered on a machine without one.
  const TProgramCommand command =
      ReadProgramArguments(argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                                    : std::vector<std::string>());
  switch (command.Request) {
    case TProgramRequest::Help: return Printed(ProgramHelpText());
    case TProgramRequest::Version: return Printed(ProgramVersionText() + "\n");
    case TProgramRequest::UsageError:
      std::cerr << ProgramUsageErrorLine(command) << '\n';
      return 2;
    case TProgramRequest::OpenWindow: break;
  }
  TZenthraApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zenthra"));
  // With the application's name, where QSettings keeps the user's settings of it.
  QApplication::setOrganizationName(QStringLiteral("Zenthra"));
  // Names the installed org.example.zenthra.desktop, whose icon Wayland desktops show for the
  // window; the AppStream metainfo carries the same id.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zenthra"));
  auto memory = std::make_unique<TWindowSettings>();
  if (command.Reset) {
    // A file that cannot be written keeps what it held (said on stderr); the window starts
    // with its start-up values all the same.
    try {
      memory->Forget();
    } catch (const std::exception&) {
    }
  }
  TForm1 Form1(SystemRegionalSettings(), std::make_unique<TSystemClock>(),
               TInstallSettings::Configured(), std::move(memory));
  if (beforeShow) beforeShow(Form1);
  Form1.show();
  return QApplication::exec();
}

}  // namespace zenthra::ui
