// SPDX-License-Identifier: MIT
#include "cli/ReportCommand.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "cli/ChartRun.h"
#include "cli/CityRun.h"
#include "cli/NightTable.h"
#include "cli/EventList.h"
#include "cli/IcsOutput.h"
#include "cli/RunContext.h"
#include "cli/RunNotes.h"
#include "cli/ScriptRun.h"
#include "cli/TableRun.h"
#include "cli/ZoneListRun.h"
#include "core/Inputs.h"

namespace zenthra {

namespace {

// The report, the analemma or the table of options whose place is known.
int RunAtPlace(const TReportOptions& given, std::ostream& out, std::ostream& err,
               const TRegionalSettings& regional, double todaySerial,
               std::optional<int64_t> nowUtcSeconds) {
  // --at, a relative --date and --time now, on the place's clock once its zone is known.
  TReportOptions options = given;
  std::string presentError;
  if (!WithPresentResolved(options, todaySerial, nowUtcSeconds, presentError)) {
    err << UsageErrorLine({presentError}) << '\n';
    return 2;
  }
  const TRunContext run{options, out, err, regional, todaySerial, nowUtcSeconds};
  if (options.Command == TReportOptions::TCommand::Poll) {
    return WithRunErrorsReported(err, [&] { return RunPoll(run); });
  }
  if (options.Command == TReportOptions::TCommand::Wait) {
    return WithRunErrorsReported(err, [&] { return RunWait(run); });
  }
  if (options.Chart) return RunChart(run);
  if (options.Events && options.IcsFile) {
    return WithRunErrorsReported(err, [&] { return RunEventCalendar(run); });
  }
  if (options.Events) return WithRunErrorsReported(err, [&] { return RunEventList(run); });
  if (options.Nights) return WithRunErrorsReported(err, [&] { return RunNights(run); });
  if (options.FromSerial || (options.Csv && !options.AnalemmaIndex)) {
    return WithRunErrorsReported(err, [&] { return RunTable(run); });
  }
  return RunSingleReport(run);
}

}  // namespace

int RunReport(const TReportOptions& options, std::ostream& out, std::ostream& err,
              const TRegionalSettings& regional, double todaySerial,
              std::optional<int64_t> nowUtcSeconds) {
  errno = 0;
  if (options.Help) {
    out << ReportHelpText();
    return FinishOutput(out, err);
  }
  if (options.Version) {
    out << ReportVersionText() << '\n';
    return FinishOutput(out, err);
  }
  if (options.ListZones) return RunListZones(out, err);
  if (options.ListCities) return RunListCities(*options.ListCities, out, err);
  if ((options.PngFile || options.Chart) &&
      qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
    err << kProgramName << ": painting " << (options.Chart ? "a chart" : "the plot box")
        << " needs a QGuiApplication\n";
    return 1;
  }
  if (!options.City) return RunAtPlace(options, out, err, regional, todaySerial, nowUtcSeconds);

  TReportOptions placed;
  std::vector<std::string> notes;
  if (const int status = PlaceOfCity(options, err, placed, notes); status != 0) return status;
  const int status = RunAtPlace(placed, out, err, regional, todaySerial, nowUtcSeconds);
  if (status == 0) WriteNotes(options, notes, err);
  return status;
}

int RunZenthraReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const TRegionalSettings& regional, double todaySerial,
                     std::optional<int64_t> nowUtcSeconds) {
  TReportOptions options;
  TUsageError error;
  if (!ParseReportArgs(args, options, error, regional.DecimalSeparator)) {
    err << UsageErrorLine(error) << '\n';
    return 2;
  }
  return RunReport(options, out, err, regional, todaySerial, nowUtcSeconds);
}

// Call this before the QGuiApplication is constructed: Qt chooses its platform there, and a later
// change has no effect.
void PreparePaintingPlatform() {
  const auto named = [](const char* variable) {
    const char* value = std::getenv(variable);
    // A variable set to an empty text counts as not set.
    return value != nullptr && *value != '\0';
  };
  if (named("QT_QPA_PLATFORM")) return;
  // Qt tries the platforms in order and takes the first that starts.
  const char* platforms = named("WAYLAND_DISPLAY") ? "wayland;xcb;offscreen"
                          : named("DISPLAY")       ? "xcb;offscreen"
                                                   : "offscreen";
  // Overwriting matters when QT_QPA_PLATFORM exists but is empty: with 0 as the last argument it
  // would stay empty.
  setenv("QT_QPA_PLATFORM", platforms, 1);
}

}  // namespace zenthra
