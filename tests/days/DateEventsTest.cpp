// SPDX-License-Identifier: MIT
// Every event of the precise model on exactly one date, the date of the second it is shown at:
// once in the dates' event lists and, as the first climb, the first transit or the last sinking
// of its kind, on that date's row. Swept over longitudes a thousandth of a degree apart (a
// quarter of a second of time), so that each sweep puts events into the last half second of a
// date and into its first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/DateSerial.h"
#include "core/Units.h"
#include "days/DateEvents.h"
#include "days/DayRow.h"

namespace zenthra {
namespace {

constexpr int64_t kNoon = 12 * 3600;

// An event kind: a level of TSunLevel (or kSunLevelCount + the user's altitude) and its sense,
// or the transit.
struct TKind {
  int32_t Level = -1;  // -1: the transit
  bool Rising = false;
  friend bool operator==(const TKind&, const TKind&) = default;
};

struct TModelEvent {
  TKind Kind;
  double Utc = 0;
};

TKind KindOf(const TListedEvent& e) {
  if (e.Direction == TEventDirection::Transit) return {};
  const int32_t level = e.Level ? static_cast<int32_t>(*e.Level)
                                : static_cast<int32_t>(kSunLevelCount) + e.Altitude;
  return {level, e.Direction == TEventDirection::Rising};
}

// Every crossing and transit the model's runs find from the date before `first` to the date
// after `last`: the run at each date's noon and at its midnight (another offset on a date whose
// clocks change), an event two runs find a hair apart taken once.
std::vector<TModelEvent> ModelEvents(const TDayPlace& place, double first, double last,
                                     const TZoneClock& clock) {
  std::vector<TModelEvent> events;
  const auto add = [&](TKind kind, double utc) {
    const bool known = std::any_of(events.begin(), events.end(), [&](const TModelEvent& e) {
      return e.Kind == kind && std::fabs(e.Utc - utc) < 60;
    });
    if (!known) events.push_back({kind, utc});
  };
  for (double serial = first - 1; serial <= last + 1; serial += 1) {
    for (const int64_t at : {kNoon, int64_t{0}}) {
      const TSunDayResult& day = SolarDayOf(place, serial, at, clock).ModelResult.Day;
      for (size_t level = 0; level < kSunLevelCount + day.Altitudes.size(); ++level) {
        const TLevelCrossings& c =
            level < kSunLevelCount ? day.Levels[level] : day.Altitudes[level - kSunLevelCount];
        if (!c.Found && level < kSunLevelCount) continue;
        for (int32_t i = 0; i < c.EachCount; ++i) {
          const TSkyEvent& x = c.Each[static_cast<size_t>(i)];
          add({static_cast<int32_t>(level), x.Direction == TEventDirection::Rising},
              static_cast<double>(x.At.Seconds()));
        }
      }
      for (int32_t i = 0; i < day.TransitCount; ++i) {
        add({}, static_cast<double>(day.Transits[static_cast<size_t>(i)].At.Seconds()));
      }
    }
  }
  return events;
}

// The second an instant is written at, and the local date of that second on the clock.
int64_t ShownSecond(double utc) { return static_cast<int64_t>(std::floor(utc + 0.5)); }
double ShownDate(double utc, const TZoneClock& clock) {
  const int64_t civil = ShownSecond(utc) + clock.OffsetAt(ShownSecond(utc));
  return std::floor(static_cast<double>(civil) / kSecondsPerDay) + kUnixEpochSerial;
}

// The row's event of a kind.
const TDayEvent& RowEvent(const TDayRow& row, TKind kind) {
  if (kind.Level < 0) return row.Noon;
  const auto level = static_cast<size_t>(kind.Level);
  if (level == static_cast<size_t>(TSunLevel::Horizon)) return kind.Rising ? row.Sunrise : row.Sunset;
  if (level == static_cast<size_t>(TSunLevel::Civil)) return kind.Rising ? row.Dawn : row.Dusk;
  const TLevelEvents& events = level < kSunLevelCount ? row.Further[level - kClosedLevelCount]
                                                      : row.Altitudes[level - kSunLevelCount];
  return kind.Rising ? events.Rise : events.Set;
}

// The instant a row's event is written at.
int64_t RowSecond(const TDayRow& row, const TDayEvent& event) {
  const auto second = static_cast<int64_t>(std::floor(event.Hours * kSecondsPerHour + 0.5L));
  return LocalSecondsOf(row.DateSerial, second) - event.OffsetSeconds;
}

struct TSweep {
  const char* What;
  double Latitude, Longitude;  // the middle of the sweep
  int32_t From[3], To[3];
  double ElevationMetres = 0;
  double ZoneHours = 0;                     // a fixed clock's offset
  std::vector<std::pair<int64_t, int32_t>> Changes{};  // or a clock that changes at these instants
};

TZoneClock ClockOf(const TSweep& s) {
  if (s.Changes.empty()) return TZoneClock::Fixed(s.ZoneHours, 0);
  return TZoneClock::OfTransitions(static_cast<int32_t>(s.ZoneHours * 3600), s.Changes);
}

int64_t UtcOf(int32_t y, int32_t m, int32_t d, int32_t hour) {
  return LocalSecondsOf(EncodeDateSerial(y, m, d), int64_t{hour} * 3600);
}

TEST(DateEvents, EachEventOfTheModelStandsOnceOnTheDateOfItsShownSecond) {
  const std::vector<TSweep> sweeps = {
      {.What = "civil dusk of 13 Feb 2026 at 23:59:59.9 UTC", .Latitude = -20, .Longitude = -75,
       .From = {2026, 2, 12}, .To = {2026, 2, 15}},
      {.What = "sunset of 1 May 2026 at 23:59:59.9 UTC seen from 1000 m", .Latitude = 40,
       .Longitude = -75, .From = {2026, 4, 30}, .To = {2026, 5, 3}, .ElevationMetres = 1000},
      {.What = "the same dusk near midnight of a clock 5:30 east of UTC", .Latitude = -20,
       .Longitude = 7.37, .From = {2026, 2, 12}, .To = {2026, 2, 15}, .ZoneHours = 5.5},
      {.What = "a clock whose offset changes on 13 Feb, the dusk near its midnight",
       .Latitude = -20, .Longitude = -60.02, .From = {2026, 2, 12}, .To = {2026, 2, 15},
       .Changes = {{UtcOf(2026, 2, 13, 6), 3600}}},
      {.What = "two upper transits on 16 Apr 2020 near the date line", .Latitude = 0,
       .Longitude = 179.9, .From = {2020, 4, 15}, .To = {2020, 4, 17}},
      {.What = "the blue and golden hours' bound near midnight of 1 Apr 2026 in the Arctic, "
               "10 hours west of UTC",
       .Latitude = 69.65, .Longitude = -85.05, .From = {2026, 4, 1}, .To = {2026, 4, 4},
       .ZoneHours = -10},
  };
  for (const TSweep& s : sweeps) {
    const double first = EncodeDateSerial(s.From[0], s.From[1], s.From[2]);
    const double last = EncodeDateSerial(s.To[0], s.To[1], s.To[2]);
    const TZoneClock clock = ClockOf(s);
    TObserverSettings settings;
    settings.ElevationMetres = s.ElevationMetres;
    settings.AltitudesDeg = {3.0, -9.0};
    size_t nearMidnight = 0;
    for (int32_t step = -40; step <= 40; ++step) {
      const double lon = s.Longitude + step * 0.001;
      const std::string where = std::string(s.What) + ", longitude " + std::to_string(lon);
      const TDayPlace place = DayPlaceOf(lon, s.Latitude, TSunModel::Precise, &settings);
      const std::vector<TModelEvent> model = ModelEvents(place, first, last, clock);
      std::vector<std::vector<TListedEvent>> lists;
      std::vector<TDayRow> rows;
      size_t listed = 0;
      for (double serial = first; serial <= last; serial += 1) {
        lists.push_back(EventsOfDate(place, serial, clock));
        rows.push_back(ComputeDayRow(place, serial, clock));
        listed += lists.back().size();
      }
      size_t inRange = 0;
      for (const TModelEvent& m : model) {
        const double date = ShownDate(m.Utc, clock);
        if (date < first || date > last) continue;
        ++inRange;
        const int64_t civil = ShownSecond(m.Utc) + clock.OffsetAt(ShownSecond(m.Utc));
        const int64_t ofDay = civil - LocalSecondsOf(date, 0);
        if (ofDay < 2 || ofDay > kSecondsPerDay - 2) ++nearMidnight;
        size_t seen = 0;
        for (size_t d = 0; d < lists.size(); ++d) {
          for (const TListedEvent& e : lists[d]) {
            if (!(KindOf(e) == m.Kind) || std::fabs(static_cast<double>(e.At.Seconds()) - m.Utc) > 1) continue;
            ++seen;
            EXPECT_EQ(first + static_cast<double>(d), date) << where << ": the list's date";
            EXPECT_EQ(e.Shown.UtcSeconds, ShownSecond(static_cast<double>(e.At.Seconds()))) << where;
          }
        }
        EXPECT_EQ(seen, 1U) << where << ": an event at " << m.Utc << " of level "
                            << m.Kind.Level << (m.Kind.Rising ? " rising" : " not rising");
      }
      EXPECT_EQ(listed, inRange) << where << ": the lists hold the model's events alone";

      // The rows: of each kind the first climb (and transit) or the last sinking on the date.
      std::vector<TKind> kinds = {{}};
      for (int32_t level = 0; level < static_cast<int32_t>(kSunLevelCount) + 2; ++level) {
        kinds.push_back({level, true});
        kinds.push_back({level, false});
      }
      for (const TDayRow& row : rows) {
        for (const TKind kind : kinds) {
          std::vector<double> onDate;
          for (const TModelEvent& m : model) {
            if (m.Kind == kind && ShownDate(m.Utc, clock) == row.DateSerial) {
              onDate.push_back(m.Utc);
            }
          }
          std::sort(onDate.begin(), onDate.end());
          const TDayEvent& event = RowEvent(row, kind);
          ASSERT_EQ(event.Present, !onDate.empty())
              << where << ", date " << row.DateSerial << ", level " << kind.Level;
          if (onDate.empty()) continue;
          const double want = kind.Level < 0 || kind.Rising ? onDate.front() : onDate.back();
          EXPECT_EQ(RowSecond(row, event), ShownSecond(want))
              << where << ", date " << row.DateSerial << ", level " << kind.Level;
          EXPECT_GE(event.Hours, 0);
          EXPECT_LT(event.Hours, 24);
        }
      }
    }
    // The sweep reached the dates' edges.
    EXPECT_GT(nearMidnight, 0U) << s.What;
  }
}

TEST(DateEvents, ADateWithTwoUpperTransitsListsBothAndItsRowTheFirst) {
  // At 0 N 179.9 E on UTC's clock the solar day of mid-April is shorter than the date: the sun
  // crosses the meridian a few seconds after the date's midnight and again before its end.
  const double serial = EncodeDateSerial(2020, 4, 16);
  const TZoneClock utc = TZoneClock::Fixed(0, 0);
  const TDayPlace place = DayPlaceOf(179.9, 0, TSunModel::Precise);
  std::vector<TListedEvent> noons;
  for (const TListedEvent& e : EventsOfDate(place, serial, utc)) {
    if (e.Direction == TEventDirection::Transit) noons.push_back(e);
  }
  ASSERT_EQ(noons.size(), 2U);
  const int64_t midnight = LocalSecondsOf(serial, 0);
  EXPECT_LT(noons[0].Shown.UtcSeconds - midnight, 60);
  EXPECT_GT(noons[1].Shown.UtcSeconds - midnight, kSecondsPerDay - 60);
  EXPECT_STREQ(noons[1].Name, "solar_noon");
  // The sun culminates north of the zenith at 10 degrees north declination, a little lower at
  // the second transit than at the first.
  EXPECT_EQ(noons[1].AzimuthDeg, 0.0);
  EXPECT_GT(noons[0].AltitudeDeg, noons[1].AltitudeDeg);
  const TDayRow row = ComputeDayRow(place, serial, utc);
  ASSERT_TRUE(row.Noon.Present);
  EXPECT_EQ(RowSecond(row, row.Noon), noons[0].Shown.UtcSeconds);
  EXPECT_DOUBLE_EQ(static_cast<double>(row.NoonAltitude), noons[0].AltitudeDeg);
  // The neighbouring dates hold one transit each.
  for (const double other : {serial - 1, serial + 1}) {
    const std::vector<TListedEvent> events = EventsOfDate(place, other, utc);
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const TListedEvent& e) {
                              return e.Direction == TEventDirection::Transit;
                            }),
              1)
        << other;
  }
}

