// SPDX-License-Identifier: MIT
#include "ui/Program.h"

#include <exception>
#include <memory>

#include "report/TimeText.h"
#include "ui/Application.h"
#include "ui/SystemClock.h"
#include "ui/U_Zenthra2.h"
#include "ui/WindowSettings.h"

namespace zenthra::ui {

int RunZenthra(int& argc, char** argv, const std::function<void(QWidget&)>& beforeShow) {
  TZenthraApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zenthra"));
  // With the application's name, where QSettings keeps the user's settings of it.
  QApplication::setOrganizationName(QStringLiteral("Zenthra"));
  // Names the installed org.example.zenthra.desktop, whose icon Wayland desktops show for the
  // window; the AppStream metainfo carries the same id.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zenthra"));
  auto memory = std::make_unique<TWindowSettings>();
  // Qt has taken its own options out of the arguments already.
  if (QApplication::arguments().contains(QLatin1String(kResetOption))) {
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
