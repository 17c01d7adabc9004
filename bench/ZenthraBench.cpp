// SPDX-License-Identifier: MIT
// How fast Zenthra answers: one solar computation, a whole sun report, an analemma run, the two
// plot paints into a 265 x 265 image through the QPainter surface, one report appended to a
// report area that already holds 10,000 reports together with the repaint it asks for, the
// window from process start to its first painted frame (a first start and a returning user's),
// zenthra-report's year table, as computation and as a whole process beside one report's, and
// its --city process; the place database's loading and one keystroke of its completion; the
// charts: the year of daylight and the sun path computed and written as a 1600 x 1000 PNG,
// their redraw after a change of the inputs, and zenthra-report --chart as a process. Run by
// scripts/bench; after Google Benchmark's own lines it prints a table of the medians against
// the targets.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chart/ChartExport.h"
#include "chart/Charts.h"
#include "days/DayRow.h"
#include "core/DateSerial.h"
#include "report/NamedZone.h"
#include "core/Inputs.h"
#include "core/Moon.h"
#include "core/PreciseSun.h"
#include "core/SunModel.h"
#include "app/SunState.h"
#include "app/WindowState.h"
#include "plot/Analemma.h"
#include "plot/PlotPaint.h"
#include "places/PlaceDatabase.h"
#include "plot/QPainterSurface.h"
#include "report/SunReport.h"
#include "app/HeadlessView.h"
#include "app/WindowDefaults.h"
#include "ui/Application.h"
#include "ui/ChartWindow.h"
#include "ui/Controls.h"
#include "ui/SystemClock.h"
#include "ui/U_Zenthra2.h"

#ifndef ZENTHRA_FIRST_FRAME_PROGRAM
#error "ZENTHRA_FIRST_FRAME_PROGRAM must name the first-frame program"
#endif
#ifndef ZENTHRA_REPORT_PROGRAM
#error "ZENTHRA_REPORT_PROGRAM must name zenthra-report"
#endif

extern char** environ;