TEST(DateEvents, ADateTheClocksSkipWholeListsNothingItsNeighboursTheirOwn) {
  // Apia's 30 December 2011 has no second on its clock (29 December 23:59:59 -10:00 was followed
  // by 31 December 00:00 +14:00): no event; the 29th and the 31st list those of a clock of their
  // own offset, every one of them.
  const double first = EncodeDateSerial(2011, 12, 29);
  const TZoneClock apia = TZoneClock::OfTransitions(
      -10 * 3600, {{LocalSecondsOf(first + 1, 0) + 10 * 3600, 14 * 3600}});
  const struct {
    double Serial;
    double OwnOffsetHours;
  } dates[] = {{first, -10}, {first + 2, 14}};
  for (const TSunModel model : {TSunModel::Closed, TSunModel::Precise}) {
    const TDayPlace place = DayPlaceOf(-171.76, -13.83, model);
    EXPECT_TRUE(EventsOfDate(place, first + 1, apia).empty());
    for (const auto& d : dates) {
      const std::vector<TListedEvent> events = EventsOfDate(place, d.Serial, apia);
      const std::vector<TListedEvent> own =
          EventsOfDate(place, d.Serial, TZoneClock::Fixed(d.OwnOffsetHours, 0));
      ASSERT_EQ(events.size(), own.size()) << d.Serial;
      ASSERT_GE(events.size(), 5U) << d.Serial;
      for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_STREQ(events[i].Name, own[i].Name) << d.Serial;
        EXPECT_EQ(events[i].Shown.UtcSeconds, own[i].Shown.UtcSeconds) << d.Serial;
        EXPECT_EQ(events[i].DateSerial, d.Serial);
      }
    }
  }
}

