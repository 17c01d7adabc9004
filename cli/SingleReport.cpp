// SPDX-License-Identifier: MIT
#include "cli/SingleReport.h"

#include <QImage>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <vector>

#include "app/HeadlessView.h"
#include "app/WindowDefaults.h"
#include "app/ZoneList.h"
#include "cli/CsvOutput.h"
#include "cli/DayRow.h"
#include "cli/JsonOutput.h"
#include "cli/OptionValues.h"
#include "cli/PngFile.h"
#include "cli/ProgramMessages.h"
#include "cli/RunContext.h"
#include "cli/RunNotes.h"
#include "cli/ZoneClock.h"
#include "core/DateSerial.h"
#include "app/WindowState.h"
#include "plot/Analemma.h"
#include "plot/QPainterSurface.h"
#include "report/SunReport.h"

namespace zenthra {

namespace {

// The zone list entry the analemma computes in when an IANA zone gives the clock: GMT itself.
constexpr size_t kGmtZoneIndex = 13;

// D M S text of an angle's magnitude to the micro-arcsecond, as a user would type it: "33 52
// 7.68"; seconds with `decimalSeparator`, trailing zeros dropped.
std::string DmsTextOf(double degrees, const std::string& decimalSeparator) {
  constexpr int64_t kMicroPerSecond = 1'000'000;
  const auto micro = static_cast<int64_t>(
      std::llround(std::fabs(static_cast<long double>(degrees)) * 3600.0L * kMicroPerSecond));
  const int64_t wholeSeconds = micro / kMicroPerSecond;
  std::string text = std::to_string(wholeSeconds / 3600) + " " +
                     std::to_string(wholeSeconds / 60 % 60) + " " +
                     std::to_string(wholeSeconds % 60);
  std::string fraction = std::to_string(micro % kMicroPerSecond + kMicroPerSecond).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += decimalSeparator + fraction;
  return text;
}

// The sun report for one date and time: the window's own run, or with an IANA zone the model
// run through ComputeDayRow and the window's lines for it. Also the JSON report.
int RunSunReport(const TRunContext& run, const TRawInputs& raw, TZenthraState& state,
                 THeadlessView& view, std::ostream& text) {
  const TReportOptions& options = run.Options;
  if (!options.TimeZone && !options.Json) {
    // Exactly what the window appends for "Compute Sunrise/Sunset".
    ShowBtnClick(state, view);
    if (!view.Messages.empty()) {
      for (const std::string& message : view.Messages) run.Err << message << '\n';
      return 2;
    }
    for (const std::string& line : view.Report) text << line << '\n';
    return 0;
  }
  TObserverInput& input = state.Input;
  if (!GatherReportInputs(run, raw, input)) return 2;
  const TRunClock clock = RunClockOf(options, input, input.DateSerial, input.DateSerial);
  const TDayRow row =
      ComputeDayRow(DayPlaceOf(input.Longitude, input.Latitude, ModelOf(options)),
                    input.DateSerial, clock.Clock, SecondsOfDayOf(input.ClockTime));
  const TSolarDay& day = row.Day;
  if (options.Json) {
    text << JsonText(ReportJson(RunInputsOf(input, clock, day.Instant, options), row));
  }
  // The window's state as the run leaves it, in the offset in force at the entered instant:
  // what the sun-path paint computes its hours with.
  input.ZoneHours = day.ZoneHours;
  input.DaylightHours = day.DaylightHours;
  input.ClockTime = static_cast<double>(day.Instant.CivilSeconds() -
                                        LocalSecondsOf(input.DateSerial, 0)) /
                    kSecondsPerDay;
  view.Raw.PickedTime = input.ClockTime;
  state.Sun = day.ModelSun;
  state.Result = day.ModelResult;
  state.Plot.LastReport = 'S';
  ShowSunPath(state, view);
  if (!options.Json) {
    // The lines of the run with each clock time in the offset in force at it.
    TZenthraState shown = state;
    shown.Sun = day.Sun;
    shown.Result = day.Result;
    for (const std::string& line : SunReportLines(shown)) text << line << '\n';
  }
  return 0;
}

// The analemma as the window runs it; with an IANA zone, sampled in GMT at the entered instant's
// UTC time of day.
int RunAnalemmaReport(const TRunContext& run, TRawInputs raw, TZenthraState& state,
                      THeadlessView& view, TAnalemmaTrace& trace, std::ostream& text) {
  const TReportOptions& options = run.Options;
  // The inputs as the JSON output describes them (the analemma's run reports unreadable ones).
  TObserverInput input;
  GatherInputs(raw, run.Regional.DecimalSeparator, nullptr, input);
  const TRunClock clock = RunClockOf(options, input, input.DateSerial, input.DateSerial);
  const TLocalInstant instant =
      clock.Clock.Resolve(LocalSecondsOf(input.DateSerial, SecondsOfDayOf(input.ClockTime)));
  const TRunInputs inputs = RunInputsOf(input, clock, instant, options);
  if (options.TimeZone) {
    // The model's sun depends on the clock time less the zone alone: the same figure is sampled
    // at the instant's UTC time of day in GMT, which any offset (+05:45 too) can be given as.
    int64_t utcOfDay = (instant.UtcSeconds - LocalSecondsOf(input.DateSerial, 0)) % kSecondsPerDay;
    if (utcOfDay < 0) utcOfDay += kSecondsPerDay;
    raw.ZoneEntry = kTimeZoneEntries[kGmtZoneIndex];
    raw.DaylightIndex = 0;
    raw.PickedTime = static_cast<double>(utcOfDay) / kSecondsPerDay;
    view.Raw = raw;
  }
  AnalemmaBtnClick(state, view, &trace);
  if (!view.Messages.empty()) {
    for (const std::string& message : view.Messages) run.Err << message << '\n';
    return 2;
  }
  const char* viewName = AnalemmaViewName(*options.AnalemmaIndex);
  if (options.Json) {
    text << JsonText(AnalemmaJson(inputs, viewName, trace));
  } else if (options.Csv) {
    WriteAnalemmaCsv(trace, text);
  } else {
    for (const std::string& line : view.Report) text << line << '\n';
  }
  return 0;
}

// The notes of a run that succeeded: the entered time on the zone's clock, the zone.
std::vector<std::string> EnteredTimeNotes(const TRunContext& run, const TRawInputs& raw) {
  TObserverInput input;
  GatherInputs(raw, run.Regional.DecimalSeparator, nullptr, input);
  const TRunClock clock = RunClockOf(run.Options, input, input.DateSerial, input.DateSerial);
  const TLocalInstant instant =
      clock.Clock.Resolve(LocalSecondsOf(input.DateSerial, SecondsOfDayOf(input.ClockTime)));
  return NotesFor(run.Options, input, clock, instant, true);
}

// The plot box as the run left it, written to --png's file; false with the message on `err`.
bool WritePlotImage(TZenthraState& state, const THeadlessView& view, const std::string& path,
                    std::ostream& err) {
  const QImage image = PaintPlotImage(state, view);
  std::string cause;
  if (!SavePngAtomically(image, path, cause)) {
    err << kProgramName << ": cannot write " << Quoted(path) << ": " << cause << '\n';
    return false;
  }
  return true;
}

}  // namespace

TRawInputs RawInputsOf(const TReportOptions& options, double todaySerial,
                       const std::string& decimalSeparator) {
  TRawInputs raw;
  raw.PickedDate = options.DateSerial.value_or(todaySerial);
  raw.ZoneEntry = kTimeZoneEntries.at(static_cast<size_t>(options.ZoneIndex));
  raw.LongitudeText = options.LongitudeText;
  raw.EastWestIndex = options.EastWestIndex;
  raw.LatitudeText = options.LatitudeText;
  raw.NorthSouthIndex = options.NorthSouthIndex;
  if (options.Place) {
    raw.LatitudeText = DmsTextOf(options.Place->Latitude, decimalSeparator);
    raw.NorthSouthIndex = options.Place->Latitude < 0 ? 1 : 0;
    raw.LongitudeText = DmsTextOf(options.Place->Longitude, decimalSeparator);
    raw.EastWestIndex = options.Place->Longitude < 0 ? 1 : 0;
  }
  raw.DaylightIndex = options.DaylightIndex;
  raw.PickedTime = options.ClockTime;
  return raw;
}

int RunSingleReport(const TRunContext& run, const TRawInputs& raw) {
  const TReportOptions& options = run.Options;
  // The window just after its first activation, its controls holding the options' values.
  THeadlessView view(raw, options.AnalemmaIndex.value_or(kDefaultAnalemmaTypeIndex));
  TZenthraState state = FirstActivatedState(run.Regional, view.PlotWidth(), view.PlotHeight());
  state.Model = ModelOf(options);

  std::ostringstream text;  // reaches `out` only when the whole run succeeded
  std::vector<std::string> notes;
  const int status = WithRunErrorsReported(run.Err, [&] {
    TAnalemmaTrace trace;
    const int shown = options.AnalemmaIndex ? RunAnalemmaReport(run, raw, state, view, trace, text)
                                            : RunSunReport(run, raw, state, view, text);
    if (shown != 0) return shown;
    notes = EnteredTimeNotes(run, raw);
    if (options.PngFile && !WritePlotImage(state, view, *options.PngFile, run.Err)) return 1;
    return 0;
  });
  if (status != 0) return status;
  run.Out << text.str();
  const int finished = FinishOutput(run.Out, run.Err);
  if (finished == 0) WriteNotes(notes, run.Err);
  return finished;
}

}  // namespace zenthra
