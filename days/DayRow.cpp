// SPDX-License-Identifier: MIT
#include "days/DayRow.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "core/DateSerial.h"
#include "core/DeltaT.h"
#include "core/Moon.h"
#include "core/PreciseSun.h"
#include "core/Errors.h"
#include "core/SunModel.h"
#include "core/Units.h"
#include "days/DarkNight.h"
#include "days/ListedEvents.h"

namespace zenthra {

namespace {

// An event kind of a solar day: the climb or the sinking through a level (the levels of
// TSunLevel, then the user's own altitudes), or the transit.
struct TEventKind {
  size_t Level = 0;  // TSunLevel, or kSunLevelCount + the index of the user's altitude
  bool Rising = false;
  bool Noon = false;
};
constexpr TEventKind kDawn{static_cast<size_t>(TSunLevel::Civil), true};
constexpr TEventKind kSunrise{static_cast<size_t>(TSunLevel::Horizon), true};
constexpr TEventKind kNoon{0, false, true};
constexpr TEventKind kSunset{static_cast<size_t>(TSunLevel::Horizon), false};
constexpr TEventKind kDusk{static_cast<size_t>(TSunLevel::Civil), false};

// The level of a kind in a day result; none for a level the model did not look for.
const TLevelCrossings* LevelOf(const TSunResult& result, size_t level) {
  const TSunDayResult& day = result.Day;
  if (level < kSunLevelCount) {
    return day.Levels[level].Found ? &day.Levels[level] : nullptr;
  }
  const size_t own = level - kSunLevelCount;
  return own < day.Altitudes.size() ? &day.Altitudes[own] : nullptr;
}

// The event of a kind in a day result; the transit for solar noon. A level the model did not
// look for gives its absent event.
const TSunEvent& EventOf(const TSunResult& result, TEventKind kind) {
  static const TSunEvent kAbsent;
  if (kind.Noon) return result.Day.Transit;
  const TLevelCrossings* level = LevelOf(result, kind.Level);
  if (level == nullptr) return kAbsent;
  return kind.Rising ? level->Rise : level->Set;
}

// Whether the solar day has the event at all: a level the sun stays above or below all day has
// none, and the precise model may find one of a pair on no clock time of the date.
bool HasEvent(const TSolarDay& day, TEventKind kind) {
  return EventOf(day.ModelResult, kind).Present;
}

// The date an event at `hours` after midnight falls on, relative to that midnight (-1, 0, 1,
// ...), decided on the nearest second, as every time is written: 23:59:59.6 belongs to the next
// date, whose 00:00:00 it reads.
int64_t DateStepOf(long double hours) {
  const long double seconds = std::floor(hours * kSecondsPerHour + 0.5L);
  return TruncToInt64(std::floor(seconds / static_cast<long double>(kSecondsPerDay)));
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
  // An event in the half second before midnight is the next date's first second.
  event.Hours = std::max(hours - static_cast<long double>(dateStep) * kHoursPerDay, 0.0L);
  event.OffsetSeconds = OffsetAtEvent(EventOf(day.ModelResult, kind), clock);
  event.Azimuth = kind.Noon ? 0 : civil.AzimuthDeg;
  return event;
}

// A level's state on the date from its kind in the model run and the events the row found.
TDayKind StateOf(const TLevelCrossings& level, bool rise, bool set) {
  if (level.Kind == TDayKind::AlwaysAbove || level.Kind == TDayKind::AlwaysBelow) {
    return level.Kind;
  }
  if (level.Count > 2) return TDayKind::MoreThanOne;
  return rise && set ? TDayKind::RiseAndSet
         : rise      ? TDayKind::RiseOnly
         : set       ? TDayKind::SetOnly
                     : TDayKind::Neither;
}

}  // namespace

long double EventUtcSeconds(const TDayRow& row, const TDayEvent& event) {
  return static_cast<long double>(LocalSecondsOf(row.DateSerial, 0)) +
         event.Hours * kSecondsPerHour - static_cast<long double>(event.OffsetSeconds);
}

namespace {

// Whether a listed event is of a kind.
bool IsKind(const TListedEvent& e, TEventKind kind) {
  if (e.Body != TBody::Sun) return false;
  if (kind.Noon) return e.Direction == TEventDirection::Transit;
  if (e.Direction == TEventDirection::Transit) return false;
  const bool level = kind.Level < kSunLevelCount
                         ? e.Level && static_cast<size_t>(*e.Level) == kind.Level
                         : e.Altitude >= 0 &&
                               static_cast<size_t>(e.Altitude) == kind.Level - kSunLevelCount;
  return level && (e.Direction == TEventDirection::Rising) == kind.Rising;
}

// A row whose date the zone's clocks skip whole: no event, every state Skipped.
void MarkSkipped(TDayRow& row) {
  const TSunDayResult& result = row.Day.ModelResult.Day;
  row.Skipped = true;
  row.HasSkyline = row.Day.HasSkyline;
  row.SunState = TDayKind::Skipped;
  row.TwilightState = TDayKind::Skipped;
  row.HasFurther = result.Level(TSunLevel::Nautical).Found;
  for (TLevelEvents& level : row.Further) level.State = TDayKind::Skipped;
  row.Altitudes.resize(result.Altitudes.size());
  for (TLevelEvents& level : row.Altitudes) level.State = TDayKind::Skipped;
}

// The events of one row's date and the states of its levels: with the closed formulas from the
// date's solar day and, where an event left the date, the neighbouring date's; with the precise
// model from the events the date lists (of each kind the first climb and transit and the last
// sinking), each on the date of the second it is shown at.
class TRowEvents {
 public:
  TRowEvents(const TDayPlace& place, double dateSerial, const TZoneClock& clock,
             const TSolarDay& day, const TSolarDay* previousNoon)
      : Place(place), DateSerial(dateSerial), Clock(clock), Day(day),
        Precise(place.Model == TSunModel::Precise) {
    if (Precise) Listed = PreciseEventsOfDate(place, dateSerial, clock, day, previousNoon);
  }