TEST(DateEvents, TheNoonAltitudeIsTheTrueOneAsEveryLevelIs) {
  // The centre's true height at the upper transit is 90 degrees less the latitude plus the
  // declination (the sun culminating south of the zenith), less the parallax (8.8'' at most).
  // Refraction would lift it by 0.009 degrees at Berlin's midsummer noon and by about half a
  // degree at the Arctic's midwinter noon, the sun's centre a hair above the horizon.
  struct Case {
    const char* What;
    double Latitude, Longitude, ZoneHours;
    int32_t Date[3];
  };
  const Case cases[] = {
      {"Berlin at midsummer", 52.52, 13.405, 2, {2026, 6, 21}},
      {"66.5 N at midwinter, the noon sun on the horizon", 66.5, 25, 2, {2026, 12, 21}},
  };
  constexpr double kParallaxDeg = 8.8 / 3600;
  constexpr double kTolerance = 0.0005;  // the declination's change between noon and the transit
  for (const Case& c : cases) {
    const double serial = EncodeDateSerial(c.Date[0], c.Date[1], c.Date[2]);
    const TZoneClock clock = TZoneClock::Fixed(c.ZoneHours, 0);
    for (const TSunModel model : {TSunModel::Closed, TSunModel::Precise}) {
      const std::string what = std::string(c.What) +
                               (model == TSunModel::Precise ? ", precise" : ", closed");
      const TDayPlace place = DayPlaceOf(c.Longitude, c.Latitude, model);
      const TDayRow row = ComputeDayRow(place, serial, clock);
      ASSERT_TRUE(row.Noon.Present) << what;
      const double geometric = 90 - c.Latitude + static_cast<double>(row.DeclinationDeg);
      const double parallax = model == TSunModel::Precise ? kParallaxDeg : 0;
      EXPECT_NEAR(static_cast<double>(row.NoonAltitude), geometric - parallax / 2,
                  parallax / 2 + kTolerance)
          << what;
      size_t noons = 0;
      for (const TListedEvent& e : EventsOfDate(place, serial, clock)) {
        if (e.Direction != TEventDirection::Transit) continue;
        ++noons;
        EXPECT_DOUBLE_EQ(e.AltitudeDeg, static_cast<double>(row.NoonAltitude)) << what;
      }
      EXPECT_EQ(noons, 1U) << what;
    }
  }
}

}  // namespace
}  // namespace zenthra

