// SPDX-License-Identifier: MIT
// zenthra-report's CSV: the table of day rows, and the analemma's samples. Fixed formats for
// programs, whatever the regional settings: ISO dates, 24-hour HH:MM:SS times, "." decimals.
#pragma once

#include <iosfwd>
#include <memory>

#include "cli/DayColumns.h"
#include "cli/ReportOutput.h"
#include "report/TimeText.h"

namespace zenthra {

struct TAnalemmaTrace;

// A header line of the columns' names, then one line per row; empty cells for absent events.
// Times on `face`'s clock (the regional face and the 24-hour one "06:15:30").
std::unique_ptr<TRowWriter> CsvRowWriter(const TDayTableShape& shape = {},
                                         TClockFace face = TClockFace::Regional);

// The analemma's data: the header "day,azimuth,altitude,x,y", a row per accepted sample, and
// the mark as a row whose day is "mark".
void WriteAnalemmaCsv(const TAnalemmaTrace& trace, std::ostream& out);

}  // namespace zenthra
