// SPDX-License-Identifier: MIT
// The application and its default error handler.
//
// A run-time error (a TRunError such as "Floating point division by zero", or any other
// std::exception) ends the handler that raised it; its message is shown in a modal error box
// and the window goes on running. Handlers are entered from the event loop through RunHandler,
// which is where their errors stop; TZenthraApplication::notify catches whatever else would
// reach the event loop. No error ever unwinds through Qt's own code.
#pragma once

#include <QApplication>

#include <cstdint>
#include <functional>
#include <string>

#include "core/Inputs.h"

namespace zenthra::ui {

// Shows the message of an error in a modal box with an OK button and returns when it is closed.
using TErrorSink = std::function<void(const std::string& message)>;

// Replaces where errors are shown (tests record them); an empty sink restores the message box.
void SetErrorSink(TErrorSink sink);
// Shows an error's message through the current sink.
void ReportRunError(const std::string& message);

// Runs an event handler. Entered from the event loop, it shows an error the handler raises and
// returns normally. Entered from inside another handler (code that sets a radio group's index
// raises its click at once), it passes the error on, so that the outer handler stops too, as
// it would where the error had been raised in its own body.
void RunHandler(const std::function<void()>& handler);

// The icon of a message box: none for what the window tells (a place it cannot find), a warning
// for what it cannot do (an export), the error sign for a run-time error.
enum class TMessageIcon : uint8_t { None, Warning, Critical };

// A modal box with the message, the icon and an OK button, titled with the application's name,
// over `parent`; returns when it is closed, its event loop entered as a nested one. Through
// `sink` instead where one is set (tests answer it at once).
void ShowMessageBox(TMessageIcon icon, const std::string& text, QWidget* parent,
                    const TShowMessage& sink = {});

// Held while a modal box runs its own event loop inside a handler: the handlers that loop
// enters are again entered from an event loop.
class TNestedEventLoop {
 public:
  TNestedEventLoop();
  ~TNestedEventLoop();
  TNestedEventLoop(const TNestedEventLoop&) = delete;
  TNestedEventLoop& operator=(const TNestedEventLoop&) = delete;

 private:
  int m_savedDepth;
};

// The application: the notify override is the event loop's last line of defence.
class TZenthraApplication : public QApplication {
 public:
  TZenthraApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace zenthra::ui
