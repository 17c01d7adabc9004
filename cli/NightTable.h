// SPDX-License-Identifier: MIT
// The table of nights (--nights): one row per night from the evening of a date to the next
// morning (days/Nights.h), as aligned text, CSV or JSON, from one list of columns that the
// window's table shows too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "cli/ReportOutput.h"
#include "core/Regional.h"
#include "days/Nights.h"
#include "report/TimeText.h"

namespace zenthra {

struct TRunContext;

// What a night's column holds.
enum class TNightCellKind : uint8_t {
  Date,          // the evening's local date
  Event,         // a dusk's or a dawn's clock time; absent without it
  EventInstant,  // the same event's ISO 8601 date, time and offset (JSON only)
  NightHours,    // hours below the horizon
  DarkHours,     // hours below astronomical twilight; absent where the model does not find it
  State,         // a level's state over the night, absent where the model does not find it
  MoonlessHours, // the astronomical night's hours with the moon below the horizon (--moon)
};

struct TNightColumn {
  std::string Key;  // the CSV header's name and the JSON member's
  TNightCellKind Kind;
  size_t Level = 0;   // Event, EventInstant, State: the index into kNightLevels
  bool Dusk = false;  // Event, EventInstant: the level's dusk, else its dawn
  TNightEvent TNight::*Moon = nullptr;  // Event, EventInstant: a bound of the moonless span
  bool InCsv = true;
  bool InText = true;
  const char* Heading = "";  // the text table's
  size_t TextWidth = 0;
};

// The columns in order: the date, the evening's sunset and dusks, the morning's dawns and
// sunrise, the two lengths, the four levels' states.
// With the moon, its columns last: dark_hours, dark_start, dark_end.
const std::vector<TNightColumn>& NightColumns(bool moon = false);

// Whether a column's value is absent from a night.
bool AbsentFrom(const TNightColumn& column, const TNight& night);
// The event a column shows; none for a column of no event.
const TNightEvent* EventIn(const TNightColumn& column, const TNight& night);

// The text table's cell: "--" for an absent value, the date in the regional short format, a
// time on `face` (hours and minutes), hours as "HH:MM", a state's word (DayKindName of the
// level).
std::string NightTextCell(const TNightColumn& column, const TNight& night,
                          const TRegionalSettings& regional, TClockFace face);
// The CSV's cell: empty for an absent value, ISO dates, times to the second on `face`, hours
// with six decimals.
std::string NightCsvCell(const TNightColumn& column, const TNight& night, TClockFace face);

// The states of the levels that are not the usual dusk then dawn, named as the day table names
// them ("polar-night, astronomical rise-set"): the text table's last column.
std::string NightStatesText(const TNight& night);

// A table of nights, written one night at a time.
class TNightWriter {
 public:
  virtual ~TNightWriter() = default;
  virtual void Begin(std::ostream& out) = 0;
  virtual void Night(std::ostream& out, const TNight& night) = 0;
  virtual void End(std::ostream& out) = 0;
};
std::unique_ptr<TNightWriter> CsvNightWriter(TClockFace face = TClockFace::Regional,
                                             bool moon = false);
std::unique_ptr<TNightWriter> JsonNightWriter(TClockFace face = TClockFace::Regional,
                                              bool moon = false);
std::unique_ptr<TNightWriter> TextNightWriter(const TRunInputs& inputs,
                                              const TRegionalSettings& regional,
                                              TClockFace face = TClockFace::Regional,
                                              bool moon = false);

// The nights of the dates from..to (the entered date's alone without a range), each from the
// events of its date and of the next: the first night is computed before anything is written.
// Exit status 0 when done, 2 for refused coordinates, 1 when the output fails.
int RunNights(const TRunContext& run);

}  // namespace zenthra
