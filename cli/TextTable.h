// SPDX-License-Identifier: MIT
// A table of day rows as aligned text in the regional settings: a line naming the place and the
// zone, the headings, then one line per row.
#pragma once

#include <memory>

#include "cli/DayColumns.h"
#include "cli/ReportOutput.h"
#include "core/Regional.h"
#include "report/TimeText.h"

namespace zenthra {

// Dates and the state left-aligned, everything else right-aligned under its heading; "--" for
// an event that is not on the row's date; the state only when it is not the usual one.
// Times on `face`'s clock: the regional one "06:15 AM" and the long time format, the 12-hour
// one "06:15 AM" and "12:12:18 PM", the 24-hour "06:15" and "12:12:18", UTC "04:15Z".
std::unique_ptr<TRowWriter> TextRowWriter(const TRunInputs& inputs,
                                          const TRegionalSettings& regional,
                                          const TDayTableShape& shape = {},
                                          TClockFace face = TClockFace::Regional);

// One cell of the text table as its row writer writes it, unpadded; "--" for an absent value.
std::string DayTextCell(const TDayColumn& column, const TDayRow& row,
                        const TRegionalSettings& regional, TClockFace face);
// The sun's and the twilights' states of a row, each only when it is not the usual one.
std::string DayStatesText(const TDayRow& row);

}  // namespace zenthra
