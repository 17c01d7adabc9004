// SPDX-License-Identifier: MIT
// What "Set date/time to now" takes from the system's clock: the daylight-saving choice of the
// shift in force, the zone entry of the standard offset, and the lines the report adds after
// its output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zenthra {

struct TClockImport {
  // The user's daylight-saving choice: the shift in force, or 0 without daylight saving; none
  // for a shift no choice has, which is left as it was and reported.
  std::optional<int32_t> DaylightIndex;
  // The first entry with the system's standard offset (daylight saving is the choice's alone);
  // none where no entry has it, and the system's zone by its name is tried instead.
  std::optional<int32_t> ZoneEntry;
  // The report's lines after the output: an unexpected shift's, naming `feedbackAddress`.
  std::vector<std::string> Lines;
};

// The import of a clock whose standard offset is `biasMinutes` west of UTC and whose daylight
// saving, where in effect, shifts it by `daylightBiasMinutes` more.
// ClockImportOf(true, -60, -60, a): DaylightIndex 1, ZoneEntry 14 (GMT+01:00), no lines
TClockImport ClockImportOf(bool daylightInEffect, int32_t daylightBiasMinutes,
                           int32_t biasMinutes, const std::string& feedbackAddress);

}  // namespace zenthra
