// SPDX-License-Identifier: MIT
// The present as the options write it: the instant --at stands for (written with its offset, or
// a local reading on the place's clock) and the relative forms of --date (today, tomorrow,
// yesterday, +N, -N). The run resolves them (WithPresentResolved in cli/RunContext.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zenthra {

// --at as written: an instant with its offset ("2027-06-21T20:15:00+02:00", "...Z"), or a local
// date and clock reading ("2027-06-21T20:15", seconds optional, a blank for the T) that the run
// resolves on the place's clock by the rules of every local time (a reading the clocks skip is
// taken after the change, one they show twice at its first occurrence).
struct TAtInstant {
  std::optional<int64_t> UtcSeconds;  // the instant, when an offset was written
  double DateSerial = 0;              // otherwise the local reading
  int64_t SecondsOfDay = 0;
};
std::optional<TAtInstant> ReadAtInstant(std::string_view text);

// --date's relative forms as days from today: "today" 0, "tomorrow" 1, "yesterday" -1, "+N" and
// "-N" (N of 1 to 5 digits); none for any other text.
std::optional<int32_t> ReadRelativeDays(std::string_view text);

}  // namespace zenthra
