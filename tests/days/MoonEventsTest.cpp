// SPDX-License-Identifier: MIT
// The moon's events in the lists of local dates: every rise, set and transit the model's runs
// find stands once, on the date of the second it is shown at, across a change of the clocks and
// at midnight; a principal phase on the date it happens; the sun's events as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/DateSerial.h"
#include "core/Units.h"
#include "days/DateEvents.h"

namespace zenthra {
namespace {

constexpr int64_t kNoon = 12 * 3600;

struct TMoonEvent {
  TEventDirection Direction;
  TInstant At;
};

// Every moon event the runs at each date's noon and midnight find from the date before `first`
// to the date after `last`, an event two runs find a hair apart taken once.
std::vector<TMoonEvent> ModelMoonEvents(const TDayPlace& place, double first, double last,
                                        const TZoneClock& clock) {
  std::vector<TMoonEvent> events;
  for (double serial = first - 1; serial <= last + 1; serial += 1) {
    for (const int64_t at : {kNoon, int64_t{0}}) {
      for (const TSkyEvent& e : SolarDayOf(place, serial, at, clock).MoonEvents) {
        const bool known = std::any_of(events.begin(), events.end(), [&](const TMoonEvent& o) {
          return o.Direction == e.Direction &&
                 std::llabs(o.At.Microseconds - e.At.Microseconds) < 60 * kMicrosecondsPerSecond;
        });
        if (!known) events.push_back({e.Direction, e.At});
      }
    }
  }
  return events;
}

double ShownDate(TInstant at, const TZoneClock& clock) {
  const int64_t second = at.ShownSecond();
  return SerialOfUnixDays(WholeDaysOf(second + clock.OffsetAt(second)));
}

int64_t UtcOf(int32_t y, int32_t m, int32_t d, int32_t hour) {
  return LocalSecondsOf(EncodeDateSerial(y, m, d), int64_t{hour} * 3600);
}

struct TCase {
  const char* What;
  double Latitude, Longitude;
  int32_t From[3], To[3];
  double ZoneHours;
  std::vector<std::pair<int64_t, int32_t>> Changes;
};

// The longitude near the case's that puts one of the moon's transits of the dates on a local
// midnight: the moon's hour angle grows by about 14.5 degrees an hour, so the transit comes
// earlier by an hour for each 14.5 degrees the observer moves east (a rise or set at a high
// latitude moves by more, and not in proportion).
double LongitudeWithAnEventAtMidnight(const TCase& c, const TZoneClock& clock, double first,
                                      double last) {
  const TDayPlace place = DayPlaceOf(c.Longitude, c.Latitude, TSunModel::Precise);
  TDayPlace withMoon = place;
  withMoon.Moon = true;
  double best = std::numeric_limits<double>::max();
  double shift = 0;
  for (const TMoonEvent& e : ModelMoonEvents(withMoon, first, last, clock)) {
    if (e.Direction != TEventDirection::Transit) continue;
    const int64_t second = e.At.ShownSecond();
    const int64_t civil = second + clock.OffsetAt(second);
    const int64_t ofDay = civil - WholeDaysOf(civil) * kSecondsPerDay;
    const double toMidnight = ofDay < kSecondsPerDay / 2 ? -ofDay : kSecondsPerDay - ofDay;
    // Only events well inside the range, so that the shifted one stays in it.
    const double date = ShownDate(e.At, clock);
    if (date <= first || date >= last) continue;
    if (std::fabs(toMidnight) < std::fabs(best)) {
      best = toMidnight;
      // Later by `toMidnight` seconds: move west.
      shift = -toMidnight / 3600.0 * 14.5;
    }
  }
  return c.Longitude + shift;
}

TEST(MoonEvents, EachRiseSetAndTransitStandsOnceOnTheDateOfItsShownSecond) {
  const std::vector<TCase> cases = {
      {"Berlin's clocks across 29 Mar 2026", 52.52, 13.4, {2026, 3, 24}, {2026, 4, 3}, 1,
       {{UtcOf(2026, 3, 29, 1), 7200}, {UtcOf(2026, 10, 25, 1), 3600}}},
      {"Berlin's clocks across 25 Oct 2026", 52.52, 13.4, {2026, 10, 20}, {2026, 10, 30}, 1,
       {{UtcOf(2026, 3, 29, 1), 7200}, {UtcOf(2026, 10, 25, 1), 3600}}},
      {"the Arctic, a fixed clock", 69.65, 18.96, {2026, 1, 5}, {2026, 1, 20}, 1, {}},
      {"a clock 5:30 east of UTC", 20, 77, {2026, 6, 1}, {2026, 6, 10}, 5.5, {}},
  };
  for (const TCase& c : cases) {
    const double first = EncodeDateSerial(c.From[0], c.From[1], c.From[2]);
    const double last = EncodeDateSerial(c.To[0], c.To[1], c.To[2]);
    const TZoneClock clock =
        c.Changes.empty() ? TZoneClock::Fixed(c.ZoneHours, 0)
                          : TZoneClock::OfTransitions(static_cast<int32_t>(c.ZoneHours * 3600),
                                                      c.Changes);
    const double middle = LongitudeWithAnEventAtMidnight(c, clock, first, last);
    size_t nearMidnight = 0;
    // 0.002 degrees of longitude move the moon's events by about half a second.
    for (int32_t step = -20; step <= 20; ++step) {
      const double lon = middle + step * 0.002;
      const std::string where = std::string(c.What) + ", longitude " + std::to_string(lon);
      TDayPlace place = DayPlaceOf(lon, c.Latitude, TSunModel::Precise);
      place.Moon = true;
      std::vector<std::vector<TListedEvent>> lists;
      for (double serial = first; serial <= last; serial += 1) {
        lists.push_back(EventsOfDate(place, serial, clock));
      }
      for (const TMoonEvent& m : ModelMoonEvents(place, first, last, clock)) {
        const double date = ShownDate(m.At, clock);
        if (date < first || date > last) continue;
        const int64_t second = m.At.ShownSecond();
        const int64_t civil = second + clock.OffsetAt(second);
        const int64_t ofDay = civil - WholeDaysOf(civil) * kSecondsPerDay;
        if (ofDay < 2 || ofDay > kSecondsPerDay - 2) ++nearMidnight;
        size_t seen = 0;
        for (size_t d = 0; d < lists.size(); ++d) {
          for (const TListedEvent& e : lists[d]) {
            if (e.Body != TBody::Moon || e.Direction != m.Direction ||
                std::llabs(e.At.Microseconds - m.At.Microseconds) > kMicrosecondsPerSecond) {
              continue;
            }
            ++seen;
            EXPECT_EQ(first + static_cast<double>(d), date) << where << ": the list's date";
            EXPECT_EQ(e.DateSerial, date) << where;
          }
        }
        EXPECT_EQ(seen, 1U) << where << ": a moon event at " << m.At.ShownSecond();
      }
    }
    // The sweep really put events within two seconds of a midnight.
    EXPECT_GT(nearMidnight, 0U) << c.What;
  }
}

// A month holds each principal phase once, on the date of its instant, and a date without a
// moonrise (the moon rises about 50 minutes later each day) lists none; the sun's events of a
// date are those without the moon.
TEST(MoonEvents, AMonthHoldsEachPhaseOnceAndADateWithoutAMoonriseNone) {
  const TZoneClock clock = TZoneClock::Fixed(1, 0);
  TDayPlace sun = DayPlaceOf(13.4, 52.52, TSunModel::Precise);
  TDayPlace moon = sun;
  moon.Moon = true;
  const double first = EncodeDateSerial(2026, 1, 1);
  std::vector<int32_t> phases(4, 0);
  int32_t datesWithoutRise = 0;
  int32_t datesWithoutSet = 0;
  for (double serial = first; serial < first + 31; serial += 1) {
    const std::vector<TListedEvent> with = EventsOfDate(moon, serial, clock);
    std::vector<TListedEvent> sunOnly = with;
    std::erase_if(sunOnly, [](const TListedEvent& e) { return e.Body == TBody::Moon; });
    const std::vector<TListedEvent> without = EventsOfDate(sun, serial, clock);
    ASSERT_EQ(sunOnly.size(), without.size()) << serial;
    for (size_t i = 0; i < without.size(); ++i) {
      EXPECT_EQ(sunOnly[i].At, without[i].At) << serial;
      EXPECT_STREQ(sunOnly[i].Name, without[i].Name) << serial;
    }
    int32_t rises = 0, sets = 0;
    for (const TListedEvent& e : with) {
      if (e.Body != TBody::Moon) continue;
      if (e.Direction == TEventDirection::Phase) {
        ASSERT_TRUE(e.Quarter.has_value());
        ++phases[static_cast<size_t>(*e.Quarter)];
        EXPECT_FALSE(e.HasAltitude());
        EXPECT_FALSE(e.AzimuthDeg.has_value());
      }
      rises += e.Direction == TEventDirection::Rising;
      sets += e.Direction == TEventDirection::Setting;
    }
    datesWithoutRise += rises == 0;
    datesWithoutSet += sets == 0;
  }
  // January 2026: full moon on the 3rd, last quarter on the 10th, new moon on the 18th, first
  // quarter on the 26th.
  EXPECT_EQ(phases, std::vector<int32_t>({1, 1, 1, 1}));
  EXPECT_EQ(datesWithoutRise, 1);
  EXPECT_EQ(datesWithoutSet, 1);
}

}  // namespace
}  // namespace zenthra
