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
  TDateRangeRun dates(run, input);
  const TDayTableShape shape = DayTableShapeOf(run.Options);
  TDayRow row = ComputeDayRow(dates.Place, dates.First, dates.Clocks.For(dates.First).Clock);
  const TRunInputs inputs =
      RunInputsOf(input, dates.Clocks.For(dates.First), row.Day.Instant, run.Options);
  std::unique_ptr<TRowWriter> writer = run.Options.Json  ? JsonRowWriter(shape)
                                       : run.Options.Csv ? CsvRowWriter(shape)
                                                         : TextRowWriter(inputs, run.Regional, shape);
  writer->Begin(run.Out);
  const double last = dates.WriteEach(
      run.Out, row,
      [&](double serial) {
        return ComputeDayRow(dates.Place, serial, dates.Clocks.For(serial).Clock);
      },
      [&](const TDayRow& shown) { writer->Row(run.Out, shown); });
  if (!run.Out) return FinishOutput(run.Out, run.Err);
  writer->End(run.Out);
  const int status = FinishOutput(run.Out, run.Err);
  if (status == 0) {
    WriteNotes(run.Options,
               NotesFor(run.Options, input, dates.Clocks.For(last), row.Day.Instant, false),
               run.Err);
  }
  return status;
}

}  // namespace zenthra
