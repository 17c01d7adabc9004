// SPDX-License-Identifier: MIT
#include "days/ListedEvents.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DateSerial.h"
#include "core/Moon.h"
#include "core/SunModel.h"

namespace zenthra {

namespace {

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
// The moon's events after the sun's of the same instant: its rise and set, its transit, and its
// principal phases in TMoonQuarter's order.
constexpr TLevelNames kMoonNames{"moonrise", "moonset", 19, 20};
constexpr int32_t kMoonTransitOrder = 21;
constexpr int32_t kMoonPhaseOrder = 22;
// The sun's appearance from behind the skyline and its disappearance, after the moon's phases.
constexpr TLevelNames kSkylineNames{"sun_appears", "sun_disappears", 26, 27};
// The event of an instant as the list shows it: its second, the offset in force then, its date.
TListedEvent ListedAt(TInstant instant, const TZoneClock& clock) {
  TListedEvent e;
  e.At = instant;
  e.Shown = ShownInstantOf(instant, clock);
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
      TListedEvent e = ListedAt(c.At, clock);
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
    TListedEvent e = ListedAt(transit.At, clock);
    e.Name = "solar_noon";
    e.Order = kNoonOrder;
    // The true height, as every level crossed is a true altitude.
    e.AltitudeDeg = static_cast<double>(transit.TrueAltitudeDeg);
    e.Direction = TEventDirection::Transit;
    e.AzimuthDeg = static_cast<double>(transit.AzimuthDeg);
    out.push_back(e);
  }
  for (const TSkyEvent& s : run.SkylineEvents) {
    TListedEvent e = ListedAt(s.At, clock);
    static_cast<TSkyEvent&>(e) = s;
    const bool rising = s.Direction == TEventDirection::Rising;
    e.Name = rising ? kSkylineNames.Rising : kSkylineNames.Setting;
    e.Order = rising ? kSkylineNames.RisingOrder : kSkylineNames.SettingOrder;
    out.push_back(e);
  }
  for (const TSkyEvent& m : run.MoonEvents) {
    TListedEvent e = ListedAt(m.At, clock);
    static_cast<TSkyEvent&>(e) = m;
    const TMoonQuarter quarter = m.Quarter.value_or(TMoonQuarter::New);
    switch (m.Direction) {
      case TEventDirection::Rising:
        e.Name = kMoonNames.Rising;
        e.Order = kMoonNames.RisingOrder;
        break;
      case TEventDirection::Setting:
        e.Name = kMoonNames.Setting;
        e.Order = kMoonNames.SettingOrder;
        break;
      case TEventDirection::Transit:
        e.Name = "moon_transit";
        e.Order = kMoonTransitOrder;
        break;
      case TEventDirection::Phase:
        e.Name = MoonQuarterName(quarter);
        e.Order = kMoonPhaseOrder + static_cast<int32_t>(quarter);
        break;
    }
    out.push_back(e);
  }
}

// Adds the events of `more` that `events` does not hold yet: two runs over the same hours find
// the same event a hair apart; another event of the same kind is more than a minute away.
void AddNewEvents(const std::vector<TListedEvent>& more, std::vector<TListedEvent>& events) {
  constexpr int64_t kSameEventMicroseconds = 60 * kMicrosecondsPerSecond;
  // The skyline's crossings come a few seconds apart where the sun passes a narrow gap; two runs
  // find the same one within milliseconds.
  constexpr int64_t kSameSkylineMicroseconds = kMicrosecondsPerSecond;
  const size_t known = events.size();
  for (const TListedEvent& e : more) {
    const auto end = events.begin() + static_cast<std::ptrdiff_t>(known);
    const bool seen = std::any_of(events.begin(), end, [&](const TListedEvent& o) {
      if (e.Skyline) {
        return o.Skyline && o.Order == e.Order &&
               std::llabs(o.At.Microseconds - e.At.Microseconds) < kSameSkylineMicroseconds;
      }
      return o.Order == e.Order &&
             // The moon's horizon moves with its distance: two runs find its rise at altitudes
             // a hair apart.
             (e.Body == TBody::Moon || e.Direction == TEventDirection::Transit ||
              o.AltitudeDeg == e.AltitudeDeg) &&
             std::llabs(o.At.Microseconds - e.At.Microseconds) < kSameEventMicroseconds;
    });
    if (!seen) events.push_back(e);
  }
}

}  // namespace

