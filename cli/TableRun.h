// SPDX-License-Identifier: MIT
// The run of a table: one day row per local date from --from to --to (or of --year, or the
// entered date alone for --csv), as text, CSV or JSON.
#pragma once

#include <QTimeZone>

#include <functional>
#include <ostream>

#include "app/Observation.h"
#include "app/ZoneClock.h"
#include "cli/RunContext.h"
#include "days/DayRow.h"

namespace zenthra {

// The zone's clocks over the local dates first..last, the dates taken in increasing order: an
// observation's fixed clock for every date; a named zone's changes worked out a year of dates
// at a time as the dates reach them (an observation holds the clock of its date's year alone),
// so that the first of thousands of years is written at once, not after all their changes.
class TRangeClocks {
 public:
  // `zone`: the data of the observation's named zone; invalid for a fixed clock.
  TRangeClocks(const TObservation& observation, const QTimeZone& zone, double first, double last);
  // The clock for the date `serial` (at or after the one asked for before).
  const TZoneClock& For(double serial);

 private:
  static constexpr double kSpanDays = 366;
  QTimeZone Zone;
  double Last;
  double SpanLast;
  TZoneClock Clock;
};

// The local dates a table or an event list runs over and what each is computed with: the
// options' range from..to (the observation's date alone without one), the zone's clocks of
// those dates and the observation's place, observer and model.
struct TDateRangeRun {
  // `observation`: the run's (ObservationOf), whose observer outlives this.
  TDateRangeRun(const TRunContext& run, const TObservation& observation);

  // The dates in order: `value` holds the first date's, computed by the caller before anything
  // is written (so that an error every date would meet leaves the output empty); `write(value)`
  // writes a date's, and `value = compute(serial)` computes the next one's, until the last date
  // or the first date after which `out` fails; `value` keeps the last date's value.
  template <typename Value, typename Compute, typename Write>
  void WriteEach(std::ostream& out, Value& value, Compute compute, Write write) {
    double serial = First;
    for (;;) {
      write(value);
      if (!out || serial + 1 > Last) return;
      serial += 1;
      value = compute(serial);
    }
  }

  const double First;
  const double Last;
  TRangeClocks Clocks;
  const TDayPlace Place;  // refers to the observation's observer
};

// The end of a range's output: `end()` writes the closing lines where the output still takes
// them; then the output's exit status (FinishOutput), and after a whole output the range's notes
// on stderr.
int FinishRange(const TRunContext& run, const TObservation& observation,
                const std::function<void()>& end);

// The table of the dates from..to: the first row is computed before anything is written, so
// that an error every row would meet leaves the output empty; then row by row, stopping when
// the output fails.
// Exit status 0 when done, 2 for refused coordinates, 1 when the output fails; the errors
// of the computation are the caller's.
int RunTable(const TRunContext& run);

}  // namespace zenthra
