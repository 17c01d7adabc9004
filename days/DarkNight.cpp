// SPDX-License-Identifier: MIT
#include "days/DarkNight.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zenthra {

namespace {

bool IsAstronomical(const TListedEvent& e, TEventDirection direction) {
  return e.Body == TBody::Sun && e.Level == TSunLevel::Astronomical && e.Direction == direction;
}

bool IsMoonCrossing(const TListedEvent& e) {
  return e.Body == TBody::Moon && (e.Direction == TEventDirection::Rising ||
                                   e.Direction == TEventDirection::Setting);
}

}  // namespace

TDarkNight DarkNightOf(std::span<const TListedEvent> date, std::span<const TListedEvent> next,
                       bool belowAllDate, TInstant dateStart, TInstant nextEnd,
                       const std::function<bool(TInstant)>& moonUpAt) {
  TDarkNight night;
  std::optional<TInstant> start;
  for (const TListedEvent& e : date) {
    if (IsAstronomical(e, TEventDirection::Setting)) start = e.At;
  }
  if (!start && belowAllDate) start = dateStart;
  if (!start) return night;
  night.HasNight = true;
  night.NightStart = *start;
  night.NightEnd = nextEnd;
  std::vector<const TListedEvent*> both;
  for (const TListedEvent& e : date) both.push_back(&e);
  for (const TListedEvent& e : next) both.push_back(&e);
  for (const TListedEvent* e : both) {
    if (IsAstronomical(*e, TEventDirection::Rising) && e->At > *start) {
      night.NightEnd = std::min(night.NightEnd, e->At);
    }
  }

  // The moon's rises and sets of the two dates in time order, and whether it is up at the start.
  std::vector<const TListedEvent*> moon;
  for (const TListedEvent* e : both) {
    if (IsMoonCrossing(*e)) moon.push_back(e);
  }
  std::stable_sort(moon.begin(), moon.end(),
                   [](const TListedEvent* a, const TListedEvent* b) { return a->At < b->At; });
  bool up = false;
  const auto before = std::find_if(moon.rbegin(), moon.rend(),
                                   [&](const TListedEvent* e) { return e->At <= *start; });
  if (before != moon.rend()) {
    up = (*before)->Direction == TEventDirection::Rising;
  } else if (!moon.empty()) {
    up = moon.front()->Direction == TEventDirection::Setting;
  } else {
    up = moonUpAt(*start);
  }

  // The spans with the moon down between the night's bounds: the total, and the longest.
  TInstant from = night.NightStart;
  const auto closeDark = [&](TInstant until) {
    const int64_t span = until.Microseconds - from.Microseconds;
    if (span <= 0) return;
    night.DarkMicroseconds += span;
    if (!night.HasDark || span > night.DarkEnd.Microseconds - night.DarkStart.Microseconds) {
      night.HasDark = true;
      night.DarkStart = from;
      night.DarkEnd = until;
    }
  };
  for (const TListedEvent* e : moon) {
    if (e->At <= night.NightStart) continue;
    if (e->At >= night.NightEnd) break;
    const bool rises = e->Direction == TEventDirection::Rising;
    if (rises && !up) closeDark(e->At);
    if (!rises && up) from = e->At;
    up = rises;
  }
  if (!up) closeDark(night.NightEnd);
  return night;
}

}  // namespace zenthra
