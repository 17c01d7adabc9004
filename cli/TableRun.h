// SPDX-License-Identifier: MIT
// The run of a table: one day row per local date from --from to --to (or of --year, or the
// entered date alone for --csv), as text, CSV or JSON.
#pragma once

#include <ostream>

#include "cli/RunContext.h"
#include "core/Inputs.h"
#include "days/DayRow.h"

namespace zenthra {

// The local dates a table or an event list runs over and what each is computed with: the
// options' range from..to (the entered date alone without one), the zone's clocks of those dates
// and the observer.
struct TDateRangeRun {
  TDateRangeRun(const TRunContext& run, const TObserverInput& input)
      : First(run.Options.FromSerial.value_or(input.DateSerial)),
        Last(run.Options.ToSerial.value_or(input.DateSerial)),
        Clocks(run.Options, input, First, Last),
        Place(DayPlaceOf(run.Options, input)) {}

  // The dates in order: `value` holds the first date's, computed by the caller before anything
  // is written (so that an error every date would meet leaves the output empty); `write(value)`
  // writes a date's, and `value = compute(serial)` computes the next one's, until the last date
  // or the first date after which `out` fails. Returns the last date written; `value` keeps its
  // value.
  template <typename Value, typename Compute, typename Write>
  double WriteEach(std::ostream& out, Value& value, Compute compute, Write write) {
    double serial = First;
    for (;;) {
      write(value);
      if (!out || serial + 1 > Last) return serial;
      serial += 1;
      value = compute(serial);
    }
  }

  const double First;
  const double Last;
  TRunClocks Clocks;
  const TDayPlace Place;
};

// The table of the dates from..to: the first row is computed before anything is written, so
// that an error every row would meet leaves the output empty; then row by row, stopping when
// the output fails.
// Exit status 0 when done, 2 for refused coordinates, 1 when the output fails; the errors
// of the computation are the caller's.
int RunTable(const TRunContext& run);

}  // namespace zenthra
