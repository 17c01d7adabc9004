// SPDX-License-Identifier: MIT
#include "cli/DayColumns.h"

namespace zenthra {

namespace {

using enum TDayCellKind;

// The text table's widths are those of its headings, or of the widest text a column's values
// take in the C locale ("06:15 AM", "12:31"); dates and the long time are widened further to
// the regional settings' widest text.
constexpr TDayColumn kDayColumns[] = {
    {.Key = "date", .Kind = Date, .Text = TTextCell::Date, .Heading = "Date", .TextWidth = 4},
    {.Key = "sunrise", .Kind = EventTime, .Event = &TDayRow::Sunrise, .Text = TTextCell::Clock,
     .Heading = "Sunrise", .TextWidth = 8},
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
     .With = &TDayRow::Noon,
     .Text = TTextCell::Decimals, .Heading = "Altitude", .TextWidth = 8, .TextDecimals = 1},
    {.Key = "noon_azimuth_deg", .Kind = Number, .Number = &TDayRow::NoonAzimuth,
     .With = &TDayRow::Noon, .InCsv = false},
    {.Key = "day_length_h", .Kind = Number, .Number = &TDayRow::DayLengthHours,
     .Text = TTextCell::HoursMinutes, .Heading = "Day", .TextWidth = 5},
    {.Key = "eq_of_time_min", .Kind = Number, .Number = &TDayRow::EqOfTimeMinutes,
     .Text = TTextCell::Decimals, .Heading = "Eq of time", .TextWidth = 10, .TextDecimals = 2},
    {.Key = "declination_deg", .Kind = Number, .Number = &TDayRow::DeclinationDeg,
     .Text = TTextCell::Decimals, .Heading = "Declination", .TextWidth = 11, .TextDecimals = 2},
    // The text table's State column shows both states; the twilight's has no column of its own.
    {.Key = "sun_state", .Kind = SunState, .Text = TTextCell::States, .Heading = "State"},
    {.Key = "twilight_state", .Kind = TwilightState},
    {.Key = "utc_offset", .Kind = Offset},
};

}  // namespace

std::span<const TDayColumn> DayColumns() { return kDayColumns; }

bool AbsentFrom(const TDayColumn& column, const TDayRow& row) {
  const bool event = column.Kind == EventTime || column.Kind == EventAzimuth;
  TDayEvent TDayRow::*const of = event ? column.Event : column.With;
  return of != nullptr && !(row.*of).Present;
}

}  // namespace zenthra
