// SPDX-License-Identifier: MIT
// Zenthra: the sun's position for one observer, in one window.
#include <memory>

#include "report/TimeText.h"
#include "ui/Application.h"
#include "ui/SystemClock.h"
#include "ui/U_Zenthra2.h"

int main(int argc, char** argv) {
  zenthra::ui::TZenthraApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zenthra"));
  // Names the installed zenthra.desktop, whose icon Wayland desktops show for the window.
  QGuiApplication::setDesktopFileName(QStringLiteral("zenthra"));
  zenthra::ui::TForm1 Form1(zenthra::SystemRegionalSettings(),
                            std::make_unique<zenthra::ui::TSystemClock>());
  Form1.show();
  return QApplication::exec();
}
