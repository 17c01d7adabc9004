// SPDX-License-Identifier: MIT
// How zenthra-report writes what it computed beyond the window's own lines: day rows as an
// aligned table in the regional settings, as CSV or as JSON, and the single report and the
// analemma as JSON objects.
#pragma once

#include <QJsonObject>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "cli/DayRow.h"
#include "core/DateSerial.h"
#include "core/Regional.h"

namespace zenthra {

struct TAnalemmaTrace;

// The name the JSON output gives the solar model the rows were computed with.
inline constexpr const char* kClosedFormulaModelName = "closed-formula";
inline constexpr const char* kPreciseModelName = "precise";

// What the JSON output says about the inputs of a run.
struct TRunInputs {
  long double Latitude = 0;    // degrees north
  long double Longitude = 0;   // degrees east
  double DateSerial = 0;
  TLocalInstant Instant;       // the entered local time as resolved on the zone's clock
  std::string ZoneName;        // the IANA name, or the window's zone list entry
  int32_t DaylightSeconds = 0; // daylight saving in force at the instant
  const char* Model = kClosedFormulaModelName;
};

// The columns of a table of day rows, written one row at a time.
class TRowWriter {
 public:
  virtual ~TRowWriter() = default;
  virtual void Begin(std::ostream& out) = 0;
  virtual void Row(std::ostream& out, const TDayRow& row) = 0;
  virtual void End(std::ostream& out) = 0;
};

// Aligned columns in the regional settings, under a line naming the place and the zone.
std::unique_ptr<TRowWriter> TextRowWriter(const TRunInputs& inputs,
                                          const TRegionalSettings& regional);
// A header line, then one line per row: ISO dates, 24-hour HH:MM:SS times, "." decimals, empty
// cells for absent events.
std::unique_ptr<TRowWriter> CsvRowWriter();
// A JSON array with one row object per line.
std::unique_ptr<TRowWriter> JsonRowWriter();

// One row as the JSON output writes it; absent events are null.
QJsonObject RowJson(const TDayRow& row);
// The inputs as the JSON output writes them.
QJsonObject InputsJson(const TRunInputs& inputs);
// The single report: the inputs, the model, the date's row and the sun at the entered instant.
QJsonObject ReportJson(const TRunInputs& inputs, const TDayRow& row);
// The analemma: the inputs, the model, the view, the samples and the mark (null when none).
QJsonObject AnalemmaJson(const TRunInputs& inputs, const char* viewName,
                         const TAnalemmaTrace& trace);

// The whole JSON document of an object, indented, ending in a line feed.
std::string JsonText(const QJsonObject& object);

}  // namespace zenthra
