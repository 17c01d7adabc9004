// SPDX-License-Identifier: MIT
// The charts' data: the year chart's events are the day table's, date by date, in the zone's
// civil clock; its bands follow from them (polar day and night a band the date through, a date
// with two sunsets both); the sun path's curves lie where the model puts the sun.
#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/ChartRequest.h"
#include "chart/SunPathChart.h"
#include "chart/YearChart.h"
#include "core/DateSerial.h"
#include "core/HorizonProfile.h"
#include "core/Moon.h"
#include "core/MoonNow.h"
#include "report/NamedZone.h"
#include "days/DayRow.h"

namespace zenthra {
namespace {

// Checks chart data against the day table and against properties it must have at any place. A test
// turns place, zone and date into a request with RequestOf and hands it to YearChartDataOf or
// SunPathDataOf. Where a reference is wanted, the same request goes through ChartDayPlaceOf into
// ComputeDayRow, so both sides start from one place and one clock. Several tests walk kPlaces,
// whose entries bring in polar dates, midnight sunsets and odd offsets. The last test passes in
// earlier results and wants what a fresh computation gives. The tests share only constants, so
// their order does not matter.
constexpr double kSameSecondHours = 1.0 / 3600;  // events to the second
// A length is the difference of two events; each may be off by a second, so their errors can add
// up to two.
constexpr double kSameLengthHours = 2.0 / 3600;

// The clock spans only 1 January to 31 December of the year, so dates handed to it must lie in
// that year. An unknown zone is reported by EXPECT rather than ASSERT, because a fatal assertion
// cannot stand in a function that returns a value; the run then goes on with the invalid zone.
TZoneClock ClockOf(const char* zone, int32_t year) {
  const QTimeZone tz(zone);
  EXPECT_TRUE(tz.isValid()) << zone << ": is tzdata installed?";
  return ZoneClockOf(tz, EncodeDateSerial(year, 1, 1), EncodeDateSerial(year, 12, 31));
}

// The picked date also decides the year the clock covers. The time of day and the place name keep
// their defaults; a test that depends on them sets them afterwards.
TChartRequest RequestOf(double lat, double lon, const char* zone, TCivilDate picked,
                        double elevation = 0) {
  TChartRequest request;
  request.LatitudeDeg = lat;
  request.LongitudeDeg = lon;
  request.Observer.ElevationMetres = elevation;
  request.PickedSerial = EncodeDateSerial(picked.Year, picked.Month, picked.Day);
  request.Clock = ClockOf(zone, picked.Year);
  request.ZoneName = zone;
  return request;
}

// Year must not be a leap year in this table: the event test asserts 365 days for each entry.
struct TPlaceCase {
  double Lat, Lon;
  const char* Zone;
  int32_t Year;
  double Elevation;
  const char* What;
};
const TPlaceCase kPlaces[] = {
    {52.52, 13.405, "Europe/Berlin", 2026, 0, "both changes of the clocks"},
    {78.22, 15.65, "Arctic/Longyearbyen", 2026, 0, "polar day and night, twilight all night"},
    {29, -81, "UTC", 2019, 0, "sunsets a hair either side of midnight, a date with two"},
    {-33.8688, 151.2093, "Australia/Sydney", 2026, 0, "south of the equator, summer time"},
    {27.7172, 85.324, "Asia/Kathmandu", 2026, 0, "an offset of 5:45"},
    {46.5475, 7.9854, "Europe/Zurich", 2026, 3450, "a dipped horizon"},
};

// A level's first climb and last sinking among a date's chart events.
std::optional<double> FirstRise(const TYearChartDay& day, TSunLevel level) {
  for (const TChartEvent& e : day.Events) {
    if (e.Level == level && e.Direction == TEventDirection::Rising) return e.Hours;
  }
  return std::nullopt;
}
std::optional<double> LastSet(const TYearChartDay& day, TSunLevel level) {
  std::optional<double> last;
  for (const TChartEvent& e : day.Events) {
    if (e.Level == level && e.Direction == TEventDirection::Setting) last = e.Hours;
  }
  return last;
}

// Presence is settled first, since the comparison dereferences the chart's value. Absent on both
// sides counts as agreement. A failed ASSERT here leaves only this helper, so the calling test
// goes on to its next event.
void ExpectSameEvent(const TDayEvent& row, std::optional<double> chart, const std::string& what) {
  ASSERT_EQ(row.Present, chart.has_value()) << what;
  if (row.Present) {
    EXPECT_NEAR(static_cast<double>(row.Hours), *chart, kSameSecondHours) << what;
  }
}

TEST(YearChartData, EveryDatesEventsAreTheDayTables) {
  for (const TPlaceCase& c : kPlaces) {
    const TChartRequest request = RequestOf(c.Lat, c.Lon, c.Zone, {c.Year, 6, 21}, c.Elevation);
    const TYearChartData data = YearChartDataOf(request);
    ASSERT_EQ(data.Days.size(), 365U) << c.What;
    const TDayPlace place = ChartDayPlaceOf(request);
    size_t compared = 0;
    for (const TYearChartDay& day : data.Days) {
      const TDayRow row = ComputeDayRow(place, day.DateSerial, request.Clock);
      const std::string where = std::string(c.What) + " " + std::to_string(day.Date.Month) + "/" +
                                std::to_string(day.Date.Day);
      ExpectSameEvent(row.Sunrise, FirstRise(day, TSunLevel::Horizon), where + " sunrise");
      ExpectSameEvent(row.Sunset, LastSet(day, TSunLevel::Horizon), where + " sunset");
      ExpectSameEvent(row.Dawn, FirstRise(day, TSunLevel::Civil), where + " civil dawn");
      ExpectSameEvent(row.Dusk, LastSet(day, TSunLevel::Civil), where + " civil dusk");
      const TLevelEvents& nautical = row.Further[0];
      const TLevelEvents& astronomical = row.Further[1];
      ExpectSameEvent(nautical.Rise, FirstRise(day, TSunLevel::Nautical), where + " nautical");
      ExpectSameEvent(nautical.Set, LastSet(day, TSunLevel::Nautical), where + " nautical");
      ExpectSameEvent(astronomical.Rise, FirstRise(day, TSunLevel::Astronomical),
                      where + " astronomical");
      ExpectSameEvent(astronomical.Set, LastSet(day, TSunLevel::Astronomical),
                      where + " astronomical");
      ExpectSameEvent(row.Noon, day.NoonHours, where + " solar noon");
      EXPECT_NEAR(day.DayLengthHours, static_cast<double>(row.DayLengthHours), kSameLengthHours)
          << where;
      // Every sunrise and sunset of the date, the first and last the row's.
      EXPECT_EQ(day.Sunrises.empty(), !row.Sunrise.Present) << where;
      EXPECT_EQ(day.Sunsets.empty(), !row.Sunset.Present) << where;
      EXPECT_EQ(day.Sunrises.size() + day.Sunsets.size() > 2,
                row.SunState == TDayKind::MoreThanOne)
          << where;
      compared += day.Events.size();
    }
    EXPECT_GT(compared, 365U * 2) << c.What;
  }
}

// The first span starts at 0, the last ends at 24 and each begins where the one before ended;
// together this means the spans cover the date with neither gap nor overlap.
TEST(YearChartData, BandsRunFromMidnightToMidnightChangingAtEachCrossing) {
  for (const TPlaceCase& c : kPlaces) {
    const TYearChartData data =
        YearChartDataOf(RequestOf(c.Lat, c.Lon, c.Zone, {c.Year, 6, 21}, c.Elevation));
    for (const TYearChartDay& day : data.Days) {
      const std::string where = std::string(c.What) + " " + std::to_string(day.Date.Month) + "/" +
                                std::to_string(day.Date.Day);
      ASSERT_FALSE(day.Bands.empty()) << where;
      EXPECT_EQ(day.Bands.front().FromHours, 0) << where;
      EXPECT_EQ(day.Bands.back().ToHours, 24) << where;
      for (size_t i = 1; i < day.Bands.size(); ++i) {
        // Compared exactly, not within a tolerance: neighbours have to share the very same number,
        // or a hairline gap or overlap would appear between them. The step of 1 in the check after
        // it relies on TSkyBand's values following the order of the sun's depth.
        EXPECT_EQ(day.Bands[i].FromHours, day.Bands[i - 1].ToHours) << where;
        // One level at a time: the sun cannot skip a band.
        EXPECT_EQ(std::abs(static_cast<int>(day.Bands[i].Band) -
                           static_cast<int>(day.Bands[i - 1].Band)),
                  1)
            << where;
      }
      // Day spans begin at a sunrise and end at a sunset (or at midnight).
      for (const TBandSpan& span : day.Bands) {
        if (span.Band != TSkyBand::Day) continue;
        // A span from 0 h was already day when the date began, so no sunrise belongs to it;
        // likewise one that reaches 24 h needs no sunset.
        if (span.FromHours > 0) {
          // The search compares doubles for equality, so a band's edge must be the stored sunrise
          // itself and not a value worked out a second time.
          EXPECT_NE(std::find(day.Sunrises.begin(), day.Sunrises.end(), span.FromHours),
                    day.Sunrises.end())
              << where;
        }
        if (span.ToHours < 24) {
          EXPECT_NE(std::find(day.Sunsets.begin(), day.Sunsets.end(), span.ToHours),
                    day.Sunsets.end())
              << where;
        }
      }
    }
  }
}

// One band the date through.
void ExpectWholeDate(const TYearChartData& data, TCivilDate date, TSkyBand band) {
  // Whole dates make whole serials, so the search below can compare them with ==.
  const double serial = EncodeDateSerial(date.Year, date.Month, date.Day);
  const auto day = std::find_if(data.Days.begin(), data.Days.end(),
                                [&](const TYearChartDay& d) { return d.DateSerial == serial; });
  ASSERT_NE(day, data.Days.end());
  ASSERT_EQ(day->Bands.size(), 1U) << date.Month << "/" << date.Day;
  EXPECT_EQ(day->Bands[0].Band, band) << date.Month << "/" << date.Day;
}

TEST(YearChartData, PolarDayAndNightAreOneBandAndTwoSunsetsAreBoth) {
  const TYearChartData north =
      YearChartDataOf(RequestOf(78.22, 15.65, "Arctic/Longyearbyen", {2026, 6, 21}));
  ExpectWholeDate(north, {2026, 6, 21}, TSkyBand::Day);
  // In the polar night at 78.22 N the noon sun climbs to 11.7 degrees below the horizon, into
  // nautical twilight; at 85 N it stays below 18 degrees all day.
  const auto& december = north.Days[static_cast<size_t>(
      EncodeDateSerial(2026, 12, 21) - north.Days.front().DateSerial)];
  // The order matters here, not just which bands occur: the sun climbs through the bands to noon
  // and sinks back through the same ones.
  std::vector<TSkyBand> bands;
  for (const TBandSpan& span : december.Bands) bands.push_back(span.Band);
  using enum TSkyBand;
  // The noon height is 90 - 78.22 - 23.44 = -11.66 degrees, above nautical twilight's -12 but far
  // from civil twilight's -6, so Nautical is the innermost band.
  EXPECT_EQ(bands, (std::vector<TSkyBand>{Night, Astronomical, Nautical, Astronomical, Night}));
  // The noon height at 85 N is 90 - 85 - 23.44 = -18.44 degrees, just under the -18 where
  // astronomical twilight starts. The request picks June, yet December is there to look up, as the
  // data cover the whole year.
  ExpectWholeDate(YearChartDataOf(RequestOf(85, 15, "UTC", {2026, 6, 21})), {2026, 12, 21},
                  TSkyBand::Night);

  // At 81 W the sun is highest about 81 / 15 = 5.4 hours after 12:00 UTC, which brings the August
  // sunset close to midnight UTC. Sunsets come earlier from day to day in August, so one falls
  // just after midnight and the next just before the following midnight, both on the same date.
  const TYearChartData florida = YearChartDataOf(RequestOf(29, -81, "UTC", {2019, 8, 19}));
  const auto day = std::find_if(florida.Days.begin(), florida.Days.end(), [](const auto& d) {
    return d.Date == TCivilDate{2019, 8, 19};
  });
  ASSERT_NE(day, florida.Days.end());
  ASSERT_EQ(day->Sunsets.size(), 2U);
  EXPECT_LT(day->Sunsets[0], 0.1);
  EXPECT_GT(day->Sunsets[1], 23.9);
  // The sun sets twice: day until the first, the night's bands, day again until the second a
  // minute before midnight, then civil twilight.
  EXPECT_EQ(day->Bands.front().Band, TSkyBand::Day);
  // Two separate day spans, the one left over from before midnight and the one from sunrise to the
  // second sunset; merging or dropping either would change the count.
  EXPECT_EQ(std::count_if(day->Bands.begin(), day->Bands.end(),
                          [](const TBandSpan& s) { return s.Band == TSkyBand::Day; }),
            2);
  EXPECT_EQ(day->Bands.back().Band, TSkyBand::Civil);
}

// Offsets are seconds east of UTC: Berlin goes from 3600 to 7200 in March and back in October,
// while Sydney, south of the equator, leaves summer time in April, 39600 to 36000. Kathmandu's
// empty list demands that no change be reported.
TEST(YearChartData, TheClocksChangesAreTheZones) {
  struct Case {
    const char* Zone;
    double Lat, Lon;
    std::vector<TClockChange> Changes;
  };
  const Case cases[] = {
      {"Europe/Berlin", 52.52, 13.405,
       {{EncodeDateSerial(2026, 3, 29), 3600, 7200}, {EncodeDateSerial(2026, 10, 25), 7200, 3600}}},
      {"Australia/Sydney", -33.87, 151.21,
       {{EncodeDateSerial(2026, 4, 5), 39600, 36000}, {EncodeDateSerial(2026, 10, 4), 36000, 39600}}},
      {"Asia/Kathmandu", 27.72, 85.32, {}},
  };
  for (const Case& c : cases) {
    const TYearChartData data = YearChartDataOf(RequestOf(c.Lat, c.Lon, c.Zone, {2026, 1, 1}));
    // Sizes must agree before the loop, which indexes the computed changes by the expected list's
    // length.
    ASSERT_EQ(data.ClockChanges.size(), c.Changes.size()) << c.Zone;
    for (size_t i = 0; i < c.Changes.size(); ++i) {
      EXPECT_EQ(data.ClockChanges[i].DateSerial, c.Changes[i].DateSerial) << c.Zone;
      EXPECT_EQ(data.ClockChanges[i].FromOffsetSeconds, c.Changes[i].FromOffsetSeconds) << c.Zone;
      EXPECT_EQ(data.ClockChanges[i].ToOffsetSeconds, c.Changes[i].ToOffsetSeconds) << c.Zone;
    }
  }
}

TEST(YearChartData, TheTitleNamesThePlaceByItsNameOrItsCoordinates) {
  // The sign turns into a hemisphere letter and the magnitude gets four decimals, so -70.5 reads
  // as 70.5000 W.
  TChartRequest request = RequestOf(-33.8688, -70.5, "UTC", {2026, 1, 1});
  EXPECT_EQ(PlaceTextOf(request), "33.8688\u00b0 S, 70.5000\u00b0 W");
  request.PlaceName = "Santiago";
  EXPECT_EQ(PlaceTextOf(request), "Santiago");
}

// The day-length panel's summary: where some dates are all day or all night, those dates in
// place of the shortest or longest day (a run through the year's end told as one); each run's
// ends are dates the day table calls polar day or night, the dates beyond them not.
TEST(YearChartData, TheSummaryNamesTheMidnightSunAndThePolarNight) {
  struct TRun {
    TCivilDate First, Last;
    TDayKind State;
  };
  struct TCase {
    double Lat, Lon;
    const char* Zone;
    const char* Summary;
    std::vector<TRun> Runs;
  };
  using enum TDayKind;
  const TCase cases[] = {
      {52.52, 13.405, "Europe/Berlin",
       "shortest 7 h 39 min (21 Dec)  \u00b7  longest 16 h 50 min (21 Jun)", {}},
      {69.6667, 18.9167, "Europe/Oslo",
       "polar night 28 Nov \u2013 14 Jan  \u00b7  midnight sun 19 May \u2013 25 Jul",
       {{{2026, 11, 28}, {2026, 12, 31}, AlwaysBelow},
        {{2026, 1, 1}, {2026, 1, 14}, AlwaysBelow},
        {{2026, 5, 19}, {2026, 7, 25}, AlwaysAbove}}},
      {78.22, 15.65, "Arctic/Longyearbyen",
       "polar night 27 Oct \u2013 14 Feb  \u00b7  midnight sun 19 Apr \u2013 24 Aug",
       {{{2026, 10, 27}, {2026, 2, 14}, AlwaysBelow}, {{2026, 4, 19}, {2026, 8, 24}, AlwaysAbove}}},
      // South of the equator the midnight sun runs through the year's end.
      {-77.85, 166.67, "Antarctica/McMurdo",
       "polar night 25 Apr \u2013 18 Aug  \u00b7  midnight sun 24 Oct \u2013 19 Feb",
       {{{2026, 4, 25}, {2026, 8, 18}, AlwaysBelow}, {{2026, 10, 24}, {2026, 2, 19}, AlwaysAbove}}},
  };
  for (const TCase& c : cases) {
    const TChartRequest request = RequestOf(c.Lat, c.Lon, c.Zone, {2026, 6, 21});
    EXPECT_EQ(DayLengthSummaryOf(YearChartDataOf(request)), c.Summary) << c.Zone;
    const TDayPlace place = ChartDayPlaceOf(request);
    const auto stateOf = [&](TCivilDate date, double days) {
      return ComputeDayRow(place, EncodeDateSerial(date.Year, date.Month, date.Day) + days,
                           request.Clock)
          .SunState;
    };
    for (const TRun& run : c.Runs) {
      const std::string what = std::string(c.Zone) + " " + std::to_string(run.First.Month) + "/" +
                               std::to_string(run.First.Day);
      EXPECT_EQ(stateOf(run.First, 0), run.State) << what;
      EXPECT_EQ(stateOf(run.Last, 0), run.State) << what;
      // The year's first and last dates end a run only there.
      if (!(run.First.Month == 1 && run.First.Day == 1)) {
        EXPECT_NE(stateOf(run.First, -1), run.State) << what;
      }
      if (!(run.Last.Month == 12 && run.Last.Day == 31)) {
        EXPECT_NE(stateOf(run.Last, 1), run.State) << what;
      }
    }
  }
  // At the pole the sun is up or down for months at a time, a date or two between.
  const std::string pole = DayLengthSummaryOf(YearChartDataOf(RequestOf(90, 0, "UTC", {2026, 6, 21})));
  EXPECT_EQ(pole.rfind("polar night ", 0), 0U) << pole;
  EXPECT_NE(pole.find("  \u00b7  midnight sun "), std::string::npos) << pole;
}

// The distance in degrees on the sky's plot between a direction and a line of directions.
double DegreesFromTrack(const TSkyPoint& p, const std::vector<TSkyTrack>& tracks) {
  // Stays this large when no track has two points to make a segment, so a missing line fails the
  // callers' limit of 0.3 degrees instead of passing.
  double best = 1e9;
  for (const TSkyTrack& track : tracks) {
    for (size_t i = 1; i < track.size(); ++i) {
      // Within a segment: interpolate in small steps (the samples lie a few degrees apart).
      for (int32_t k = 0; k <= 20; ++k) {
        const double t = k / 20.0;
        // Takes the short way round across north. From 359 to 1 degrees: 1 - 359 + 540 = 182, less
        // 180 gives a step of 2, not -358. Adding 540 keeps the argument of fmod from going
        // negative, whose result would otherwise take the negative sign.
        double dAz = std::fmod(track[i].AzimuthDeg - track[i - 1].AzimuthDeg + 540, 360.0) - 180;
        const double az = track[i - 1].AzimuthDeg + t * dAz;
        const double alt = track[i - 1].AltitudeDeg +
                           t * (track[i].AltitudeDeg - track[i - 1].AltitudeDeg);
        // Degrees of azimuth shrink toward the zenith, hence the cosine: at 60 degrees up, 10
        // degrees of azimuth count as 5. The difference is wrapped again because az may have run
        // past 360.
        const double da = (std::fmod(p.AzimuthDeg - az + 540, 360.0) - 180) *
                          std::cos(p.AltitudeDeg * 3.14159265358979 / 180);
        best = std::min(best, std::hypot(da, p.AltitudeDeg - alt));
      }
    }
  }
  return best;
}

TEST(SunPathData, PathsCulminateAtTheRefractedNoonAltitude) {
  for (const TPlaceCase& c : kPlaces) {
    const TChartRequest request = RequestOf(c.Lat, c.Lon, c.Zone, {c.Year, 6, 21}, c.Elevation);
    const TSunPathData data = SunPathDataOf(request);
    const TDayPlace place = ChartDayPlaceOf(request);
    for (const TDayPath& path : data.Months) {
      EXPECT_EQ(path.Date.Day, 21);
      const TDayRow row = ComputeDayRow(place, path.DateSerial, request.Clock);
      double highest = -90;
      for (const TSkyTrack& track : path.Tracks) {
        for (const TSkyPoint& p : track) {
          highest = std::max(highest, p.AltitudeDeg);
          EXPECT_GE(p.AltitudeDeg, 0) << c.What;
        }
      }
      if (!row.Noon.Present || row.NoonAltitude < 1) continue;
      // Sampled at most a degree apart: the highest sample lies within a few hundredths of a
      // degree of the top, also near the zenith. The paths are apparent positions: their top is
      // the transit's refracted altitude, the day table's noon altitude the true one below it.
      const TSunEvent& transit = row.Day.ModelResult.Day.Transit;
      EXPECT_NEAR(highest, static_cast<double>(transit.AltitudeDeg), 0.05)
          << c.What << " month " << path.Date.Month;
      EXPECT_EQ(transit.TrueAltitudeDeg, row.NoonAltitude) << c.What << " month " << path.Date.Month;
    }
  }
}

TEST(SunPathData, ThePickedDatesHoursLieOnTheHourLinesAndTheSunIsTheReports) {
  struct Case {
    double Lat, Lon;
    const char* Zone;
    TCivilDate Picked;
    int64_t Seconds;
    size_t HourLines;  // the hours the sun stands above the horizon at on some date
  };
  const Case cases[] = {
      {52.52, 13.405, "Europe/Berlin", {2026, 6, 21}, 15 * 3600, 17},  // 05:00 to 21:00 CEST
      {52.52, 13.405, "Europe/Berlin", {2026, 1, 10}, 9 * 3600 + 1800, 17},  // CET: 04 to 20
      {78.22, 15.65, "Arctic/Longyearbyen", {2026, 6, 21}, 3 * 3600, 24},
      {-33.8688, 151.2093, "Australia/Sydney", {2026, 12, 21}, 10 * 3600, 15},  // 06 to 20
  };
  for (const Case& c : cases) {
    TChartRequest request = RequestOf(c.Lat, c.Lon, c.Zone, c.Picked);
    request.PickedSecondsOfDay = c.Seconds;
    const TSunPathData data = SunPathDataOf(request);
    EXPECT_EQ(data.HourLines.size(), c.HourLines) << c.Zone << " " << c.Picked.Month;
    ASSERT_FALSE(data.PickedHours.empty());
    for (const THourMark& mark : data.PickedHours) {
      const auto line = std::find_if(data.HourLines.begin(), data.HourLines.end(),
                                     [&](const THourLine& l) { return l.Hour == mark.Hour; });
      ASSERT_NE(line, data.HourLines.end()) << mark.Hour;
      // The line's samples lie three days apart; the date's mark between two of them.
      EXPECT_LT(DegreesFromTrack(mark.At, line->Tracks), 0.3)
          << c.Zone << " " << c.Picked.Month << " " << mark.Hour;
      EXPECT_LT(DegreesFromTrack(mark.At, data.Picked.Tracks), 0.3) << mark.Hour;
    }
    // The sun at the entered instant is the report's, in the offset in force then.
    const TDayRow row =
        ComputeDayRow(ChartDayPlaceOf(request), request.PickedSerial, request.Clock,
                      request.Clock.Resolve(LocalSecondsOf(request.PickedSerial, c.Seconds)));
    EXPECT_NEAR(data.Instant.AzimuthDeg, static_cast<double>(row.Day.ModelResult.At.AzimuthDeg),
                1e-4);
    EXPECT_NEAR(data.Instant.AltitudeDeg, static_cast<double>(row.Day.ModelResult.At.AltitudeDeg),
                1e-4);
    EXPECT_EQ(data.ClockOffsetSeconds, row.Day.Instant.OffsetSeconds);
  }
}

TEST(SunPathData, AnHourLineThroughTheYearIsAClosedFigure) {
  const TSunPathData data =
      SunPathDataOf(RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 6, 21}));
  // At 13.405 E the sun culminates near 13:00 summer time, so this hour's sun is up on all dates
  // of the year and its line stays in one piece. An early or late hour would be cut where the sun
  // is down.
  const auto noon = std::find_if(data.HourLines.begin(), data.HourLines.end(),
                                 [](const THourLine& l) { return l.Hour == 13; });
  ASSERT_NE(noon, data.HourLines.end());
  ASSERT_EQ(noon->Tracks.size(), 1U);
  const TSkyTrack& eight = noon->Tracks.front();
  // Exact equality: the figure has to end on the very point it started from, as a near miss would
  // leave a gap in the drawn line.
  EXPECT_EQ(eight.front().AzimuthDeg, eight.back().AzimuthDeg);
  EXPECT_EQ(eight.front().AltitudeDeg, eight.back().AltitudeDeg);
  // From the winter solstice's altitude to the summer one's.
  double low = 90, high = 0;
  for (const TSkyPoint& p : eight) {
    low = std::min(low, p.AltitudeDeg);
    high = std::max(high, p.AltitudeDeg);
  }
  // Noon heights are 90 - 52.52 + 23.44 = 60.92 and 90 - 52.52 - 23.44 = 14.04 degrees, 46.88
  // apart. The tolerance of a degree allows for 13:00 not being exactly solar noon.
  EXPECT_NEAR(high - low, 2 * 23.44, 1.0);
}

