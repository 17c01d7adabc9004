// SPDX-License-Identifier: MIT
// The civil clock of an IANA zone: offsets at instants, and local readings the clocks skip or
// show twice, resolved by the common rule (skipped: the time after the change; repeated: the
// first occurrence). Expected instants from the zones' published rules.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <string>

#include "report/NamedZone.h"
#include "core/DateSerial.h"

namespace zenthra {
namespace {

// Seconds from 1970 of a UTC reading.
int64_t Utc(int32_t y, int32_t m, int32_t d, int32_t hh, int32_t mm) {
  return LocalSecondsOf(EncodeDateSerial(y, m, d), hh * 3600 + mm * 60);
}

TZoneClock ClockOf(const char* zone, int32_t year) {
  const QTimeZone tz(zone);
  EXPECT_TRUE(tz.isValid()) << zone << ": is tzdata installed?";
  return ZoneClockOf(tz, EncodeDateSerial(year, 1, 1), EncodeDateSerial(year, 12, 31));
}

TEST(LocalSecondsOf, CountsFromTheStartOf1970) {
  EXPECT_EQ(LocalSecondsOf(25569, 0), 0);
  EXPECT_EQ(LocalSecondsOf(25570, 3600), 90'000);
  EXPECT_EQ(LocalSecondsOf(25568, 0), -86'400);
}

TEST(ZoneClock, ResolvesLocalReadingsByTheCommonRule) {
  struct Case {
    const char* zone;
    int32_t y, m, d, hh, mm;      // the local reading
    int64_t utc;                  // the instant it is taken as
    int32_t offset;               // seconds east of UTC at that instant
    TLocalReading reading;
    const char* source;
  };
  const Case cases[] = {
      // EU rule: the change is at 01:00 UTC on the last Sundays of March and October.
      {"Europe/Berlin", 2026, 3, 29, 1, 59, Utc(2026, 3, 29, 0, 59), 3600, TLocalReading::Unique,
       "the last minute of CET"},
      {"Europe/Berlin", 2026, 3, 29, 2, 30, Utc(2026, 3, 29, 1, 30), 7200, TLocalReading::Skipped,
       "02:30 is skipped: taken as 03:30 CEST, the instant 01:30 UTC"},
      {"Europe/Berlin", 2026, 3, 29, 3, 0, Utc(2026, 3, 29, 1, 0), 7200, TLocalReading::Unique,
       "03:00 CEST is the change itself"},
      {"Europe/Berlin", 2026, 10, 25, 2, 30, Utc(2026, 10, 25, 0, 30), 7200,
       TLocalReading::Repeated, "02:30 is shown twice: the first, in CEST"},
      {"Europe/Berlin", 2026, 10, 25, 3, 0, Utc(2026, 10, 25, 2, 0), 3600, TLocalReading::Unique,
       "03:00 CET comes once"},
      {"Europe/Berlin", 2026, 6, 21, 12, 0, Utc(2026, 6, 21, 10, 0), 7200, TLocalReading::Unique,
       "a summer day"},
      // Lord Howe: half an hour of daylight saving, changes at 02:00 local on the first
      // Sundays of April (back to +10:30) and October (forward to +11:00).
      {"Australia/Lord_Howe", 2026, 10, 4, 2, 15, Utc(2026, 10, 3, 15, 45), 39'600,
       TLocalReading::Skipped, "02:15 skipped by the half-hour jump: read as 02:45"},
      {"Australia/Lord_Howe", 2026, 4, 5, 1, 45, Utc(2026, 4, 4, 14, 45), 39'600,
       TLocalReading::Repeated, "01:45 shown twice: first in +11:00"},
      {"Australia/Lord_Howe", 2026, 7, 1, 12, 0, Utc(2026, 7, 1, 1, 30), 37'800,
       TLocalReading::Unique, "winter, +10:30"},
      {"Asia/Kathmandu", 2026, 1, 1, 0, 0, Utc(2025, 12, 31, 18, 15), 20'700,
       TLocalReading::Unique, "+05:45 all year"},
      {"America/St_Johns", 2026, 1, 15, 12, 0, Utc(2026, 1, 15, 15, 30), -12'600,
       TLocalReading::Unique, "Newfoundland standard time, -03:30"},
      {"America/St_Johns", 2026, 7, 15, 12, 0, Utc(2026, 7, 15, 14, 30), -9000,
       TLocalReading::Unique, "Newfoundland daylight time, -02:30"},
      {"UTC", 2026, 3, 29, 2, 30, Utc(2026, 3, 29, 2, 30), 0, TLocalReading::Unique, "UTC"},
  };
  for (const Case& c : cases) {
    const TZoneClock clock = ClockOf(c.zone, c.y);
    const TLocalInstant got =
        clock.Resolve(LocalSecondsOf(EncodeDateSerial(c.y, c.m, c.d), c.hh * 3600 + c.mm * 60));
    EXPECT_EQ(got.UtcSeconds, c.utc) << c.source;
    EXPECT_EQ(got.OffsetSeconds, c.offset) << c.source;
    EXPECT_EQ(got.Reading, c.reading) << c.source;
    EXPECT_EQ(clock.OffsetAt(c.utc), c.offset) << c.source;
  }
  // The skipped reading is read the gap's length later.
  const TLocalInstant skipped =
      ClockOf("Europe/Berlin", 2026).Resolve(Utc(2026, 3, 29, 2, 30));
  EXPECT_EQ(skipped.CivilSeconds(), Utc(2026, 3, 29, 3, 30));
}

TEST(ZoneClock, FixedClockHasOneOffset) {
  const TZoneClock clock = TZoneClock::Fixed(-3.5L, 1);
  EXPECT_TRUE(clock.IsFixed());
  EXPECT_EQ(clock.OffsetAt(Utc(2026, 3, 29, 1, 0)), -9000);
  const TLocalInstant at = clock.Resolve(Utc(2026, 3, 29, 2, 30));
  EXPECT_EQ(at.UtcSeconds, Utc(2026, 3, 29, 5, 0));
  EXPECT_EQ(at.Reading, TLocalReading::Unique);
}

TEST(ZoneClock, KnowsTheTransitionsOfAHundredYears) {
  const QTimeZone berlin("Europe/Berlin");
  const TZoneClock clock =
      ZoneClockOf(berlin, EncodeDateSerial(1980, 1, 1), EncodeDateSerial(2079, 12, 31));
  // Spot checks across the span against Qt's own answer.
  for (int32_t year = 1980; year < 2080; year += 7) {
    for (int32_t month : {1, 4, 7, 10}) {
      const int64_t at = Utc(year, month, 15, 12, 0);
      EXPECT_EQ(clock.OffsetAt(at),
                berlin.offsetFromUtc(QDateTime::fromSecsSinceEpoch(at, QTimeZone::utc())))
          << year << "-" << month;
    }
  }
}

TEST(ZoneClock, ShowsEveryDateButOneItsClocksSkipWhole) {
  // Apia moved across the date line after 29 December 2011 23:59:59 (-10:00) to 31 December
  // 00:00 (+14:00); Kwajalein after 20 August 1993 23:59:59 (-12:00) to 22 August (+12:00). A
  // skipped hour leaves its date on the clock.
  struct Case {
    const char* zone;
    int32_t y, m, d;
    bool shown;
  };
  const Case cases[] = {
      {"Pacific/Apia", 2011, 12, 29, true},       {"Pacific/Apia", 2011, 12, 30, false},
      {"Pacific/Apia", 2011, 12, 31, true},       {"Pacific/Kwajalein", 1993, 8, 20, true},
      {"Pacific/Kwajalein", 1993, 8, 21, false},  {"Pacific/Kwajalein", 1993, 8, 22, true},
      {"Europe/Berlin", 2026, 3, 29, true},       {"UTC", 2026, 1, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClockOf(c.zone, c.y).ShowsDate(EncodeDateSerial(c.y, c.m, c.d)), c.shown)
        << c.zone << " " << c.y << "-" << c.m << "-" << c.d;
  }
  EXPECT_TRUE(TZoneClock::Fixed(14, 0).ShowsDate(EncodeDateSerial(2011, 12, 30)));

  // Gaps of a day and more: a date is shown while any of its readings is, whichever reading of
  // it the gap begins or ends at.
  const double d = EncodeDateSerial(2026, 1, 10);
  const int64_t twelve = 12 * 3600, thirteen = 13 * 3600;
  // -12:00 to +13:00 at the date's first second: the date and the next's first hour skipped.
  const TZoneClock early = TZoneClock::OfTransitions(
      -static_cast<int32_t>(twelve), {{LocalSecondsOf(d, 0) + twelve, thirteen}});
  EXPECT_TRUE(early.ShowsDate(d - 1));
  EXPECT_FALSE(early.ShowsDate(d));
  EXPECT_TRUE(early.ShowsDate(d + 1));
  // -12:00 to +12:00 at the date's noon: its afternoon and the next's morning skipped.
  const TZoneClock noon = TZoneClock::OfTransitions(
      -static_cast<int32_t>(twelve), {{LocalSecondsOf(d, twelve) + twelve, twelve}});
  EXPECT_TRUE(noon.ShowsDate(d));
  EXPECT_TRUE(noon.ShowsDate(d + 1));
}

}  // namespace
}  // namespace zenthra
