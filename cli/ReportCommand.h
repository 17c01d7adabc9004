// SPDX-License-Identifier: MIT
// zenthra-report: the sun report (or the analemma) for inputs given as command-line options,
// printed the way the window appends it; a table of day rows for a range of dates; the same as
// CSV or JSON. Argument reading and the run are kept apart from the program's main() so that
// tests and fuzzers can call them. The options and their reading are cli/ReportArgs.h, the help
// texts cli/HelpText.h, the window's control values of the options cli/SingleReport.h.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/HelpText.h"
#include "cli/ProgramMessages.h"
#include "cli/ReportArgs.h"
#include "cli/SingleReport.h"
#include "core/Regional.h"

namespace zenthra {

// Runs read options: --help, --version, --list-zones and --list-cities print their text; a
// --city name is looked up first (cli/CityRun.h: exit status 2 when it names no place or
// several, 1 when the location data cannot be read); otherwise the report's
// lines (or the analemma's explanation or data, or the table) go to `out`, one LF-ended line
// each, and nothing else. Exit status 0 when done (notes, such as a zone far from the place's
// mean solar time, go to `err` as lines beginning "zenthra-report: note: "); 2 for refused
// coordinates (a usage error's line for each on `err`, longitude first); 1 for an error of the
// computation, of writing the image or of writing `out` (its message on `err`; nothing on
// `out`, except that a table written row by row stops at the row the error arose in). Writing a
// PNG needs a QGuiApplication. Without --date the date is `todaySerial`, the system's date, or
// with a zone named by --tz or the place the date `nowUtcSeconds` (the present instant, seconds
// since 1970-01-01 00:00 UTC) has on that zone's clock; without the instant the system's date
// for every zone.
int RunReport(const TReportOptions& options, std::ostream& out, std::ostream& err,
              const TRegionalSettings& regional, double todaySerial,
              std::optional<int64_t> nowUtcSeconds = std::nullopt);

// ParseReportArgs, then RunReport; a usage error is exit status 2 with its line on `err`.
int RunZenthraReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const TRegionalSettings& regional, double todaySerial,
                     std::optional<int64_t> nowUtcSeconds = std::nullopt);

// Before a QGuiApplication is made for painting: when QT_QPA_PLATFORM is unset, names Qt's
// offscreen platform, behind the window system's own when a display is named, so that the
// image is painted also where no window system can be reached.
void PreparePaintingPlatform();

}  // namespace zenthra