namespace zenthra {
namespace {

constexpr int kReportsInArea = 10'000;

// The date the benchmarks use, the window's stored 16 May 2001: the headless view's date.
constexpr double kDefaultDate = 37027;

void BM_ComputeSun(benchmark::State& run) {
  TSunState sun;
  TPositionVector position;
  const long double lon = -(70 + 11 / 60.0L);
  const long double lat = 32 + 45 / 60.0L + 22 / 3600.0L;
  for (auto _ : run) {
    ComputeSun(136, lon, lat, 12, -5, 0, sun, position);
    benchmark::DoNotOptimize(sun);
    benchmark::DoNotOptimize(position);
  }
}
BENCHMARK(BM_ComputeSun);

// The same place and time on the days the analemma samples (5, 10, ... 370), one day per call:
// the model's cost over the year, where its sines and cosines meet larger arguments.
void BM_ComputeSunSampleDays(benchmark::State& run) {
  TSunState sun;
  TPositionVector position;
  const long double lon = -(70 + 11 / 60.0L);
  const long double lat = 32 + 45 / 60.0L + 22 / 3600.0L;
  int32_t sample = 0;
  for (auto _ : run) {
    sample = sample % 74 + 1;
    ComputeSun(5 * sample, lon, lat, 12, -5, 0, sun, position);
    benchmark::DoNotOptimize(sun);
    benchmark::DoNotOptimize(position);
  }
}
BENCHMARK(BM_ComputeSunSampleDays);

// "Compute Sunrise/Sunset" without the window: gathering the inputs, the model, the lines.
void BM_SunReport(benchmark::State& run) {
  TZenthraState state = FirstActivatedState();
  THeadlessView view;
  for (auto _ : run) {
    view.Report.clear();
    ShowBtnClick(state, view);
    benchmark::DoNotOptimize(view.Report.data());
  }
  if (view.Report.size() != 12) run.SkipWithError("the report is not 12 lines");
}
BENCHMARK(BM_SunReport);

void BM_AnalemmaRun(benchmark::State& run) {
  TZenthraState state = FirstActivatedState();
  THeadlessView view;
  for (auto _ : run) {
    AnalemmaBtnClick(state, view);
    benchmark::DoNotOptimize(state.Plot.AnalemmaPoints.data());
  }
  if (state.Plot.AnalemmaPoints.empty()) run.SkipWithError("the analemma has no points");
}
BENCHMARK(BM_AnalemmaRun);

// Everything the report needs from the precise model for one date: sunrise, sunset, both
// twilights, the transit with its altitude, and the sun at the entered instant.
void BM_PreciseSun(benchmark::State& run) {
  const double lon = -(70 + 11 / 60.0);
  const double lat = 32 + 45 / 60.0 + 22 / 3600.0;
  for (auto _ : run) {
    TPreciseSun sun = ComputePreciseSun({2001, 5, 16}, 12, lon, lat, -5, 0);
    benchmark::DoNotOptimize(sun);
  }
}
BENCHMARK(BM_PreciseSun);

// The same over the days of a year and a spread of latitudes, polar days and nights included.
void BM_PreciseSunSpread(benchmark::State& run) {
  const double lon = -(70 + 11 / 60.0);
  int32_t sample = 0;
  for (auto _ : run) {
    sample = (sample + 1) % (73 * 5);
    const TCivilDate date = DecodeDateSerial(EncodeDateSerial(2026, 1, 1) + 5 * (sample % 73));
    const double lat = -70.0 + 35.0 * (sample / 73);
    TPreciseSun sun = ComputePreciseSun(date, 12, lon, lat, -5, 0);
    benchmark::DoNotOptimize(sun);
  }
}
BENCHMARK(BM_PreciseSunSpread);

// Every event of a date as the day result holds them: the horizon, the three twilights, the
// blue and golden hours' bounds, the transit and the instant (at most 1.5 times BM_PreciseSun).
void BM_PreciseDayResult(benchmark::State& run) {
  const TSunQuery query{{2001, 136}, -(70 + 11 / 60.0L),
                        LatitudeTermsOf(32 + 45 / 60.0L + 22 / 3600.0L), 12, -5, 0};
  TSunResult result;
  for (auto _ : run) {
    ComputeSunResult(TSunModel::Precise, query, result);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_PreciseDayResult);

// The same over BM_PreciseSunSpread's days and latitudes.
void BM_PreciseDayResultSpread(benchmark::State& run) {
  TSunResult result;
  int32_t sample = 0;
  for (auto _ : run) {
    sample = (sample + 1) % (73 * 5);
    const TSunQuery query{{2026, 1 + 5 * (sample % 73)}, -(70 + 11 / 60.0L),
                          LatitudeTermsOf(-70.0L + 35.0L * (sample / 73)), 12, -5, 0};
    ComputeSunResult(TSunModel::Precise, query, result);
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_PreciseDayResultSpread);

// The Moon's rise, set and transit of a date (every crossing of the window) and its place at the
// entered instant: at most 10 us.
void BM_MoonDay(benchmark::State& run) {
  const double lon = -(70 + 11 / 60.0);
  const double lat = 32 + 45 / 60.0 + 22 / 3600.0;
  for (auto _ : run) {
    TMoonDay moon = ComputeMoonDay({2001, 5, 16}, 12, lon, lat, -5, 0);
    benchmark::DoNotOptimize(moon);
  }
}
BENCHMARK(BM_MoonDay);

// The same over the days of a year and latitudes 70 S to 70 N, skimming moons included.
void BM_MoonDaySpread(benchmark::State& run) {
  const double lon = -(70 + 11 / 60.0);
  int32_t sample = 0;
  for (auto _ : run) {
    sample = (sample + 1) % (73 * 5);
    const TCivilDate date = DecodeDateSerial(EncodeDateSerial(2026, 1, 1) + 5 * (sample % 73));
    const double lat = -70.0 + 35.0 * (sample / 73);
    TMoonDay moon = ComputeMoonDay(date, 12, lon, lat, -5, 0);
    benchmark::DoNotOptimize(moon);
  }
}
BENCHMARK(BM_MoonDaySpread);

// The principal phase of a date, if one falls in it, over a year of dates (the elongation at the
// window's ends, and the secant steps on the dates of a phase).
void BM_MoonQuarterOnDate(benchmark::State& run) {
  int32_t sample = 0;
  for (auto _ : run) {
    sample = (sample + 1) % 365;
    const TCivilDate date = DecodeDateSerial(EncodeDateSerial(2026, 1, 1) + sample);
    auto quarter = MoonQuarterOnDate(date, -5, 0);
    benchmark::DoNotOptimize(quarter);
  }
}
BENCHMARK(BM_MoonQuarterOnDate);

void BM_PreciseAnalemmaRun(benchmark::State& run) {
  TZenthraState state = FirstActivatedState();
  state.Model = TSunModel::Precise;
  THeadlessView view;
  for (auto _ : run) {
    AnalemmaBtnClick(state, view);
    benchmark::DoNotOptimize(state.Plot.AnalemmaPoints.data());
  }
  if (state.Plot.AnalemmaPoints.empty()) run.SkipWithError("the analemma has no points");
}
BENCHMARK(BM_PreciseAnalemmaRun);

// "Compute Sunrise/Sunset" with the precise model ticked.
void BM_PreciseSunReport(benchmark::State& run) {
  TZenthraState state = FirstActivatedState();
  state.Model = TSunModel::Precise;
  THeadlessView view;
  for (auto _ : run) {
    view.Report.clear();
    ShowBtnClick(state, view);
    benchmark::DoNotOptimize(view.Report.data());
  }
  if (view.Report.size() != 17) run.SkipWithError("the report is not 17 lines");
}
BENCHMARK(BM_PreciseSunReport);

// A table's use of the precise model: a year of consecutive dates at each place of a grid
// (latitudes 70 S to 70 N, four meridians, each in its own whole-hour zone), every date new.
// One iteration is one date; the grid's places follow each other once their year is done.
struct TTableGrid {
  static constexpr int32_t kDays = 365;
  static constexpr double kLatitudes[] = {-70, -50, -30, -10, 10, 30, 50, 70};
  static constexpr double kLongitudes[] = {-122.4, -46.6, 13.4, 116.4};
  static constexpr int32_t kPlaces = 8 * 4;
  int32_t Place = 0;
  int32_t Day = 0;
  double LatitudeDeg() const { return kLatitudes[Place % 8]; }
  double LongitudeDeg() const { return kLongitudes[Place / 8]; }
  double ZoneHours() const { return std::round(LongitudeDeg() / 15); }
  void Next() {
    if (++Day == kDays) {
      Day = 0;
      Place = (Place + 1) % kPlaces;
    }
  }
};

// The full set a table row shows, as the model finds it: sunrise and sunset, the three
// twilights, the blue and golden hours' bounds (the levels the day result asks for) and noon.
void BM_PreciseTableDates(benchmark::State& run) {
  const double further[] = {kNauticalTwilightAltitudeDeg, kAstronomicalTwilightAltitudeDeg, -4.0,
                            6.0};
  TPreciseOptions options;
  options.LevelsDeg = further;
  std::array<TCrossings, 4> levels;
  TTableGrid grid;
  const double first = EncodeDateSerial(2026, 1, 1);
  for (auto _ : run) {
    const TCivilDate date = DecodeDateSerial(first + grid.Day);
    TPreciseSun sun = ComputePreciseSun(date, 12, grid.LongitudeDeg(), grid.LatitudeDeg(),
                                        grid.ZoneHours(), 0, options, levels);
    benchmark::DoNotOptimize(sun);
    benchmark::DoNotOptimize(levels);
    grid.Next();
  }
}
BENCHMARK(BM_PreciseTableDates);

// The same through the day result, as a table's rows fill it (every level, the transit, the
// events' instants and the instant).
void BM_PreciseTableDayResults(benchmark::State& run) {
  TSunResult result;
  TTableGrid grid;
  for (auto _ : run) {
    const TSunQuery query{{2026, 1 + grid.Day},
                          grid.LongitudeDeg(),
                          LatitudeTermsOf(grid.LatitudeDeg()),
                          12,
                          grid.ZoneHours(),
                          0};
    ComputeSunResult(TSunModel::Precise, query, result);
    benchmark::DoNotOptimize(result);
    grid.Next();
  }
}
BENCHMARK(BM_PreciseTableDayResults);

// Many positions of one date from one evaluation of the date (TPreciseDay): the date's
// evaluation and 1440 positions, one a minute, at the grid's places through a year. The
// counter "per_position" is the time a position costs, the date's evaluation included.
void BM_PrecisePositionsOfDate(benchmark::State& run) {
  constexpr int32_t kPositions = 1440;
  TTableGrid grid;
  const double first = EncodeDateSerial(2026, 1, 1);
  for (auto _ : run) {
    const TPreciseDay day(DecodeDateSerial(first + grid.Day), grid.LongitudeDeg(),
                          grid.LatitudeDeg(), grid.ZoneHours(), 0);
    for (int32_t i = 0; i < kPositions; ++i) {
      TPrecisePosition p = day.PositionAt(i / 60.0);
      benchmark::DoNotOptimize(p);
    }
    grid.Next();
  }
  run.counters["per_position"] = benchmark::Counter(
      static_cast<double>(kPositions), benchmark::Counter::kIsIterationInvariantRate |
                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrecisePositionsOfDate)->Unit(benchmark::kMicrosecond);

// The same positions, each from its own evaluation of the series (PrecisePositionAt).
void BM_PrecisePositionsEachAlone(benchmark::State& run) {
  constexpr int32_t kPositions = 1440;
  TTableGrid grid;
  const double first = EncodeDateSerial(2026, 1, 1);
  for (auto _ : run) {
    const TCivilDate date = DecodeDateSerial(first + grid.Day);
    for (int32_t i = 0; i < kPositions; ++i) {
      TPrecisePosition p = PrecisePositionAt(date, i / 60.0, grid.LongitudeDeg(),
                                             grid.LatitudeDeg(), grid.ZoneHours(), 0);
      benchmark::DoNotOptimize(p);
    }
    grid.Next();
  }
  run.counters["per_position"] = benchmark::Counter(
      static_cast<double>(kPositions), benchmark::Counter::kIsIterationInvariantRate |
                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrecisePositionsEachAlone)->Unit(benchmark::kMicrosecond);


// One paint of the plot box as the window does it: the box cleared to the window's face, a
// painter on it, the drawing surface over the painter and the plot painting.
void PaintLoop(benchmark::State& run, TZenthraState& state, const THeadlessView& view) {
  QImage image(kPlotBoxPixels, kPlotBoxPixels, QImage::Format_RGB32);
  const QColor face(kWindowFace.R, kWindowFace.G, kWindowFace.B);
  for (auto _ : run) {
    image.fill(face);
    QPainter painter(&image);
    TQPainterSurface surface(painter);
    PBoxPaint(state, view, surface);
  }
  benchmark::DoNotOptimize(image.constBits());
}

void BM_SunPathPaint(benchmark::State& run) {
  TZenthraState state = FirstActivatedState();
  THeadlessView view;
  ShowBtnClick(state, view);
  PaintLoop(run, state, view);
}
BENCHMARK(BM_SunPathPaint);

void BM_AnalemmaPaint(benchmark::State& run) {
  TZenthraState state = FirstActivatedState();
  THeadlessView view;
  AnalemmaBtnClick(state, view);
  PaintLoop(run, state, view);
}
BENCHMARK(BM_AnalemmaPaint);

// A year table's computation: the 365 day rows of 2026 for the window's default place in its
// default zone, every row through ComputeDayRow as zenthra-report --year computes it.
void BM_YearTable(benchmark::State& run) {
  const TDayPlace place = DayPlaceOf(-(70 + 11 / 60.0L), 32 + 45 / 60.0L + 22 / 3600.0L);
  const TZoneClock clock = TZoneClock::Fixed(-5, 0);
  const double first = EncodeDateSerial(2026, 1, 1);
  int64_t risen = 0;
  for (auto _ : run) {
    for (double serial = first; serial < first + 365; ++serial) {
      const TDayRow row = ComputeDayRow(place, serial, clock);
      risen += row.Sunrise.Present;
      benchmark::DoNotOptimize(row);
    }
  }
  if (risen != 365 * run.iterations()) run.SkipWithError("a date without its sunrise");
}
BENCHMARK(BM_YearTable)->Unit(benchmark::kMillisecond);

// zenthra-report as a user runs it, from its start to its exit, its output into /dev/null.
void RunReportProcess(benchmark::State& run, std::vector<std::string> args) {
  args.insert(args.begin(), ZENTHRA_REPORT_PROGRAM);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto _ : run) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned == 0) waitpid(child, &status, 0);
    const auto done = std::chrono::steady_clock::now();
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      run.SkipWithError("zenthra-report did not succeed");
      return;
    }
    run.SetIterationTime(std::chrono::duration<double>(done - start).count());
  }
}
void BM_ReportProcess(benchmark::State& run) {
  RunReportProcess(run, {"--date", "2001-05-16"});
}
BENCHMARK(BM_ReportProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
void BM_YearTableProcess(benchmark::State& run) { RunReportProcess(run, {"--year", "2026"}); }
BENCHMARK(BM_YearTableProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
// A year of the precise model's table, and of its list of events (at most 1.2 times the table):
// every level of every date in Berlin's zone, both changes of its clocks included.
void BM_PreciseYearTableProcess(benchmark::State& run) {
  RunReportProcess(run, {"--precise", "--year", "2026", "--tz", "Europe/Berlin", "--place",
                         "52.52,13.405", "--csv"});
}
BENCHMARK(BM_PreciseYearTableProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_PreciseYearEventsProcess(benchmark::State& run) {
  RunReportProcess(run, {"--precise", "--year", "2026", "--tz", "Europe/Berlin", "--place",
                         "52.52,13.405", "--csv", "--events"});
}
BENCHMARK(BM_PreciseYearEventsProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
// The same report for a place by name, looked up in the installed location data.
void BM_CityProcess(benchmark::State& run) {
  RunReportProcess(run, {"--city", "Berlin, Germany", "--date", "2001-05-16"});
}
BENCHMARK(BM_CityProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The place database over the installed location data (Debian's libgweather-4-common): read
// whole, as a window's place search reads it once; only the cities of one name, as --city reads
// them; and one keystroke of the completion, the prefixes of a name typed one by one.
bool HasLocations(benchmark::State& run) {
  if (QFile::exists(QString::fromLatin1(kDebianLocationsPath))) return true;
  run.SkipWithError("no location data (libgweather-4-common)");
  return false;
}
void BM_PlaceLoad(benchmark::State& run) {
  if (!HasLocations(run)) return;
  for (auto _ : run) {
    const TPlaceDatabase places = LoadPlaceDatabase(QString::fromLatin1(kDebianLocationsPath));
    benchmark::DoNotOptimize(places.Places().data());
  }
}
BENCHMARK(BM_PlaceLoad)->Unit(benchmark::kMillisecond);
void BM_PlaceLoadForName(benchmark::State& run) {
  if (!HasLocations(run)) return;
  TPlaceReading reading;
  reading.PlacesFitting = QStringLiteral("Berlin, Germany");
  for (auto _ : run) {
    const TPlaceDatabase places =
        LoadPlaceDatabase(QString::fromLatin1(kDebianLocationsPath), reading);
    if (places.Find(*reading.PlacesFitting).Place == nullptr) run.SkipWithError("no Berlin");
  }
}
BENCHMARK(BM_PlaceLoadForName)->Unit(benchmark::kMillisecond);
void BM_PlaceComplete(benchmark::State& run) {
  if (!HasLocations(run)) return;
  const TPlaceDatabase places = LoadPlaceDatabase(QString::fromLatin1(kDebianLocationsPath));
  const QString name = QStringLiteral("Springfield, Illinois");
  qsizetype typed = 0;
  for (auto _ : run) {
    typed = typed % name.size() + 1;
    const std::vector<const TPlace*> offered = places.Complete(name.left(typed), 10);
    if (offered.empty()) run.SkipWithError("nothing offered");
  }
}
BENCHMARK(BM_PlaceComplete);

// The charts' request: Berlin on midsummer's day 2026 at 15:00, in its zone with both changes
// of the clocks; the zone's clock is worked out as part of each request.
TChartRequest ChartRequestAt(double latitude, double longitude) {
  TChartRequest request;
  request.LatitudeDeg = latitude;
  request.LongitudeDeg = longitude;
  request.PickedSerial = EncodeDateSerial(2026, 6, 21);
  request.PickedSecondsOfDay = 15 * 3600;
  request.Clock = ZoneClockOf(QTimeZone("Europe/Berlin"), EncodeDateSerial(2026, 1, 1),
                                     EncodeDateSerial(2026, 12, 31));
  request.ZoneName = "Europe/Berlin";
  return request;
}

// A chart computed and written as the bytes of a 1600 x 1000 PNG, as zenthra-report --chart
// makes it.
void ChartPng(benchmark::State& run, TChartKind kind) {
  for (auto _ : run) {
    const TChart chart = ChartOf(kind, ChartRequestAt(52.52, 13.405));
    QByteArray png;
    std::string cause;
    if (!ChartFileBytes(chart, TChartFormat::Png, {1600, 1000}, png, cause)) {
      run.SkipWithError(cause.c_str());
      return;
    }
    benchmark::DoNotOptimize(png.data());
  }
}
void BM_YearChartPng(benchmark::State& run) { ChartPng(run, TChartKind::Year); }
BENCHMARK(BM_YearChartPng)->Unit(benchmark::kMillisecond);
void BM_SunPathPng(benchmark::State& run) { ChartPng(run, TChartKind::SunPath); }
BENCHMARK(BM_SunPathPng)->Unit(benchmark::kMillisecond);
void BM_SunPathCylindricalPng(benchmark::State& run) {
  ChartPng(run, TChartKind::SunPathCylindrical);
}
BENCHMARK(BM_SunPathCylindricalPng)->Unit(benchmark::kMillisecond);

// The sun-path chart's data (thirteen dates' paths, the hour lines through the year, the
// entered instant: about 5,000 positions), computed afresh.
void BM_SunPathData(benchmark::State& run) {
  const TChartRequest request = ChartRequestAt(52.52, 13.405);
  for (auto _ : run) {
    TSunPathData data = SunPathDataOf(request, nullptr);
    benchmark::DoNotOptimize(data.HighestAltitudeDeg);
  }
}
BENCHMARK(BM_SunPathData)->Unit(benchmark::kMillisecond);

// A chart window's redraw after a change of the inputs: the data of the new request (with the
// earlier data, as the window keeps them) and the paint into a 1200 x 800 image. A change of the
// place computes the year anew; one of the date within the year keeps the year's data.
template <typename Data>
void ChartRedraw(benchmark::State& run, bool newPlace,
                 Data (*compute)(const TChartRequest&, const Data*),
                 TChart (*chartOf)(std::shared_ptr<const Data>)) {
  QImage image(1200, 800, QImage::Format_RGB32);
  Data earlier = compute(ChartRequestAt(52.52, 13.405), nullptr);
  bool flip = false;
  for (auto _ : run) {
    flip = !flip;
    TChartRequest request = ChartRequestAt(flip && newPlace ? 48.14 : 52.52, 13.405);
    if (!newPlace) request.PickedSerial += flip ? 40 : 0;
    auto data = std::make_shared<const Data>(compute(request, &earlier));
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintChart(painter, chartOf(data), {1200, 800});
    painter.end();
    earlier = *data;
    benchmark::DoNotOptimize(image.constBits());
  }
}
TChart YearChartOf(std::shared_ptr<const TYearChartData> data) { return ChartOf(std::move(data)); }
TChart PolarChartOf(std::shared_ptr<const TSunPathData> data) {
  return ChartOf(std::move(data), TSkyProjection::Polar);
}
void BM_YearChartPlaceChange(benchmark::State& run) {
  ChartRedraw<TYearChartData>(run, true, YearChartDataOf, YearChartOf);
}
BENCHMARK(BM_YearChartPlaceChange)->Unit(benchmark::kMillisecond);
void BM_SunPathPlaceChange(benchmark::State& run) {
  ChartRedraw<TSunPathData>(run, true, SunPathDataOf, PolarChartOf);
}
BENCHMARK(BM_SunPathPlaceChange)->Unit(benchmark::kMillisecond);
void BM_SunPathDateChange(benchmark::State& run) {
  ChartRedraw<TSunPathData>(run, false, SunPathDataOf, PolarChartOf);
}
BENCHMARK(BM_SunPathDateChange)->Unit(benchmark::kMillisecond);

// zenthra-report --chart year and --chart sunpath as processes, each PNG into a scratch file
// (at most 3 times one report's process).
void ChartProcess(benchmark::State& run, const char* kind) {
  const std::string png =
      (std::filesystem::temp_directory_path() / ("zenthra-bench-" + std::to_string(getpid()) +
                                                 ".png"))
          .string();
  RunReportProcess(run, {"--chart", kind, "--place", "52.52,13.405", "--tz", "Europe/Berlin",
                         "--date", "2026-06-21", "--png", png});
  std::filesystem::remove(png);
}
void BM_ChartProcess(benchmark::State& run) { ChartProcess(run, "year"); }
BENCHMARK(BM_ChartProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
void BM_SunPathChartProcess(benchmark::State& run) { ChartProcess(run, "sunpath"); }
BENCHMARK(BM_SunPathChartProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The window's clock: noon of the day the benchmarks use.
class TFixedClock : public ui::ISystemClock {
 public:
  bool HasTimeZoneInfo() const override { return true; }
  bool DaylightInEffect() const override { return false; }
  int32_t BiasMinutes() const override { return 300; }
  int32_t DaylightBiasMinutes() const override { return -60; }
  std::string ZoneId() const override { return "America/New_York"; }
  double LocalNow() const override { return kDefaultDate + 0.5; }
  // Noon at UTC-5: 17:00 UTC.
  int64_t UtcNowMilliseconds() const override {
    constexpr int64_t kSecondsAtFive = 17 * 3600;
    return LocalSecondsOf(kDefaultDate, kSecondsAtFive) * 1000;
  }
};

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
  ~TPaintCounter() override { m_widget->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Count;
    return false;
  }
  int64_t Count = 0;

 private:
  QWidget* m_widget;
};

// A click on "Compute Sunrise/Sunset" in a window whose report area already holds 10,000
// reports: the report appended to Memo1, then the repaint the window asks for (the report
// area scrolled to its end and the plot box's sun path), until nothing is left to paint.
void BM_AppendReportTo10000(benchmark::State& run) {
  ui::TForm1 form(TRegionalSettings{}, std::make_unique<TFixedClock>());
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) {
    run.SkipWithError("the window was not shown");
    return;
  }
  for (int i = 0; i < kReportsInArea; ++i) form.ShowBtnClick();
  QCoreApplication::processEvents();
  TPaintCounter memoPaints(form.Memo1->viewport());
  TPaintCounter plotPaints(form.PBox);
  const int linesBefore = form.Memo1->blockCount();
  for (auto _ : run) {
    form.ShowBtn->click();
    // The window system's turn: the repaints the click asked for are done before it returns.
    QCoreApplication::processEvents();
  }
  if (form.Memo1->blockCount() <= linesBefore) run.SkipWithError("nothing was appended");
  if (memoPaints.Count < run.iterations() || plotPaints.Count < run.iterations()) {
    run.SkipWithError("a click was not followed by the repaint of the report area and plot box");
  }
  run.counters["lines"] = form.Memo1->blockCount();
}
BENCHMARK(BM_AppendReportTo10000)->Unit(benchmark::kMillisecond)->Iterations(50);

// The settings file of a returning user in `folder`, as the window writes it when it closes: a
// place of its own, a zone by its name, the precise model with an elevation, another view.
void StoreReturningUsersSettings(const QString& folder) {
  QSettings stored(QDir(folder).filePath(QStringLiteral("Zenthra/Zenthra.conf")),
                   QSettings::IniFormat);
  stored.setValue(QStringLiteral("place/latitude"), QStringLiteral("52 31"));
  stored.setValue(QStringLiteral("place/northSouth"), 0);
  stored.setValue(QStringLiteral("place/longitude"), QStringLiteral("13 24"));
  stored.setValue(QStringLiteral("place/eastWest"), 0);
  stored.setValue(QStringLiteral("zone/name"), QStringLiteral("Europe/Berlin"));
  stored.setValue(QStringLiteral("daylight/index"), 0);
  stored.setValue(QStringLiteral("model/precise"), true);
  stored.setValue(QStringLiteral("model/elevationMetres"), 34.5);
  stored.setValue(QStringLiteral("analemma/view"), 1);
  stored.setValue(QStringLiteral("window/position"), QPoint(40, 50));
  stored.sync();
}

// The charts' window after an input change: the main window's latitude typed anew (its sun
// report repeated), the shown tab's chart computed for it with the precise model and painted at
// the window's first size, until nothing is left to paint.
void ChartWindowFollow(benchmark::State& run, TChartKind kind) {
  ui::TForm1 form(TRegionalSettings{}, std::make_unique<TFixedClock>());
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) {
    run.SkipWithError("the window was not shown");
    return;
  }
  form.ChartsBtn->click();
  ui::TChartWindow* charts = form.ChartWindow();
  charts->ShowKind(kind);
  if (!QTest::qWaitForWindowExposed(charts)) {
    run.SkipWithError("the charts' window was not shown");
    return;
  }
  QCoreApplication::processEvents();
  ui::TChartView* view = charts->ViewOf(kind);
  TPaintCounter paints(view);
  const QString latitudes[] = {QStringLiteral("52 30"), QStringLiteral("52 31")};
  size_t typed = 0;
  for (auto _ : run) {
    form.LatEdt->setText(latitudes[typed++ % 2]);
    // The window system's turn: the repaint the change asked for is done before it returns.
    QCoreApplication::processEvents();
  }
  if (paints.Count < run.iterations() || view->Chart() == nullptr) {
    run.SkipWithError("a change was not followed by the chart's repaint");
  }
  run.counters["width"] = view->width();
  run.counters["height"] = view->height();
}
void BM_ChartWindowFollowYear(benchmark::State& run) { ChartWindowFollow(run, TChartKind::Year); }
BENCHMARK(BM_ChartWindowFollowYear)->Unit(benchmark::kMillisecond)->Iterations(40);
void BM_ChartWindowFollowSunPath(benchmark::State& run) {
  ChartWindowFollow(run, TChartKind::SunPath);
}
BENCHMARK(BM_ChartWindowFollowSunPath)->Unit(benchmark::kMillisecond)->Iterations(40);

// The window's program from its start to its first painted frame, under the offscreen
// platform: a fresh process each time, its own report of the frame read from a pipe. Its
// settings are in a folder of the benchmark's own (XDG_CONFIG_HOME), never the user's: none
// stored, a first start each time, or a returning user's.
void FirstFrameRuns(benchmark::State& run, bool returningUser) {
  const QTemporaryDir config;
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::string(*entry).rfind("XDG_CONFIG_HOME=", 0) != 0) environment.emplace_back(*entry);
  }
  environment.push_back("XDG_CONFIG_HOME=" + config.path().toStdString());
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  for (auto _ : run) {
    // What the program stored as it ended is put back as it was before.
    run.PauseTiming();
    QDir(config.path()).removeRecursively();
    QDir().mkpath(config.path());
    if (returningUser) StoreReturningUsersSettings(config.path());
    run.ResumeTiming();
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
      run.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char program[] = ZENTHRA_FIRST_FRAME_PROGRAM;
    char* argv[] = {program, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string said;
    char buffer[64];
    for (ssize_t got; spawned == 0 && said.find('\n') == std::string::npos &&
                      (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
      said.append(buffer, static_cast<size_t>(got));
    }
    const auto painted = std::chrono::steady_clock::now();
    close(pipeEnds[0]);
    int status = 0;
    if (spawned == 0) waitpid(child, &status, 0);
    if (spawned != 0 || said.rfind("painted", 0) != 0 || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      run.SkipWithError("the window program did not report its first frame");
      return;
    }
    run.SetIterationTime(std::chrono::duration<double>(painted - start).count());
  }
}

void BM_FirstFrame(benchmark::State& run) { FirstFrameRuns(run, false); }
BENCHMARK(BM_FirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FirstFrameRemembered(benchmark::State& run) { FirstFrameRuns(run, true); }
BENCHMARK(BM_FirstFrameRemembered)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Collects the medians (or the single run's figure) while the console shows every line.
class TMedianReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, so that a log or a pipe holds plain text.
  TMedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) {
        Failed[r.run_name.function_name] = r.error_message;
        continue;
      }
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      const bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
      if (!median && !single) continue;
      Medians[r.run_name.function_name] =
          r.GetAdjustedRealTime() * NanosecondsPer(r.time_unit);
    }
  }

  static double NanosecondsPer(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1;
    }
  }

  std::map<std::string, double> Medians;  // nanoseconds
  std::map<std::string, std::string> Failed;
};

std::string Figure(double ns) {
  char text[32];
  if (ns >= 1e6) {
    std::snprintf(text, sizeof text, "%.2f ms", ns / 1e6);
  } else if (ns >= 1e3) {
    std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.0f ns", ns);
  }
  return text;
}

// The table of medians with the targets; false when a run failed.
bool PrintTable(const TMedianReporter& reporter) {
  struct TRow {
    const char* Name;
    const char* What;
    double TargetNs;           // 0: no target
    const char* TargetText;
    double RatioBaseNs = 0;    // shown as "(n x)" of this, when set
  };
  const auto& m = reporter.Medians;
  const double computeSun = m.count("BM_ComputeSun") ? m.at("BM_ComputeSun") : 0;
  const double analemmaRun = m.count("BM_AnalemmaRun") ? m.at("BM_AnalemmaRun") : 0;
  const double reportProcess = m.count("BM_ReportProcess") ? m.at("BM_ReportProcess") : 0;
  const double firstFrame = m.count("BM_FirstFrame") ? m.at("BM_FirstFrame") : 0;
  const double preciseTable =
      m.count("BM_PreciseYearTableProcess") ? m.at("BM_PreciseYearTableProcess") : 0;
  const TRow rows[] = {
      {"BM_ComputeSun", "one ComputeSun (16 May, noon, the default place)", 0, ""},
      {"BM_ComputeSunSampleDays", "one ComputeSun, mean over the analemma's 74 days", 0, ""},
      {"BM_SunReport", "sun report (gathering, model, lines)", 0, ""},
      {"BM_AnalemmaRun", "analemma run", 80 * computeSun, "< 80 x ComputeSun", computeSun},
      {"BM_PreciseSun", "precise model: a date's events and the instant", 4 * computeSun,
       "<= 4 x ComputeSun", computeSun},
      {"BM_PreciseSunSpread", "the same over a year and latitudes 70 S to 70 N", 4 * computeSun,
       "<= 4 x ComputeSun", computeSun},
      {"BM_PreciseSunReport", "sun report with the precise model", 0, "", computeSun},
      {"BM_MoonDay", "moon: a date's rise, set, transit and the instant", 10e3, "<= 10 us"},
      {"BM_MoonDaySpread", "the same over a year and latitudes 70 S to 70 N", 10e3, "<= 10 us"},
      {"BM_MoonQuarterOnDate", "moon: the principal phase of a date, over a year", 0, ""},
      {"BM_PreciseTableDates", "precise model: a table's date, every level (year x grid)", 2000,
       "<= 2.0 us"},
      {"BM_PreciseTableDayResults", "the same through the day result", 0, ""},
      {"BM_PrecisePositionsOfDate", "a date's evaluation and 1440 of its positions", 144e3,
       "<= 0.1 us a position"},
      {"BM_PrecisePositionsEachAlone", "1440 positions, each evaluated alone", 0, ""},
      {"BM_SunPathData", "sun-path chart's data (about 5,000 positions)", 2e6, "<= 2 ms"},
      {"BM_PreciseAnalemmaRun", "precise analemma run", 4 * analemmaRun,
       "<= 4 x analemma run", analemmaRun},
      {"BM_SunPathPaint", "sun-path paint, 265 x 265 QImage", 1e6, "< 1 ms"},
      {"BM_AnalemmaPaint", "analemma paint, 265 x 265 QImage", 0, ""},
      {"BM_AppendReportTo10000", "append a report to 10,000 + repaint", 16e6, "< 16 ms"},
      {"BM_ChartWindowFollowYear", "charts' window: an input changed, year chart redrawn", 50e6,
       "< 50 ms"},
      {"BM_ChartWindowFollowSunPath", "charts' window: an input changed, sun path redrawn",
       50e6, "< 50 ms"},
      {"BM_FirstFrame", "process start to first painted frame", 300e6, "< 300 ms"},
      {"BM_FirstFrameRemembered", "the same with a returning user's settings", 1.1 * firstFrame,
       "<= 1.1 x a first start", firstFrame},
      {"BM_YearTable", "year table, 365 day rows (computation)", 2e6, "< 2 ms"},
      {"BM_ReportProcess", "zenthra-report process, one report", 0, ""},
      {"BM_YearTableProcess", "zenthra-report process, year table", 2 * reportProcess,
       "< 2 x one report's process", reportProcess},
      {"BM_CityProcess", "zenthra-report process, --city \"Berlin, Germany\"", 2 * reportProcess,
       "< 2 x one report's process", reportProcess},
      {"BM_PreciseYearTableProcess", "zenthra-report process, a year's precise table", 0, "",
       reportProcess},
      {"BM_PreciseYearEventsProcess", "zenthra-report process, a year's precise --events",
       1.2 * preciseTable, "<= 1.2 x the precise table's process", preciseTable},
      {"BM_PlaceLoad", "place database, the whole location data", 0, ""},
      {"BM_PlaceLoadForName", "place database, the places of one search (--city)", 0, ""},
      {"BM_PlaceComplete", "one keystroke of the place completion", 20e6, "< 20 ms"},
      {"BM_YearChartPng", "year chart: 365 dates' events, drawn, 1600 x 1000 PNG", 100e6,
       "< 100 ms"},
      {"BM_SunPathPng", "sun-path diagram (polar): computed, drawn, 1600 x 1000 PNG", 100e6,
       "< 100 ms"},
      {"BM_SunPathCylindricalPng", "the same, cylindrical", 100e6, "< 100 ms"},
      {"BM_YearChartPlaceChange", "chart redraw after a new place: year chart, 1200 x 800",
       50e6, "< 50 ms"},
      {"BM_SunPathPlaceChange", "chart redraw after a new place: sun path, 1200 x 800", 50e6,
       "< 50 ms"},
      {"BM_SunPathDateChange", "chart redraw after a new date: sun path, 1200 x 800", 50e6,
       "< 50 ms"},
      {"BM_ChartProcess", "zenthra-report process, year chart PNG", 3 * reportProcess,
       "<= 3 x one report's process", reportProcess},
      {"BM_SunPathChartProcess", "zenthra-report process, sun-path chart PNG", 3 * reportProcess,
       "<= 3 x one report's process", reportProcess},
  };
  bool allRan = true;
  std::printf("\n| measurement | median | target | met |\n|---|---|---|---|\n");
  for (const TRow& row : rows) {
    std::string median = "not run";
    std::string met = row.TargetNs > 0 ? "no" : "-";
    if (reporter.Failed.count(row.Name)) {
      median = "failed: " + reporter.Failed.at(row.Name);
      allRan = false;
    } else if (m.count(row.Name)) {
      const double ns = m.at(row.Name);
      median = Figure(ns);
      if (row.TargetNs > 0) {
        met = ns <= row.TargetNs ? "yes" : "no";
      }
      if (row.RatioBaseNs > 0) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, " (%.1f x)", ns / row.RatioBaseNs);
        median += ratio;
      }
    } else {
      continue;  // filtered out
    }
    std::printf("| %s | %s | %s | %s |\n", row.What, median.c_str(),
                row.TargetNs > 0 ? row.TargetText : "-", met.c_str());
  }
  return allRan;
}

}  // namespace
}  // namespace zenthra

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  zenthra::ui::TZenthraApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zenthra"));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  zenthra::TMedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return zenthra::PrintTable(reporter) ? 0 : 1;
}
