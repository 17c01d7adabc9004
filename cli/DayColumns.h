// SPDX-License-Identifier: MIT
// The columns of a table of day rows, in order: the one list the text table, the CSV and the
// JSON rows are written from. Each column names its CSV header and JSON member, what of the row
// it holds, and how the text table shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "cli/DayRow.h"

namespace zenthra {

// What a column holds; each format writes a kind its own way.
enum class TDayCellKind : uint8_t {
  Date,           // the row's local date
  EventTime,      // the civil clock time of an event; absent when it is not on the date
  EventAzimuth,   // the azimuth of an event, absent with it
  Number,         // a number of the row; absent with its event where it has one
  SunState,       // TSunDayState
  TwilightState,  // TTwilightDayState
  Offset,         // the UTC offset at the model run's instant
};

// How the text table writes a column, in the regional settings.
enum class TTextCell : uint8_t {
  None,          // not a column of the text table
  Date,          // the short date format, left-aligned
  Clock,         // the report's clock text, "06:15 AM"
  LongClock,     // the long time format, "12:12:18"
  Decimals,      // the number (or the event's azimuth) with TextDecimals decimals
  HoursMinutes,  // a number of hours as hours and minutes, "12:31"
  States,        // the sun's and the twilight's states when either is not the usual one; last
};

struct TDayColumn {
  const char* Key;  // the CSV header's name and the JSON member's
  TDayCellKind Kind;
  TDayEvent TDayRow::*Event = nullptr;     // EventTime and EventAzimuth
  long double TDayRow::*Number = nullptr;  // Number
  TDayEvent TDayRow::*With = nullptr;      // Number: absent with this event (the transit's)
  bool InCsv = true;                       // false: JSON only
  TTextCell Text = TTextCell::None;
  const char* Heading = "";  // the text table's heading
  size_t TextWidth = 0;      // at least this many characters, right-aligned (Date: left)
  int TextDecimals = 0;
};

// Whether a column's value is absent from a row: an event's that is not on the date, or a number
// that belongs to such an event.
bool AbsentFrom(const TDayColumn& column, const TDayRow& row);

// Every column, in the order of the CSV and the text table.
std::span<const TDayColumn> DayColumns();

}  // namespace zenthra
