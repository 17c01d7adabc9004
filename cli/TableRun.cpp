// SPDX-License-Identifier: MIT
#include "cli/TableRun.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "cli/CsvOutput.h"
#include "cli/JsonOutput.h"
#include "cli/OptionValues.h"
#include "cli/ProgramMessages.h"
#include "cli/RunNotes.h"
#include "cli/TextTable.h"
#include "days/DayRow.h"
#include "report/NamedZone.h"

namespace zenthra {

TRangeClocks::TRangeClocks(const TObservation& observation, const QTimeZone& zone, double first,
                           double last)
    : Zone(zone),
      Last(last),
      SpanLast(std::min(last, first + kSpanDays - 1)),
      Clock(zone.isValid() ? ZoneClockOf(zone, first, SpanLast) : observation.Clock) {}

const TZoneClock& TRangeClocks::For(double serial) {
  if (Zone.isValid() && serial > SpanLast) {
    SpanLast = std::min(Last, serial + kSpanDays - 1);
    Clock = ZoneClockOf(Zone, serial, SpanLast);
  }
  return Clock;
}

TDateRangeRun::TDateRangeRun(const TRunContext& run, const TObservation& observation,
                             int32_t daysAfter)
    : First(run.Options.FromSerial.value_or(observation.DateSerial)),
      Last(run.Options.ToSerial.value_or(observation.DateSerial)),
      // A named zone is the one --tz (or --city's place) names, as ObservationOf reads it.
      Clocks(observation,
             observation.NamedZone ? ZoneNamed(run.Options.TimeZone.value()) : QTimeZone(), First,
             Last + daysAfter),
      Place(DayPlaceOf(observation)) {}

int FinishRange(const TRunContext& run, const TObservation& observation,
                const std::function<void()>& end) {
  if (!run.Out) return FinishOutput(run.Out, run.Err);
  end();
  const int status = FinishOutput(run.Out, run.Err);
  if (status == 0) WriteNotes(run.Options, RangeNotesFor(run.Options, observation), run.Err);
  return status;
}

int RunTable(const TRunContext& run) {
  TObservation observation;
  if (!ObservationOf(run, observation)) return 2;
  TDateRangeRun dates(run, observation);
  const TDayTableShape shape = DayTableShapeOf(run.Options);
  TDayRow row = ComputeDayRow(dates.Place, dates.First, dates.Clocks.For(dates.First));
  std::unique_ptr<TRowWriter> writer =
      run.Options.Json  ? JsonRowWriter(shape, run.Options.Clock)
      : run.Options.Csv ? CsvRowWriter(shape, run.Options.Clock)
                        : TextRowWriter(RunInputsOf(observation), run.Regional, shape,
                                        run.Options.Clock);
  writer->Begin(run.Out);
  dates.WriteEach(
      run.Out, row,
      // The row before holds the previous date's noon run, which the row's events take.
      [&](double serial) {
        return ComputeDayRow(dates.Place, serial, dates.Clocks.For(serial), std::nullopt,
                             &row.Day);
      },
      [&](const TDayRow& shown) { writer->Row(run.Out, shown); });
  return FinishRange(run, observation, [&] { writer->End(run.Out); });
}

}  // namespace zenthra
