// SPDX-License-Identifier: MIT
// Day rows: the window's model for one local date, every event on the civil clock at its own
// instant and on the row of the date it falls on, polar and one-event states explicit.
#include <gtest/gtest.h>

#include <QTimeZone>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/SunState.h"
#include "core/DateSerial.h"
#include "days/DayRow.h"
#include "report/NamedZone.h"

namespace zenthra {
namespace {

constexpr long double kHourTolerance = 1e-4L;  // the documented values are rounded to 4 digits
constexpr long double kSameHours = 1e-5L;      // two runs of the single-precision clock times
constexpr double kPi = 3.14159265358979323846;

// The window's model for a day in one zone, no daylight hours: the clock times it gives.
TSunState ModelSun(int32_t day, long double lon, long double lat, long double zone,
                   int32_t daylight = 0) {
  TSunState sun;
  TPositionVector position;
  ComputeSun(day, lon, lat, 12, zone, daylight, sun, position);
  return sun;
}

TZoneClock ZoneClock(const char* name, double first, double last) {
  const QTimeZone zone(name);
  EXPECT_TRUE(zone.isValid()) << name << ": is tzdata installed?";
  return ZoneClockOf(zone, first, last);
}

TEST(ComputeDayRow, TheWindowsDefaultsGiveTheModelsDocumentedDay) {
  // Day 136 at 32 45 22 N, 70 11 W in GMT-05:00: the solar model's documented values.
  const long double lon = -(70 + 11 / 60.0L), lat = 32 + 45 / 60.0L + 22 / 3600.0L;
  const TDayRow row = ComputeDayRow(DayPlaceOf(lon, lat), 37027, TZoneClock::Fixed(-5, 0));
  EXPECT_EQ(row.Date, (TCivilDate{2001, 5, 16}));
  EXPECT_EQ(row.SunState, TDayKind::RiseAndSet);
  EXPECT_EQ(row.TwilightState, TDayKind::RiseAndSet);
  ASSERT_TRUE(row.Sunrise.Present && row.Sunset.Present && row.Dawn.Present && row.Dusk.Present);
  EXPECT_NEAR(row.Sunrise.Hours, 4.6934L, kHourTolerance);
  EXPECT_NEAR(row.Sunset.Hours, 18.5397L, kHourTolerance);
  EXPECT_NEAR(row.Dawn.Hours, 4.2406L, kHourTolerance);
  EXPECT_NEAR(row.Dusk.Hours, 18.9925L, kHourTolerance);
  EXPECT_NEAR(row.Noon.Hours, 11.6165L, kHourTolerance);
  EXPECT_NEAR(row.Sunrise.Azimuth, 67.2697L, kHourTolerance);
  EXPECT_NEAR(row.Sunset.Azimuth, 292.7303L, kHourTolerance);
  EXPECT_NEAR(row.NoonAltitude, 76.2064L, kHourTolerance);
  EXPECT_NEAR(row.EqOfTimeMinutes, 3.7405L, kHourTolerance);
  EXPECT_NEAR(row.DeclinationDeg, 18.9626L, kHourTolerance);
  EXPECT_NEAR(row.DayLengthHours, 18.5397L - 4.6934L, 2 * kHourTolerance);
  EXPECT_EQ(row.Sunrise.OffsetSeconds, -18'000);
  // One daylight hour: every clock time an hour later, as in the window.
  const TDayRow dst = ComputeDayRow(DayPlaceOf(lon, lat), 37027, TZoneClock::Fixed(-5, 1));
  EXPECT_NEAR(dst.Sunrise.Hours, 5.6934L, kHourTolerance);
  EXPECT_NEAR(dst.Noon.Hours, 12.6165L, kHourTolerance);
  EXPECT_EQ(dst.Sunrise.OffsetSeconds, -14'400);
}

TEST(ComputeDayRow, OnAChangeDayEachEventHasTheOffsetInForceAtIt) {
  // At 52.5 N, 90 E on Berlin's clock the morning events come before the change at 01:00 UTC
  // and the rest after it; the expected times are the model's in the offset of each side.
  struct Case {
    int32_t y, m, d;
    long double beforeZone, afterZone;  // offsets before and after the change, hours
    const char* what;
  };
  const Case cases[] = {
      {2026, 3, 29, 1, 2, "spring forward: dawn and sunrise in CET, the rest in CEST"},
      {2026, 10, 25, 2, 1, "fall back: dawn and sunrise in CEST, the rest in CET"},
  };
  const long double lon = 90, lat = 52.5;
  for (const Case& c : cases) {
    const double serial = EncodeDateSerial(c.y, c.m, c.d);
    const TDayRow row =
        ComputeDayRow(DayPlaceOf(lon, lat), serial, ZoneClock("Europe/Berlin", serial, serial));
    const int32_t day = DayOfYearOf(serial);
    const TSunState before = ModelSun(day, lon, lat, c.beforeZone);
    const TSunState after = ModelSun(day, lon, lat, c.afterZone);
    ASSERT_EQ(row.SunState, TDayKind::RiseAndSet) << c.what;
    EXPECT_NEAR(row.Dawn.Hours, before.DawnTime, kSameHours) << c.what;
    EXPECT_NEAR(row.Sunrise.Hours, before.RiseTime, kSameHours) << c.what;
    EXPECT_NEAR(row.Noon.Hours, after.NoonTime, kSameHours) << c.what;
    EXPECT_NEAR(row.Sunset.Hours, after.SetTime, kSameHours) << c.what;
    EXPECT_NEAR(row.Dusk.Hours, after.DuskTime, kSameHours) << c.what;
    EXPECT_EQ(row.Sunrise.OffsetSeconds, static_cast<int32_t>(c.beforeZone * 3600)) << c.what;
    EXPECT_EQ(row.Sunset.OffsetSeconds, static_cast<int32_t>(c.afterZone * 3600)) << c.what;
    // The day is as long as the sun is up, whatever the clocks did meanwhile.
    EXPECT_NEAR(row.DayLengthHours, after.SetTime - after.RiseTime, kSameHours) << c.what;
  }
}

TEST(ComputeDayRow, ZonesOfEveryKindGiveTheirCivilTime) {
  // Offsets from the zones' published rules: the row's clock times are the model's in them.
  struct Case {
    const char* zone;
    int32_t y, m, d;
    long double lat, lon;
    long double offsetHours;
    const char* what;
  };
  const Case cases[] = {
      {"Europe/Berlin", 2026, 6, 21, 52.52L, 13.405L, 2, "a normal summer day, CEST"},
      {"Europe/Berlin", 2026, 1, 15, 52.52L, 13.405L, 1, "winter, CET"},
      {"Asia/Kathmandu", 2026, 6, 21, 27.7172L, 85.324L, 5.75L, "a quarter-hour offset"},
      {"Australia/Lord_Howe", 2026, 1, 15, -31.55L, 159.08L, 11, "half-hour daylight saving on"},
      {"Australia/Lord_Howe", 2026, 7, 15, -31.55L, 159.08L, 10.5L, "and off"},
      {"America/St_Johns", 2026, 1, 15, 47.56L, -52.71L, -3.5L, "Newfoundland, winter"},
      {"America/St_Johns", 2026, 7, 15, 47.56L, -52.71L, -2.5L, "Newfoundland, summer"},
      {"UTC", 2026, 3, 29, 51.48L, 0, 0, "UTC has no change"},
  };
  for (const Case& c : cases) {
    const double serial = EncodeDateSerial(c.y, c.m, c.d);
    const TDayRow row =
        ComputeDayRow(DayPlaceOf(c.lon, c.lat), serial, ZoneClock(c.zone, serial, serial));
    const TSunState want = ModelSun(DayOfYearOf(serial), c.lon, c.lat, c.offsetHours);
    ASSERT_EQ(row.SunState, TDayKind::RiseAndSet) << c.what;
    EXPECT_NEAR(row.Sunrise.Hours, want.RiseTime, kSameHours) << c.what;
    EXPECT_NEAR(row.Sunset.Hours, want.SetTime, kSameHours) << c.what;
    EXPECT_NEAR(row.Noon.Hours, want.NoonTime, kSameHours) << c.what;
    EXPECT_EQ(row.Day.Instant.OffsetSeconds, std::lround(c.offsetHours * 3600)) << c.what;
  }
}

// Apia's clocks went from 29 December 2011 23:59:59 (-10:00) to 31 December 00:00 (+14:00): the
// 30th is a row of no events, every state "skipped"; the 29th and the 31st have the events the
// offset of each side gives them, as on a clock that never changed.
TEST(ComputeDayRow, ADateTheClocksSkipWholeIsSkippedAndItsNeighboursKeepTheirEvents) {
  struct Case {
    int32_t d;
    long double fixedOffsetHours;  // a clock of the date's own offset; 0: the skipped date
  };
  const Case cases[] = {{29, -10}, {30, 0}, {31, 14}};
  const long double lat = -13.83L, lon = -171.76L;
  const double first = EncodeDateSerial(2011, 12, 29), last = EncodeDateSerial(2011, 12, 31);
  const TZoneClock apia = ZoneClock("Pacific/Apia", first, last);
  TObserverSettings settings;
  settings.AltitudesDeg = {20};
  for (const TSunModel model : {TSunModel::Closed, TSunModel::Precise}) {
    const TDayPlace place = DayPlaceOf(lon, lat, model, &settings);
    for (const Case& c : cases) {
      const std::string what = std::to_string(c.d) + " December 2011, " +
                               (model == TSunModel::Precise ? "precise" : "closed");
      const TDayRow row = ComputeDayRow(place, EncodeDateSerial(2011, 12, c.d), apia);
      const std::vector<const TDayEvent*> events = {&row.Dawn, &row.Sunrise, &row.Noon,
                                                    &row.Sunset, &row.Dusk};
      if (c.fixedOffsetHours == 0) {
        EXPECT_TRUE(row.Skipped) << what;
        EXPECT_EQ(row.SunState, TDayKind::Skipped) << what;
        EXPECT_EQ(row.TwilightState, TDayKind::Skipped) << what;
        for (const TDayEvent* e : events) EXPECT_FALSE(e->Present) << what;
        EXPECT_EQ(row.HasFurther, model == TSunModel::Precise) << what;
        std::vector<TLevelEvents> levels(row.Altitudes);
        if (row.HasFurther) levels.insert(levels.end(), row.Further.begin(), row.Further.end());
        ASSERT_EQ(levels.size(), model == TSunModel::Precise ? 1 + kFurtherLevelCount : 0U);
        for (const TLevelEvents& level : levels) {
          EXPECT_EQ(level.State, TDayKind::Skipped) << what;
          EXPECT_FALSE(level.Rise.Present || level.Set.Present) << what;
        }
        EXPECT_EQ(row.DayLengthHours, 0) << what;
        EXPECT_STREQ(DayKindName(row.SunState, TSunLevel::Horizon), "skipped");
        EXPECT_STREQ(DayKindName(row.TwilightState, TSunLevel::Civil), "skipped");
        EXPECT_STREQ(DayKindName(TDayKind::Skipped, std::nullopt), "skipped");
        continue;
      }
      const TDayRow own = ComputeDayRow(place, row.DateSerial,
                                        TZoneClock::Fixed(c.fixedOffsetHours, 0));
      EXPECT_FALSE(row.Skipped) << what;
      EXPECT_EQ(row.SunState, own.SunState) << what;
      EXPECT_EQ(row.TwilightState, own.TwilightState) << what;
      const std::vector<const TDayEvent*> want = {&own.Dawn, &own.Sunrise, &own.Noon,
                                                  &own.Sunset, &own.Dusk};
      for (size_t i = 0; i < events.size(); ++i) {
        ASSERT_TRUE(events[i]->Present && want[i]->Present) << what << ", event " << i;
        EXPECT_NEAR(events[i]->Hours, want[i]->Hours, kSameHours) << what << ", event " << i;
      }
      EXPECT_NEAR(row.EqOfTimeMinutes, own.EqOfTimeMinutes, kSameHours) << what;
      EXPECT_NEAR(row.DayLengthHours, own.DayLengthHours, kSameHours) << what;
    }
  }
}

// The events of local date D by their definition: of the model runs for D - 1, D and D + 1
// (each in its date's fixed zone), the event whose instant, counted from D's midnight, lies in
// [0, 24). An instant is the event's clock time less the whole days the closed formulas add
// when they bring a negative angle up by a turn: that angle's event happens on its own date.
std::optional<long double> EventOfDate(double serial, long double lon, long double lat,
                                       long double zone, bool sunrise) {
  std::optional<long double> found;
  for (int step = -1; step <= 1; ++step) {
    TSunResult result;
    ClosedSunOf(DayOfYearOf(serial + step), lon, LatitudeTermsOf(lat), 12, zone, 0, result);
    const TLevelCrossings& horizon = result.Day.Level(TSunLevel::Horizon);
    if (horizon.Kind != TDayKind::RiseAndSet) continue;
    const TSunEvent& event = sunrise ? horizon.Rise : horizon.Set;
    const long double hours = event.InstantHours() + 24.0L * step;
    if (hours >= 0 && hours < 24) found = hours;
  }
  return found;
}

TEST(ComputeDayRow, EveryEventStandsOnTheRowOfItsOwnDate) {
  struct Case {
    long double lat, lon, zone;
    int32_t y, m, d, days;
    const char* what;
  };
  const Case cases[] = {
      {0, 88, 0, 2001, 11, 20, 45,
       "sunrise about midnight (0 N, 88 E in GMT): one date has no sunrise at all"},
      {20, -170, 12, 2001, 4, 1, 10, "every clock time past 24 h: the previous date's run"},
      {20, 180, 0, 2001, 4, 1, 10,
       "sunrise after sunset on the clock: brought up by a turn, it happens the day before"},
      {32.75L, -70.18L, -5, 2001, 5, 10, 10, "the window's place: every event of its own date"},
  };
  int setOnlyRows = 0;
  for (const Case& c : cases) {
    const TZoneClock clock = TZoneClock::Fixed(c.zone, 0);
    const double first = EncodeDateSerial(c.y, c.m, c.d);
    for (double serial = first; serial < first + c.days; ++serial) {
      const TDayRow row = ComputeDayRow(DayPlaceOf(c.lon, c.lat), serial, clock);
      const std::optional<long double> rise =
          EventOfDate(serial, c.lon, c.lat, c.zone, true);
      const std::optional<long double> set =
          EventOfDate(serial, c.lon, c.lat, c.zone, false);
      ASSERT_EQ(row.Sunrise.Present, rise.has_value()) << c.what << " " << serial;
      ASSERT_EQ(row.Sunset.Present, set.has_value()) << c.what << " " << serial;
      if (rise) {
        EXPECT_NEAR(row.Sunrise.Hours, *rise, kSameHours) << c.what;
      }
      if (set) {
        EXPECT_NEAR(row.Sunset.Hours, *set, kSameHours) << c.what;
      }
      const TDayKind state = rise && set ? TDayKind::RiseAndSet
                                 : rise      ? TDayKind::RiseOnly
                                 : set       ? TDayKind::SetOnly
                                             : TDayKind::Neither;
      EXPECT_EQ(row.SunState, state) << c.what << " " << serial;
      setOnlyRows += row.SunState == TDayKind::SetOnly;
    }
  }
  // 13 December 2001 at 0 N, 88 E: sunrises at 23:59:36 on the 12th and 00:00:04 on the 14th.
  EXPECT_EQ(setOnlyRows, 1);
  const TDayRow thirteenth =
      ComputeDayRow(DayPlaceOf(88, 0), EncodeDateSerial(2001, 12, 13), TZoneClock::Fixed(0, 0));
  EXPECT_EQ(thirteenth.SunState, TDayKind::SetOnly);
  EXPECT_FALSE(thirteenth.Sunrise.Present);
}

// Degrees of the declination by the model's formula, in double precision with the exact pi.
double Declination(int32_t day) {
  return 23.45 * std::sin((day + 284) * 360.0 / 365.25 * kPi / 180);
}

TEST(ComputeDayRow, PolarStatesAt78NorthFollowTheDeclination) {
  // The sun never sets where its lowest altitude, declination - (90 - 78), stays above the
  // horizon's -0.833 degrees, never rises where its highest, declination + 12, stays below;
  // civil twilight (-6 degrees) likewise. Dates within 0.01 degrees of a limit are left out.
  const TZoneClock clock = TZoneClock::Fixed(1, 0);
  const TDayPlace place = DayPlaceOf(15, 78);
  int seen[6] = {};
  for (double serial = EncodeDateSerial(2026, 1, 1); serial <= EncodeDateSerial(2026, 12, 31);
       ++serial) {
    const TDayRow row = ComputeDayRow(place, serial, clock);
    const double delta = Declination(DayOfYearOf(serial));
    const auto clear = [delta](double limit) { return std::fabs(delta - limit) > 0.01; };
    if (!clear(11.167) || !clear(-12.833) || !clear(6) || !clear(-18)) continue;
    const TDayKind sun = delta > 11.167    ? TDayKind::AlwaysAbove
                             : delta < -12.833 ? TDayKind::AlwaysBelow
                                               : TDayKind::RiseAndSet;
    const TDayKind twilight = delta > 6     ? TDayKind::AlwaysAbove
                                       : delta < -18 ? TDayKind::AlwaysBelow
                                                     : TDayKind::RiseAndSet;
    EXPECT_EQ(row.SunState, sun) << serial;
    EXPECT_EQ(row.TwilightState, twilight) << serial;
    ++seen[static_cast<int>(row.SunState)];
    // Never a time the model kept from another day.
    EXPECT_EQ(row.Sunrise.Present, sun == TDayKind::RiseAndSet) << serial;
    EXPECT_EQ(row.Sunset.Present, sun == TDayKind::RiseAndSet) << serial;
    EXPECT_EQ(row.Dawn.Present, twilight == TDayKind::RiseAndSet) << serial;
    EXPECT_EQ(row.Dusk.Present, twilight == TDayKind::RiseAndSet) << serial;
    if (sun == TDayKind::AlwaysAbove) {
      EXPECT_EQ(row.DayLengthHours, 24) << serial;
    }
    if (sun == TDayKind::AlwaysBelow) {
      EXPECT_EQ(row.DayLengthHours, 0) << serial;
    }
  }
  EXPECT_GT(seen[static_cast<int>(TDayKind::AlwaysAbove)], 100);
  EXPECT_GT(seen[static_cast<int>(TDayKind::AlwaysBelow)], 80);
  EXPECT_GT(seen[static_cast<int>(TDayKind::RiseAndSet)], 80);
}

TEST(ComputeDayRow, DatesAcrossAYearEndAndALeapDayTakeTheirDayOfTheYear) {
  struct Case {
    int32_t y, m, d;
    int32_t dayOfYear;  // from the calendar
  };
  const Case cases[] = {
      {2023, 12, 30, 364}, {2023, 12, 31, 365}, {2024, 1, 1, 1},   {2024, 1, 2, 2},
      {2024, 2, 28, 59},   {2024, 2, 29, 60},   {2024, 3, 1, 61},  {2024, 12, 31, 366},
      {2025, 3, 1, 60},
  };
  for (const Case& c : cases) {
    const TDayRow row = ComputeDayRow(DayPlaceOf(0, 45), EncodeDateSerial(c.y, c.m, c.d),
                                      TZoneClock::Fixed(0, 0));
    EXPECT_EQ(row.Date, (TCivilDate{c.y, c.m, c.d}));
    EXPECT_EQ(row.Day.DayOfYear, c.dayOfYear) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_NEAR(row.DeclinationDeg, Declination(c.dayOfYear), 1e-8) << c.dayOfYear;
  }
}


// A longitude beyond 180 degrees is its meridian a whole turn away: the rows are that
// meridian's, in both models, where the closed formulas' clock times would otherwise move by
// whole days and their events land on other dates.
TEST(ComputeDayRow, ALongitudeBeyondAHalfTurnGivesTheRowsOfItsMeridian) {
  const struct {
    long double beyond, meridian;
  } cases[] = {{530, 170}, {190, -170}, {-200, 160}, {720 + 13.4L, 13.4L}};
  for (const TSunModel model : {TSunModel::Closed, TSunModel::Precise}) {
    for (const auto& c : cases) {
      const TZoneClock clock = TZoneClock::Fixed(1, 0);
      for (int32_t day = 20; day <= 23; ++day) {
        const double serial = EncodeDateSerial(2026, 6, day);
        const TDayRow beyond = ComputeDayRow(DayPlaceOf(c.beyond, 52, model), serial, clock);
        const TDayRow meridian = ComputeDayRow(DayPlaceOf(c.meridian, 52, model), serial, clock);
        const std::string where = std::to_string(static_cast<double>(c.beyond)) + " on day " +
                                  std::to_string(day);
        for (TDayEvent TDayRow::*event : {&TDayRow::Sunrise, &TDayRow::Sunset, &TDayRow::Noon,
                                          &TDayRow::Dawn, &TDayRow::Dusk}) {
          ASSERT_TRUE((meridian.*event).Present) << where;
          ASSERT_TRUE((beyond.*event).Present) << where;
          EXPECT_NEAR(static_cast<double>((beyond.*event).Hours),
                      static_cast<double>((meridian.*event).Hours), 1e-9)
              << where;
        }
        EXPECT_NEAR(static_cast<double>(beyond.DayLengthHours),
                    static_cast<double>(meridian.DayLengthHours), 1e-9)
            << where;
      }
    }
  }
}

}  // namespace
}  // namespace zenthra
