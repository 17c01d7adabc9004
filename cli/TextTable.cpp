// SPDX-License-Identifier: MIT
#include "cli/ProgramMessages.h"
#include "cli/TextTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>

#include "cli/DayColumns.h"
#include "core/DateSerial.h"
#include "core/DmsText.h"
#include "core/NumberText.h"
#include "report/TimeText.h"
#include "core/Units.h"

namespace zenthra {

namespace {

// Between two columns.
constexpr const char* kColumnGap = "  ";

// Characters of a UTF-8 text, for aligning columns.
size_t CharacterCount(const std::string& text) {
  size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped. U+066B, stored as D9 AB,
  // therefore counts as 1.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// A text already as wide as the column is returned whole, never cut, so an overlong cell pushes
// the rest of its line to the right.
std::string PaddedRight(std::string text, size_t width) {
  const size_t n = CharacterCount(text);
  if (n < width) text.append(width - n, ' ');
  return text;
}
std::string PaddedLeft(const std::string& text, size_t width) {
  const size_t n = CharacterCount(text);
  return n < width ? std::string(width - n, ' ') + text : text;
}

// The sun's and the twilight's states, each only when it is not the usual one.
std::string StatesText(const TDayRow& row) {
  // One word for a skipped date and all its levels.
  if (row.Skipped) return DayKindName(row.SunState, TSunLevel::Horizon);
  std::string state;
  if (row.SunState != TDayKind::RiseAndSet) state = DayKindName(row.SunState, TSunLevel::Horizon);
  if (row.TwilightState != TDayKind::RiseAndSet) {
    state += (state.empty() ? "" : ", ") +
             std::string(DayKindName(row.TwilightState, TSunLevel::Civil));
  }
  // The deeper twilights of the precise model, named.
  const char* const deeper[] = {"nautical ", "astronomical "};
  for (size_t i = 0; row.HasFurther && i < std::size(deeper); ++i) {
    if (row.Further[i].State == TDayKind::RiseAndSet) continue;
    const auto level = static_cast<TSunLevel>(kClosedLevelCount + i);
    state += (state.empty() ? "" : ", ") + std::string(deeper[i]) +
             DayKindName(row.Further[i].State, level);
  }
  return state;
}

class TTextRowWriter : public TRowWriter {
 public:
  TTextRowWriter(const TRunInputs& inputs, const TRegionalSettings& regional,
                 std::vector<TDayColumn> columns)
      : Inputs(inputs), Regional(regional), Columns(std::move(columns)) {
    // The widest texts the locale writes for a date and for a long time, so that every row
    // lines up under the header.
    for (int32_t month = 1; month <= 12; ++month) {
      // Day 28 exists in every month and has two digits, so only the month changes the width. All
      // twelve are tried because a locale may write month names of different lengths.
      DateWidth = std::max(DateWidth, CharacterCount(DateText(EncodeDateSerial(2000, month, 28),
                                                               Regional)));
    }
    for (int32_t hour = 0; hour < 24; ++hour) {
      // The value is a fraction of a day just before the next hour: 0.9999 h is 59 min 59.64 s.
      // Every hour is tried because its digits, or a marker for the half of the day, can change
      // the width.
      LongClockWidth =
          std::max(LongClockWidth, CharacterCount(LongTimeText((hour + 0.9999L) / 24, Regional)));
    }
  }
  void Begin(std::ostream& out) override {
    out << "ZENTHRA: Longitude:" << FormatDMS(Inputs.Longitude, Regional.DecimalSeparator)
        << ", Latitude:" << FormatDMS(Inputs.Latitude, Regional.DecimalSeparator)
        << "  Time zone: " << Escaped(Inputs.ZoneName) << '\n';
    // The headings pass through the same layout as the rows, which keeps both aligned.
    out << Line([](const TDayColumn& column) { return std::string(column.Heading); }) << '\n';
  }
  void Row(std::ostream& out, const TDayRow& row) override {
    out << Line([&](const TDayColumn& column) { return Cell(column, row); }) << '\n';
  }
  void End(std::ostream&) override {}

 private:
  std::string Cell(const TDayColumn& column, const TDayRow& row) const {
    const TDayEvent* e = EventIn(column, row);
    if (AbsentFrom(column, row)) return "--";
    switch (column.Text) {
      case TTextCell::None: return {};
      case TTextCell::Date: return DateText(row.DateSerial, Regional);
      case TTextCell::Clock: return ClockText(e->Hours, Regional);
      case TTextCell::LongClock: return LongTimeText(e->Hours / 24, Regional);
      case TTextCell::Decimals:
        return NumberText(e != nullptr ? e->Azimuth : row.*column.Number, 0, column.TextDecimals,
                          Regional.DecimalSeparator);
      case TTextCell::HoursMinutes: {
        const int64_t minutes = std::llround(row.*column.Number * kMinutesPerHour);
        return TwoDigits(minutes / 60) + Regional.TimeSeparator + TwoDigits(minutes % 60);
      }
      case TTextCell::States: return StatesText(row);
      case TTextCell::Words:
        return column.WordsOf != nullptr ? column.WordsOf(row) : StateNameIn(column, row);
    }
    return {};
  }

  // The column's own width is the minimum; dates and long times widen to what the constructor
  // measured for the locale.
  size_t WidthOf(const TDayColumn& column) const {
    if (column.Text == TTextCell::Date) return std::max(column.TextWidth, DateWidth);
    if (column.Text == TTextCell::LongClock) return std::max(column.TextWidth, LongClockWidth);
    return column.TextWidth;
  }

  // The text table's columns in order, each cell as `cellOf` writes it. The state comes last,
  // unpadded, and only when it says something.
  template <typename CellOf>
  std::string Line(const CellOf& cellOf) const {
    std::string line;
    std::string states;
    bool first = true;
    for (const TDayColumn& column : Columns) {
      // Skipped before the gap is added, so a column without text leaves no blank space in the
      // line.
      if (column.Text == TTextCell::None) continue;
      const std::string cell = cellOf(column);
      if (column.Text == TTextCell::States) {
        // Set aside until the other cells are placed, wherever the column stands in the list.
        states = cell;
        continue;
      }
      if (!first) line += kColumnGap;
      first = false;
      line += column.Text == TTextCell::Date ? PaddedRight(cell, WidthOf(column))
                                             : PaddedLeft(cell, WidthOf(column));
    }
    // An empty state adds no gap either, so it leaves no trailing blanks.
    if (!states.empty()) line += kColumnGap + states;
    return line;
  }

  TRunInputs Inputs;
  TRegionalSettings Regional;
  std::vector<TDayColumn> Columns;
  // Both widths start at 0 and are raised in the constructor, before the first line is laid out.
  size_t DateWidth = 0;
  size_t LongClockWidth = 0;
};

}  // namespace

std::unique_ptr<TRowWriter> TextRowWriter(const TRunInputs& inputs,
                                          const TRegionalSettings& regional,
                                          const TDayTableShape& shape) {
  return std::make_unique<TTextRowWriter>(inputs, regional, DayColumns(shape));
}

}  // namespace zenthra
