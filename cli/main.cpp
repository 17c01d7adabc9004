// SPDX-License-Identifier: MIT
// zenthra-report: the sun report on the command line. The report needs only QtCore; a plot image
// needs QtGui's painting, on Qt's offscreen platform when no window system is at hand.
#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QtGlobal>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "cli/ReportCommand.h"
#include "core/DateSerial.h"
#include "report/TimeText.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  zenthra::TReportOptions options;
  std::string error;
  if (!zenthra::ParseReportArgs(args, options, error)) {
    // Same text and status as the library's own reading of the arguments.
    return zenthra::RunZenthraReport(args, std::cout, std::cerr, {}, 0);
  }

  std::unique_ptr<QCoreApplication> app;
  if (options.PngFile) {
    // Qt's notes while it falls back to its offscreen platform (an unreachable display, no
    // runtime directory) say nothing about the report; only its errors reach stderr.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
      if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << text.toStdString() << '\n';
    });
    zenthra::PreparePaintingPlatform();
    app = std::make_unique<QGuiApplication>(argc, argv);
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }

  const QDate date = QDate::currentDate();
  const double today = zenthra::EncodeDateSerial(date.year(), date.month(), date.day());
  return zenthra::RunReport(options, std::cout, std::cerr, zenthra::SystemRegionalSettings(),
                            today);
}
