// SPDX-License-Identifier: MIT
#include "cli/ChartRun.h"

#include <QByteArray>

#include <string>
#include <utility>
#include <vector>

#include "chart/ChartExport.h"
#include "chart/Charts.h"
#include "chart/AtomicFile.h"
#include "cli/ProgramMessages.h"
#include "cli/RunNotes.h"

namespace zenthra {

int RunChart(const TRunContext& run) {
  const TReportOptions& options = run.Options;
  std::vector<std::string> notes;
  return WithRunErrorsReported(run.Err, [&] {
    TObservation observation;
    if (!ObservationOf(run, observation)) return 2;
    const TChartRequest request = ChartRequestOf(observation);
    const TChart chart = ChartOf(*options.Chart, request);
    const TChartSize size{static_cast<double>(options.ChartWidth),
                          static_cast<double>(options.ChartHeight)};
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
      // The image's painting starts no thread: where the image leaves no room for a thread's
      // stack, Qt's painting would wait for ever for it.
      if ((file.Format == TChartFormat::Png && !KeepOnePaintingThread(cause)) ||
          !ChartFileBytes(chart, file.Format, size, file.Bytes, cause)) {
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
