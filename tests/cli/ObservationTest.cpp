// SPDX-License-Identifier: MIT
// The one observation of both front ends: the window's controls and the command line's options
// that say the same thing give the same observation, and with it the same chart request.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QTimeZone>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Observation.h"
#include "app/ZoneList.h"
#include "chart/ChartRequest.h"
#include "cli/ReportArgs.h"
#include "cli/RunContext.h"
#include "cli/TableRun.h"
#include "core/DateSerial.h"
#include "core/Units.h"
#include "days/DayRow.h"
#include "report/NamedZone.h"

namespace zenthra {
namespace {

// The window's controls as a user leaves them.
struct TControls {
  int32_t Year, Month, Day;
  int32_t Hour, Minute;
  std::string LatitudeText;
  int32_t NorthSouthIndex;
  std::string LongitudeText;
  int32_t EastWestIndex;
  int32_t ZoneEntry;       // the entry chosen; -1 where a zone is chosen by name
  std::string NamedZone;   // its IANA id
  int32_t DaylightIndex;
  std::string PlaceName;   // the place search's choice; empty for none
  TSunModel Model = TSunModel::Closed;
  double ElevationMetres = 0;
};

struct TObservationCase {
  const char* Name;
  TControls Window;
  std::vector<std::string> Args;  // the command line saying the same
  std::string PlaceName;          // --city's place as the run names it
  std::string ZoneName;           // the observation's zone name
  TLocalReading Reading;          // how the entered time meets the zone's clock
  int64_t ShownSecondsOfDay;      // the clock reading the entered instant shows
};

// The window's observation of its controls, as TForm1 reads them: a named zone as it reads at the
// picked date and time, its clock over the date's year.
std::optional<TObservation> WindowObservationOf(const TControls& c) {
  TRawInputs raw;
  raw.PickedDate = EncodeDateSerial(c.Year, c.Month, c.Day);
  raw.PickedTime = static_cast<double>(c.Hour * 3600 + c.Minute * 60) / kSecondsPerDay;
  raw.LatitudeText = c.LatitudeText;
  raw.NorthSouthIndex = c.NorthSouthIndex;
  raw.LongitudeText = c.LongitudeText;
  raw.EastWestIndex = c.EastWestIndex;
  raw.DaylightIndex = c.DaylightIndex;
  TZoneClock namedClock;
  if (!c.NamedZone.empty()) {
    const QTimeZone zone(QByteArray::fromStdString(c.NamedZone));
    raw.NamedZone = NamedZoneReadingAt(zone, raw.PickedDate, raw.PickedTime).Time;
    namedClock = YearClockOf(zone, raw.PickedDate);
  } else {
    raw.ZoneEntry = kTimeZoneEntries.at(static_cast<size_t>(c.ZoneEntry));
  }
  TObserverSettings observer;
  observer.ElevationMetres = c.ElevationMetres;
  return ObservationOfControls(raw, ".", namedClock, c.PlaceName, observer, c.Model);
}

std::optional<TObservation> CommandLineObservationOf(const TObservationCase& c) {
  TReportOptions options;
  std::string error;
  EXPECT_TRUE(ParseReportArgs(c.Args, options, error)) << error;
  options.PlaceName = c.PlaceName;
  std::ostringstream out, err;
  const TRegionalSettings regional;
  const TRunContext run{options, out, err, regional, 0, std::nullopt};
  TObservation observation;
  if (!ObservationOf(run, observation)) return std::nullopt;
  return observation;
}

void PrintTo(const TObservationCase& c, std::ostream* os) { *os << c.Name; }

class ObservationOfBothFrontEnds : public testing::TestWithParam<TObservationCase> {};

TEST_P(ObservationOfBothFrontEnds, AreOneObservation) {
  const TObservationCase& c = GetParam();
  const std::optional<TObservation> window = WindowObservationOf(c.Window);
  const std::optional<TObservation> commandLine = CommandLineObservationOf(c);
  ASSERT_TRUE(window && commandLine);
  EXPECT_TRUE(*window == *commandLine);
  EXPECT_EQ(window->ZoneName, c.ZoneName);
  EXPECT_EQ(commandLine->ZoneName, c.ZoneName);
  EXPECT_EQ(commandLine->PlaceName, c.PlaceName);
  EXPECT_EQ(commandLine->Model, c.Window.Model);
  EXPECT_EQ(commandLine->Observer.ElevationMetres, c.Window.ElevationMetres);
  EXPECT_EQ(commandLine->Instant.Reading, c.Reading);
  EXPECT_EQ(window->Instant.Reading, c.Reading);
  // The instant is the entered reading's on the zone's clock: it shows the entered time, or for
  // a skipped one the time after the change.
  const TLocalInstant& at = commandLine->Instant;
  EXPECT_EQ(at.OffsetSeconds, commandLine->Clock.OffsetAt(at.UtcSeconds));
  EXPECT_EQ(at.CivilSeconds() - LocalSecondsOf(commandLine->DateSerial, 0), c.ShownSecondsOfDay);
  // Both front ends' charts are drawn for the same request.
  const TChartRequest fromWindow = ChartRequestOf(*window);
  const TChartRequest fromCommandLine = ChartRequestOf(*commandLine);
  EXPECT_EQ(ChartBasisOf(fromWindow), ChartBasisOf(fromCommandLine));
  EXPECT_EQ(fromWindow.PickedSerial, fromCommandLine.PickedSerial);
  EXPECT_EQ(fromWindow.PickedSecondsOfDay, c.ShownSecondsOfDay);
  EXPECT_EQ(fromCommandLine.PickedSecondsOfDay, c.ShownSecondsOfDay);
  EXPECT_EQ(fromCommandLine.PlaceName, c.PlaceName);
}

constexpr int64_t At(int32_t hour, int32_t minute) { return hour * 3600 + minute * 60; }

const TObservationCase kObservationCases[] = {
    {"EntryZone",
     {2026, 6, 21, 8, 15, "32 45 22", 0, "70 11 ", 1, 7, "", 0, ""},
     {"--date", "2026-06-21", "--time", "08:15"},
     "",
     "GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima",
     TLocalReading::Unique,
     At(8, 15)},
    {"EntryZoneWithDaylightSaving",
     {2026, 3, 29, 2, 30, "52 31", 0, "13 24", 0, 14, "", 1, ""},
     {"--date", "2026-03-29", "--time", "02:30", "--lat", "52 31", "--lon", "13 24", "--east",
      "--zone", "14", "--dst", "1"},
     "",
     std::string(kTimeZoneEntries[14]) + ", daylight saving 1 h",
     TLocalReading::Unique,
     At(2, 30)},
    {"NamedZone",
     {2026, 7, 1, 10, 0, "27.7", 0, "85.3", 0, -1, "Asia/Kathmandu", 0, ""},
     {"--date", "2026-07-01", "--time", "10:00", "--lat", "27.7", "--lon", "85.3", "--east",
      "--tz", "Asia/Kathmandu"},
     "",
     "Asia/Kathmandu",
     TLocalReading::Unique,
     At(10, 0)},
    {"SkippedTime",
     {2026, 3, 29, 2, 30, "52.52", 0, "13.405", 0, -1, "Europe/Berlin", 0, ""},
     {"--date", "2026-03-29", "--time", "02:30", "--lat", "52.52", "--lon", "13.405", "--east",
      "--tz", "Europe/Berlin"},
     "",
     "Europe/Berlin",
     TLocalReading::Skipped,
     At(3, 30)},
    {"RepeatedTime",
     {2026, 10, 25, 2, 30, "52.52", 0, "13.405", 0, -1, "Europe/Berlin", 0, ""},
     {"--date", "2026-10-25", "--time", "02:30", "--lat", "52.52", "--lon", "13.405", "--east",
      "--tz", "Europe/Berlin"},
     "",
     "Europe/Berlin",
     TLocalReading::Repeated,
     At(2, 30)},
    {"PlaceName",
     {2026, 1, 15, 9, 0, "53.35", 0, "6.26", 1, -1, "Europe/Dublin", 0, "Dublin"},
     {"--date", "2026-01-15", "--time", "09:00", "--lat", "53.35", "--lon", "6.26", "--west",
      "--tz", "Europe/Dublin"},
     "Dublin",
     "Europe/Dublin",
     TLocalReading::Unique,
     At(9, 0)},
    {"PreciseWithObserver",
     {2026, 4, 5, 2, 30, "31.55", 1, "159.08", 0, -1, "Australia/Lord_Howe", 0, "", TSunModel::Precise,
      1200},
     {"--date", "2026-04-05", "--time", "02:30", "--lat", "31.55", "--south", "--lon", "159.08",
      "--east", "--tz", "Australia/Lord_Howe", "--precise", "--elevation", "1200"},
     "",
     "Australia/Lord_Howe",
     TLocalReading::Unique,
     At(2, 30)},
};

INSTANTIATE_TEST_SUITE_P(Cases, ObservationOfBothFrontEnds, testing::ValuesIn(kObservationCases),
                         [](const testing::TestParamInfo<TObservationCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST(ObservationOfControls, RefusedCoordinateGivesNone) {
  TControls controls{2026, 6, 21, 12, 0, "95", 0, "70 11", 1, 7, "", 0, ""};
  EXPECT_FALSE(WindowObservationOf(controls).has_value());
}

// The report's and the charts' zone: what the observation holds for a zone chosen by name, as
// the window's model reads it, and an entry's hours unchanged.
TEST(ObserverInputOf, NamedZoneAsGatherInputsGathersIt) {
  TControls controls{2026, 3, 29, 2, 30, "52.52", 0, "13.405", 0, -1, "Europe/Berlin", 0, ""};
  const std::optional<TObservation> observation = WindowObservationOf(controls);
  ASSERT_TRUE(observation);
  const TObserverInput input = ObserverInputOf(*observation);
  EXPECT_EQ(input.ZoneName, "Europe/Berlin");
  EXPECT_EQ(input.ZoneHours, 1.0L);
  EXPECT_EQ(input.DaylightHours, 1);
  // The skipped 02:30 is computed as the 03:30 its instant shows.
  EXPECT_EQ(SecondsOfDayOf(input.ClockTime), At(3, 30));
  EXPECT_EQ(input.DayOfYear, DayOfYearOf(EncodeDateSerial(2026, 3, 29)));

  controls = {2026, 3, 29, 2, 30, "52.52", 0, "13.405", 0, 9, "", 2, ""};
  const std::optional<TObservation> entry = WindowObservationOf(controls);
  ASSERT_TRUE(entry);
  const TObserverInput fixed = ObserverInputOf(*entry);
  EXPECT_EQ(fixed.ZoneHours, -3.5L);
  EXPECT_EQ(fixed.DaylightHours, 2);
  EXPECT_EQ(SecondsOfDayOf(fixed.ClockTime), At(2, 30));
  EXPECT_TRUE(fixed.ZoneName.empty());
  EXPECT_EQ(entry->DaylightSeconds, 7200);
  EXPECT_EQ(entry->Instant.OffsetSeconds, -5400);
}

TEST(ZoneEntryNameOf, EntryWithoutItsBlankAndTheDaylightSaving) {
  EXPECT_EQ(ZoneEntryNameOf(kTimeZoneEntries[7], 0),
            "GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima");
  EXPECT_EQ(ZoneEntryNameOf(kTimeZoneEntries[7], 2),
            "GMT-05:00 Eastern Time (US & Canada), Indiana(East), Bogota, Lima, daylight saving 2 h");
  EXPECT_EQ(ZoneEntryNameOf("GMT-00:00", 1), "GMT-00:00, daylight saving 1 h");
}

// The report's row is the model run at the observation's instant as it stands, not at a reading
// resolved again: of Berlin's 02:30 shown twice, the first occurrence the observation takes, and
// the second (an hour later in UTC, at +01:00) where an instant holds it, each its own position.
TEST(ObservationRow, TheRowIsComputedAtTheObservationsInstant) {
  TObservationCase repeated = kObservationCases[4];
  ASSERT_EQ(repeated.Reading, TLocalReading::Repeated);
  for (const TSunModel model : {TSunModel::Closed, TSunModel::Precise}) {
    if (model == TSunModel::Precise) repeated.Args.push_back("--precise");
    const std::optional<TObservation> observation = CommandLineObservationOf(repeated);
    ASSERT_TRUE(observation);
    const TDayPlace place = DayPlaceOf(*observation);
    const TDayRow first =
        ComputeDayRow(place, observation->DateSerial, observation->Clock, observation->Instant);
    EXPECT_EQ(first.Day.Instant, observation->Instant);
    EXPECT_EQ(first.Day.Instant.OffsetSeconds, 7200);

    const TLocalInstant second{observation->Instant.UtcSeconds + 3600, 3600,
                               TLocalReading::Repeated};
    ASSERT_EQ(second.CivilSeconds(), observation->Instant.CivilSeconds());
    const TDayRow later = ComputeDayRow(place, observation->DateSerial, observation->Clock, second);
    EXPECT_EQ(later.Day.Instant, second);
    EXPECT_NEAR(static_cast<double>(later.Day.ModelResult.At.HourAngleDeg -
                                    first.Day.ModelResult.At.HourAngleDeg),
                -15, 0.1);
    // The date's events are the date's, whichever instant the position is for.
    ASSERT_TRUE(first.Sunrise.Present && later.Sunrise.Present);
    EXPECT_NEAR(static_cast<double>(first.Sunrise.Hours - later.Sunrise.Hours), 0, 1.0 / 3600);
    EXPECT_EQ(first.Sunrise.OffsetSeconds, later.Sunrise.OffsetSeconds);
  }
}

// A table's or an event list's dates are read on the observation's zone: on every date of the
// observation's year as its own clock reads them, beyond that year as the zone's data does, and
// a clock of the window's list is the observation's on every date.
TEST(DateRangeRun, TheDatesClocksAreTheObservationsZone) {
  struct Case {
    const char* Name;
    std::vector<std::string> Args;
    TCivilDate Today;  // the observation's date: the date a range run takes none of
    const char* Zone;  // the named zone; none for an entry of the list
    int32_t Changes;   // the changes of offset between the range's noons
  };
  const Case cases[] = {
      {"Berlin",
       {"--tz", "Europe/Berlin", "--from", "2025-10-01", "--to", "2027-04-30"},
       {2026, 6, 1},
       "Europe/Berlin",
       4},
      {"Apia",
       {"--tz", "Pacific/Apia", "--from", "2011-06-01", "--to", "2012-12-31", "--events"},
       {2011, 12, 30},
       "Pacific/Apia",
       4},
      {"Entry",
       {"--zone", "20", "--dst", "2", "--from", "2026-01-01", "--to", "2027-12-31", "--precise"},
       {2026, 6, 1},
       nullptr,
       0},
  };
  for (const Case& c : cases) {
    TReportOptions options;
    std::string error;
    ASSERT_TRUE(ParseReportArgs(c.Args, options, error)) << error;
    std::ostringstream out, err;
    const TRegionalSettings regional;
    const double today = EncodeDateSerial(c.Today.Year, c.Today.Month, c.Today.Day);
    const TRunContext run{options, out, err, regional, today, std::nullopt};
    TObservation observation;
    ASSERT_TRUE(ObservationOf(run, observation)) << c.Name;
    TDateRangeRun dates(run, observation);
    EXPECT_EQ(dates.First, *options.FromSerial) << c.Name;
    EXPECT_EQ(dates.Last, *options.ToSerial) << c.Name;
    EXPECT_EQ(dates.Place.Settings,
              observation.Model == TSunModel::Precise ? &observation.Observer : nullptr);
    const QTimeZone zone = c.Zone ? QTimeZone(c.Zone) : QTimeZone();
    int32_t changes = 0;
    int32_t previousOffset = 0;
    for (double serial = dates.First; serial <= dates.Last; serial += 1) {
      const TZoneClock& clock = dates.Clocks.For(serial);
      const bool observationsYear = DecodeDateSerial(serial).Year == c.Today.Year;
      const TZoneClock expected = !c.Zone || observationsYear ? observation.Clock
                                                              : ZoneClockOf(zone, serial, serial);
      ASSERT_EQ(clock.ShowsDate(serial), expected.ShowsDate(serial)) << c.Name << " " << serial;
      for (const int64_t seconds : {At(0, 0), At(2, 30), At(12, 0), At(23, 59)}) {
        const TLocalInstant at = clock.Resolve(LocalSecondsOf(serial, seconds));
        ASSERT_EQ(at, expected.Resolve(LocalSecondsOf(serial, seconds)))
            << c.Name << " " << serial << " " << seconds;
        if (seconds == At(12, 0)) {
          if (serial > dates.First && at.OffsetSeconds != previousOffset) ++changes;
          previousOffset = at.OffsetSeconds;
        }
      }
    }
    // The range reaches beyond the observation's year across the zone's changes (Apia's leap
    // across the date line among them).
    EXPECT_EQ(changes, c.Changes) << c.Name;
  }
}

}  // namespace
}  // namespace zenthra
