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
#include "days/DayRow.h"

namespace zenthra {

namespace {

// The closed formulas' events of the date's row.
void AddRowEvents(const TDayRow& row, std::vector<TListedEvent>& out) {
  const auto add = [&](const TDayEvent& event, const char* name, int32_t order, double altitude,
                       TEventDirection direction, std::optional<double> azimuth,
                       std::optional<TSunLevel> level) {
    if (!event.Present) return;
    TListedEvent e;
    e.At = TInstant::OfSeconds(EventUtcSeconds(row, event));
    e.Shown.UtcSeconds = e.At.ShownSecond();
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

void FillDateEvents(const TDayPlace& place, double dateSerial, const TZoneClock& clock,
                    const TSolarDay* previousNoon, TDateEvents& date) {
  if (place.Model == TSunModel::Closed) {
    TDayRow row = ComputeDayRow(place, dateSerial, clock);
    AddRowEvents(row, date.Events);
    SortEvents(date.Events);
    date.Noon = std::move(row.Day);
  } else {
    // The noon run filled in place, as SolarDayOf makes it: the records are large.
    FillSolarDay(place, dateSerial, clock.Resolve(LocalSecondsOf(dateSerial, kNoonSeconds)), clock,
                 date.Noon);
    date.Events = PreciseEventsOfDate(place, dateSerial, clock, date.Noon, previousNoon);
  }
}

TDateEvents DateEventsOf(const TDayPlace& place, double dateSerial, const TZoneClock& clock,
                         const TSolarDay* previousNoon) {
  TDateEvents date;
  FillDateEvents(place, dateSerial, clock, previousNoon, date);
  return date;
}

std::vector<TListedEvent> EventsOfDate(const TDayPlace& place, double dateSerial,
                                       const TZoneClock& clock) {
  return DateEventsOf(place, dateSerial, clock).Events;
}

}  // namespace zenthra
