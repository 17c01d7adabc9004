// SPDX-License-Identifier: MIT
// What every writer of zenthra-report's own output shares: the inputs of a run as the output
// names them, and the writer of a table of day rows that the text, CSV and JSON writers
// (cli/TextTable.h, cli/CsvOutput.h, cli/JsonOutput.h) implement over the columns of
// cli/DayColumns.h.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "days/DayRow.h"

namespace zenthra {

// The name the JSON output gives the solar model the rows were computed with.
inline constexpr const char* kClosedFormulaModelName = "closed-formula";
inline constexpr const char* kPreciseModelName = "precise";

// What the output says about the inputs of a run.
struct TRunInputs {
  long double Latitude = 0;    // degrees north
  long double Longitude = 0;   // degrees east
  double DateSerial = 0;
  TLocalInstant Instant;       // the entered local time as resolved on the zone's clock
  std::string ZoneName;        // the IANA name, or the window's zone list entry
  int32_t DaylightSeconds = 0; // daylight saving in force at the instant
  const char* Model = kClosedFormulaModelName;
};

// A table of day rows, written one row at a time.
class TRowWriter {
 public:
  virtual ~TRowWriter() = default;
  virtual void Begin(std::ostream& out) = 0;
  virtual void Row(std::ostream& out, const TDayRow& row) = 0;
  virtual void End(std::ostream& out) = 0;
};

}  // namespace zenthra