  TDayEvent Event(TEventKind kind) { return Precise ? ListedEvent(kind) : ClosedEvent(kind); }

  // The climb, the sinking and the state of a further level or of the user's own altitude.
  TLevelEvents LevelEvents(size_t level) {
    TLevelEvents events;
    events.Rise = Event({level, true});
    events.Set = Event({level, false});
    events.State =
        State(level, *LevelOf(Day.ModelResult, level), events.Rise.Present, events.Set.Present);
    return events;
  }

  // A level's state: for the precise model on the date of the row's events.
  TDayKind State(size_t level, const TLevelCrossings& crossings, bool rise, bool set) const {
    if (!Precise) return StateOf(crossings, rise, set);
    TLevelCrossings onDate = crossings;
    const auto crossesLevel = [&](const TListedEvent& e) {
      return IsKind(e, {level, true}) || IsKind(e, {level, false});
    };
    onDate.Count = static_cast<int32_t>(std::count_if(Listed.begin(), Listed.end(), crossesLevel));
    if (onDate.Count > 0 &&
        (onDate.Kind == TDayKind::AlwaysAbove || onDate.Kind == TDayKind::AlwaysBelow)) {
      onDate.Kind = TDayKind::RiseAndSet;
    }
    return StateOf(onDate, rise, set);
  }

  // The sun's time above the horizon within the date, from every sunrise and sunset of the
  // date. The precise model lists them all (those of the start's run on a date whose clocks
  // change, too); the closed formulas have the row's pair.
  long double DayLengthHours(const TDayRow& row) {
    const long double startUtc = Clock.Resolve(LocalSecondsOf(DateSerial, 0)).UtcSeconds;
    const long double endUtc = Clock.Resolve(LocalSecondsOf(DateSerial + 1, 0)).UtcSeconds;
    std::vector<THorizonCrossing<long double>> ends;
    if (Precise) {
      // The noon run's window starts at 00:00 of the noon offset: on a date of 25 hours the
      // start's run holds the hour before it.
      const long double noonWindowStart =
          static_cast<long double>(LocalSecondsOf(DateSerial, 0) - Day.Instant.OffsetSeconds);
      const auto take = [&](const TSolarDay& run, long double until) {
        const TLevelCrossings& h = run.ModelResult.Day.Level(TSunLevel::Horizon);
        for (int32_t i = 0; i < h.EachCount; ++i) {
          const TSkyEvent& c = h.Each[static_cast<size_t>(i)];
          const long double utc = c.At.Seconds();
          const bool rising = c.Direction == TEventDirection::Rising;
          if (utc >= startUtc && utc < std::min(endUtc, until)) ends.push_back({utc, rising});
        }
      };
      take(Day, endUtc);
      if (StartDiffers()) take(EarlyRun(), noonWindowStart);
    } else {
      if (row.Sunrise.Present) ends.push_back({EventUtcSeconds(row, row.Sunrise), true});
      if (row.Sunset.Present) ends.push_back({EventUtcSeconds(row, row.Sunset), false});
    }
    const TSunDayResult& result = Day.ModelResult.Day;
    const TLevelCrossings& horizon = result.Level(TSunLevel::Horizon);
    const bool aboveWithoutCrossing =
        horizon.Kind == TDayKind::AlwaysAbove ||
        (horizon.Kind != TDayKind::AlwaysBelow &&
         result.Transit.TrueAltitudeDeg > horizon.AltitudeDeg);
    std::sort(ends.begin(), ends.end(),
              [](const auto& a, const auto& b) { return a.UtcSeconds < b.UtcSeconds; });
    const bool aboveAtStart = ends.empty() ? aboveWithoutCrossing : !ends.front().Rising;
    return SunlitSeconds<long double>(ends, startUtc, endUtc, aboveAtStart) / kSecondsPerHour;
  }

