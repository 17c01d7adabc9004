// SPDX-License-Identifier: MIT
#include "cli/SingleReport.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/SunState.h"
#include "app/WindowDefaults.h"
#include "app/ZoneClock.h"
#include "app/ZoneList.h"
#include "cli/CsvOutput.h"
#include "cli/JsonOutput.h"
#include "cli/OptionValues.h"
#include "chart/AtomicFile.h"
#include "cli/ProgramMessages.h"
#include "cli/RunContext.h"
#include "cli/RunNotes.h"
#include "core/DateSerial.h"
#include "core/SunModel.h"
#include "core/Units.h"
#include "core/ZoneOffset.h"
#include "days/DayRow.h"
#include "app/ZoneClock.h"
#include "plot/Analemma.h"
#include "plot/PlotPaint.h"
#include "plot/QPainterSurface.h"
#include "report/SunReport.h"

namespace zenthra {

namespace {

// The zone list entry the analemma computes in when an IANA zone gives the clock: GMT itself.
constexpr size_t kGmtZoneIndex = 13;

// The plot box as the window has it: its size and the window's outer size.
constexpr TPlotPicture kWindowPicture{kPlotBoxPixels, kPlotBoxPixels, kWindowWidthPixels,
                                      kWindowHeightPixels};

// The model's query for gathered inputs: their date, place, zone, daylight hours and clock time.
TSunQuery QueryOf(const TObserverInput& in, const TObserverSettings* settings) {
  return {SunDayOf(in),  in.Longitude,  LatitudeTermsOf(in.Latitude),
          static_cast<long double>(in.ClockTime) * kHoursPerDay, in.ZoneHours,
          in.DaylightHours, settings};
}

// What a single report leaves for its picture: the plot state and, for the sun path, what it is
// sampled from.
struct TPictureSource {
  TPlotState Plot;
  TSunModel Model = TSunModel::Closed;
  TObserverInput Input;  // the sun path's date, place, zone and daylight hours
  TSunResult Result;     // the sun path's sunrise and sunset as the model gave them
  const TObserverSettings* Settings = nullptr;  // the precise model's observer
};

// The sun report of the observation: the model's result for its inputs, or with an IANA zone
// (or for JSON) the date's row, each clock time in the offset in force at it. Also the JSON
// report.
void RunSunReport(const TRunContext& run, const TObservation& observation, std::ostream& text,
                  TPictureSource& picture) {
  const TReportOptions& options = run.Options;
  const TSunModel model = observation.Model;
  const TDayPlace place = DayPlaceOf(observation);
  TObserverInput input = ObserverInputOf(observation);
  TSunResult modelResult;
  TSunResult shown;
  TReportExtras extras{options.ShadowHeight, place.Moon, place.Settings, std::nullopt};
  const bool skyline = place.Settings != nullptr && place.Settings->Horizon != nullptr;
  if (!observation.NamedZone && !options.Json && !skyline) {
    // The window's computation for "Compute Sunrise/Sunset".
    ComputeSunResult(model, QueryOf(input, place.Settings), modelResult);
    shown = modelResult;
  } else {
    // The row at the observation's instant: the entered reading as the observation resolved it.
    const TDayRow row =
        ComputeDayRow(place, observation.DateSerial, observation.Clock, observation.Instant);
    const TSolarDay& day = row.Day;
    if (options.Json) {
      std::optional<TMoonNow> moon;
      if (place.Moon) moon = MoonNowOf(place, observation.DateSerial, observation.Instant);
      text << JsonText(ReportJson(RunInputsOf(observation), row, DayTableShapeOf(options),
                                  moon ? &*moon : nullptr, &observation.Clock));
    }
    // The inputs in the offset in force at the entered instant: what the sun path's hours are
    // computed with and what the report's local time line reads. A zone named by --tz (or a
    // place's) is named in the first line with that offset, as the window names a zone chosen
    // by its name; an entry of the list is named nowhere.
    input.ZoneHours = day.ZoneHours;
    input.DaylightHours = day.DaylightHours;
    input.ClockTime = static_cast<double>(day.Instant.CivilSeconds() -
                                          LocalSecondsOf(input.DateSerial, 0)) /
                      kSecondsPerDay;
    modelResult = day.ModelResult;
    // The lines show the events the date's row holds: every one the report shows is on it.
    shown = ShownResultOf(row);
    if (row.HasSkyline) {
      const auto event = [](const TDayEvent& e) {
        TSunEvent out;
        out.Present = e.Present;
        out.ClockHours = e.Hours;
        out.AzimuthDeg = e.Azimuth;
        return out;
      };
      extras.Skyline = TReportExtras::TSkylineDay{place.Settings->Horizon->Name(),
                                                  event(row.VisibleSunrise),
                                                  event(row.VisibleSunset), row.DirectSunHours};
    }
  }
  picture.Plot.PlotMode = TPlotMode::SunPath;
  picture.Model = model;
  picture.Input = input;
  picture.Result = modelResult;
  picture.Settings = place.Settings;
  if (!options.Json) {
    for (const std::string& line : SunReportLines(input, shown, model, run.Regional, extras)) {
      text << line << '\n';
    }
  }
}

// The analemma of the observation as the window runs it; with an IANA zone, sampled in GMT at
// the entered instant's UTC time of day.
void RunAnalemmaReport(const TRunContext& run, const TObservation& observation,
                       std::ostream& text, TPictureSource& picture) {
  const TReportOptions& options = run.Options;
  TObserverInput input = ObserverInputOf(observation);
  if (observation.NamedZone) {
    // The model's sun depends on the clock time less the zone alone: the same figure is sampled
    // at the instant's UTC time of day in GMT, which any offset (+05:45 too) can be given as.
    int64_t utcOfDay = (observation.Instant.UtcSeconds - LocalSecondsOf(input.DateSerial, 0)) %
                       kSecondsPerDay;
    if (utcOfDay < 0) utcOfDay += kSecondsPerDay;
    input.ZoneHours = ZoneHoursOf(kTimeZoneEntries[kGmtZoneIndex]);
    input.DaylightHours = 0;
    input.ClockTime = static_cast<double>(utcOfDay) / kSecondsPerDay;
  }
  const TAnalemmaTrace trace =
      TraceAnalemma(input, observation.Model, observation.Observer,
                    static_cast<TAnalemmaType>(*options.AnalemmaIndex), picture.Plot,
                    kPlotBoxPixels, kPlotBoxPixels);
  const char* viewName = AnalemmaViewName(*options.AnalemmaIndex);
  if (options.Json) {
    text << JsonText(AnalemmaJson(RunInputsOf(observation), viewName, trace));
  } else if (options.Csv) {
    WriteAnalemmaCsv(trace, text);
  } else {
    for (const std::string& line : AnalemmaExplanationLines()) text << line << '\n';
  }
}

// The plot box as the window would paint it after the run, written to --png's file; false with
// the message on `err`. The sun path is sampled here, as the window's paint samples it.
bool WritePlotImage(const TPictureSource& picture, const std::string& path, std::ostream& err) {
  TSunPathSamples sunPath;
  if (picture.Plot.PlotMode == TPlotMode::SunPath) {
    TSunState sun;
    TPositionVector position;
    ApplySunResult(picture.Result, sun, position);
    const TObserverInput& in = picture.Input;
    sunPath = SunPathSamplesOf(picture.Model, QueryOf(in, picture.Settings), sun.RiseTime,
                               sun.SetTime, in.Latitude);
  }
  const QImage image = PaintPlotImage(picture.Plot, sunPath, kWindowPicture);
  std::string cause;
  if (!SavePngAtomically(image, path, cause)) {
    err << kProgramName << ": cannot write " << Quoted(path) << ": " << cause << '\n';
    return false;
  }
  return true;
}

}  // namespace

int RunSingleReport(const TRunContext& run) {
  const TReportOptions& options = run.Options;
  std::ostringstream text;  // reaches `out` only when the whole run succeeded
  std::vector<std::string> notes;
  const int status = WithRunErrorsReported(run.Err, [&] {
    TObservation observation;
    if (!ObservationOf(run, observation)) return 2;
    TPictureSource picture;
    SetPlotGeometry(picture.Plot, kPlotBoxPixels, kPlotBoxPixels);
    picture.Plot.PlotMode = TPlotMode::None;
    if (options.AnalemmaIndex) {
      RunAnalemmaReport(run, observation, text, picture);
    } else {
      RunSunReport(run, observation, text, picture);
    }
    notes = NotesFor(options, observation);
    if (options.PngFile && !WritePlotImage(picture, *options.PngFile, run.Err)) return 1;
    return 0;
  });
  if (status != 0) return status;
  run.Out << text.str();
  const int finished = FinishOutput(run.Out, run.Err);
  if (finished == 0) WriteNotes(options, notes, run.Err);
  return finished;
}

}  // namespace zenthra