const std::vector<std::string>& ListedEventNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::pair<int32_t, std::string>> ordered{{kNoonOrder, "solar_noon"}};
    const auto add = [&](const TLevelNames& level) {
      ordered.emplace_back(level.RisingOrder, level.Rising);
      ordered.emplace_back(level.SettingOrder, level.Setting);
    };
    for (const TLevelNames& level : kLevelNames) add(level);
    add(kAltitudeNames);
    add(kMoonNames);
    ordered.emplace_back(kMoonTransitOrder, "moon_transit");
    for (const TMoonQuarter quarter : {TMoonQuarter::New, TMoonQuarter::FirstQuarter,
                                       TMoonQuarter::Full, TMoonQuarter::LastQuarter}) {
      ordered.emplace_back(kMoonPhaseOrder + static_cast<int32_t>(quarter),
                           MoonQuarterName(quarter));
    }
    add(kSkylineNames);
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::string> list;
    for (auto& [order, name] : ordered) list.push_back(std::move(name));
    return list;
  }();
  return names;
}

bool IsMoonEventName(std::string_view name) {
  if (name == kMoonNames.Rising || name == kMoonNames.Setting || name == "moon_transit") {
    return true;
  }
  for (const TMoonQuarter quarter : {TMoonQuarter::New, TMoonQuarter::FirstQuarter,
                                     TMoonQuarter::Full, TMoonQuarter::LastQuarter}) {
    if (name == MoonQuarterName(quarter)) return true;
  }
  return false;
}

std::optional<size_t> LevelIndexOfEventName(std::string_view name) {
  for (size_t level = 0; level < kSunLevelCount; ++level) {
    if (name == kLevelNames[level].Rising || name == kLevelNames[level].Setting) return level;
  }
  if (name == kAltitudeNames.Rising || name == kAltitudeNames.Setting) return kSunLevelCount;
  return std::nullopt;
}

void SortEvents(std::vector<TListedEvent>& events) {
  std::stable_sort(events.begin(), events.end(), [](const TListedEvent& a, const TListedEvent& b) {
    return a.At != b.At ? a.At < b.At : a.Order < b.Order;
  });
}

std::vector<TListedEvent> PreciseEventsOfDate(const TDayPlace& place, double dateSerial,
                                              const TZoneClock& clock, const TSolarDay& run,
                                              const TSolarDay* previousNoon) {
  std::vector<TListedEvent> events;
  AddPreciseRun(run, clock, events);
  // The run covers 24 hours of its offset; on a date whose clocks change the run in the offset
  // of its start covers the hour the first misses.
  std::vector<TListedEvent> more;
  if (StartOffsetDiffers(dateSerial, run, clock)) {
    AddPreciseRun(SolarDayOf(place, dateSerial, 0, clock), clock, more);
    AddNewEvents(more, events);
  }
  // The previous date's run ends at this date's midnight: an event of its last half second is
  // this date's first second. Before the calendar's first date there is none.
  if (dateSerial - 1 >= FirstDateSerial()) {
    more.clear();
    // A range of dates computed that run for the date before: it serves where it is the run
    // this clock gives.
    if (previousNoon != nullptr && IsRunAt(*previousNoon, dateSerial - 1, kNoonSeconds, clock)) {
      AddPreciseRun(*previousNoon, clock, more);
    } else {
      AddPreciseRun(SolarDayOf(place, dateSerial - 1, kNoonSeconds, clock), clock, more);
    }
    std::erase_if(more, [&](const TListedEvent& e) { return e.DateSerial != dateSerial; });
    AddNewEvents(more, events);
  }
  std::erase_if(events, [&](const TListedEvent& e) { return e.DateSerial != dateSerial; });
  SortEvents(events);
  return events;
}

}  // namespace zenthra
