// SPDX-License-Identifier: MIT
#include "report/SunReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Errors.h"

namespace zenthra {
namespace {

// Checks the text lines of the sun report against results set by hand, so that a failure points at
// layout and number text and not at solar arithmetic. Fixture holds one known input and result; a
// test changes a few values in its own copy, calls Lines and compares the whole list or single
// lines by index. The settings below are the default for Lines, with a decimal point and the month
// first; one test passes German settings instead to see where they show.
const TRegionalSettings kC{".", ":", "M/d/yyyy", "h:mm:ss AP", "C"};

// Expected lines are compared character by character, so the double space and the repeated words
// in this tail belong to what the report must print.
const std::string kEqOfTimeTail =
    " minutes This is the amount that sun position varies from average because  earth's equator "
    "and orbit do not lie in the same plane and the because the earth's orbit is slightly "
    "elliptical.";
const std::string kDeclinationTail =
    " degrees(D M S).  The angle of the sun today if observed from the equator (because the "
    "earth's axis is tilted relative to it's orbit)";

// A computation's results chosen so that every piece of every line is known: the samples the
// report's layout is described with, on 16 May 2001 at noon for the window's default place.
struct Fixture {
  TObserverInput input;
  TSunResult result;
  Fixture() {
    input.DateSerial = 37027;
    input.DayOfYear = 136;
    input.ZoneHours = -5;
    input.ClockTime = 0.5;
    input.Longitude = -(70 + 11 / 60.0L);
    input.Latitude = 32 + 45 / 60.0L + 22 / 3600.0L;
    TLevelCrossings& horizon = Horizon();
    horizon = {TDayKind::RiseAndSet, {true, 6.25f, {}, 70.25L, 0}, {true, 19.75f, {}, 289.75L, 0}, 2};
    Civil() = {TDayKind::RiseAndSet, {true, 5.75f, {}, 0, 0}, {true, 20.25f, {}, 0, 0}, 2};
    result.Day.Transit = {true, 12.0L, {}, 180, 76.5L};
    result.At.EqOfTimeMin = 3.624L;
    result.At.DeclinationDeg = -0.4L;
    result.At.AzimuthDeg = 180.04L;
    result.At.AltitudeDeg = 9.96L;
    result.At.Vector = {0.0007L, -0.3228L, 0.94647L};
  }
  TLevelCrossings& Horizon() { return result.Day.Level(TSunLevel::Horizon); }
  TLevelCrossings& Civil() { return result.Day.Level(TSunLevel::Civil); }
  // A level the sun stays above or below all day: the kind its note names, no events.
  static void NoCrossings(TLevelCrossings& level, TDayKind kind) { level = {kind, {}, {}, 0}; }
  std::vector<std::string> Lines(const TRegionalSettings& regional = kC) const {
    return SunReportLines(input, result, TSunModel::Closed, regional);
  }
};

TEST(SunReportLines, TwelveLinesWhenTheSunRisesAndSetsWithTwilight) {
  // Other tests index into this order: 1 is the place line, 2 and 3 the horizon, 4 and 5 twilight,
  // 6 solar noon, 7 the equation of time, 8 the declination, 10 the sun at the clock time and 11
  // the vector.
  const std::vector<std::string> want = {
      "**********************************",
      "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  5/16/2001",
      "Sunrise:     06:15 AM, Azimuth   70.3 degrees from North",
      "Sunset:      07:45 PM, Azimuth  289.8 degrees from North",
      "Civil Twilight - AM (For VFR pilots  - 6 degrees below horizon) :     05:45 AM",
      "Civil Twilight - PM (For VFR pilots - 6 degrees below horizon:      08:15 PM",
      "Solar noon: 12:00:00 PM, Azimuth: 180  0  0.00, Altitude: 76 30  0.00",
      "Eq of time:  3.62" + kEqOfTimeTail,
      "Declination:  -0 24  0.00" + kDeclinationTail,
      "",
      "12:00:00 PM local time,  Azimuth: 180.0, Altitude:  10.0,  ",
      "Position Vector (E,N,Up):  0.001,-0.323, 0.946",
  };
  EXPECT_EQ(Fixture().Lines(), want);
}

TEST(SunReportLines, ANamedZoneIsNamedWithItsOffsetOnThePlaceLine) {
  // The printed offset is zoneHours plus daylightHours: -3.5 and 1 give -2.5 hours, written as
  // -02:30, and 5.75 gives +05:45.
  const struct {
    const char* zone;
    long double zoneHours;
    int32_t daylightHours;
    const char* wantTail;
  } cases[] = {
      {"Europe/Berlin", 1, 1, "  Europe/Berlin (UTC+02:00)"},
      {"Europe/Berlin", 1, 0, "  Europe/Berlin (UTC+01:00)"},
      {"Asia/Kathmandu", 5.75L, 0, "  Asia/Kathmandu (UTC+05:45)"},
      {"America/St_Johns", -3.5L, 1, "  America/St_Johns (UTC-02:30)"},
      {"Australia/Lord_Howe", 11, 0, "  Australia/Lord_Howe (UTC+11:00)"},
  };
  for (const auto& c : cases) {
    Fixture f;
    f.input.ZoneName = c.zone;
    f.input.ZoneHours = c.zoneHours;
    f.input.DaylightHours = c.daylightHours;
    const std::vector<std::string> lines = f.Lines();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1], std::string("ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  "
                                    "5/16/2001") + c.wantTail);
    // Every other line is the one of the same times with an entry of the list.
    const std::vector<std::string> entry = Fixture().Lines();
    // The plain fixture has a zone of -5 hours and no name, yet the other lines must match it: the
    // times in the result are already local, and the zone must not shift them again.
    ASSERT_EQ(lines.size(), entry.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i != 1) {
        EXPECT_EQ(lines[i], entry[i]) << c.zone << " line " << i;
      }
    }
  }
}