  // The precise model's transit the row shows; none for the closed formulas or without one.
  const TListedEvent* ShownNoon() const { return Noon; }

 private:
  // The closed formulas' event of a kind on the date.
  TDayEvent ClosedEvent(TEventKind kind) {
    const TDayEvent own = EventOn(Day, kind, 0, Clock);
    if (own.Present || !HasEvent(Day, kind)) return own;
    // Left for the next date: the previous date's event may fall on this one; left for the
    // previous date: the next date's may.
    const bool late = DateStepOf(EventOf(Day.Result, kind).InstantHours()) > 0;
    std::unique_ptr<TSolarDay>& other = late ? Before : After;
    const double otherSerial = DateSerial + (late ? -1 : 1);
    // After the last date of the calendar there is no date to find the event on.
    if (otherSerial > LastDateSerial()) return TDayEvent{};
    if (!other) {
      other = std::make_unique<TSolarDay>();
      FillSolarDay(Place, otherSerial, Clock.Resolve(LocalSecondsOf(otherSerial, kNoonSeconds)),
                   Clock, *other);
    }
    return EventOn(*other, kind, late ? 1 : -1, Clock);
  }

  // The precise model's event of a kind on the date: the first climb or transit, the last
  // sinking.
  TDayEvent ListedEvent(TEventKind kind) {
    const TListedEvent* pick = nullptr;
    for (const TListedEvent& e : Listed) {
      if (!IsKind(e, kind)) continue;
      pick = &e;
      if (kind.Noon || kind.Rising) break;
    }
    if (pick != nullptr && kind.Noon) Noon = pick;
    return DayEventOf(pick);
  }

 public:
  // The skyline's events of the date: the first appearance, the last disappearance, and the
  // time the sun stands clear of it within the date, from every crossing the date lists and,
  // without one, the state the run found at its window's start carried over the run's own
  // crossings before the date begins.
  void FillSkyline(TDayRow& row) const {
    const TListedEvent* first = nullptr;
    const TListedEvent* last = nullptr;
    std::vector<THorizonCrossing<long double>> crossings;
    for (const TListedEvent& e : Listed) {
      if (!e.Skyline) continue;
      const bool rising = e.Direction == TEventDirection::Rising;
      if (rising && first == nullptr) first = &e;
      if (!rising) last = &e;
      crossings.push_back({e.At.Seconds(), rising});
    }
    const long double startUtc = Clock.Resolve(LocalSecondsOf(DateSerial, 0)).UtcSeconds;
    const long double endUtc = Clock.Resolve(LocalSecondsOf(DateSerial + 1, 0)).UtcSeconds;
    bool clearAtStart = Day.SkylineClearAtStart;
    if (!crossings.empty()) {
      clearAtStart = !crossings.front().Rising;
    } else {
      for (const TSkyEvent& e : Day.SkylineEvents) {
        if (e.At.Seconds() < startUtc) clearAtStart = e.Direction == TEventDirection::Rising;
      }
    }
    row.HasSkyline = true;
    row.VisibleSunrise = DayEventOf(first);
    row.VisibleSunset = DayEventOf(last);
    row.DirectSunHours =
        SunlitSeconds<long double>(crossings, startUtc, endUtc, clearAtStart) / kSecondsPerHour;
  }

  // The moon's events of the date from the list: the first rise and transit, the last set, and
  // how it meets its horizon (above or below it all date where it crosses it nowhere on the
  // date: as it stands at the run's instant, which lies within the date).
  const std::vector<TListedEvent>& ListedEvents() const { return Listed; }

