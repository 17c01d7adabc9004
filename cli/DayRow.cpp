// SPDX-License-Identifier: MIT
#include "cli/DayRow.h"

#include <cmath>
#include <memory>

#include "core/DateSerial.h"
#include "core/DmsText.h"
#include "core/Errors.h"
#include "core/SunModel.h"
#include "core/Units.h"

namespace zenthra {

namespace {

constexpr int64_t kNoonSeconds = 12 * 3600;
// 31 December 9999, the date serial's last date (formed on first use: the date serial's own
// constants are another file's, initialised in an order of their own).
double LastDateSerial() {
  static const double serial = EncodeDateSerial(9999, 12, 31);
  return serial;
}
constexpr long double kMillisecondsPerHour = 3'600'000.0L;

// The event kinds of a solar day, in the order of the day.
enum class TEventKind : uint8_t { Dawn, Sunrise, Noon, Sunset, Dusk };

// The event of a kind in a day result; the transit for solar noon.
const TSunEvent& EventOf(const TSunResult& result, TEventKind kind) {
  const TSunDayResult& day = result.Day;
  switch (kind) {
    case TEventKind::Dawn: return day.Level(TSunLevel::Civil).Rise;
    case TEventKind::Sunrise: return day.Level(TSunLevel::Horizon).Rise;
    case TEventKind::Sunset: return day.Level(TSunLevel::Horizon).Set;
    case TEventKind::Dusk: return day.Level(TSunLevel::Civil).Set;
    case TEventKind::Noon: break;
  }
  return day.Transit;
}

// Whether the solar day has the event at all: a level the sun stays above or below all day has
// none, and the precise model may find one of a pair on no clock time of the date.
bool HasEvent(const TSolarDay& day, TEventKind kind) {
  return EventOf(day.ModelResult, kind).Present;
}

// The offset in force at an event's instant.
int32_t OffsetAtEvent(const TSunEvent& event, const TZoneClock& clock) {
  return clock.OffsetAt(TruncToInt64(std::floor(event.UtcSeconds)));
}

// The date an event at `hours` after midnight falls on, relative to that midnight (-1, 0, 1,
// ...), decided on the millisecond the clock texts round to, so that 23:59:59.9996 belongs to
// the next date just as its text reads 00:00:00.
int64_t DateStepOf(long double hours) {
  const long double ms = std::nearbyint(hours * kMillisecondsPerHour);
  return TruncToInt64(std::floor(ms / static_cast<long double>(kMillisecondsPerDay)));
}

// The solar day's event as an event of the date `dateStep` days after the solar day's own.
TDayEvent EventOn(const TSolarDay& day, TEventKind kind, int64_t dateStep,
                  const TZoneClock& clock) {
  TDayEvent event;
  if (!HasEvent(day, kind)) return event;
  const TSunEvent& civil = EventOf(day.Result, kind);
  // The event's own instant: a closed-formula time brought up by a whole turn belongs to the
  // date its instant falls on, as the report shows it, not to the next.
  const long double hours = civil.InstantHours();
  if (DateStepOf(hours) != dateStep) return event;
  event.Present = true;
  event.Hours = hours - static_cast<long double>(dateStep) * kHoursPerDay;
  event.OffsetSeconds = OffsetAtEvent(EventOf(day.ModelResult, kind), clock);
  event.Azimuth = kind == TEventKind::Noon ? 0 : civil.AzimuthDeg;
  return event;
}

}  // namespace

TDayPlace DayPlaceOf(long double longitude, long double latitude, TSunModel model) {
  return {longitude, LatitudeTermsOf(latitude), model};
}

namespace {

// SolarDayOf into a record of the caller's: a row's day is filled in place, not copied.
void FillSolarDay(const TDayPlace& place, double dateSerial, int64_t secondsOfDay,
                  const TZoneClock& clock, TSolarDay& day) {
  day.DateSerial = dateSerial;
  // The day of the year counted from the date's own 1 January: the same number as DayOfYearOf,
  // and also for a neighbouring date in the year 1, which that function does not take.
  const int32_t year = DecodeDateSerial(dateSerial).Year;
  day.DayOfYear = static_cast<int32_t>(dateSerial - SerialOfDayOfYear(year, 1)) + 1;
  day.Instant = clock.Resolve(LocalSecondsOf(dateSerial, secondsOfDay));
  if (clock.IsFixed()) {
    day.ZoneHours = clock.ZoneHours();
    day.DaylightHours = clock.DaylightHours();
  } else {
    // The offset in force as the zone and no daylight hours: the model's clock times are then
    // the civil times of that offset.
    day.ZoneHours = static_cast<long double>(day.Instant.OffsetSeconds) / kSecondsPerHour;
    day.DaylightHours = 0;
  }
  const long double clockHours =
      static_cast<long double>(day.Instant.CivilSeconds() - LocalSecondsOf(dateSerial, 0)) /
      kSecondsPerHour;
  const TSunQuery query{{year, day.DayOfYear}, place.Longitude,
                        place.Latitude, clockHours, day.ZoneHours, day.DaylightHours};
  // A fresh result for each date: nothing of another date's run.
  ComputeSunResult(place.Model, query, day.ModelResult);
  // The report writes the coordinates after the model's run: a place it cannot write fails here
  // with the report's error, whether or not this output writes the place.
  CheckDmsAngle(place.Longitude);
  CheckDmsAngle(place.Latitude.Latitude);

  day.Result = day.ModelResult;
  if (!clock.IsFixed()) {
    // An event on the other side of a change of offset reads the offset in force at it. The
    // pairs' times are single values, as the sun state holds them.
    const int32_t modelOffset = day.Instant.OffsetSeconds;
    const auto shift = [&](const TSunEvent& event) {
      const int32_t offset = OffsetAtEvent(event, clock);
      return offset == modelOffset ? 0.0L : (offset - modelOffset) / kSecondsPerHour;
    };
    for (TLevelCrossings& level : day.Result.Day.Levels) {
      for (TSunEvent* event : {&level.Rise, &level.Set}) {
        if (!event->Present) continue;
        const long double delta = shift(*event);
        if (delta != 0) event->ClockHours = static_cast<float>(event->ClockHours + delta);
      }
    }
    TSunEvent& noon = day.Result.Day.Transit;
    noon.ClockHours += shift(noon);
  }
}

}  // namespace

TSolarDay SolarDayOf(const TDayPlace& place, double dateSerial, int64_t secondsOfDay,
                     const TZoneClock& clock) {
  TSolarDay day;
  FillSolarDay(place, dateSerial, secondsOfDay, clock, day);
  return day;
}

const char* StateName(TSunDayState state) {
  switch (state) {
    case TSunDayState::RiseAndSet: return "rise-set";
    case TSunDayState::PolarDay: return "polar-day";
    case TSunDayState::PolarNight: return "polar-night";
    case TSunDayState::RiseOnly: return "rise-only";
    case TSunDayState::SetOnly: return "set-only";
    case TSunDayState::Neither: return "none";
  }
  return "";
}

const char* StateName(TTwilightDayState state) {
  switch (state) {
    case TTwilightDayState::DawnAndDusk: return "dawn-dusk";
    case TTwilightDayState::NoCivilSunset: return "no-civil-sunset";
    case TTwilightDayState::NoCivilSunrise: return "no-civil-sunrise";
    case TTwilightDayState::DawnOnly: return "dawn-only";
    case TTwilightDayState::DuskOnly: return "dusk-only";
    case TTwilightDayState::Neither: return "none";
  }
  return "";
}

TDayRow ComputeDayRow(const TDayPlace& place, double dateSerial, const TZoneClock& clock,
                      std::optional<int64_t> secondsOfDay) {
  TDayRow row;
  row.DateSerial = dateSerial;
  row.Date = DecodeDateSerial(dateSerial);
  FillSolarDay(place, dateSerial, secondsOfDay.value_or(kNoonSeconds), clock, row.Day);
  const TSolarDay& day = row.Day;

  // The neighbouring dates' solar days, run only when an event of this one left the date.
  // On the heap, and only when needed: most dates need neither, and the records are large.
  std::unique_ptr<TSolarDay> before, after, early;
  // On a date whose clocks change, the local date runs from 00:00 of the offset in force at its
  // start to 24:00 of the one at its end (23 or 25 hours), while the precise model's run covers
  // 24 hours of the offset at noon: a second run in the offset of the date's start covers the
  // hour the first misses. Of the two, the first climb (and the transit) and the last sinking of
  // the date are kept, as the model keeps them within its window.
  const bool startDiffers =
      place.Model == TSunModel::Precise && !clock.IsFixed() &&
      clock.Resolve(LocalSecondsOf(dateSerial, 0)).OffsetSeconds != day.Instant.OffsetSeconds;
  const auto fromTheDatesStart = [&](TEventKind kind, TDayEvent own) {
    if (!early) {
      early = std::make_unique<TSolarDay>();
      FillSolarDay(place, dateSerial, 0, clock, *early);
    }
    const TDayEvent other = EventOn(*early, kind, 0, clock);
    if (!other.Present) return own;
    if (!own.Present) return other;
    const auto utc = [](const TDayEvent& e) {
      return e.Hours * kSecondsPerHour - static_cast<long double>(e.OffsetSeconds);
    };
    // Both runs find the events of the hours they share, a hair apart: another event is more
    // than a minute away.
    constexpr long double kSameEventSeconds = 60;
    const bool sinking = kind == TEventKind::Sunset || kind == TEventKind::Dusk;
    const long double later = sinking ? utc(other) - utc(own) : utc(own) - utc(other);
    return later > kSameEventSeconds ? other : own;
  };
  const auto event = [&](TEventKind kind) {
    TDayEvent own = EventOn(day, kind, 0, clock);
    if (startDiffers) own = fromTheDatesStart(kind, own);
    if (own.Present || !HasEvent(day, kind)) return own;
    // Left for the next date: the previous date's event may fall on this one; left for the
    // previous date: the next date's may.
    const bool late = DateStepOf(EventOf(day.Result, kind).InstantHours()) > 0;
    std::unique_ptr<TSolarDay>& other = late ? before : after;
    const double otherSerial = dateSerial + (late ? -1 : 1);
    // After the last date of the calendar there is no date to find the event on.
    if (otherSerial > LastDateSerial()) return TDayEvent{};
    if (!other) {
      other = std::make_unique<TSolarDay>();
      FillSolarDay(place, otherSerial, kNoonSeconds, clock, *other);
    }
    return EventOn(*other, kind, late ? 1 : -1, clock);
  };
  row.Dawn = event(TEventKind::Dawn);
  row.Sunrise = event(TEventKind::Sunrise);
  row.Noon = event(TEventKind::Noon);
  row.Sunset = event(TEventKind::Sunset);
  row.Dusk = event(TEventKind::Dusk);

  const TSunDayResult& result = day.ModelResult.Day;
  const TSunInstant& at = day.ModelResult.At;
  const TDayKind horizon = result.Level(TSunLevel::Horizon).Kind;
  const TDayKind civil = result.Level(TSunLevel::Civil).Kind;
  if (horizon == TDayKind::AlwaysAbove) {
    row.SunState = TSunDayState::PolarDay;
    row.DayLengthHours = kHoursPerDay;
  } else if (horizon == TDayKind::AlwaysBelow) {
    row.SunState = TSunDayState::PolarNight;
    row.DayLengthHours = 0;
  } else {
    row.SunState = row.Sunrise.Present && row.Sunset.Present ? TSunDayState::RiseAndSet
                   : row.Sunrise.Present                     ? TSunDayState::RiseOnly
                   : row.Sunset.Present                      ? TSunDayState::SetOnly
                                                             : TSunDayState::Neither;
    // Both times of one model run in one zone: their difference is the sun's time above the
    // horizon, also when one of them falls on another date (brought into 0 to 24 hours, since
    // a morning or evening angle of the model may have been wrapped by a whole turn).
    // A sunrise or sunset on another date counts from the date's start or to its end.
    const TLevelCrossings& crossings = result.Level(TSunLevel::Horizon);
    const long double rise = crossings.Rise.Present ? crossings.Rise.ClockHours : 0.0L;
    const long double set = crossings.Set.Present ? crossings.Set.ClockHours : kHoursPerDay;
    long double length = set - rise;
    length = std::fmod(length, kHoursPerDay);
    if (length < 0) length += kHoursPerDay;
    row.DayLengthHours = length;
  }
  if (civil == TDayKind::AlwaysAbove) {
    row.TwilightState = TTwilightDayState::NoCivilSunset;
  } else if (civil == TDayKind::AlwaysBelow) {
    row.TwilightState = TTwilightDayState::NoCivilSunrise;
  } else {
    row.TwilightState = row.Dawn.Present && row.Dusk.Present ? TTwilightDayState::DawnAndDusk
                        : row.Dawn.Present                   ? TTwilightDayState::DawnOnly
                        : row.Dusk.Present                   ? TTwilightDayState::DuskOnly
                                                             : TTwilightDayState::Neither;
  }
  row.NoonAltitude = result.Transit.AltitudeDeg;
  row.NoonAzimuth = result.Transit.AzimuthDeg;
  row.EqOfTimeMinutes = at.EqOfTimeMin;
  row.DeclinationDeg = at.DeclinationDeg;
  return row;
}

TSunResult ShownResultOf(const TDayRow& row) {
  TSunResult shown = row.Day.Result;
  const auto take = [](const TDayEvent& from, TSunEvent& to) {
    to.Present = from.Present;
    if (!from.Present) return;
    to.ClockHours = from.Hours;
    to.WrappedDays = 0;
    if (from.Azimuth != 0) to.AzimuthDeg = from.Azimuth;
  };
  const auto level = [&](TSunLevel which, const TDayEvent& rise, const TDayEvent& set) {
    TLevelCrossings& crossings = shown.Day.Level(which);
    if (crossings.Kind == TDayKind::AlwaysAbove || crossings.Kind == TDayKind::AlwaysBelow) {
      return;
    }
    take(rise, crossings.Rise);
    take(set, crossings.Set);
    crossings.Kind = rise.Present && set.Present ? TDayKind::RiseAndSet
                     : rise.Present              ? TDayKind::RiseOnly
                     : set.Present               ? TDayKind::SetOnly
                                                 : crossings.Kind;
  };
  level(TSunLevel::Horizon, row.Sunrise, row.Sunset);
  level(TSunLevel::Civil, row.Dawn, row.Dusk);
  take(row.Noon, shown.Day.Transit);
  return shown;
}

}  // namespace zenthra