// Coordinates are compared without a tolerance, so only tracks with identical points pass. Both
// size checks come before the indexing that depends on them.
bool SameTracks(const std::vector<TSkyTrack>& a, const std::vector<TSkyTrack>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return false;
    for (size_t j = 0; j < a[i].size(); ++j) {
      if (a[i][j].AzimuthDeg != b[i][j].AzimuthDeg || a[i][j].AltitudeDeg != b[i][j].AltitudeDeg) {
        return false;
      }
    }
  }
  return true;
}
// Compares what is drawn in the sky, including the sun at the entered instant. The place's text is
// left out, and the test below compares it on its own.
bool SameSky(const TSunPathData& a, const TSunPathData& b) {
  for (size_t m = 0; m < a.Months.size(); ++m) {
    if (!SameTracks(a.Months[m].Tracks, b.Months[m].Tracks)) return false;
  }
  if (a.HourLines.size() != b.HourLines.size()) return false;
  for (size_t h = 0; h < a.HourLines.size(); ++h) {
    if (a.HourLines[h].Hour != b.HourLines[h].Hour ||
        !SameTracks(a.HourLines[h].Tracks, b.HourLines[h].Tracks)) {
      return false;
    }
  }
  return SameTracks(a.Picked.Tracks, b.Picked.Tracks) &&
         a.Instant.AzimuthDeg == b.Instant.AzimuthDeg &&
         a.Instant.AltitudeDeg == b.Instant.AltitudeDeg && a.InstantText == b.InstantText &&
         a.PickedHours.size() == b.PickedHours.size();
}

