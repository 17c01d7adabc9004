// SPDX-License-Identifier: MIT
// What a solar model finds for one observer: the day result (the events of the local date at
// each altitude level, the upper transit, the equation of time and the declination) and the
// instant result (the sun's place at the entered instant). Both models fill the same records
// (core/Solar.h for the closed formulas, core/SunModel.h for either); the report, the plots and
// the command line read them and nothing else of the models.
//
// Instants: an event's clock time is hours after the local date's midnight in the offset the
// model computed with (zone plus daylight hours); its instant is a TInstant (core/Instant.h),
// UTC in whole microseconds. The date itself is a date serial (core/DateSerial.h), the precise
// model's calendar date a TCivilDate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "core/Instant.h"

namespace zenthra {

static_assert(std::numeric_limits<long double>::digits == 64,
              "extended values need the 80-bit format with a 64-bit significand");
static_assert(std::numeric_limits<float>::digits == 24, "single values need IEEE binary32");
static_assert(std::numeric_limits<double>::digits == 53, "double values need IEEE binary64");

// The altitudes the day's events are found at. The closed formulas find the horizon and civil
// twilight (kClosedLevelCount); the precise model every level, and the user's own altitudes
// besides (TSunDayResult::Altitudes). The bands' bounds are the photographers' usual ones unless
// the observer sets others (core/SunModel.h).
enum class TSunLevel : uint8_t {
  Horizon = 0,         // sunrise and sunset
  Civil = 1,           // civil dawn and dusk, the sun's centre 6 degrees below the horizon
  Nautical = 2,        // nautical dawn and dusk, 12 degrees below
  Astronomical = 3,    // astronomical dawn and dusk, 18 degrees below
  BlueHourLow = 4,     // the blue hour's lower bound, 6 degrees below
  BlueHourHigh = 5,    // its upper bound, 4 degrees below
  GoldenHourLow = 6,   // the golden hour's lower bound, 4 degrees below
  GoldenHourHigh = 7,  // its upper bound, 6 degrees above
};
inline constexpr size_t kSunLevelCount = 8;
inline constexpr size_t kClosedLevelCount = 2;

// How a body's centre meets one level on a date: the one state of every level, of the models'
// results and of the rows of local dates alike. The models find the first five over their run;
// a row of a local date (days/DayRow.h) adds the last three, which only a civil date has.
enum class TDayKind : uint8_t {
  RiseAndSet,   // it climbs through the level and sinks through it
  RiseOnly,     // only climbs: the matching sinking falls on another date
  SetOnly,      // only sinks
  AlwaysAbove,  // no crossing, above the level the whole date (polar day; twilight all night)
  AlwaysBelow,  // no crossing, below it the whole date (polar night)
  Neither,      // it climbs and sinks, both on other dates
  MoreThanOne,  // the level is crossed more than twice on the date (the first and last shown)
  Skipped,      // the zone's clocks skip the whole date: it has no events
};

// The word the outputs write for how the sun meets a level: the horizon's ("rise-set",
// "polar-day", "polar-night", "rise-only", "set-only"), civil twilight's ("dawn-dusk",
// "no-civil-sunset", "no-civil-sunrise", "dawn-only", "dusk-only"), every other level's and a
// user's own altitude's (none: "rise-set", "always-above", "always-below", "rise-only",
// "set-only"); every level's "none", "more-than-one" and "skipped".
inline const char* DayKindName(TDayKind kind, std::optional<TSunLevel> level) {
  struct TWords {
    const char* Both;
    const char* Above;
    const char* Below;
    const char* RiseOnly;
    const char* SetOnly;
  };
  static constexpr TWords kHorizon{"rise-set", "polar-day", "polar-night", "rise-only", "set-only"};
  static constexpr TWords kCivil{"dawn-dusk", "no-civil-sunset", "no-civil-sunrise", "dawn-only",
                                 "dusk-only"};
  static constexpr TWords kLevel{"rise-set", "always-above", "always-below", "rise-only",
                                 "set-only"};
  const TWords& words = level == TSunLevel::Horizon ? kHorizon
                        : level == TSunLevel::Civil ? kCivil
                                                    : kLevel;
  switch (kind) {
    case TDayKind::RiseAndSet: return words.Both;
    case TDayKind::RiseOnly: return words.RiseOnly;
    case TDayKind::SetOnly: return words.SetOnly;
    case TDayKind::AlwaysAbove: return words.Above;
    case TDayKind::AlwaysBelow: return words.Below;
    case TDayKind::Neither: return "none";
    case TDayKind::MoreThanOne: return "more-than-one";
    case TDayKind::Skipped: return "skipped";
  }
  return "";
}

// The bodies whose events are found.
enum class TBody : uint8_t { Sun, Moon };

// The senses of an event: a climb or a sinking through a level, the upper transit, or a phase
// of the moon (no sense and no altitude: the moment of a geocentric elongation).
enum class TEventDirection : uint8_t { Rising, Setting, Transit, Phase };
// "rising", "setting", "transit"; a phase has none: "".
inline const char* DirectionName(TEventDirection direction) {
  switch (direction) {
    case TEventDirection::Rising: return "rising";
    case TEventDirection::Setting: return "setting";
    case TEventDirection::Transit: return "transit";
    case TEventDirection::Phase: return "";
  }
  return "";
}

// The moon's principal phases: its apparent ecliptic longitude less the sun's 0, 90, 180 and
// 270 degrees.
enum class TMoonQuarter : uint8_t { New, FirstQuarter, Full, LastQuarter };

// One event of a body, as every list, row and chart of local dates reads it: its instant, the
// body, what it is (a crossing of a level, of one of the user's own altitudes, or the transit),
// its sense, and where the body stands then. An event that crosses no level (a phase of the
// moon) has neither Level nor Altitude and a sense of its own.
struct TSkyEvent {
  TInstant At;                    // the instant as the model found it
  TBody Body = TBody::Sun;
  std::optional<TSunLevel> Level; // the level crossed; none for the transit and the user's own
                                  // altitudes
  int32_t Altitude = -1;          // the index of the user's own altitude crossed, or -1
  TEventDirection Direction = TEventDirection::Rising;
  double AltitudeDeg = 0;         // the level crossed, or the transit's true altitude; none for
                                  // a phase (HasAltitude)
  std::optional<double> AzimuthDeg;  // none where the model does not place it, and for a phase
  std::optional<TMoonQuarter> Quarter;  // the phase of a phase event
  // A crossing of the observer's skyline (a horizon profile) by the sun's apparent centre: its
  // appearance (Rising) or disappearance behind hills or buildings, at the skyline's altitude
  // there (AltitudeDeg, apparent); neither Level nor Altitude.
  bool Skyline = false;

