// SPDX-License-Identifier: MIT
// The run of a table: one day row per local date from --from to --to (or of --year, or the
// entered date alone for --csv), as text, CSV or JSON.
#pragma once

#include "cli/RunContext.h"
#include "core/Inputs.h"

namespace zenthra {

// The table of the dates from..to: the first row is computed before anything is written, so
// that an error every row would meet leaves the output empty; then row by row, stopping when
// the output fails.
// Exit status 0 when done, 2 for refused coordinates, 1 when the output fails; the errors
// of the computation are the caller's.
int RunTable(const TRunContext& run);

}  // namespace zenthra
