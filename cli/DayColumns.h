// SPDX-License-Identifier: MIT
// The columns of a table of day rows, in order: the one list the text table, the CSV and the
// JSON rows are written from. Each column names its CSV header and JSON member, what of the row
// it holds, and how the text table shows it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "days/DayRow.h"

namespace zenthra {

// What a column holds; each format writes a kind its own way.
enum class TDayCellKind : uint8_t {
  Date,           // the row's local date
  EventTime,      // the civil clock time of an event; absent when it is not on the date
  EventInstant,   // the same event's ISO 8601 date, time and offset (JSON only)
  EventAzimuth,   // the azimuth of an event, absent with it
  Number,         // a number of the row; absent with its event where it has one
  SunState,       // the horizon's TDayKind
  TwilightState,  // civil twilight's TDayKind
  LevelState,     // the TDayKind of a further level or of the user's altitude
  Offset,         // the UTC offset at the model run's instant
  MoonState,      // the moon's TDayKind on the date
  Words,          // a text of the row (WordsOf)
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
  Words,         // the state's word or the column's text, right-aligned
};

struct TDayColumn {
  std::string Key;  // the CSV header's name and the JSON member's
  TDayCellKind Kind;
  TDayEvent TDayRow::*Event = nullptr;     // EventTime, EventInstant and EventAzimuth
  long double TDayRow::*Number = nullptr;  // Number
  TDayEvent TDayRow::*With = nullptr;      // Number: absent with this event (the transit's)
  // Instead of Event: the climb (Rising) or sinking of a further level (index into
  // TDayRow::Further) or of the user's altitude (index into TDayRow::Altitudes); LevelState: its
  // state.
  int32_t Further = -1;
  int32_t Altitude = -1;
  bool Rising = false;
  bool AtNoon = false;  // Number, Offset: of the row's local noon, absent on a date skipped whole
  const char* (*WordsOf)(const TDayRow&) = nullptr;  // Words
  bool InCsv = true;                       // false: JSON only
  TTextCell Text = TTextCell::None;
  const char* Heading = "";  // the text table's heading
  size_t TextWidth = 0;      // at least this many characters, right-aligned (Date: left)
  int TextDecimals = 0;
};

// The event a column shows of a row; none for a column of no event.
const TDayEvent* EventIn(const TDayColumn& column, const TDayRow& row);

// The state a SunState, TwilightState or LevelState column shows of a row, and its word
// (DayKindName of the column's level).
TDayKind StateIn(const TDayColumn& column, const TDayRow& row);
const char* StateNameIn(const TDayColumn& column, const TDayRow& row);

// Whether a column's value is absent from a row: an event's that is not on the date, a number
// that belongs to such an event, or a value of the local noon of a date the clocks skip.
bool AbsentFrom(const TDayColumn& column, const TDayRow& row);

// An event of a row as an ISO 8601 date, time (to the nearest second) and offset:
// "2026-06-21T04:43:12+02:00".
std::string EventInstantText(const TDayRow& row, const TDayEvent& event);

// What a table's rows hold beyond the usual columns: the precise model's further levels, and the
// user's altitudes as the command line wrote them.
struct TDayTableShape {
  bool Further = false;
  std::vector<std::string> Altitudes;
  bool Moon = false;  // the moon's columns, after all the sun's
  // The skyline's columns (a horizon profile): the visible sunrise and sunset and the hours of
  // direct sun, after the sun's levels.
  bool Skyline = false;
};

// Every column, in the order of the CSV and the text table: the usual ones, then with the
// precise model the deeper twilights, the blue and golden hours' bounds and the user's
// altitudes, their states last; with a skyline the visible sunrise and sunset and the hours of
// direct sun; with the moon its rise, set, transit, state, light and phase.
std::vector<TDayColumn> DayColumns(const TDayTableShape& shape = {});

}  // namespace zenthra
