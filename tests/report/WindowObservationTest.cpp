// SPDX-License-Identifier: MIT
// The window's report and analemma compute from the observation of its controls: the inputs
// they leave in the window's state are the ones GatherInputs gathers, for a zone chosen by name
// whether the view reads the zone's clock or only the zone's reading at the picked time.
#include <gtest/gtest.h>

#include <QTimeZone>
#include <optional>
#include <string>

#include "app/Observation.h"
#include "core/DateSerial.h"
#include "core/Inputs.h"
#include "report/NamedZone.h"
#include "report/SunReport.h"
#include "tests/report/RecordingView.h"
#include "tests/support/StartupValues.h"

namespace zenthra {
namespace {

// The window's view with Qt's zone data: a named zone's clock over the picked date's year.
class TZoneDataView : public TRecordingView {
 public:
  using TRecordingView::TRecordingView;
  std::optional<TZoneClock> NamedZoneClock(const TRawInputs& raw) const override {
    if (!raw.NamedZone) return std::nullopt;
    return YearClockOf(QTimeZone(QByteArray::fromStdString(raw.NamedZone->Name)), raw.PickedDate);
  }
  std::string ChosenPlaceName() const override { return Place; }
  std::string Place;
};

void ExpectSameInputs(const TObserverInput& got, const TObserverInput& want) {
  EXPECT_EQ(got.DateSerial, want.DateSerial);
  EXPECT_EQ(got.DayOfYear, want.DayOfYear);
  EXPECT_EQ(got.ZoneHours, want.ZoneHours);
  EXPECT_EQ(got.DaylightHours, want.DaylightHours);
  EXPECT_EQ(got.ClockTime, want.ClockTime);
  EXPECT_EQ(got.Longitude, want.Longitude);
  EXPECT_EQ(got.Latitude, want.Latitude);
  EXPECT_EQ(got.ZoneName, want.ZoneName);
}

struct TZoneCase {
  const char* zone;  // IANA id; nullptr: the start's zone entry
  int y, m, d;
  int hh, mm, ss;
};

// An ordinary reading, one the clocks skip (taken after the change), one they show twice (its
// first occurrence), a half-hour daylight saving, a negative one, and an entry of the list.
constexpr TZoneCase kZoneCases[] = {
    {"Europe/Berlin", 2026, 7, 1, 14, 5, 17},   {"Europe/Berlin", 2026, 3, 29, 2, 30, 0},
    {"Europe/Berlin", 2026, 10, 25, 2, 30, 0},  {"Australia/Lord_Howe", 2026, 1, 10, 9, 0, 0},
    {"Europe/Dublin", 2026, 1, 10, 12, 0, 0},   {"America/New_York", 2026, 3, 8, 2, 15, 0},
    {nullptr, 2026, 6, 21, 12, 0, 0},
};

TRawInputs RawOf(const TZoneCase& c) {
  TRawInputs raw = testing::StartRawInputs();
  raw.PickedDate = EncodeDateSerial(c.y, c.m, c.d);
  raw.PickedTime = (c.hh * 3600.0 + c.mm * 60.0 + c.ss) / 86400.0;
  if (c.zone != nullptr) {
    raw.ZoneEntry.reset();
    raw.NamedZone =
        NamedZoneReadingAt(QTimeZone(QByteArray(c.zone)), raw.PickedDate, raw.PickedTime).Time;
  }
  return raw;
}

TEST(WindowObservation, TheReportComputesWithTheInputsGatherInputsGathers) {
  for (const TZoneCase& c : kZoneCases) {
    SCOPED_TRACE(c.zone != nullptr ? c.zone : "entry");
    const TRawInputs raw = RawOf(c);
    TObserverInput gathered;
    ASSERT_TRUE(GatherInputs(raw, ".", [](const std::string&) {}, gathered));

    TZenthraState withClock;
    TZoneDataView zoneData(withClock);
    zoneData.Raw = raw;
    ShowBtnClick(withClock, zoneData);
    ExpectSameInputs(withClock.Input, gathered);

    TZenthraState withReading;
    TRecordingView reading(withReading);
    reading.Raw = raw;
    ShowBtnClick(withReading, reading);
    ExpectSameInputs(withReading.Input, gathered);
    EXPECT_EQ(zoneData.Report, reading.Report);
    EXPECT_EQ(withClock.Sun.RiseTime, withReading.Sun.RiseTime);
    EXPECT_EQ(withClock.Sun.Azimuth, withReading.Sun.Azimuth);
  }
}

TEST(WindowObservation, ARefusedCoordinateLeavesItsGatheredInputsAndShowsWhy) {
  TZenthraState state;
  state.Input.Longitude = 5;
  TZoneDataView view(state);
  view.Raw = testing::StartRawInputs();
  view.Raw.LatitudeText = "north";
  ShowBtnClick(state, view);
  ASSERT_EQ(view.Messages, std::vector<std::string>{kInvalidLatitudeMessage});
  EXPECT_EQ(state.Plot.LastReport, 0);
  EXPECT_TRUE(view.Report.empty());
  TObserverInput gathered;
  GatherInputs(view.Raw, ".", [](const std::string&) {}, gathered);
  ExpectSameInputs(state.Input, gathered);
  EXPECT_EQ(state.Input.Latitude, 0.0L);
}

TEST(WindowObservation, TheViewsPlaceNameAndNamedZoneClockReachTheObservation) {
  TZenthraState state;
  TZoneDataView view(state);
  view.Raw = RawOf(kZoneCases[1]);
  view.Place = "Berlin";
  TObserverInput gathered;
  const std::optional<TObservation> observation = ObservationOfView(view, state, gathered);
  ASSERT_TRUE(observation);
  EXPECT_EQ(observation->PlaceName, "Berlin");
  EXPECT_FALSE(observation->Clock.IsFixed());
  EXPECT_EQ(observation->ZoneName, "Europe/Berlin");
  // The skipped 02:30 stands for 01:30 UTC, the 03:30 of summer time.
  EXPECT_EQ(observation->Instant.OffsetSeconds, 7200);
  EXPECT_EQ(observation->ClockTime, view.Raw.PickedTime);
}

}  // namespace
}  // namespace zenthra
