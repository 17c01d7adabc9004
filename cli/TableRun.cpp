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
  TRunClocks clocks(run.Options, input, first, last);
  const TDayPlace place = DayPlaceOf(run.Options, input);
  const TDayTableShape shape = DayTableShapeOf(run.Options);
  TDayRow row = ComputeDayRow(place, first, clocks.For(first).Clock);
  const TRunInputs inputs = RunInputsOf(input, clocks.For(first), row.Day.Instant, run.Options);
  std::unique_ptr<TRowWriter> writer = run.Options.Json  ? JsonRowWriter(shape)
                                       : run.Options.Csv ? CsvRowWriter(shape)
                                                         : TextRowWriter(inputs, run.Regional, shape);
  writer->Begin(run.Out);
  double serial = first;
  for (;;) {
    writer->Row(run.Out, row);
    if (!run.Out) return FinishOutput(run.Out, run.Err);
    if (serial + 1 > last) break;
    serial += 1;
    row = ComputeDayRow(place, serial, clocks.For(serial).Clock);
  }
  writer->End(run.Out);
  const int status = FinishOutput(run.Out, run.Err);
  if (status == 0) {
    WriteNotes(run.Options,
               NotesFor(run.Options, input, clocks.For(serial), row.Day.Instant, false), run.Err);
  }
  return status;
}

}  // namespace zenthra
