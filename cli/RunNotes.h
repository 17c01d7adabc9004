// SPDX-License-Identifier: MIT
// The notes a successful run writes on standard error: a local time the zone's clocks skip or
// show twice, and a default zone far from the place's mean solar time.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/ZoneClock.h"
#include "cli/ReportArgs.h"
#include "cli/RunContext.h"
#include "core/SunModel.h"
#include "app/ZoneClock.h"

namespace zenthra {

// The notes of a single report's observation, a skipped or repeated entered time among them.
std::vector<std::string> NotesFor(const TReportOptions& options, const TObservation& observation);
// The notes of a table's or an event list's observation: it has no entered time.
std::vector<std::string> RangeNotesFor(const TReportOptions& options,
                                       const TObservation& observation);

// Each note on a line of its own after kReportNotePrefix; none with --quiet (a job run by cron
// mails every line it writes), whose errors still reach `err`.
void WriteNotes(const TReportOptions& options, const std::vector<std::string>& notes,
                std::ostream& err);

}  // namespace zenthra