// What the window asks after a change of its inputs: the year's data are kept where the change
// leaves them as they were, and the result is the one computed afresh.
TEST(ChartData, AnEarlierRequestsYearIsKeptOnlyWhereItHolds) {
  TChartRequest first = RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 6, 21});
  first.PickedSecondsOfDay = 15 * 3600;
  const TSunPathData firstPath = SunPathDataOf(first);
  const TYearChartData firstYear = YearChartDataOf(first);

  struct Case {
    TChartRequest Request;
    bool SameSkyAsFirst;  // the months and hour lines kept
    const char* What;
  };
  TChartRequest august = first;
  august.PickedSerial = EncodeDateSerial(2026, 8, 3);
  august.PickedSecondsOfDay = 9 * 3600;
  TChartRequest winter = first;  // the hours' clock is another: CET
  winter.PickedSerial = EncodeDateSerial(2026, 1, 10);
  TChartRequest elsewhere = RequestOf(48.14, 11.58, "Europe/Berlin", {2026, 6, 21});
  TChartRequest named = first;
  named.PlaceName = "Berlin";
  TChartRequest moon = first;
  moon.Moon = true;
  const Case cases[] = {
      {august, true, "another date and time of the year"},
      {winter, false, "a date of the other offset"},
      {elsewhere, false, "another place"},
      {named, true, "the place named"},
      {moon, true, "the moon asked for: the sun's sky kept, the year computed with the moon"},
  };
  for (const Case& c : cases) {
    const TSunPathData kept = SunPathDataOf(c.Request, &firstPath);
    const TSunPathData fresh = SunPathDataOf(c.Request);
    EXPECT_TRUE(SameSky(kept, fresh)) << c.What;
    EXPECT_EQ(kept.PlaceText, fresh.PlaceText) << c.What;
    EXPECT_EQ(kept.Moon, c.Request.Moon) << c.What;
    EXPECT_TRUE(SameTracks(kept.MoonTracks, fresh.MoonTracks)) << c.What;
    // Winter's hour lines are summer's an hour earlier on the clock: the same figures, named
    // by other hours.
    EXPECT_EQ(SameTracks(kept.Months[5].Tracks, firstPath.Months[5].Tracks) &&
                  kept.HourLines.size() == firstPath.HourLines.size() &&
                  kept.HourLines[3].Hour == firstPath.HourLines[3].Hour &&
                  SameTracks(kept.HourLines[3].Tracks, firstPath.HourLines[3].Tracks),
              c.SameSkyAsFirst)
        << c.What;
    const TYearChartData year = YearChartDataOf(c.Request, &firstYear);
    const TYearChartData freshYear = YearChartDataOf(c.Request);
    EXPECT_EQ(year.PickedSerial, c.Request.PickedSerial) << c.What;
    EXPECT_EQ(year.PlaceText, freshYear.PlaceText) << c.What;
    ASSERT_EQ(year.Days.size(), freshYear.Days.size());
    for (size_t i = 0; i < year.Days.size(); ++i) {
      ASSERT_EQ(year.Days[i].Sunrises, freshYear.Days[i].Sunrises) << c.What << " " << i;
      ASSERT_EQ(year.Days[i].DayLengthHours, freshYear.Days[i].DayLengthHours) << c.What;
      ASSERT_EQ(year.Days[i].Moonlit.size(), freshYear.Days[i].Moonlit.size()) << c.What << i;
    }
    EXPECT_EQ(year.Basis.Moon, c.Request.Moon) << c.What;
  }
}