namespace zenthra {
namespace {

// A range hands each date the previous date's noon run (DateEventsOf, ComputeDayRow): the lists
// and rows are those of the date computed alone, and a run the date's clock would not give (the
// run of another offset, or of another date) is not taken. Swept over longitudes where an event
// of the previous date's run falls into the date's first second.
TEST(DateEvents, APreviousDatesRunServesOnlyWhereTheClockGivesIt) {
  const struct {
    const char* What;
    double Latitude, Longitude, ZoneHours;
    TCivilDate Date;
  } cases[] = {
      {"civil dusk of 13 Feb 2026 near 23:59:59.9 UTC", -20, -75, 0, {2026, 2, 14}},
      {"the same dusk near midnight of a clock 5:30 east of UTC", -20, 7.37, 5.5, {2026, 2, 15}},
  };
  const auto same = [](const std::vector<TListedEvent>& a, const std::vector<TListedEvent>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (std::string(a[i].Name) != b[i].Name || a[i].At != b[i].At ||
          !(a[i].Shown == b[i].Shown)) {
        return false;
      }
    }
    return true;
  };
  for (const auto& c : cases) {
    const double serial = EncodeDateSerial(c.Date.Year, c.Date.Month, c.Date.Day);
    const TZoneClock clock = TZoneClock::Fixed(c.ZoneHours, 0);
    const TZoneClock another = TZoneClock::Fixed(c.ZoneHours + 1, 0);
    int32_t takenFromThePreviousRun = 0;
    for (int32_t step = -20; step <= 20; ++step) {
      const TDayPlace place =
          DayPlaceOf(c.Longitude + step * 0.001, c.Latitude, TSunModel::Precise);
      const TDateEvents alone = DateEventsOf(place, serial, clock);
      const TSolarDay previous = SolarDayOf(place, serial - 1, kNoon, clock);
      for (const TSolarDay& wrong : {SolarDayOf(place, serial - 1, kNoon, another),
                                     SolarDayOf(place, serial - 2, kNoon, clock)}) {
        EXPECT_TRUE(same(DateEventsOf(place, serial, clock, &wrong).Events, alone.Events))
            << c.What << ", step " << step;
      }
      EXPECT_TRUE(same(DateEventsOf(place, serial, clock, &previous).Events, alone.Events))
          << c.What << ", step " << step;
      const TDayRow row = ComputeDayRow(place, serial, clock);
      const TDayRow handed = ComputeDayRow(place, serial, clock, std::nullopt, &previous);
      EXPECT_EQ(handed.Dusk.Present, row.Dusk.Present) << c.What;
      EXPECT_EQ(handed.Dusk.Hours, row.Dusk.Hours) << c.What;
      takenFromThePreviousRun += std::count_if(
          alone.Events.begin(), alone.Events.end(),
          [&](const TListedEvent& e) { return e.Shown.CivilSeconds() % 86400 == 0; });
    }
    // The sweep did put events of the previous date's run into the date's first second.
    EXPECT_GT(takenFromThePreviousRun, 0) << c.What;
  }
}

}  // namespace
}  // namespace zenthra
