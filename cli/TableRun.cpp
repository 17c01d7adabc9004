// SPDX-License-Identifier: MIT
#include "cli/TableRun.h"

#include <algorithm>
#include <memory>

#include "cli/CsvOutput.h"
#include "cli/JsonOutput.h"
#include "cli/ProgramMessages.h"
#include "cli/RunNotes.h"
#include "cli/TextTable.h"
#include "days/DayRow.h"

namespace zenthra {

int RunTable(const TRunContext& run) {
  TObserverInput input;
  if (!ReportInputsOf(run, input)) return 2;
  const double first = run.Options.FromSerial.value_or(input.DateSerial);
  const double last = run.Options.ToSerial.value_or(input.DateSerial);
  // The zone's changes are worked out a year of dates at a time, as the rows reach them: the
  // first row of thousands of years is written at once, not after all their changes.
  constexpr double kClockSpanDays = 366;
  double clockLast = std::min(last, first + kClockSpanDays - 1);
  TRunClock clock = RunClockOf(run.Options, input, first, clockLast);
  const TDayPlace place = DayPlaceOf(run.Options, input);
  const TDayTableShape shape = DayTableShapeOf(run.Options);
  TDayRow row = ComputeDayRow(place, first, clock.Clock);
  const TRunInputs inputs = RunInputsOf(input, clock, row.Day.Instant, run.Options);
  std::unique_ptr<TRowWriter> writer = run.Options.Json  ? JsonRowWriter(shape)
                                       : run.Options.Csv ? CsvRowWriter(shape)
                                                         : TextRowWriter(inputs, run.Regional, shape);
  writer->Begin(run.Out);
  for (double serial = first;;) {
    writer->Row(run.Out, row);
    if (!run.Out) return FinishOutput(run.Out, run.Err);
    serial += 1;
    if (serial > last) break;
    if (serial > clockLast) {
      clockLast = std::min(last, serial + kClockSpanDays - 1);
      clock = RunClockOf(run.Options, input, serial, clockLast);
    }
    row = ComputeDayRow(place, serial, clock.Clock);
  }
  writer->End(run.Out);
  const int status = FinishOutput(run.Out, run.Err);
  if (status == 0) WriteNotes(NotesFor(run.Options, input, clock, row.Day.Instant, false), run.Err);
  return status;
}

}  // namespace zenthra