TEST(SunReportLines, NotesReplaceTheirTwoLines) {
  const std::string kDate = "6/21/2005";
  struct Case {
    const char* riseSetNote;
    const char* twilightNote;
    std::vector<std::string> middle;  // the lines between line 2 and solar noon
  };
  // A note takes the place of two lines, so one note leaves three middle lines and two notes leave
  // two.
  const Case cases[] = {
      {"Sun never sets", "",
       {"For 6/21/2005 the sun Sun never sets",
        "Civil Twilight - AM (For VFR pilots  - 6 degrees below horizon) :     05:45 AM",
        "Civil Twilight - PM (For VFR pilots - 6 degrees below horizon:      08:15 PM"}},
      {"", "no Civil Sunset",
       {"Sunrise:     06:15 AM, Azimuth   70.3 degrees from North",
        "Sunset:      07:45 PM, Azimuth  289.8 degrees from North",
        "Civil Twilight - For 6/21/2005 there is no Civil Sunset"}},
      {"Sun never sets", "no Civil Sunset",
       {"For 6/21/2005 the sun Sun never sets",
        "Civil Twilight - For 6/21/2005 there is no Civil Sunset"}},
      {"Sun never rises", "no Civil Sunrise",
       {"For 6/21/2005 the sun Sun never rises",
        "Civil Twilight - For 6/21/2005 there is no Civil Sunrise"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.input.DateSerial = 38524;  // 21 June 2005
    // Each note stands for a level the sun stays above or below all day.
    const std::string riseSet = c.riseSetNote, twilight = c.twilightNote;
    // The note's text selects the change to the fixture. A text that matches none of these four
    // leaves the usual events in place, so a new note needs its own branch here.
    if (riseSet == "Sun never sets") Fixture::NoCrossings(f.Horizon(), TDayKind::AlwaysAbove);
    if (riseSet == "Sun never rises") Fixture::NoCrossings(f.Horizon(), TDayKind::AlwaysBelow);
    if (twilight == "no Civil Sunset") Fixture::NoCrossings(f.Civil(), TDayKind::AlwaysAbove);
    if (twilight == "no Civil Sunrise") Fixture::NoCrossings(f.Civil(), TDayKind::AlwaysBelow);
    const std::vector<std::string> lines = f.Lines();
    // Eight lines stay whatever the notes: the asterisks, the place line and the six from solar
    // noon on. The check must stop the test on a mismatch, because the iterators below rely on the
    // size.
    ASSERT_EQ(lines.size(), 8 + c.middle.size()) << c.riseSetNote << "/" << c.twilightNote;
    EXPECT_EQ(lines[1], "ZENTHRA: Longitude:-70 11  0.00, Latitude: 32 45 22.00  " + kDate);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 2 + c.middle.size()),
              c.middle);
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test.
    EXPECT_EQ(lines[2 + c.middle.size()].rfind("Solar noon: ", 0), 0U) << lines[2 + c.middle.size()];
    EXPECT_EQ(lines.back(), "Position Vector (E,N,Up):  0.001,-0.323, 0.946");
  }
}

