// SPDX-License-Identifier: MIT
#include "days/Nights.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/Units.h"
#include "days/DarkNight.h"
#include "days/DayRow.h"
#include "days/SolarDay.h"

namespace zenthra {

namespace {

// Where the night of a date starts or ends: its transit, or its local noon without one.
TInstant TransitOf(const TDateEvents& date, const TZoneClock& clock, const TSkyEvent** transit) {
  for (const TListedEvent& e : date.Events) {
    if (e.Body == TBody::Sun && e.Direction == TEventDirection::Transit) {
      *transit = &e;
      return e.At;
    }
  }
  *transit = nullptr;
  return TInstant::OfWholeSeconds(
      clock.Resolve(LocalSecondsOf(date.Noon.DateSerial, kNoonSeconds)).UtcSeconds);
}

// The crossings of `level` within (start, end) of both dates' lists, in time order.
std::vector<const TListedEvent*> CrossingsIn(const TDateEvents& evening, const TDateEvents& morning,
                                             TSunLevel level, TInstant start, TInstant end) {
  std::vector<const TListedEvent*> crossings;
  for (const TDateEvents* date : {&evening, &morning}) {
    for (const TListedEvent& e : date->Events) {
      // The sun's: the moon's rises and sets cross its own horizon.
      if (e.Body == TBody::Sun && e.Level == level && e.Direction != TEventDirection::Transit &&
          e.At > start && e.At < end) {
        crossings.push_back(&e);
      }
    }
  }
  return crossings;
}

TNightEvent NightEventOf(const TListedEvent& e) { return {true, e.At, e.Shown}; }

TNightLevel LevelOf(const TDateEvents& evening, const TDateEvents& morning, TSunLevel level,
                    TInstant start, TInstant end, const TSkyEvent* transit) {
  TNightLevel night;
  const TLevelCrossings& noon = evening.Noon.ModelResult.Day.Level(level);
  night.Found = noon.Found;
  if (!night.Found) return night;
  const std::vector<const TListedEvent*> crossings =
      CrossingsIn(evening, morning, level, start, end);
  bool aboveAtStart = false;
  if (!crossings.empty()) {
    aboveAtStart = crossings.front()->Direction == TEventDirection::Setting;
  } else if (transit != nullptr) {
    aboveAtStart = transit->AltitudeDeg > noon.AltitudeDeg;
  } else {
    aboveAtStart = noon.Kind == TDayKind::AlwaysAbove;
  }
  size_t settings = 0, risings = 0;
  for (const TListedEvent* e : crossings) {
    if (e->Direction == TEventDirection::Setting) {
      if (!night.Dusk.Present) night.Dusk = NightEventOf(*e);
      ++settings;
    } else {
      night.Dawn = NightEventOf(*e);
      ++risings;
    }
  }
  if (crossings.empty()) {
    night.State = aboveAtStart ? TDayKind::AlwaysAbove : TDayKind::AlwaysBelow;
  } else if (crossings.size() > 2 || (settings == 1 && risings == 1 && !aboveAtStart)) {
    night.State = TDayKind::MoreThanOne;
  } else if (settings == 1 && risings == 1) {
    night.State = TDayKind::RiseAndSet;
  } else {
    night.State = settings > 0 ? TDayKind::SetOnly : TDayKind::RiseOnly;
  }
  // Whole microseconds, so that a night's length is the exact difference of its instants.
  std::vector<THorizonCrossing<int64_t>> spans;
  for (const TListedEvent* e : crossings) {
    spans.push_back({e->At.Microseconds, e->Direction == TEventDirection::Rising});
  }
  const int64_t above = SunlitSeconds<int64_t>(spans, start.Microseconds, end.Microseconds,
                                               aboveAtStart);
  night.BelowSeconds = static_cast<long double>(end.Microseconds - start.Microseconds - above) /
                       kMicrosecondsPerSecond;
  return night;
}

}  // namespace

long double TNight::NightHours() const { return Levels[0].BelowSeconds / kSecondsPerHour; }

std::optional<long double> TNight::AstronomicalHours() const {
  const TNightLevel& astronomical = Levels[kNightLevelCount - 1];
  if (!astronomical.Found) return std::nullopt;
  return astronomical.BelowSeconds / kSecondsPerHour;
}

namespace {

TNightEvent NightEventAt(TInstant at, const TZoneClock& clock) {
  TNightEvent event;
  event.Present = true;
  event.At = at;
  event.Shown.UtcSeconds = at.ShownSecond();
  event.Shown.OffsetSeconds = clock.OffsetAt(event.Shown.UtcSeconds);
  return event;
}

// The moon's share of the night: DarkNightOf over the two dates' events. Where neither date
// holds a rise or a set the moon stays on one side of the horizon throughout, as at the evening
// date's noon.
void FillMoonlessHours(const TDateEvents& evening, const TDateEvents& morning,
                       const TZoneClock& eveningClock, const TZoneClock& morningClock,
                       TNight& night) {
  const TMoonHorizontal& noon = evening.Noon.MoonAt->Horizontal;
  const bool upAtNoon = noon.TrueAltitudeDeg > noon.RiseAltitudeDeg;
  const TLevelCrossings& astronomical =
      evening.Noon.ModelResult.Day.Level(TSunLevel::Astronomical);
  const bool crossesOnDate =
      std::any_of(evening.Events.begin(), evening.Events.end(), [](const TListedEvent& e) {
        return e.Body == TBody::Sun && e.Level == TSunLevel::Astronomical;
      });
  const bool belowAllDate = astronomical.Kind == TDayKind::AlwaysBelow && !crossesOnDate;
  const TInstant dateStart = TInstant::OfWholeSeconds(
      eveningClock.Resolve(LocalSecondsOf(night.DateSerial, 0)).UtcSeconds);
  const TInstant nextEnd = TInstant::OfWholeSeconds(
      morningClock.Resolve(LocalSecondsOf(night.DateSerial + 2, 0)).UtcSeconds);
  const TDarkNight dark = DarkNightOf(evening.Events, morning.Events, belowAllDate, dateStart,
                                      nextEnd, [&](TInstant) { return upAtNoon; });
  night.HasMoon = true;
  night.MoonlessHours =
      static_cast<long double>(dark.DarkMicroseconds) / kMicrosecondsPerSecond / kSecondsPerHour;
  if (dark.HasDark) {
    night.DarkStart = NightEventAt(dark.DarkStart, eveningClock);
    night.DarkEnd = NightEventAt(dark.DarkEnd, morningClock);
  }
}

}  // namespace

TNight NightOf(const TDateEvents& evening, const TDateEvents& morning,
               const TZoneClock& eveningClock, const TZoneClock& morningClock) {
  TNight night;
  night.DateSerial = evening.Noon.DateSerial;
  night.Date = DecodeDateSerial(night.DateSerial);
  const TSkyEvent* transit = nullptr;
  const TSkyEvent* nextTransit = nullptr;
  night.Start = TransitOf(evening, eveningClock, &transit);
  night.End = TransitOf(morning, morningClock, &nextTransit);
  for (size_t i = 0; i < kNightLevelCount; ++i) {
    night.Levels[i] = LevelOf(evening, morning, kNightLevels[i], night.Start, night.End, transit);
  }
  if (evening.Noon.MoonAt) FillMoonlessHours(evening, morning, eveningClock, morningClock, night);
  return night;
}

}  // namespace zenthra
