// SPDX-License-Identifier: MIT
#include "cli/DayColumns.h"

#include <array>
#include <cmath>

#include "app/ZoneClock.h"
#include "core/Errors.h"
#include "core/Moon.h"
#include "core/Units.h"
#include "app/ZoneClock.h"
#include "report/TimeText.h"

namespace zenthra {

namespace {

using enum TDayCellKind;

// The usual columns. The text table's widths are those of its headings, or of the widest text a
// column's values take in the C locale ("06:15 AM", "12:31"); dates and the long time are
// widened further to the regional settings' widest text.
std::vector<TDayColumn> UsualColumns() {
  return {
      {.Key = "date", .Kind = Date, .Text = TTextCell::Date, .Heading = "Date", .TextWidth = 4},
      {.Key = "sunrise", .Kind = EventTime, .Event = &TDayRow::Sunrise,
       .Text = TTextCell::Clock, .Heading = "Sunrise", .TextWidth = 8},
      {.Key = "sunrise_azimuth_deg", .Kind = EventAzimuth, .Event = &TDayRow::Sunrise,
       .Text = TTextCell::Decimals, .Heading = "Azimuth", .TextWidth = 7, .TextDecimals = 1},
      {.Key = "sunset", .Kind = EventTime, .Event = &TDayRow::Sunset, .Text = TTextCell::Clock,
       .Heading = "Sunset", .TextWidth = 8},
      {.Key = "sunset_azimuth_deg", .Kind = EventAzimuth, .Event = &TDayRow::Sunset,
       .Text = TTextCell::Decimals, .Heading = "Azimuth", .TextWidth = 7, .TextDecimals = 1},
      {.Key = "civil_dawn", .Kind = EventTime, .Event = &TDayRow::Dawn, .Text = TTextCell::Clock,
       .Heading = "Dawn", .TextWidth = 8},
      {.Key = "civil_dusk", .Kind = EventTime, .Event = &TDayRow::Dusk, .Text = TTextCell::Clock,
       .Heading = "Dusk", .TextWidth = 8},
      {.Key = "solar_noon", .Kind = EventTime, .Event = &TDayRow::Noon,
       .Text = TTextCell::LongClock, .Heading = "Solar noon", .TextWidth = 10},
      {.Key = "noon_altitude_deg", .Kind = Number, .Number = &TDayRow::NoonAltitude,
       .With = &TDayRow::Noon, .Text = TTextCell::Decimals, .Heading = "Altitude",
       .TextWidth = 8, .TextDecimals = 1},
      {.Key = "noon_azimuth_deg", .Kind = Number, .Number = &TDayRow::NoonAzimuth,
       .With = &TDayRow::Noon, .InCsv = false},
      {.Key = "day_length_h", .Kind = Number, .Number = &TDayRow::DayLengthHours,
       .Text = TTextCell::HoursMinutes, .Heading = "Day", .TextWidth = 5},
      {.Key = "eq_of_time_min", .Kind = Number, .Number = &TDayRow::EqOfTimeMinutes,
       .AtNoon = true, .Text = TTextCell::Decimals, .Heading = "Eq of time", .TextWidth = 10,
       .TextDecimals = 2},
      {.Key = "declination_deg", .Kind = Number, .Number = &TDayRow::DeclinationDeg,
       .AtNoon = true, .Text = TTextCell::Decimals, .Heading = "Declination", .TextWidth = 11,
       .TextDecimals = 2},
      // The text table's State column shows both states; the twilight's has no column of its
      // own.
      {.Key = "sun_state", .Kind = SunState, .Text = TTextCell::States, .Heading = "State"},
      {.Key = "twilight_state", .Kind = TwilightState},
      {.Key = "utc_offset", .Kind = Offset, .AtNoon = true},
  };
}

// The further levels' events by name: the level (an index into TDayRow::Further, in
// TSunLevel's order from Nautical) and the sense.
struct TFurtherEvent {
  const char* Key;
  // Must stay below kFurtherLevelCount: EventIn and LevelStateIn index TDayRow::Further with it
  // and check only that it is not negative.
  int32_t Level;
  bool Rising;
  const char* Heading;  // the text table's column, for the deeper twilights
};
// These numbers are also the positions in kFurtherStateKeys, so a change of order has to be made
// in both places.
constexpr int32_t kNautical = 0, kAstronomical = 1, kBlueLow = 2, kBlueHigh = 3, kGoldenLow = 4,
                  kGoldenHigh = 5;
// Each level is listed twice, once climbing and once sinking. In the evening the bounds swap
// roles: the golden hour starts as the sun sinks through kGoldenHigh and ends at kGoldenLow, where
// the morning's starts at kGoldenLow and ends at kGoldenHigh.
constexpr TFurtherEvent kFurtherEvents[] = {
    {"nautical_dawn", kNautical, true, "Naut dawn"},
    {"nautical_dusk", kNautical, false, "Naut dusk"},
    {"astronomical_dawn", kAstronomical, true, "Astro dawn"},
    {"astronomical_dusk", kAstronomical, false, "Astro dusk"},
    {"blue_hour_morning_start", kBlueLow, true, nullptr},
    {"blue_hour_morning_end", kBlueHigh, true, nullptr},
    {"golden_hour_morning_start", kGoldenLow, true, nullptr},
    {"golden_hour_morning_end", kGoldenHigh, true, nullptr},
    {"golden_hour_evening_start", kGoldenHigh, false, nullptr},
    {"golden_hour_evening_end", kGoldenLow, false, nullptr},
    {"blue_hour_evening_start", kBlueHigh, false, nullptr},
    {"blue_hour_evening_end", kBlueLow, false, nullptr},
};
// Indexed by level, from kNautical = 0 to kGoldenHigh = 5. The assertion below checks the count
// only, not the order.
constexpr const char* kFurtherStateKeys[] = {
    "nautical_state",       "astronomical_state",    "blue_hour_low_state",
    "blue_hour_high_state", "golden_hour_low_state", "golden_hour_high_state"};
static_assert(std::size(kFurtherStateKeys) == kFurtherLevelCount);

// An event's time column; for JSON its ISO 8601 instant beside it.
void AddEvent(std::vector<TDayColumn>& columns, TDayColumn time) {
  // Copied before the time column is moved from. The copy keeps Event, or Further or Altitude with
  // Rising, so EventIn finds the same event for both columns and they are absent together.
  TDayColumn instant = time;
  instant.Key += "_instant";
  instant.Kind = EventInstant;
  instant.InCsv = false;
  instant.Text = TTextCell::None;
  columns.push_back(std::move(time));
  columns.push_back(std::move(instant));
}

// The moon's columns: its first rise, last set and first transit of the date, how it meets the
// horizon, its lit fraction and phase at the date's 12:00.
void AddMoonColumns(std::vector<TDayColumn>& columns) {
  AddEvent(columns, {.Key = "moonrise", .Kind = EventTime, .Event = &TDayRow::MoonRise,
                     .Text = TTextCell::Clock, .Heading = "Moonrise", .TextWidth = 8});
  AddEvent(columns, {.Key = "moonset", .Kind = EventTime, .Event = &TDayRow::MoonSet,
                     .Text = TTextCell::Clock, .Heading = "Moonset", .TextWidth = 8});
  AddEvent(columns, {.Key = "moon_transit", .Kind = EventTime, .Event = &TDayRow::MoonTransit,
                     .Text = TTextCell::Clock, .Heading = "Transit", .TextWidth = 8});
  columns.push_back({.Key = "moon_state", .Kind = MoonState, .Text = TTextCell::Words,
                     .Heading = "Moon", .TextWidth = 12});
  columns.push_back({.Key = "moon_illumination", .Kind = Number,
                     .Number = &TDayRow::MoonIllumination, .Text = TTextCell::Decimals,
                     .Heading = "Lit", .TextWidth = 5, .TextDecimals = 2});
  columns.push_back({.Key = "moon_phase", .Kind = Words,
                     .WordsOf = [](const TDayRow& row) { return MoonPhaseName(row.MoonPhase); },
                     .Text = TTextCell::Words, .Heading = "Phase", .TextWidth = 15});
  // The night that begins on the date: its hours with the moon down and their longest span.
  columns.push_back({.Key = "dark_hours", .Kind = Number, .Number = &TDayRow::DarkHours,
                     .Text = TTextCell::HoursMinutes, .Heading = "Dark", .TextWidth = 5});
  AddEvent(columns, {.Key = "dark_start", .Kind = EventTime, .Event = &TDayRow::DarkStart,
                     .Text = TTextCell::Clock, .Heading = "From", .TextWidth = 8});
  AddEvent(columns, {.Key = "dark_end", .Kind = EventTime, .Event = &TDayRow::DarkEnd,
                     .Text = TTextCell::Clock, .Heading = "To", .TextWidth = 8});
}

}  // namespace

std::vector<TDayColumn> DayColumns(const TDayTableShape& shape) {
  std::vector<TDayColumn> usual = UsualColumns();
  std::vector<TDayColumn> columns;
  for (TDayColumn& column : usual) {
    if (column.Kind == EventTime) {
      AddEvent(columns, std::move(column));
    } else {
      columns.push_back(std::move(column));
    }
  }
  if (shape.Further) {
    for (const TFurtherEvent& e : kFurtherEvents) {
      TDayColumn column{.Key = e.Key, .Kind = EventTime, .Further = e.Level, .Rising = e.Rising};
      if (e.Heading != nullptr) {
        column.Text = TTextCell::Clock;
        column.Heading = e.Heading;
        column.TextWidth = 10;
      }
      AddEvent(columns, std::move(column));
    }
  }
  // One altitude's columns are named as they are; several carry the altitude as written.
  const bool several = shape.Altitudes.size() > 1;
  for (size_t i = 0; i < shape.Altitudes.size(); ++i) {
    const std::string suffix = several ? "_" + shape.Altitudes[i] : "";
    const auto altitude = static_cast<int32_t>(i);
    AddEvent(columns, {.Key = "altitude_rising" + suffix, .Kind = EventTime, .Altitude = altitude,
                       .Rising = true});
    AddEvent(columns, {.Key = "altitude_setting" + suffix, .Kind = EventTime,
                       .Altitude = altitude, .Rising = false});
  }
  if (shape.Further) {
    for (size_t i = 0; i < kFurtherLevelCount; ++i) {
      columns.push_back({.Key = kFurtherStateKeys[i], .Kind = LevelState,
                         .Further = static_cast<int32_t>(i)});
    }
  }
  for (size_t i = 0; i < shape.Altitudes.size(); ++i) {
    columns.push_back({.Key = "altitude_state" + (several ? "_" + shape.Altitudes[i] : ""),
                       .Kind = LevelState, .Altitude = static_cast<int32_t>(i)});
  }
  if (shape.Skyline) {
    AddEvent(columns, {.Key = "visible_sunrise", .Kind = EventTime, .Event = &TDayRow::VisibleSunrise,
                       .Text = TTextCell::Clock, .Heading = "Seen rise", .TextWidth = 9});
    AddEvent(columns, {.Key = "visible_sunset", .Kind = EventTime, .Event = &TDayRow::VisibleSunset,
                       .Text = TTextCell::Clock, .Heading = "Seen set", .TextWidth = 8});
    columns.push_back({.Key = "direct_sun_hours", .Kind = Number,
                       .Number = &TDayRow::DirectSunHours, .Text = TTextCell::HoursMinutes,
                       .Heading = "Direct", .TextWidth = 6});
  }
  if (shape.Moon) AddMoonColumns(columns);
  return columns;
}

// Presence is not checked here, so an absent event is for the caller to rule out. Hours are civil
// hours in the event's own offset, which is why that offset is written beside them and not the
// row's.
std::string EventInstantText(const TDayRow& row, const TDayEvent& event) {
  // Adding a half before the floor rounds to the nearest second, halves upward: 4.72 hours is
  // 16992 seconds, 04:43:12. A time of 23:59:59.6 gives 86400, the first second after the date's
  // end.
  const int64_t seconds = TruncToInt64(std::floor(event.Hours * kSecondsPerHour + 0.5L));
  return IsoDateTimeText(LocalSecondsOf(row.DateSerial, seconds), event.OffsetSeconds);
}

// The result points into the row, so it is valid only while the row lives and stays unchanged. An
// event that is not on the date still gives a pointer, with Present false; null means that the
// column has no event or that the row does not hold its level.
const TDayEvent* EventIn(const TDayColumn& column, const TDayRow& row) {
  if (column.Event != nullptr) return &(row.*column.Event);
  const TLevelEvents* level = nullptr;
  // A row computed without the further levels gives no event here, so the column reads as absent
  // instead of showing default values.
  if (column.Further >= 0 && row.HasFurther) {
    level = &row.Further[static_cast<size_t>(column.Further)];
  } else if (column.Altitude >= 0 && static_cast<size_t>(column.Altitude) < row.Altitudes.size()) {
    level = &row.Altitudes[static_cast<size_t>(column.Altitude)];
  }
  if (level == nullptr) return nullptr;
  return column.Rising ? &level->Rise : &level->Set;
}

TDayKind StateIn(const TDayColumn& column, const TDayRow& row) {
  if (column.Kind == SunState) return row.SunState;
  if (column.Kind == TwilightState) return row.TwilightState;
  if (column.Kind == MoonState) return row.MoonState;
  if (column.Further >= 0 && row.HasFurther) {
    return row.Further[static_cast<size_t>(column.Further)].State;
  }
  if (column.Altitude >= 0 && static_cast<size_t>(column.Altitude) < row.Altitudes.size()) {
    return row.Altitudes[static_cast<size_t>(column.Altitude)].State;
  }
  return TDayKind::Neither;
}

const char* StateNameIn(const TDayColumn& column, const TDayRow& row) {
  std::optional<TSunLevel> level;  // a user's own altitude has none
  if (column.Kind == SunState) {
    level = TSunLevel::Horizon;
  } else if (column.Kind == TwilightState) {
    level = TSunLevel::Civil;
  } else if (column.Further >= 0) {
    level = static_cast<TSunLevel>(kClosedLevelCount + static_cast<size_t>(column.Further));
  }
  return DayKindName(StateIn(column, row), level);
}

bool AbsentFrom(const TDayColumn& column, const TDayRow& row) {
  if (column.AtNoon && row.Skipped) return true;
  switch (column.Kind) {
    case EventTime:
    case EventInstant:
    case EventAzimuth: {
      const TDayEvent* event = EventIn(column, row);
      return event == nullptr || !event->Present;
    }
    case Number: return column.With != nullptr && !(row.*column.With).Present;
    default: return false;
  }
}

}  // namespace zenthra
