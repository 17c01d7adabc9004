// SPDX-License-Identifier: MIT
// What the runs of zenthra-report share: the options and streams of a run, the observation the
// options stand for, the inputs as the output names them, and the one way an error of the
// computation ends a run.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Observation.h"
#include "app/ZoneClock.h"
#include "cli/DayColumns.h"
#include "cli/ProgramMessages.h"
#include "cli/ReportArgs.h"
#include "cli/ReportOutput.h"
#include "core/Errors.h"
#include "core/Inputs.h"
#include "core/Regional.h"
#include "core/SunModel.h"
#include "days/DayRow.h"
#include "app/ZoneClock.h"

namespace zenthra {

// What every part of a run reads and writes: the system's date today, and the present instant
// whose date on a named zone's clock is the default date with that zone (none: the system's).
struct TRunContext {
  const TReportOptions& Options;
  std::ostream& Out;
  std::ostream& Err;
  const TRegionalSettings& Regional;
  double TodaySerial;
  std::optional<int64_t> NowUtcSeconds;  // seconds since 1970-01-01 00:00 UTC
};

// The solar model the options ask for.
TSunModel ModelOf(const TReportOptions& options);

// The observer of an observation, with its model; it refers to the observation's settings.
TDayPlace DayPlaceOf(const TObservation& observation);

// What the day table's rows hold beyond the usual columns: the precise model's further levels
// and the user's altitudes.
TDayTableShape DayTableShapeOf(const TReportOptions& options);

// The inputs as the output names them, of an observation.
TRunInputs RunInputsOf(const TObservation& observation);

// The observer inputs the options stand for: the date, the zone entry's offset, the daylight
// hours and the clock time. Without --date, the date is today on the clock of the zone --tz or
// the place names, at the run's present instant, and without --time too the time is that
// instant on that clock, whole seconds ("now" there); otherwise (a zone of the list, or no
// instant) the system's date and the entered --time (default 12:00:00). The coordinates of --place as the
// numbers they are, or --lat and --lon read as the window reads its coordinate texts, with their
// hemispheres. False for a refused coordinate, with a usage error's line for each on `run.Err`
// ("zenthra-report: invalid latitude '95', must be 0 to 90 degrees (see zenthra-report --help)").
bool ReportInputsOf(const TRunContext& run, TObserverInput& input);

// The observation the options stand for: the inputs of ReportInputsOf on the clock of --tz (over
// the date's year, the entered time resolved by its rules) or of the zone entry with its daylight
// saving, the name of --city's place, the observer's settings and the model. False for a refused
// coordinate, with its usage error on `run.Err` as ReportInputsOf writes it.
bool ObservationOf(const TRunContext& run, TObservation& observation);

// The options with the present filled in, on the place's clock (the zone of --tz or --city's
// place, else the system's): --at's instant resolved (for the present instant
// `now`, and `today`, the system's date at it), a relative --date turned into the date it names
// and --time now into the clock reading of the present, both on the place's clock. False with a
// description in `error` where the date named lies beyond the dates the computations take, or
// where the present is not known (no instant given to the run).
bool WithPresentResolved(TReportOptions& options, double& today, std::optional<int64_t>& now,
                         std::string& error);

// Runs a part of a run: an error of the computation ends it with exit status 1 and its message
// on `err` (the system's own text; any other error after the program's name).
template <typename Part>
int WithRunErrorsReported(std::ostream& err, const Part& part) {
  try {
    return part();
  } catch (const TRunError& e) {
    err << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    err << kProgramName << ": " << e.what() << '\n';
    return 1;
  }
}

}  // namespace zenthra
