// SPDX-License-Identifier: MIT
// The single report and the analemma: the run for one date and time, made the way the window
// makes it. The options become the window's control values, the window's own handlers ("Compute
// Sunrise/Sunset", "Analemma") run against a window without a window, and its report lines (or
// the analemma's explanation), the JSON of the same run and the plot box's image are written.
#pragma once

#include <string>

#include "cli/ReportArgs.h"
#include "core/Inputs.h"

namespace zenthra {

struct TRunContext;

// The raw control values the options stand for; `todaySerial` is the date when none is given.
// A --place becomes the D M S texts a user would type for it, seconds written with
// `decimalSeparator` to the micro-arcsecond: --place -33.8688,151.2093 gives "33 52 7.68" South
// and "151 12 33.48" East.
TRawInputs RawInputsOf(const TReportOptions& options, double todaySerial,
                       const std::string& decimalSeparator = ".");

// The report (or the analemma) of the options: its lines, or its JSON or the analemma's CSV, on
// `run.Out` only when the whole run succeeded, then its notes on `run.Err`; the plot box as a PNG
// file for --png. Exit status 0 when done, 2 for unreadable coordinates (the window's messages
// on `run.Err`), 1 for an error of the computation, of the image or of the output.
int RunSingleReport(const TRunContext& run, const TRawInputs& raw);

}  // namespace zenthra
