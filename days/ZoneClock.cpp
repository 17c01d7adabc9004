// SPDX-License-Identifier: MIT
#include "days/ZoneClock.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/DateSerial.h"
#include "core/Units.h"

namespace zenthra {

namespace {

// Transitions are looked for this many days beyond the dates asked for, so that an instant of
// the first or last date on any clock of the world (offsets within a day) is covered.
constexpr int64_t kMarginDays = 2;

}  // namespace

int64_t LocalSecondsOf(double dateSerial, int64_t secondsOfDay) {
  const auto days = static_cast<int64_t>(std::floor(dateSerial - kUnixEpochSerial));
  return days * kSecondsPerDay + secondsOfDay;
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

TZoneClock TZoneClock::OfZone(const QTimeZone& zone, double firstSerial, double lastSerial) {
  TZoneClock clock;
  clock.Fixed_ = false;
  const int64_t from = LocalSecondsOf(firstSerial, 0) - kMarginDays * kSecondsPerDay;
  const int64_t to = LocalSecondsOf(lastSerial, 0) + (kMarginDays + 1) * kSecondsPerDay;
  const auto utc = [](int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
  };
  const auto offsetAt = [&](int64_t seconds) { return zone.offsetFromUtc(utc(seconds)); };
  clock.InitialOffset_ = offsetAt(from);
  for (const QTimeZone::OffsetData& t : zone.transitions(utc(from), utc(to))) {
    const int64_t at = t.atUtc.toSecsSinceEpoch();
    if (at <= from) {
      clock.InitialOffset_ = t.offsetFromUtc;
      continue;
    }
    clock.Transitions_.emplace_back(at, t.offsetFromUtc);
  }
  // Qt 6.4 lists a zone's transitions only as far as its data file spells them out (to 2037
  // for most zones), while its offsets follow the zone's rule beyond: later changes are found
  // from the offsets, a day at a time and then to the second.
  int64_t known = clock.Transitions_.empty() ? from : clock.Transitions_.back().first;
  int32_t current = clock.Transitions_.empty() ? clock.InitialOffset_ : clock.Transitions_.back().second;
  for (int64_t day = known + kSecondsPerDay; day < to + kSecondsPerDay; day += kSecondsPerDay) {
    const int32_t offset = offsetAt(day);
    if (offset == current) continue;
    int64_t before = day - kSecondsPerDay, after = day;  // offsetAt(before) == current
    while (after - before > 1) {
      const int64_t middle = before + (after - before) / 2;
      (offsetAt(middle) == current ? before : after) = middle;
    }
    clock.Transitions_.emplace_back(after, offset);
    current = offset;
  }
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

}  // namespace zenthra
