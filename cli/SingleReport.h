// SPDX-License-Identifier: MIT
// The single report and the analemma: the run for one date and time. The options become the
// observer's inputs, the model gives its result for them, and the report's lines (or the
// analemma's explanation), the JSON of the same run and the plot box's picture are written, each
// what the window shows for the same inputs.
#pragma once

#include "cli/ReportArgs.h"

namespace zenthra {

struct TRunContext;

// The report (or the analemma) of the options: its lines, or its JSON or the analemma's CSV, on
// `run.Out` only when the whole run succeeded, then its notes on `run.Err`; the plot box as a PNG
// file for --png. Exit status 0 when done, 2 for refused coordinates (their usage errors on
// `run.Err`), 1 for an error of the computation, of the image or of the output.
int RunSingleReport(const TRunContext& run);

}  // namespace zenthra
