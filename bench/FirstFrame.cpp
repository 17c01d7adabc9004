// SPDX-License-Identifier: MIT
// The window's program as zenthra starts it, which writes "painted" on its standard output as
// soon as the window's first frame is painted, and ends. BM_FirstFrame times it from its start.
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "report/TimeText.h"
#include "ui/Application.h"
#include "ui/SystemClock.h"
#include "ui/U_Zenthra2.h"

namespace {

// The first paint of the window: every control paints in the same pass, so the frame is whole
// once the event loop turns again.
class TFirstFrameWatch : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !m_seen) {
      m_seen = true;
      QTimer::singleShot(0, [] {
        std::fputs("painted\n", stdout);
        std::fflush(stdout);
        QApplication::quit();
      });
    }
    return false;
  }

 private:
  bool m_seen = false;
};

}  // namespace

int main(int argc, char** argv) {
  zenthra::ui::TZenthraApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zenthra"));
  QGuiApplication::setDesktopFileName(QStringLiteral("zenthra"));
  zenthra::ui::TForm1 Form1(zenthra::SystemRegionalSettings(),
                            std::make_unique<zenthra::ui::TSystemClock>());
  TFirstFrameWatch watch;
  Form1.installEventFilter(&watch);
  Form1.show();
  return QApplication::exec();
}