TEST(SunReportLines, NumbersFollowTheNumberTextRules) {
  struct Case {
    const char* what;
    // A plain function pointer: the lambdas in the table convert to it only while they capture
    // nothing.
    void (*set)(Fixture&);
    size_t line;
    std::string want;
  };
  // -0.004 rounds to zero at two decimals and must lose its sign. 180 - 1e-11 degrees is 179 59
  // 59.99999996, which would print 60.00 seconds, so the carry has to reach the degrees. The
  // sunrise azimuth has a field of six characters; 12345.7 needs seven and pushes the text along.
  // A transit at 35.5 hours drops one day and reads 11:30.
  const Case cases[] = {
      {"negative equation of time", [](Fixture& f) { f.result.At.EqOfTimeMin = -3.456L; }, 7,
       "Eq of time:  -3.46" + kEqOfTimeTail},
      {"equation of time rounding to zero has no sign",
       [](Fixture& f) { f.result.At.EqOfTimeMin = -0.004L; }, 7, "Eq of time:  0.00" + kEqOfTimeTail},
      {"a half rounds away from zero", [](Fixture& f) { f.result.At.AzimuthDeg = 0.25L; f.result.At.AltitudeDeg = -0.25L; },
       10, "12:00:00 PM local time,  Azimuth:   0.3, Altitude:  -0.3,  "},
      {"a number wider than its field is not cut", [](Fixture& f) { f.Horizon().Rise.AzimuthDeg = 12345.67L; },
       2, "Sunrise:     06:15 AM, Azimuth 12345.7 degrees from North"},
      {"vector signs and no negative zero",
       [](Fixture& f) { f.result.At.Vector = {-1, -0.0004L, 1}; }, 11,
       "Position Vector (E,N,Up): -1.000, 0.000, 1.000"},
      {"seconds that would read 60.00 carry into the degrees",
       [](Fixture& f) { f.result.Day.Transit.AzimuthDeg = 180 - 1e-11L; }, 6,
       "Solar noon: 12:00:00 PM, Azimuth: 180  0  0.00, Altitude: 76 30  0.00"},
      {"the noon sun north of the zenith",
       [](Fixture& f) { f.result.Day.Transit.AzimuthDeg = 0; }, 6,
       "Solar noon: 12:00:00 PM, Azimuth:   0  0  0.00, Altitude: 76 30  0.00"},
      {"noon after whole days and negative noon altitude",
       [](Fixture& f) { f.result.Day.Transit.ClockHours = 24 + 11.5L; f.result.Day.Transit.AltitudeDeg = -12.25L; }, 6,
       "Solar noon: 11:30:00 AM, Azimuth: 180  0  0.00, Altitude:-12 15  0.00"},
      {"southern latitude, eastern longitude beyond 100 degrees",
       [](Fixture& f) { f.input.Latitude = -(33 + 52 / 60.0L); f.input.Longitude = 151.2L; }, 1,
       "ZENTHRA: Longitude:151 12  0.00, Latitude:-33 52  0.00  5/16/2001"},
      {"clock time after noon", [](Fixture& f) { f.input.ClockTime = 0.75; }, 10,
       "6:00:00 PM local time,  Azimuth: 180.0, Altitude:  10.0,  "},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.set(f);
    const std::vector<std::string> lines = f.Lines();
    ASSERT_GT(lines.size(), c.line) << c.what;
    EXPECT_EQ(lines[c.line], c.want) << c.what;
  }
}

TEST(SunReportLines, RegionalSettingsReachEveryNumberTimeAndDate) {
  const TRegionalSettings german{",", ".", "dd.MM.yy", "HH.mm.ss", "de_DE"};
  const std::vector<std::string> lines = Fixture().Lines(german);
  ASSERT_EQ(lines.size(), 12U);
  EXPECT_EQ(lines[1], "ZENTHRA: Longitude:-70 11  0,00, Latitude: 32 45 22,00  16.05.01");
  EXPECT_EQ(lines[2], "Sunrise:     06.15 AM, Azimuth   70,3 degrees from North");
  EXPECT_EQ(lines[5], "Civil Twilight - PM (For VFR pilots - 6 degrees below horizon:      08.15 PM");
  // Solar noon follows the long time format, here a 24-hour one without AM or PM, while the
  // sunrise line keeps its AM under the same settings.
  EXPECT_EQ(lines[6], "Solar noon: 12.00.00, Azimuth: 180  0  0,00, Altitude: 76 30  0,00");
  EXPECT_EQ(lines[7], "Eq of time:  3,62" + kEqOfTimeTail);
  EXPECT_EQ(lines[10], "12.00.00 local time,  Azimuth: 180,0, Altitude:  10,0,  ");
  // The commas between the components are fixed text, so with a decimal comma both kinds stand
  // side by side.
  EXPECT_EQ(lines[11], "Position Vector (E,N,Up):  0,001,-0,323, 0,946");
}

TEST(SunReportLines, CoordinateBeyondTheIntegerDegreeRangeRaisesRangeCheck) {
  // The first two lie just outside the signed 32-bit range, one above its maximum and one below
  // its minimum.
  const long double cases[] = {2147483648.0L, -2147483649.0L, 1e15L};
  for (long double longitude : cases) {
    Fixture f;
    f.input.Longitude = longitude;
    try {
      // Reached without a throw, the next line records the failure and the loop goes on to the
      // remaining values.
      f.Lines();
      ADD_FAILURE() << longitude << " gave no error";
    } catch (const TRunError& e) {
      EXPECT_STREQ(e.what(), kRangeCheckMessage) << longitude;
    }
  }
  Fixture f;
  // The whole part is the 32-bit maximum and the half becomes 30 minutes, so the limit applies to
  // the whole degrees and not to the value with its fraction.
  f.input.Latitude = 2147483647.5L;  // the largest whole degrees still fit
  EXPECT_EQ(f.Lines()[1], "ZENTHRA: Longitude:-70 11  0.00, Latitude:2147483647 30  0.00  5/16/2001");
}

}  // namespace
}  // namespace zenthra
