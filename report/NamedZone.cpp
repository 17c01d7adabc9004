// SPDX-License-Identifier: MIT
#include "report/NamedZone.h"

#include <QDateTime>

#include <cmath>
#include <utility>
#include <vector>

#include "core/DateSerial.h"

namespace zenthra {

namespace {

// Transitions are looked for this many days beyond the dates asked for, so that an instant of
// the first or last date on any clock of the world (offsets within a day) is covered.
constexpr int64_t kMarginDays = 2;

QDateTime UtcAt(int64_t seconds) { return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()); }

}  // namespace

TZoneClock ZoneClockOf(const QTimeZone& zone, double firstSerial, double lastSerial) {
  const int64_t from = LocalSecondsOf(firstSerial, 0) - kMarginDays * kSecondsPerDay;
  const int64_t to = LocalSecondsOf(lastSerial, 0) + (kMarginDays + 1) * kSecondsPerDay;
  const auto offsetAt = [&](int64_t seconds) { return zone.offsetFromUtc(UtcAt(seconds)); };
  int32_t initial = offsetAt(from);
  std::vector<std::pair<int64_t, int32_t>> transitions;
  for (const QTimeZone::OffsetData& t : zone.transitions(UtcAt(from), UtcAt(to))) {
    const int64_t at = t.atUtc.toSecsSinceEpoch();
    if (at <= from) {
      initial = t.offsetFromUtc;
      continue;
    }
    transitions.emplace_back(at, t.offsetFromUtc);
  }
  // Qt 6.4 lists a zone's transitions only as far as its data file spells them out (to 2037
  // for most zones), while its offsets follow the zone's rule beyond: later changes are found
  // from the offsets, a day at a time and then to the second.
  const int64_t known = transitions.empty() ? from : transitions.back().first;
  int32_t current = transitions.empty() ? initial : transitions.back().second;
  for (int64_t day = known + kSecondsPerDay; day < to + kSecondsPerDay; day += kSecondsPerDay) {
    const int32_t offset = offsetAt(day);
    if (offset == current) continue;
    int64_t before = day - kSecondsPerDay, after = day;  // offsetAt(before) == current
    while (after - before > 1) {
      const int64_t middle = before + (after - before) / 2;
      (offsetAt(middle) == current ? before : after) = middle;
    }
    transitions.emplace_back(after, offset);
    current = offset;
  }
  return TZoneClock::OfTransitions(initial, std::move(transitions));
}

TZoneClock YearClockOf(const QTimeZone& zone, double dateSerial) {
  const int32_t year = DecodeDateSerial(dateSerial).Year;
  return ZoneClockOf(zone, EncodeDateSerial(year, 1, 1), EncodeDateSerial(year, 12, 31));
}

TNamedZoneReading NamedZoneReadingAt(const QTimeZone& zone, double dateSerial, double clockTime) {
  const double midnight = std::floor(dateSerial);
  const TZoneClock clock = ZoneClockOf(zone, midnight, midnight);
  TNamedZoneReading reading;
  reading.Instant = clock.ResolveClockTime(midnight, clockTime);
  const QDateTime at = UtcAt(reading.Instant.UtcSeconds);
  TNamedZoneTime& time = reading.Time;
  time.Name = zone.id().toStdString();
  // The standard offset and the daylight saving as the zone's data splits the offset in force.
  time.StandardSeconds = zone.standardTimeOffset(at);
  time.DaylightSeconds = reading.Instant.OffsetSeconds - time.StandardSeconds;
  time.ClockTime = ClockTimeShownAt(reading.Instant, midnight, clockTime);
  return reading;
}

}  // namespace zenthra
