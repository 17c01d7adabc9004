// SPDX-License-Identifier: MIT
#include "ui/Application.h"

#include <QMessageBox>

#include <exception>
#include <utility>

#include "report/QtText.h"

namespace zenthra::ui {

namespace {

// Stops exceptions at the edge of the event loop and passes their text to one replaceable sink or,
// with none set, to a modal box. A shared depth counter tells RunHandler whether an event loop or
// another handler entered it. TNestedEventLoop zeroes that counter while a box runs, then puts it
// back.
TErrorSink& Sink() {
  static TErrorSink sink;
  return sink;
}

// How many handlers are running, counted from the innermost event loop.
int& HandlerDepth() {
  static int depth = 0;
  return depth;
}

class TDepthScope {
 public:
  TDepthScope() { ++HandlerDepth(); }
  ~TDepthScope() { --HandlerDepth(); }
  TDepthScope(const TDepthScope&) = delete;
  TDepthScope& operator=(const TDepthScope&) = delete;
};

}  // namespace

void ShowMessageBox(TMessageIcon icon, const std::string& text, QWidget* parent,
                    const TShowMessage& sink) {
  TNestedEventLoop nested;
  if (sink) {
    sink(text);
    return;
  }
  const QMessageBox::Icon shown = icon == TMessageIcon::Critical  ? QMessageBox::Critical
                                  : icon == TMessageIcon::Warning ? QMessageBox::Warning
                                                                  : QMessageBox::NoIcon;
  QMessageBox box(shown, QApplication::applicationDisplayName(), QStringOf(text),
                  QMessageBox::Ok, parent);
  box.exec();
}

void SetErrorSink(TErrorSink sink) { Sink() = std::move(sink); }

void ReportRunError(const std::string& message) {
  if (Sink()) {
    TNestedEventLoop nested;
    Sink()(message);
  } else {
    ShowMessageBox(TMessageIcon::Critical, message, QApplication::activeWindow());
  }
}

void RunHandler(const std::function<void()>& handler) {
  if (HandlerDepth() > 0) {
    // The destructor lowers the depth even when the handler throws through here to the outer one.
    const TDepthScope scope;
    handler();
    return;
  }
  std::string message;
  {
    const TDepthScope scope;
    try {
      handler();
      return;
    } catch (const std::exception& error) {
      message = error.what();
    } catch (...) {
      message = "Unknown error";
    }
  }
  // Reached only after a throw, with the scope closed and the depth back at 0.
  ReportRunError(message);
}

// From depth 2, handlers in the box's loop start at 0 and stop their own errors; the destructor
// restores 2.
TNestedEventLoop::TNestedEventLoop() : m_savedDepth(HandlerDepth()) { HandlerDepth() = 0; }

TNestedEventLoop::~TNestedEventLoop() { HandlerDepth() = m_savedDepth; }

TZenthraApplication::TZenthraApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TZenthraApplication::notify(QObject* receiver, QEvent* event) {
  std::string message;
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    message = error.what();
  } catch (...) {
    message = "Unknown error";
  }
  ReportRunError(message);
  return false;
}

}  // namespace zenthra::ui