// The moon's place for the chart's observer at clock hours of the picked date, in an offset.
TMoonPosition MoonOf(const TChartRequest& request, double clockHours, double offsetHours) {
  return MoonPositionAt(DecodeDateSerial(request.PickedSerial), clockHours, request.LongitudeDeg,
                        request.LatitudeDeg, offsetHours, 0,
                        MoonOptionsOf(ChartDayPlaceOf(request)));
}

bool Within(const std::vector<THoursSpan>& spans, double hours) {
  return std::any_of(spans.begin(), spans.end(), [&](const THoursSpan& s) {
    return s.FromHours <= hours && hours < s.ToHours;
  });
}

TEST(SunPathData, TheMoonsPathIsTheModelsPlaceEveryTenMinutesAndItsMarkTheReports) {
  struct Case {
    double Lat, Lon;
    const char* Zone;
    TCivilDate Picked;
    int64_t Seconds;
    double Elevation;
    const char* What;
  };
  const Case cases[] = {
      {52.52, 13.405, "Europe/Berlin", {2026, 5, 24}, 18 * 3600, 0, "first quarter, summer time"},
      {-33.8688, 151.2093, "Australia/Sydney", {2026, 10, 28}, 21 * 3600 + 1800, 0,
       "a full moon in the south"},
      {-0.2299, -78.5249, "America/Guayaquil", {2026, 3, 3}, 23 * 3600, 2850,
       "near the zenith, high up"},
      {78.22, 15.65, "Arctic/Longyearbyen", {2026, 1, 3}, 1 * 3600, 0,
       "the moon up all the date through"},
  };
  for (const Case& c : cases) {
    TChartRequest request = RequestOf(c.Lat, c.Lon, c.Zone, c.Picked, c.Elevation);
    request.PickedSecondsOfDay = c.Seconds;
    request.Moon = true;
    const TSunPathData data = SunPathDataOf(request);
    ASSERT_TRUE(data.Moon) << c.What;
    ASSERT_FALSE(data.MoonTracks.empty()) << c.What;
    // Every whole hour the moon stands above the horizon is a point of its path, the model's
    // topocentric apparent place then, in the hours' clock; none of the path lies below it.
    const double offsetHours = data.ClockOffsetSeconds / 3600.0;
    int32_t found = 0;
    for (int32_t hour = 0; hour < 24; ++hour) {
      const TMoonHorizontal moon = MoonOf(request, hour, offsetHours).Horizontal;
      if (moon.AltitudeDeg < 0) continue;
      bool onPath = false;
      for (const TSkyTrack& track : data.MoonTracks) {
        for (const TSkyPoint& p : track) {
          onPath = onPath || (std::fabs(p.AzimuthDeg - moon.AzimuthDeg) < 1e-9 &&
                              std::fabs(p.AltitudeDeg - moon.AltitudeDeg) < 1e-9);
        }
      }
      EXPECT_TRUE(onPath) << c.What << " " << hour << ":00";
      ++found;
    }
    EXPECT_GT(found, 2) << c.What;
    for (const TSkyTrack& track : data.MoonTracks) {
      for (const TSkyPoint& p : track) EXPECT_GE(p.AltitudeDeg, 0) << c.What;
    }
    // In time order from the date's 00:00 to its 24:00: up then, the path begins and ends
    // there; a stretch that begins or ends on the horizon does so where the moon rises or sets
    // (its centre there a minute or two from its upper limb's crossing).
    const auto same = [](const TSkyPoint& p, const TMoonHorizontal& m) {
      return std::fabs(p.AzimuthDeg - m.AzimuthDeg) < 1e-9 &&
             std::fabs(p.AltitudeDeg - m.AltitudeDeg) < 1e-9;
    };
    if (const TMoonHorizontal m = MoonOf(request, 0, offsetHours).Horizontal; m.AltitudeDeg >= 0) {
      EXPECT_TRUE(same(data.MoonTracks.front().front(), m)) << c.What;
    }
    if (const TMoonHorizontal m = MoonOf(request, 24, offsetHours).Horizontal; m.AltitudeDeg >= 0) {
      EXPECT_TRUE(same(data.MoonTracks.back().back(), m)) << c.What;
    }
    const TMoonDay moonDay =
        ComputeMoonDay(c.Picked, 12, c.Lon, c.Lat, offsetHours, 0,
                       MoonOptionsOf(ChartDayPlaceOf(request)));
    for (const TSkyTrack& track : data.MoonTracks) {
      for (const TSkyPoint* end : {&track.front(), &track.back()}) {
        if (end->AltitudeDeg != 0) continue;
        double nearest = 360;
        for (int32_t k = 0; k < moonDay.Count; ++k) {
          const double d = std::fabs(
              std::fmod(end->AzimuthDeg - moonDay.Each[static_cast<size_t>(k)].AzimuthDeg + 540,
                        360.0) - 180);
          nearest = std::min(nearest, d);
        }
        EXPECT_LT(nearest, 1.0) << c.What;
      }
    }
    // The moon's mark at the entered instant, in the offset in force then, with its light and
    // phase, is the report's.
    const TLocalInstant instant =
        request.Clock.Resolve(LocalSecondsOf(request.PickedSerial, c.Seconds));
    const TMoonNow now = MoonNowOf(ChartDayPlaceOf(request), request.PickedSerial, instant);
    const TMoonHorizontal at = MoonOf(request, c.Seconds / 3600.0,
                                      instant.OffsetSeconds / 3600.0).Horizontal;
    EXPECT_NEAR(data.MoonInstant.AzimuthDeg, at.AzimuthDeg, 1e-9) << c.What;
    EXPECT_NEAR(data.MoonInstant.AltitudeDeg, at.AltitudeDeg, 1e-9) << c.What;
    EXPECT_NEAR(data.MoonInstant.AltitudeDeg, now.Position.Horizontal.AltitudeDeg, 1e-9);
    EXPECT_NEAR(data.MoonIllumination, now.Illumination, 1e-12) << c.What;
    EXPECT_EQ(data.MoonPhase, now.Phase) << c.What;
  }
  // Asked for no moon: none.
  const TSunPathData none = SunPathDataOf(RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 5, 24}));
  EXPECT_FALSE(none.Moon);
  EXPECT_TRUE(none.MoonTracks.empty());
}

