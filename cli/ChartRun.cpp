// SPDX-License-Identifier: MIT
#include "cli/ChartRun.h"

#include <QByteArray>
#include <QImage>

#include <future>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "chart/ChartExport.h"
#include "chart/Charts.h"
#include "chart/AtomicFile.h"
#include "cli/ProgramMessages.h"
#include "cli/RunNotes.h"

namespace zenthra {

namespace {

// Work started on a thread of its own; without a thread to spare, no future (the caller then
// does the work itself).
template <typename TWork>
auto Beside(TWork work) -> std::future<decltype(work())> {
  try {
    return std::async(std::launch::async, std::move(work));
  } catch (const std::system_error&) {
    return {};
  }
}

}  // namespace

int RunChart(const TRunContext& run) {
  const TReportOptions& options = run.Options;
  std::vector<std::string> notes;
  return WithRunErrorsReported(run.Err, [&] {
    TObservation observation;
    if (!ObservationOf(run, observation)) return 2;
    const TChartRequest request = ChartRequestOf(observation);
    const TChartSize size{static_cast<double>(options.ChartWidth),
                          static_cast<double>(options.ChartHeight)};
    // The image's painting starts no thread: where the image leaves no room for a thread's
    // stack, Qt's painting would wait for ever for it. Its one thread is started first; then
    // the chart's data (standard C++ over the model) and the PNG's blank image are made on
    // threads of their own while this one, which paints, loads the fonts (fontconfig's start
    // first): Qt keeps a thread's fonts for that thread.
    std::string threadCause;
    const bool paintingThread = !options.PngFile || KeepOnePaintingThread(threadCause);
    std::future<TChart> data = Beside([&] { return ChartOf(*options.Chart, request); });
    std::future<QImage> blank;
    if (options.PngFile && paintingThread) {
      blank = Beside([size] {
        try {
          return BlankChartImage(size);
        } catch (const std::bad_alloc&) {
          return QImage();
        }
      });
    }
    ReadyChartFonts(size);
    const TChart chart = data.valid() ? data.get() : ChartOf(*options.Chart, request);
    // Every file is made in memory first: a picture that cannot be made leaves every file as
    // it was.
    struct TFile {
      TChartFormat Format;
      const std::string* Path;
      QByteArray Bytes;
    };
    std::vector<TFile> files;
    for (const auto& [format, path] : {std::pair{TChartFormat::Png, &options.PngFile},
                                       std::pair{TChartFormat::Svg, &options.SvgFile},
                                       std::pair{TChartFormat::Pdf, &options.PdfFile}}) {
      if (*path) files.push_back({format, &**path, {}});
    }
    for (TFile& file : files) {
      std::string cause;
      const bool png = file.Format == TChartFormat::Png;
      if (png && !paintingThread) cause = threadCause;
      if ((png && !paintingThread) ||
          !ChartFileBytes(chart, file.Format, size, file.Bytes, cause,
                          png && blank.valid() ? blank.get() : QImage())) {
        run.Err << kProgramName << ": cannot make the " << ChartFormatName(file.Format) << " of "
                << Quoted(*file.Path) << ": " << cause << '\n';
        return 1;
      }
    }
    for (const TFile& file : files) {
      std::string cause;
      if (!SaveFileAtomically(file.Bytes, *file.Path, cause)) {
        run.Err << kProgramName << ": cannot write " << Quoted(*file.Path) << ": " << cause
                << '\n';
        return 1;
      }
    }
    WriteNotes(options, NotesFor(options, observation), run.Err);
    return 0;
  });
}

}  // namespace zenthra
