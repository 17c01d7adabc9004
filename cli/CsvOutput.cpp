// SPDX-License-Identifier: MIT
#include "cli/CsvOutput.h"

#include <ostream>
#include <string>

#include "cli/DayColumns.h"
#include "core/NumberText.h"
#include "plot/Analemma.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

// Decimals of every number the CSV writes.
constexpr int kCsvDecimals = 6;

// The decimal point is passed explicitly, as a comma would split the number into two cells.
std::string CsvNumber(long double value) { return NumberText(value, 0, kCsvDecimals, "."); }

std::string CsvCell(const TDayColumn& column, const TDayRow& row) {
  if (AbsentFrom(column, row)) return "";
  switch (column.Kind) {
    case TDayCellKind::Date: return IsoDateText(row.Date);
    case TDayCellKind::EventTime: return RoundedIsoClockText(EventIn(column, row)->Hours);
    case TDayCellKind::EventInstant: return EventInstantText(row, *EventIn(column, row));
    case TDayCellKind::EventAzimuth: return CsvNumber(EventIn(column, row)->Azimuth);
    case TDayCellKind::Number: return CsvNumber(row.*column.Number);
    case TDayCellKind::SunState:
    case TDayCellKind::TwilightState:
    case TDayCellKind::LevelState: return StateNameIn(column, row);
    case TDayCellKind::Offset: return OffsetText(row.Day.Instant.OffsetSeconds);
    case TDayCellKind::MoonState: return StateNameIn(column, row);
    case TDayCellKind::Words: return column.WordsOf(row);
  }
  return {};
}

// Begin and Row walk the same columns in the same order and skip the same ones, which keeps each
// cell under its key; a change to the skipping in one must be made in the other.
class TCsvRowWriter : public TRowWriter {
 public:
  explicit TCsvRowWriter(std::vector<TDayColumn> columns) : Columns(std::move(columns)) {}
  void Begin(std::ostream& out) override {
    const char* separator = "";
    for (const TDayColumn& column : Columns) {
      if (!column.InCsv) continue;
      out << separator << column.Key;
      // Set only after a column is written, so skipped columns leave no stray comma: with the
      // first of three skipped, the line is "b,c".
      separator = ",";
    }
    out << '\n';
  }
  // Each cell is written as soon as it is known.
  void Row(std::ostream& out, const TDayRow& row) override {
    const char* separator = "";
    for (const TDayColumn& column : Columns) {
      if (!column.InCsv) continue;
      out << separator << CsvCell(column, row);
      separator = ",";
    }
    out << '\n';
  }
  void End(std::ostream&) override {}

 private:
  std::vector<TDayColumn> Columns;
};

}  // namespace

std::unique_ptr<TRowWriter> CsvRowWriter(const TDayTableShape& shape) {
  return std::make_unique<TCsvRowWriter>(DayColumns(shape));
}

void WriteAnalemmaCsv(const TAnalemmaTrace& trace, std::ostream& out) {
  // Shared by the samples and the mark so that both give the five fields of the header.
  const auto row = [&out](const std::string& first, const TAnalemmaSample& s) {
    out << first << ',' << CsvNumber(s.Azimuth) << ',' << CsvNumber(s.Altitude) << ','
        << s.Pixel.X << ',' << s.Pixel.Y << '\n';
  };
  out << "day,azimuth,altitude,x,y\n";
  for (const TAnalemmaSample& s : trace.Samples) row(std::to_string(s.Day), s);
  // The mark's row comes last and has the word "mark" in the day column, so a reader cannot take
  // every value there for a number.
  if (trace.HasMark) row("mark", trace.Mark);
}

}  // namespace zenthra