TEST(YearChartData, TheMoonlitHoursAreTheNightsAndTwilightsHoursWithTheMoonUp) {
  const TPlaceCase places[] = {
      kPlaces[0],  // Berlin, both changes of the clocks
      kPlaces[1],  // Longyearbyen: the moon up or down for days, the midnight sun
      kPlaces[3],  // Sydney
  };
  constexpr double kStepHours = 1.0 / 3;
  constexpr double kEdgeHours = 2.0 / 60;  // a sample this close to a moonrise is not judged
  for (const TPlaceCase& c : places) {
    TChartRequest request = RequestOf(c.Lat, c.Lon, c.Zone, {c.Year, 6, 21}, c.Elevation);
    request.Moon = true;
    const TYearChartData data = YearChartDataOf(request);
    const TDayPlace place = ChartDayPlaceOf(request);
    ASSERT_TRUE(place.Moon);
    size_t lit = 0, wholeDates = 0, litAtMidnightSun = 0;
    for (size_t i = 0; i < data.Days.size(); ++i) {
      const TYearChartDay& day = data.Days[i];
      const std::string where = std::string(c.What) + " " + std::to_string(day.Date.Month) + "/" +
                                std::to_string(day.Date.Day);
      // The spans begin at the day table's first moonrise and end at its last moonset.
      const TDayRow row = ComputeDayRow(place, day.DateSerial, request.Clock);
      ASSERT_TRUE(row.HasMoon) << where;
      EXPECT_NEAR(day.MoonIllumination, static_cast<double>(row.MoonIllumination), 1e-12)
          << where;
      const bool clocksChange = i > 0 && day.NoonOffsetSeconds != data.Days[i - 1].NoonOffsetSeconds;
      if (row.MoonRise.Present && !clocksChange) {
        const auto first = std::find_if(day.MoonUp.begin(), day.MoonUp.end(),
                                        [](const THoursSpan& s) { return s.FromHours > 0; });
        ASSERT_NE(first, day.MoonUp.end()) << where;
        EXPECT_NEAR(first->FromHours, static_cast<double>(row.MoonRise.Hours), kSameSecondHours)
            << where;
      }
      if (row.MoonSet.Present && !clocksChange) {
        const auto last = std::find_if(day.MoonUp.rbegin(), day.MoonUp.rend(),
                                       [](const THoursSpan& s) { return s.ToHours < 24; });
        ASSERT_NE(last, day.MoonUp.rend()) << where;
        EXPECT_NEAR(last->ToHours, static_cast<double>(row.MoonSet.Hours), kSameSecondHours)
            << where;
      }
      if (row.MoonState == TDayKind::AlwaysAbove) {
        ASSERT_EQ(day.MoonUp.size(), 1U) << where;
        EXPECT_EQ(day.MoonUp[0].FromHours, 0) << where;
        EXPECT_EQ(day.MoonUp[0].ToHours, 24) << where;
        ++wholeDates;
      }
      if (row.MoonState == TDayKind::AlwaysBelow) {
        EXPECT_TRUE(day.MoonUp.empty()) << where;
      }
      // Through the date: lit where the model has the moon's upper limb above the horizon and
      // the bands have no day.
      if (!clocksChange) {
        const double offsetHours = day.NoonOffsetSeconds / 3600.0;
        for (double h = kStepHours / 2; h < 24; h += kStepHours) {
          const TMoonHorizontal moon =
              MoonPositionAt(day.Date, h, c.Lon, c.Lat, offsetHours, 0, MoonOptionsOf(place))
                  .Horizontal;
          if (Within(day.MoonUp, h + kEdgeHours) != Within(day.MoonUp, h - kEdgeHours)) continue;
          const bool up = moon.TrueAltitudeDeg > moon.RiseAltitudeDeg;
          EXPECT_EQ(Within(day.MoonUp, h), up) << where << " " << h;
          const auto band = std::find_if(day.Bands.begin(), day.Bands.end(), [&](const TBandSpan& b) {
            return b.FromHours <= h && h < b.ToHours;
          });
          ASSERT_NE(band, day.Bands.end()) << where;
          const bool dayBand = band->Band == TSkyBand::Day;
          if (band->FromHours > h - kEdgeHours || band->ToHours < h + kEdgeHours) continue;
          EXPECT_EQ(Within(day.Moonlit, h), up && !dayBand) << where << " " << h;
          lit += Within(day.Moonlit, h) ? 1 : 0;
        }
      }
      if (!day.Bands.empty() && day.Bands.size() == 1 && day.Bands[0].Band == TSkyBand::Day) {
        litAtMidnightSun += day.Moonlit.size();
      }
    }
    EXPECT_GT(lit, 365U) << c.What;
    EXPECT_EQ(litAtMidnightSun, 0U) << c.What << ": the midnight sun leaves no night to light";
    if (c.Lat > 70) {
      EXPECT_GT(wholeDates, 10U) << c.What;
    }
  }
  // Asked for no moon: no moonlight.
  const TYearChartData none = YearChartDataOf(RequestOf(52.52, 13.405, "Europe/Berlin", {2026, 6, 21}));
  for (const TYearChartDay& day : none.Days) {
    EXPECT_TRUE(day.MoonUp.empty());
    EXPECT_TRUE(day.Moonlit.empty());
  }
}

}  // namespace
}  // namespace zenthra

