// SPDX-License-Identifier: MIT
// --chart: the year of daylight or the sun-path diagram of the entered date's year for the
// place and the zone, with the precise model, written to the files of --png, --svg and --pdf.
#pragma once

#include "cli/RunContext.h"
#include "chart/ChartRequest.h"

namespace zenthra {

// Computes the chart and writes each file, every one safely (chart/AtomicFile.h); exit status 0
// when all are written, 2 for unreadable coordinates, 1 for an error of the computation or of a
// file (its message on `run.Err`; the files before it stay written, the failing one is left as
// it was). Nothing goes to `run.Out`. Needs a QGuiApplication.
int RunChart(const TRunContext& run);

}  // namespace zenthra
