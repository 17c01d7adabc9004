// SPDX-License-Identifier: MIT
// The window's program as zenthra starts it, which writes "painted" on its standard output as
// soon as the window's first frame is painted, and ends. BM_FirstFrame times it from its start.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "ui/Program.h"

namespace {

// The first paint of the window: every control paints in the same pass, so the frame is whole
// once the event loop turns again.
class TFirstFrameWatch : public QObject {
 public:
  explicit TFirstFrameWatch(QObject* parent) : QObject(parent) {}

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
  return zenthra::ui::RunZenthra(argc, argv, [](QWidget& window) {
    window.installEventFilter(new TFirstFrameWatch(&window));
  });
}