namespace zenthra {
namespace {

// The year chart's hours behind a skyline: on each date, the day's hours between the row's
// visible sunset and sunrise as the day table finds them, within the day.
TEST(YearChartData, TheHoursBehindTheSkylineAreThoseTheTableLeavesWithoutDirectSun) {
  TChartRequest request = RequestOf(48.85, 2.35, "Europe/Paris", {2026, 6, 21});
  request.Observer.Horizon = std::make_shared<const THorizonProfile>(std::vector<THorizonPoint>{
      {0, 2}, {200, 2}, {205, 70}, {215, 70}, {220, 2}, {240, 2}, {245, 50}, {255, 50}, {260, 2}});
  const TYearChartData data = YearChartDataOf(request);
  const TDayPlace place = DayPlaceOf(2.35L, 48.85L, TSunModel::Precise, &request.Observer);
  for (const TCivilDate date : {TCivilDate{2026, 6, 21}, {2026, 3, 20}, {2026, 12, 21}}) {
    const double serial = EncodeDateSerial(date.Year, date.Month, date.Day);
    const TYearChartDay& day = data.Days[static_cast<size_t>(serial - data.Days.front().DateSerial)];
    const TDayRow row = ComputeDayRow(place, serial, request.Clock);
    double hidden = 0;
    for (const THoursSpan& span : day.Hidden) hidden += span.ToHours - span.FromHours;
    EXPECT_FALSE(day.Hidden.empty()) << date.Month;
    // The sun is up for the day's length and clear of the skyline for the direct hours.
    EXPECT_NEAR(hidden, static_cast<double>(row.DayLengthHours - row.DirectSunHours), 1e-6)
        << date.Month;
  }
  const TYearChartData plain = YearChartDataOf(RequestOf(48.85, 2.35, "Europe/Paris", {2026, 6, 21}));
  for (const TYearChartDay& day : plain.Days) EXPECT_TRUE(day.Hidden.empty());
}

}  // namespace
}  // namespace zenthra