  void FillMoon(TDayRow& row) const {
    const TListedEvent* rise = nullptr;
    const TListedEvent* set = nullptr;
    const TListedEvent* transit = nullptr;
    int32_t rises = 0, sets = 0;
    for (const TListedEvent& e : Listed) {
      if (e.Body != TBody::Moon) continue;
      if (e.Direction == TEventDirection::Rising && rises++ == 0) rise = &e;
      if (e.Direction == TEventDirection::Setting) {
        ++sets;
        set = &e;
      }
      if (e.Direction == TEventDirection::Transit && transit == nullptr) transit = &e;
    }
    row.HasMoon = true;
    row.MoonRise = DayEventOf(rise);
    row.MoonSet = DayEventOf(set);
    row.MoonTransit = DayEventOf(transit);
    if (rises > 1 || sets > 1) {
      row.MoonState = TDayKind::MoreThanOne;
    } else if (rise != nullptr || set != nullptr) {
      row.MoonState = rise == nullptr ? TDayKind::SetOnly
                      : set == nullptr ? TDayKind::RiseOnly
                                       : TDayKind::RiseAndSet;
    } else {
      const TMoonHorizontal& at = Day.MoonAt->Horizontal;
      row.MoonState = at.TrueAltitudeDeg > at.RiseAltitudeDeg ? TDayKind::AlwaysAbove
                                                               : TDayKind::AlwaysBelow;
    }
  }

 private:
  // A listed event as the row's clock reading of it; none: absent.
  TDayEvent DayEventOf(const TListedEvent* pick) const {
    TDayEvent event;
    if (pick == nullptr) return event;
    event.Present = true;
    const long double sinceMidnight = pick->At.SecondsSince(TInstant::OfWholeSeconds(
        LocalSecondsOf(DateSerial, 0) - pick->Shown.OffsetSeconds));
    // An event in the half second before midnight is the date's first second.
    event.Hours = std::max(sinceMidnight / kSecondsPerHour, 0.0L);
    event.OffsetSeconds = pick->Shown.OffsetSeconds;
    event.Azimuth = pick->Direction == TEventDirection::Transit || !pick->AzimuthDeg ? 0.0L : *pick->AzimuthDeg;
    return event;
  }

  // On a date whose clocks change, the local date runs from 00:00 of the offset in force at its
  // start to 24:00 of the one at its end (23 or 25 hours), while the precise model's run covers
  // 24 hours of the offset at noon: a second run in the offset of the date's start covers the
  // hour the first misses (for the events, PreciseEventsOfDate makes it).
  bool StartDiffers() const {
    return Precise && StartOffsetDiffers(DateSerial, Day, Clock);
  }
  const TSolarDay& EarlyRun() {
    if (!Early) {
      Early = std::make_unique<TSolarDay>();
      FillSolarDay(Place, DateSerial, Clock.Resolve(LocalSecondsOf(DateSerial, 0)), Clock, *Early);
    }
    return *Early;
  }

