// SPDX-License-Identifier: MIT
// A table of day rows as aligned text in the regional settings: a line naming the place and the
// zone, the headings, then one line per row.
#pragma once

#include <memory>

#include "cli/DayColumns.h"
#include "cli/ReportOutput.h"
#include "core/Regional.h"

namespace zenthra {

// Dates and the state left-aligned, everything else right-aligned under its heading; "--" for
// an event that is not on the row's date; the state only when it is not the usual one.
std::unique_ptr<TRowWriter> TextRowWriter(const TRunInputs& inputs,
                                          const TRegionalSettings& regional,
                                          const TDayTableShape& shape = {});

}  // namespace zenthra
