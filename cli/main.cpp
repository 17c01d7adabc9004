// SPDX-License-Identifier: MIT
// zenthra-report: the sun report on the command line. The report needs only QtCore; a plot image
// and a chart need QtGui's painting, on Qt's offscreen platform when no window system is at hand.
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "cli/ReportCommand.h"
#include "core/DateSerial.h"
#include "report/TimeText.h"

namespace {

// The reason Qt gave last while it tried to start its platform ("could not connect to
// display"), for the one line that says why painting cannot start.
std::string g_platformReason;
bool g_startingPlatform = false;

// Qt's notes while it falls back to its offscreen platform (an unreachable display, no runtime
// directory) say nothing about the report; only its errors reach stderr. A platform that cannot
// start at all is fatal inside QGuiApplication's constructor, where Qt would abort: the program
// ends there instead, with one line and exit status 1 (the handler is where Qt hands over a
// fatal message before it aborts; nothing has been written or opened yet).
void MessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).trimmed();
  if (g_startingPlatform && type == QtFatalMsg && g_platformReason.empty()) {
    // No platform warning came first: the failure's own words.
    g_platformReason = firstLine.toStdString();
  }
  if (g_startingPlatform && type == QtFatalMsg) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::string line = "zenthra-report: the Qt platform '" +
                       std::string(platform != nullptr ? platform : "") +
                       "' (QT_QPA_PLATFORM) cannot start";
    if (!g_platformReason.empty()) line += ": " + g_platformReason;
    line += "; unset QT_QPA_PLATFORM or set it to offscreen\n";
    const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    static_cast<void>(written);  // nothing more can be said when stderr fails too
    _exit(1);
  }
  // The first warning of the platform's own (its logging category is qt.qpa.*, or it names the
  // platform plugin) gives the cause; later ones list plugins, and notes of other parts of Qt
  // (a missing runtime directory) say nothing of why the platform failed.
  const bool ofThePlatform =
      (context.category != nullptr && std::strncmp(context.category, "qt.qpa", 6) == 0) ||
      firstLine.contains(QLatin1String("platform plugin"));
  if (g_startingPlatform && type == QtWarningMsg && g_platformReason.empty() && ofThePlatform) {
    g_platformReason = firstLine.toStdString();
  }
  if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << '\n';
}

// Standard input, output and error as the program starts. A closed one is opened on /dev/null,
// so that no file Qt or the program opens later takes its number (a report written into a
// file meant for something else); a closed standard output is then the output's failure, as
// for any program that writes there: "Bad file descriptor", exit status 1. Answers whether
// standard output was open.
bool StandardOutputOpen() {
  bool outputOpen = true;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    if (fd == STDOUT_FILENO) outputOpen = false;
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
      dup2(opened, fd);
      close(opened);
    }
  }
  return outputOpen;
}

// Memory that runs out inside a library's code that cannot pass the exception on (a function
// of Qt's that may not throw, or a thread of its own) ends the program through std::terminate
// rather than at one of the run's own handlers. A std::bad_alloc there still ends it as every
// other exhausted memory does: one line and exit status 1, written without allocating; the
// files the run writes are made whole before they are renamed into place, so none is left half
// written. Anything else ends as before, through the handler that was in place, so that a fault
// is not hidden.
std::terminate_handler g_previousTerminate = nullptr;

[[noreturn]] void EndOnExhaustedMemory() {
  bool outOfMemory = false;
  if (const std::exception_ptr inFlight = std::current_exception()) {
    try {
      std::rethrow_exception(inFlight);
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    } catch (...) {
    }
  }
  if (outOfMemory) {
    static constexpr char kLine[] = "zenthra-report: not enough memory\n";
    const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
    static_cast<void>(written);  // nothing more can be said when stderr fails too
    _exit(1);
  }
  if (g_previousTerminate != nullptr) g_previousTerminate();
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  g_previousTerminate = std::set_terminate(EndOnExhaustedMemory);
  if (!StandardOutputOpen()) {
    std::cerr << "zenthra-report: cannot write the output: " << std::strerror(EBADF) << '\n';
    return 1;
  }

  // A pipe whose reader has gone (`| head -1`) ends the program as it ends the system's own
  // tools: quietly, by SIGPIPE at the write, whatever disposition the parent left (an ignored
  // or blocked signal would make it a write error with a message instead). The image is
  // complete and renamed before anything reaches standard output, and it is never written to a
  // pipe, so the signal leaves no half-written file behind. A file too large for its limit is a
  // write that fails with its cause (EFBIG) and is reported, rather than a signal that ends the
  // program without a word and leaves a half-written image behind.
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t brokenPipe;
  sigemptyset(&brokenPipe);
  sigaddset(&brokenPipe, SIGPIPE);
  sigprocmask(SIG_UNBLOCK, &brokenPipe, nullptr);
  std::signal(SIGXFSZ, SIG_IGN);

  // The regional settings are read before the options, whose numbers take the regional
  // decimal separator; Qt reads them from the environment, with or without an application.
  const zenthra::TRegionalSettings regional = zenthra::SystemRegionalSettings();
  const std::vector<std::string> args(argv + 1, argv + argc);
  zenthra::TReportOptions options;
  std::string error;
  if (!zenthra::ParseReportArgs(args, options, error, regional.DecimalSeparator)) {
    // Same text and status as the library's own reading of the arguments.
    return zenthra::RunZenthraReport(args, std::cout, std::cerr, regional, 0);
  }

  std::unique_ptr<QCoreApplication> app;
  if ((options.PngFile || options.Chart) && !options.Help && !options.Version &&
      !options.ListZones) {
    qInstallMessageHandler(MessageHandler);
    zenthra::PreparePaintingPlatform();
    g_startingPlatform = true;
    app = std::make_unique<QGuiApplication>(argc, argv);
    g_startingPlatform = false;
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }

  // One reading of the clock: the system's date, and the instant whose date on a named zone's
  // clock is the default date with that zone.
  const QDateTime now = QDateTime::currentDateTime();
  const QDate date = now.date();
  const double today = zenthra::EncodeDateSerial(date.year(), date.month(), date.day());
  return zenthra::RunReport(options, std::cout, std::cerr, regional, today,
                            now.toSecsSinceEpoch());
}