  const TDayPlace& Place;
  const double DateSerial;
  const TZoneClock& Clock;
  const TSolarDay& Day;
  const bool Precise;
  std::vector<TListedEvent> Listed;
  const TListedEvent* Noon = nullptr;
  // The neighbouring dates' solar days and the run at the date's start, run only when needed:
  // on the heap, as most dates need none and the records are large.
  std::unique_ptr<TSolarDay> Before, After, Early;
};

}  // namespace

namespace {

// The row's reading of an instant: hours after the row's midnight on the clock at the instant's
// shown second (past 24 on the next date).
TDayEvent DayEventAt(double dateSerial, TInstant at, const TZoneClock& clock) {
  TDayEvent event;
  event.Present = true;
  event.OffsetSeconds = clock.OffsetAt(at.ShownSecond());
  const TInstant midnight =
      TInstant::OfWholeSeconds(LocalSecondsOf(dateSerial, 0) - event.OffsetSeconds);
  event.Hours = std::max(at.SecondsSince(midnight) / kSecondsPerHour, 0.0L);
  return event;
}

// The dark night of the row's date, from its events and the next date's.
void FillDarkNight(const TDayPlace& place, double dateSerial, const TZoneClock& clock,
                   const TRowEvents& events, TDayRow& row) {
  const double nextSerial = dateSerial + 1;
  std::vector<TListedEvent> next;
  if (nextSerial <= LastDateSerial()) {
    next = PreciseEventsOfDate(place, nextSerial, clock,
                               SolarDayOf(place, nextSerial, kNoonSeconds, clock));
  }
  const auto startOf = [&](double serial) {
    return TInstant::OfWholeSeconds(clock.Resolve(LocalSecondsOf(serial, 0)).UtcSeconds);
  };
  const bool belowAllDate =
      row.Further[static_cast<size_t>(TSunLevel::Astronomical) - kClosedLevelCount].State ==
      TDayKind::AlwaysBelow;
  const auto moonUpAt = [&](TInstant at) {
    const TLocalInstant local{at.ShownSecond(), clock.OffsetAt(at.ShownSecond())};
    const TMoonHorizontal h = MoonNowOf(place, SerialOfUnixDays(WholeDaysOf(local.CivilSeconds())),
                                        local).Position.Horizontal;
    return h.TrueAltitudeDeg > h.RiseAltitudeDeg;
  };
  const TDarkNight night = DarkNightOf(events.ListedEvents(), next, belowAllDate,
                                       startOf(dateSerial), startOf(nextSerial + 1), moonUpAt);
  row.DarkHours = static_cast<long double>(night.DarkMicroseconds) / kMicrosecondsPerSecond /
                  kSecondsPerHour;
  if (night.HasDark) {
    row.DarkStart = DayEventAt(dateSerial, night.DarkStart, clock);
    row.DarkEnd = DayEventAt(dateSerial, night.DarkEnd, clock);
  }
}

}  // namespace

TDayRow ComputeDayRow(const TDayPlace& place, double dateSerial, const TZoneClock& clock,
                      const std::optional<TLocalInstant>& instant,
                      const TSolarDay* previousNoon) {
  TDayRow row;
  row.DateSerial = dateSerial;
  row.Date = DecodeDateSerial(dateSerial);
  FillSolarDay(place, dateSerial,
               instant ? *instant : clock.Resolve(LocalSecondsOf(dateSerial, kNoonSeconds)), clock,
               row.Day);
  if (!clock.ShowsDate(dateSerial)) {
    // No second of the date is on the clock: no event, whatever the run at the reading after
    // the change finds (the next date's).
    MarkSkipped(row);
    return row;
  }
  TRowEvents events(place, dateSerial, clock, row.Day, previousNoon);
  row.Dawn = events.Event(kDawn);
  row.Sunrise = events.Event(kSunrise);
  row.Noon = events.Event(kNoon);
  row.Sunset = events.Event(kSunset);
  row.Dusk = events.Event(kDusk);

  const TSunDayResult& result = row.Day.ModelResult.Day;
  // The further levels and the user's own, where the model looked for them.
  row.HasFurther = result.Level(TSunLevel::Nautical).Found;
  for (size_t i = 0; row.HasFurther && i < kFurtherLevelCount; ++i) {
    row.Further[i] = events.LevelEvents(kClosedLevelCount + i);
  }
  for (size_t i = 0; i < result.Altitudes.size(); ++i) {
    row.Altitudes.push_back(events.LevelEvents(kSunLevelCount + i));
  }
  row.SunState = events.State(static_cast<size_t>(TSunLevel::Horizon),
                              result.Level(TSunLevel::Horizon), row.Sunrise.Present,
                              row.Sunset.Present);
  row.TwilightState = events.State(static_cast<size_t>(TSunLevel::Civil),
                                   result.Level(TSunLevel::Civil), row.Dawn.Present,
                                   row.Dusk.Present);
  row.DayLengthHours = events.DayLengthHours(row);
  if (row.Day.HasSkyline) events.FillSkyline(row);

  const TListedEvent* shownNoon = events.ShownNoon();
  row.NoonAltitude =
      shownNoon != nullptr ? shownNoon->AltitudeDeg : result.Transit.TrueAltitudeDeg;
  row.NoonAzimuth = shownNoon != nullptr ? *shownNoon->AzimuthDeg : result.Transit.AzimuthDeg;
  row.EqOfTimeMinutes = row.Day.ModelResult.At.EqOfTimeMin;
  row.DeclinationDeg = row.Day.ModelResult.At.DeclinationDeg;
  if (row.Day.MoonAt) {
    events.FillMoon(row);
    // The moon's light and phase at the date's 12:00 on its clock.
    const TLocalInstant noon = clock.Resolve(LocalSecondsOf(dateSerial, kNoonSeconds));
    const double julianDay =
        JulianDayOf(1970, 1, 1, static_cast<double>(noon.UtcSeconds) / kSecondsPerHour);
    const double year = row.Date.Year + (row.Date.Month - 0.5) / 12;
    row.MoonIllumination = MoonLightAt(julianDay, DeltaTSeconds(year)).IlluminatedFraction;
    const double offsetHours = static_cast<double>(noon.OffsetSeconds) / 3600;
    row.MoonPhase = MoonPhaseOnDate(row.Date, 12, offsetHours, 0);
    FillDarkNight(place, dateSerial, clock, events, row);
  }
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
