// SPDX-License-Identifier: MIT
// A named zone at a local date and time: the instant by the common rule, the zone's standard
// offset and daylight saving there, and the clock time of that instant. Expected offsets from
// the zones' published rules (the EU's changes at 01:00 UTC on the last Sundays of March and
// October; Lord Howe's half hour from the first Sunday of October to the first of April).
#include <gtest/gtest.h>

#include <QTimeZone>

#include "core/DateSerial.h"
#include "report/NamedZone.h"

namespace zenthra {
namespace {

constexpr double kSecondsPerDayD = 86'400;

double ClockOf(int32_t hh, int32_t mm) { return (hh * 3600 + mm * 60) / kSecondsPerDayD; }

TEST(NamedZoneReadingAt, TheZonesOwnOffsetsAtTheLocalTime) {
  const struct {
    const char* zone;
    int32_t y, m, d, hh, mm;
    int32_t standard, daylight;
    double clock;  // the clock time of the instant
    TLocalReading reading;
    const char* what;
  } cases[] = {
      {"Europe/Berlin", 2026, 3, 28, 12, 0, 3600, 0, ClockOf(12, 0), TLocalReading::Unique,
       "the day before the change to summer time"},
      {"Europe/Berlin", 2026, 3, 29, 1, 59, 3600, 0, ClockOf(1, 59), TLocalReading::Unique,
       "29 March, the last minute of winter time"},
      {"Europe/Berlin", 2026, 3, 29, 2, 30, 3600, 3600, ClockOf(3, 30), TLocalReading::Skipped,
       "29 March, 02:30 skipped: the time after the change, 03:30 summer time"},
      {"Europe/Berlin", 2026, 3, 29, 12, 0, 3600, 3600, ClockOf(12, 0), TLocalReading::Unique,
       "29 March at noon, summer time"},
      {"Europe/Berlin", 2026, 10, 24, 12, 0, 3600, 3600, ClockOf(12, 0), TLocalReading::Unique,
       "the day before the change back"},
      {"Europe/Berlin", 2026, 10, 25, 2, 30, 3600, 3600, ClockOf(2, 30), TLocalReading::Repeated,
       "25 October, 02:30 shown twice: the first, still summer time"},
      {"Europe/Berlin", 2026, 10, 25, 12, 0, 3600, 0, ClockOf(12, 0), TLocalReading::Unique,
       "25 October at noon, winter time"},
      {"Asia/Kathmandu", 2026, 6, 21, 12, 0, 20'700, 0, ClockOf(12, 0), TLocalReading::Unique,
       "+05:45 all year"},
      {"Australia/Lord_Howe", 2026, 1, 15, 12, 0, 37'800, 1800, ClockOf(12, 0),
       TLocalReading::Unique, "summer: half an hour ahead"},
      {"Australia/Lord_Howe", 2026, 7, 15, 12, 0, 37'800, 0, ClockOf(12, 0), TLocalReading::Unique,
       "winter, +10:30"},
      {"Australia/Lord_Howe", 2026, 10, 4, 2, 15, 37'800, 1800, ClockOf(2, 45),
       TLocalReading::Skipped, "02:15 skipped by the half-hour jump: 02:45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QTimeZone zone(c.zone);
    ASSERT_TRUE(zone.isValid()) << c.zone << ": is tzdata installed?";
    const TNamedZoneReading got =
        NamedZoneReadingAt(zone, EncodeDateSerial(c.y, c.m, c.d), ClockOf(c.hh, c.mm));
    EXPECT_EQ(got.Time.Name, c.zone);
    EXPECT_EQ(got.Time.StandardSeconds, c.standard);
    EXPECT_EQ(got.Time.DaylightSeconds, c.daylight);
    EXPECT_EQ(got.Instant.OffsetSeconds, c.standard + c.daylight);
    EXPECT_EQ(got.Instant.Reading, c.reading);
    EXPECT_DOUBLE_EQ(got.Time.ClockTime, c.clock);
  }
}

TEST(NamedZoneReadingAt, KeepsThePickedTimeToTheMillisecond) {
  // A time the clocks show once is passed on as it is, not rounded to the second it resolves.
  const double picked = ClockOf(14, 30) + 0.250 / kSecondsPerDayD;
  const TNamedZoneReading got =
      NamedZoneReadingAt(QTimeZone("Europe/Berlin"), EncodeDateSerial(2026, 7, 1), picked);
  EXPECT_EQ(got.Time.ClockTime, picked);
}

TEST(NamedZoneReadingAt, TheOffsetSplitsIntoStandardAndDaylightWhateverTheirSigns) {
  // Dublin's data counts its summer offset as standard time and its winter as daylight saving
  // an hour back; what the window computes with is their sum, the offset in force.
  for (const int32_t month : {1, 7}) {
    const TNamedZoneReading got = NamedZoneReadingAt(
        QTimeZone("Europe/Dublin"), EncodeDateSerial(2026, month, 15), ClockOf(12, 0));
    EXPECT_EQ(got.Time.StandardSeconds + got.Time.DaylightSeconds, month == 1 ? 0 : 3600)
        << "month " << month;
  }
}

}  // namespace
}  // namespace zenthra
