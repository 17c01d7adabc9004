// SPDX-License-Identifier: MIT
#include "app/ZoneClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "core/DateSerial.h"
#include "core/Units.h"

namespace zenthra {

int64_t LocalSecondsOf(double dateSerial, int64_t secondsOfDay) {
  return UnixDaysOf(dateSerial) * kSecondsPerDay + secondsOfDay;
}

int64_t SecondsOfDayOf(double clockTime) { return std::llround(clockTime * kSecondsPerDay); }

double ClockTimeShownAt(const TLocalInstant& instant, double dateSerial, double clockTime) {
  const int64_t asked = LocalSecondsOf(dateSerial, SecondsOfDayOf(clockTime));
  return instant.CivilSeconds() == asked
             ? clockTime
             : clockTime + static_cast<double>(instant.CivilSeconds() - asked) /
                               static_cast<double>(kSecondsPerDay);
}

TZoneClock TZoneClock::Fixed(long double zoneHours, int32_t daylightHours) {
  TZoneClock clock;
  clock.Fixed_ = true;
  clock.ZoneHours_ = zoneHours;
  clock.DaylightHours_ = daylightHours;
  clock.InitialOffset_ =
      static_cast<int32_t>(std::lround((zoneHours + daylightHours) * kSecondsPerHour));
  return clock;
}

TZoneClock TZoneClock::OfTransitions(int32_t initialOffset,
                                     std::vector<std::pair<int64_t, int32_t>> transitions) {
  TZoneClock clock;
  clock.Fixed_ = false;
  clock.InitialOffset_ = initialOffset;
  clock.Transitions_ = std::move(transitions);
  return clock;
}

int32_t TZoneClock::OffsetAt(int64_t utcSeconds) const {
  // The first transition after the instant; the one before it is in force.
  const auto after = std::upper_bound(
      Transitions_.begin(), Transitions_.end(), utcSeconds,
      [](int64_t at, const std::pair<int64_t, int32_t>& t) { return at < t.first; });
  return after == Transitions_.begin() ? InitialOffset_ : std::prev(after)->second;
}

TLocalInstant TZoneClock::Resolve(int64_t localSeconds) const {
  if (Transitions_.empty()) return {localSeconds - InitialOffset_, InitialOffset_};
  // Every offset that could show this reading is one in force within a day of it.
  int32_t candidates[3] = {OffsetAt(localSeconds - kSecondsPerDay), OffsetAt(localSeconds),
                           OffsetAt(localSeconds + kSecondsPerDay)};
  std::sort(std::begin(candidates), std::end(candidates));
  int found = 0;
  TLocalInstant first;
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0 && candidates[i] == candidates[i - 1]) continue;
    const int64_t utc = localSeconds - candidates[i];
    if (OffsetAt(utc) != candidates[i]) continue;  // the clock did not read this with that offset
    if (found == 0 || utc < first.UtcSeconds) first = {utc, candidates[i]};
    ++found;
  }
  if (found > 1) {
    first.Reading = TLocalReading::Repeated;
    return first;
  }
  if (found == 1) return first;
  // In a gap: read with the smaller offset (the one before a spring-forward change) the
  // reading is an instant after the change, and it reads the gap's length later.
  const int64_t utc = localSeconds - candidates[0];
  return {utc, OffsetAt(utc), TLocalReading::Skipped};
}

TLocalInstant TZoneClock::ResolveClockTime(double dateSerial, double clockTime) const {
  return Resolve(LocalSecondsOf(dateSerial, SecondsOfDayOf(clockTime)));
}

bool TZoneClock::ShowsDate(double dateSerial) const {
  const int64_t start = LocalSecondsOf(dateSerial, 0);
  const int64_t end = start + kSecondsPerDay;
  // Each span of instants [from, to) with one offset shows the readings [from, to) + offset; the
  // date is shown when one of them meets it. Offsets lie within a day of UTC: only the spans
  // within two days of the date's readings can.
  const int64_t last = end + 2 * kSecondsPerDay;
  int64_t from = start - 2 * kSecondsPerDay;
  auto next = std::upper_bound(
      Transitions_.begin(), Transitions_.end(), from,
      [](int64_t at, const std::pair<int64_t, int32_t>& t) { return at < t.first; });
  while (from < last) {
    const int64_t to = next == Transitions_.end() ? last : std::min(next->first, last);
    const int32_t offset = OffsetAt(from);
    if (std::max(from + offset, start) < std::min(to + offset, end)) return true;
    from = to;
    if (next != Transitions_.end()) ++next;
  }
  return false;
}

}  // namespace zenthra