  bool HasAltitude() const { return Direction != TEventDirection::Phase; }
};

// One event of the date: present only when it happens on the date.
struct TSunEvent {
  bool Present = false;
  // Hours after the date's local midnight in the model's offset. The precise model's lie in
  // 0 to 24; the closed formulas' are their own, as computed (they may lie outside 0 to 24).
  long double ClockHours = 0;
  TInstant At;                  // the instant
  long double AzimuthDeg = 0;   // degrees from north at the event (0 for the closed formulas'
                                // twilight, which they do not place)
  // The sun's altitude at the event: the level crossed, or the transit's height (the precise
  // model's refracted, as its report writes it).
  long double AltitudeDeg = 0;
  // Whole days the closed formulas added to the clock time where they bring a negative angle
  // (or noon) up by whole turns (days): the event's instant lies this many days before its
  // clock time, at InstantHours(). 0 for the precise model.
  long double WrappedDays = 0;
  // The centre's true (unrefracted) altitude at the event, as the levels are given: the level
  // crossed, or the transit's height without refraction (the closed formulas refract nothing).
  long double TrueAltitudeDeg = 0;

  // Hours after the date's local midnight in the model's offset of the event's instant.
  long double InstantHours() const { return ClockHours - WrappedDays * 24; }
};

// The most crossings of one level a date holds (two maxima and two minima of the altitude at
// most in a day: five stretches of one sense).
inline constexpr size_t kMaxLevelCrossings = 6;

// The most upper transits a date holds: the solar day is never shorter than half a date.
inline constexpr size_t kMaxTransits = 2;

// The crossings of one level: the first climb and the last sinking of the date, and every
// crossing in time order.
struct TLevelCrossings {
  TDayKind Kind = TDayKind::AlwaysBelow;
  TSunEvent Rise;
  TSunEvent Set;
  int32_t Count = 0;  // every crossing of the date; above 2 when the sun skims the level
  bool Found = false;          // the model looked for this level (see TSunLevel)
  long double AltitudeDeg = 0; // the level: the centre's true altitude, degrees
  // Every crossing of the date in time order as an event record, Each[0 .. EachCount - 1]: the
  // precise model's (its instant that of the crossing's single clock time, as Rise's and
  // Set's); the closed formulas list none.
  std::array<TSkyEvent, kMaxLevelCrossings> Each{};
  int32_t EachCount = 0;
};

// The date for one observer.
struct TSunDayResult {
  std::array<TLevelCrossings, kSunLevelCount> Levels;
  TSunEvent Transit;            // the upper transit, solar noon: its altitude and azimuth
  // Every upper transit of the date in time order, Transits[0 .. TransitCount - 1] (the first
  // is Transit): the precise model's, which finds a second on a date whose solar day is shorter
  // than the date; the closed formulas list none.
  std::array<TSunEvent, kMaxTransits> Transits{};
  int32_t TransitCount = 0;
  long double EqOfTimeMin = 0;  // minutes, apparent minus mean solar time
  long double DeclinationDeg = 0;
  int32_t Year = 0;             // calendar year of the date; 0 where the model has none
  bool DeltaTFitCovers = true;  // the precise model's Delta T fit covers the date
  double ElevationMetres = 0;   // the observer's height the precise model's horizon is for
  double PressureHpa = 1010;    // the air the precise model's apparent altitudes are seen through
  double TemperatureC = 10;
  // The user's own altitudes, in the order given (the precise model only).
  std::vector<TLevelCrossings> Altitudes;

  const TLevelCrossings& Level(TSunLevel level) const {
    return Levels[static_cast<size_t>(level)];
  }
  TLevelCrossings& Level(TSunLevel level) { return Levels[static_cast<size_t>(level)]; }
};

// A direction toward the sun: east, north (a sun due south gives +1) and up.
struct TPositionVector {
  long double East = 0;
  long double North = 0;
  long double Up = 0;
};

// The sun at one instant for one observer.
struct TSunInstant {
  long double AzimuthDeg = 0;       // clockwise from north, 0 to 360
  long double AltitudeDeg = 0;      // as the model shows it (the precise model's refracted)
  long double TrueAltitudeDeg = 0;  // without refraction (the closed formulas have none)
  long double HourAngleDeg = 0;     // 15 x (12 - apparent solar hours), positive before noon
  long double DeclinationDeg = 0;
  long double EqOfTimeMin = 0;
  // The model's vector: the precise model's unit direction toward the sun at the instant; the
  // closed formulas' east and north of the instant with the up of solar noon.
  TPositionVector Vector;
};

// A model's whole answer for one date and instant.
struct TSunResult {
  TSunDayResult Day;
  TSunInstant At;
};

}  // namespace zenthra
