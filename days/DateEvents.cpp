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

// The event of an instant as the list shows it: its second, the offset in force then.
TListedEvent ListedAt(double utcSeconds, const TZoneClock& clock) {
  TListedEvent e;
  e.UtcSeconds = utcSeconds;
  e.RoundedUtcSeconds = TruncToInt64(std::floor(utcSeconds + 0.5));
  e.OffsetSeconds = clock.OffsetAt(e.RoundedUtcSeconds);
  return e;
}

// The local date serial of a listed event's shown second.
double DateSerialOf(const TListedEvent& e) {
  const int64_t civil = e.RoundedUtcSeconds + e.OffsetSeconds;
  const int64_t days = civil >= 0 ? civil / kSecondsPerDay : -((-civil - 1) / kSecondsPerDay) - 1;
  return static_cast<double>(days) + kUnixEpochSerial;
}

// Every crossing and the transit of one precise run.
void AddPreciseRun(const TSolarDay& run, const TZoneClock& clock, std::vector<TListedEvent>& out) {
  const TSunDayResult& day = run.ModelResult.Day;
  const auto addLevel = [&](const TLevelCrossings& level, const TLevelNames& names,
                            std::optional<TSunLevel> which) {
    for (int32_t i = 0; i < level.EachCount; ++i) {
      const TLevelCrossing& c = level.Each[static_cast<size_t>(i)];
      TListedEvent e = ListedAt(c.UtcSeconds, clock);
      e.Name = c.Rising ? names.Rising : names.Setting;
      e.Order = c.Rising ? names.RisingOrder : names.SettingOrder;
      e.AltitudeDeg = static_cast<double>(level.AltitudeDeg);
      e.Direction = c.Rising ? TEventDirection::Rising : TEventDirection::Setting;
      e.AzimuthDeg = c.AzimuthDeg;
      e.Level = which;
      out.push_back(e);
    }
  };
  for (size_t level = 0; level < kSunLevelCount; ++level) {
    if (day.Levels[level].Found) {
      addLevel(day.Levels[level], kLevelNames[level], static_cast<TSunLevel>(level));
    }
  }
  for (const TLevelCrossings& level : day.Altitudes) addLevel(level, kAltitudeNames, std::nullopt);
  if (day.Transit.Present) {
    TListedEvent e = ListedAt(day.Transit.UtcSeconds, clock);
    e.Name = "solar_noon";
    e.Order = kNoonOrder;
    e.AltitudeDeg = static_cast<double>(day.Transit.AltitudeDeg);
    e.Direction = TEventDirection::Transit;
    e.AzimuthDeg = static_cast<double>(day.Transit.AzimuthDeg);
    out.push_back(e);
  }
}

// The closed formulas' events of the date's row.
void AddRowEvents(const TDayRow& row, std::vector<TListedEvent>& out) {
  const auto add = [&](const TDayEvent& event, const char* name, int32_t order, double altitude,
                       TEventDirection direction, std::optional<double> azimuth,
                       std::optional<TSunLevel> level) {
    if (!event.Present) return;
    const long double utc =
        (static_cast<long double>(row.DateSerial) - kUnixEpochSerial) * kSecondsPerDay +
        event.Hours * kSecondsPerHour - static_cast<long double>(event.OffsetSeconds);
    TListedEvent e;
    e.UtcSeconds = static_cast<double>(utc);
    e.RoundedUtcSeconds = TruncToInt64(std::floor(utc + 0.5L));
    e.OffsetSeconds = event.OffsetSeconds;
    e.Name = name;
    e.Order = order;
    e.AltitudeDeg = altitude;
    e.Direction = direction;
    e.AzimuthDeg = azimuth;
    e.Level = level;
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

const char* DirectionName(TEventDirection direction) {
  switch (direction) {
    case TEventDirection::Rising: return "rising";
    case TEventDirection::Setting: return "setting";
    case TEventDirection::Transit: return "transit";
  }
  return "";
}

TDateEvents DateEventsOf(const TDayPlace& place, double dateSerial, const TZoneClock& clock) {
  TDateEvents date;
  std::vector<TListedEvent>& events = date.Events;
  if (place.Model == TSunModel::Closed) {
    TDayRow row = ComputeDayRow(place, dateSerial, clock);
    AddRowEvents(row, events);
    date.Noon = std::move(row.Day);
  } else {
    // The model's run covers 24 hours of the offset at noon; on a date whose clocks change the
    // run in the offset of its start covers the hour the first misses. An event both runs find
    // is the same event a hair apart.
    date.Noon = SolarDayOf(place, dateSerial, kNoonSeconds, clock);
    const TSolarDay& noon = date.Noon;
    AddPreciseRun(noon, clock, events);
    if (!clock.IsFixed() &&
        clock.Resolve(LocalSecondsOf(dateSerial, 0)).OffsetSeconds != noon.Instant.OffsetSeconds) {
      std::vector<TListedEvent> early;
      AddPreciseRun(SolarDayOf(place, dateSerial, 0, clock), clock, early);
      constexpr double kSameEventSeconds = 60;
      for (const TListedEvent& e : early) {
        const bool known = std::any_of(events.begin(), events.end(), [&](const TListedEvent& o) {
          return o.Order == e.Order &&
                 (e.Direction == TEventDirection::Transit || o.AltitudeDeg == e.AltitudeDeg) &&
                 std::fabs(o.UtcSeconds - e.UtcSeconds) < kSameEventSeconds;
        });
        if (!known) events.push_back(e);
      }
    }
    std::erase_if(events, [&](const TListedEvent& e) { return DateSerialOf(e) != dateSerial; });
  }
  std::stable_sort(events.begin(), events.end(), [](const TListedEvent& a, const TListedEvent& b) {
    return a.UtcSeconds != b.UtcSeconds ? a.UtcSeconds < b.UtcSeconds : a.Order < b.Order;
  });
  return date;
}

std::vector<TListedEvent> EventsOfDate(const TDayPlace& place, double dateSerial,
                                       const TZoneClock& clock) {
  return DateEventsOf(place, dateSerial, clock).Events;
}

}  // namespace zenthra
