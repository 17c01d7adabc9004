// SPDX-License-Identifier: MIT
#include "days/DateEvents.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "core/DateSerial.h"
#include "core/Errors.h"
#include "core/SunModel.h"
#include "core/Units.h"

namespace zenthra {

namespace {

constexpr int64_t kNoonSeconds = 12 * 3600;
// 1 January of the year 1, the date serial's first date (formed on first use, as DayRow's last).
double FirstDateSerial() {
  static const double serial = EncodeDateSerial(1, 1, 1);
  return serial;
}

// The names of the levels' climbs and sinkings, in TSunLevel's order, and the place of each name
// in the list's order of names (which settles events of one instant: civil dawn before the blue
// hour's start at the same -6 degrees).
struct TLevelNames {
  const char* Rising;
  const char* Setting;
  int32_t RisingOrder;
  int32_t SettingOrder;
};
constexpr std::array<TLevelNames, kSunLevelCount> kLevelNames{{
    {"sunrise", "sunset", 0, 1},
    {"civil_dawn", "civil_dusk", 3, 4},
    {"nautical_dawn", "nautical_dusk", 5, 6},
    {"astronomical_dawn", "astronomical_dusk", 7, 8},
    {"blue_hour_morning_start", "blue_hour_evening_end", 9, 16},
    {"blue_hour_morning_end", "blue_hour_evening_start", 10, 15},
    {"golden_hour_morning_start", "golden_hour_evening_end", 11, 14},
    {"golden_hour_morning_end", "golden_hour_evening_start", 12, 13},
}};
constexpr TLevelNames kAltitudeNames{"altitude_rising", "altitude_setting", 17, 18};
constexpr int32_t kNoonOrder = 2;

// The event of an instant as the list shows it: its second, the offset in force then, its date.
TListedEvent ListedAt(double utcSeconds, const TZoneClock& clock) {
  TListedEvent e;
  e.UtcSeconds = utcSeconds;
  e.Shown = ShownInstantOf(utcSeconds, clock);
  e.DateSerial = LocalDateOf(e.Shown);
  return e;
}

// Every crossing and the transit of one precise run.
void AddPreciseRun(const TSolarDay& run, const TZoneClock& clock, std::vector<TListedEvent>& out) {
  const TSunDayResult& day = run.ModelResult.Day;
  // The model's crossings are event records already: each is listed with its shown second and
  // its name.
  const auto addLevel = [&](const TLevelCrossings& level, const TLevelNames& names) {
    for (int32_t i = 0; i < level.EachCount; ++i) {
      const TSkyEvent& c = level.Each[static_cast<size_t>(i)];
      const bool rising = c.Direction == TEventDirection::Rising;
      TListedEvent e = ListedAt(c.UtcSeconds, clock);
      static_cast<TSkyEvent&>(e) = c;
      e.Name = rising ? names.Rising : names.Setting;
      e.Order = rising ? names.RisingOrder : names.SettingOrder;
      out.push_back(e);
    }
  };
  for (size_t level = 0; level < kSunLevelCount; ++level) {
    if (day.Levels[level].Found) addLevel(day.Levels[level], kLevelNames[level]);
  }
  for (const TLevelCrossings& altitude : day.Altitudes) addLevel(altitude, kAltitudeNames);
  // Every upper transit of the run: a solar day shorter than the date puts two in it.
  for (int32_t i = 0; i < day.TransitCount; ++i) {
    const TSunEvent& transit = day.Transits[static_cast<size_t>(i)];
    TListedEvent e = ListedAt(transit.UtcSeconds, clock);
    e.Name = "solar_noon";
    e.Order = kNoonOrder;
    // The true height, as every level crossed is a true altitude.
    e.AltitudeDeg = static_cast<double>(transit.TrueAltitudeDeg);
    e.Direction = TEventDirection::Transit;
    e.AzimuthDeg = static_cast<double>(transit.AzimuthDeg);
    out.push_back(e);
  }
}

// Adds the events of `more` that `events` does not hold yet: two runs over the same hours find
// the same event a hair apart; another event of the same kind is more than a minute away.
void AddNewEvents(const std::vector<TListedEvent>& more, std::vector<TListedEvent>& events) {
  constexpr double kSameEventSeconds = 60;
  const size_t known = events.size();
  for (const TListedEvent& e : more) {
    const auto end = events.begin() + static_cast<std::ptrdiff_t>(known);
    const bool seen = std::any_of(events.begin(), end, [&](const TListedEvent& o) {
      return o.Order == e.Order &&
             (e.Direction == TEventDirection::Transit || o.AltitudeDeg == e.AltitudeDeg) &&
             std::fabs(o.UtcSeconds - e.UtcSeconds) < kSameEventSeconds;
    });
    if (!seen) events.push_back(e);
  }
}

void SortEvents(std::vector<TListedEvent>& events) {
  std::stable_sort(events.begin(), events.end(), [](const TListedEvent& a, const TListedEvent& b) {
    return a.UtcSeconds != b.UtcSeconds ? a.UtcSeconds < b.UtcSeconds : a.Order < b.Order;
  });
}

// The closed formulas' events of the date's row.
void AddRowEvents(const TDayRow& row, std::vector<TListedEvent>& out) {
  const auto add = [&](const TDayEvent& event, const char* name, int32_t order, double altitude,
                       TEventDirection direction, std::optional<double> azimuth,
                       std::optional<TSunLevel> level) {
    if (!event.Present) return;
    const long double utc = EventUtcSeconds(row, event);
    TListedEvent e;
    e.UtcSeconds = static_cast<double>(utc);
    e.Shown.UtcSeconds = TruncToInt64(std::floor(utc + 0.5L));
    e.Shown.OffsetSeconds = event.OffsetSeconds;
    e.Name = name;
    e.Order = order;
    e.AltitudeDeg = altitude;
    e.Direction = direction;
    e.AzimuthDeg = azimuth;
    e.Level = level;
    e.DateSerial = row.DateSerial;
    out.push_back(e);
  };
  const TSunDayResult& day = row.Day.ModelResult.Day;
  const auto level = [&](TSunLevel l) {
    return static_cast<double>(day.Level(l).AltitudeDeg);
  };
  using enum TEventDirection;
  using enum TSunLevel;
  add(row.Dawn, "civil_dawn", 3, level(Civil), Rising, std::nullopt, Civil);
  add(row.Sunrise, "sunrise", 0, level(Horizon), Rising, static_cast<double>(row.Sunrise.Azimuth),
      Horizon);
  add(row.Noon, "solar_noon", kNoonOrder, static_cast<double>(row.NoonAltitude), Transit,
      static_cast<double>(row.NoonAzimuth), std::nullopt);
  add(row.Sunset, "sunset", 1, level(Horizon), Setting, static_cast<double>(row.Sunset.Azimuth),
      Horizon);
  add(row.Dusk, "civil_dusk", 4, level(Civil), Setting, std::nullopt, Civil);
}

}  // namespace

std::vector<TListedEvent> PreciseEventsOfDate(const TDayPlace& place, double dateSerial,
                                              const TZoneClock& clock, const TSolarDay& run) {
  std::vector<TListedEvent> events;
  AddPreciseRun(run, clock, events);
  // The run covers 24 hours of its offset; on a date whose clocks change the run in the offset
  // of its start covers the hour the first misses.
  std::vector<TListedEvent> more;
  if (!clock.IsFixed() &&
      clock.Resolve(LocalSecondsOf(dateSerial, 0)).OffsetSeconds != run.Instant.OffsetSeconds) {
    AddPreciseRun(SolarDayOf(place, dateSerial, 0, clock), clock, more);
    AddNewEvents(more, events);
  }
  // The previous date's run ends at this date's midnight: an event of its last half second is
  // this date's first second. Before the calendar's first date there is none.
  if (dateSerial - 1 >= FirstDateSerial()) {
    more.clear();
    AddPreciseRun(SolarDayOf(place, dateSerial - 1, kNoonSeconds, clock), clock, more);
    std::erase_if(more, [&](const TListedEvent& e) { return e.DateSerial != dateSerial; });
    AddNewEvents(more, events);
  }
  std::erase_if(events, [&](const TListedEvent& e) { return e.DateSerial != dateSerial; });
  SortEvents(events);
  return events;
}

TDateEvents DateEventsOf(const TDayPlace& place, double dateSerial, const TZoneClock& clock) {
  TDateEvents date;
  if (place.Model == TSunModel::Closed) {
    TDayRow row = ComputeDayRow(place, dateSerial, clock);
    AddRowEvents(row, date.Events);
    SortEvents(date.Events);
    date.Noon = std::move(row.Day);
  } else {
    date.Noon = SolarDayOf(place, dateSerial, kNoonSeconds, clock);
    date.Events = PreciseEventsOfDate(place, dateSerial, clock, date.Noon);
  }
  return date;
}

std::vector<TListedEvent> EventsOfDate(const TDayPlace& place, double dateSerial,
                                       const TZoneClock& clock) {
  return DateEventsOf(place, dateSerial, clock).Events;
}

}  // namespace zenthra
