// SPDX-License-Identifier: MIT
// What a chart is drawn for: the place (and its name, when it was chosen by one), the
// observer's elevation and air, the picked date and local clock time, and the zone's clock with
// the name the title gives it, and whether the moon is drawn too. The charts compute with the
// precise model.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/Observation.h"
#include "core/SunModel.h"
#include "days/DayRow.h"
#include "app/ZoneClock.h"

namespace zenthra {

struct TChartRequest {
  double LatitudeDeg = 0;   // north positive
  double LongitudeDeg = 0;  // east positive
  std::string PlaceName;    // empty: the title names the place by its coordinates
  TObserverSettings Observer;
  double PickedSerial = 0;                  // the picked date; the charts show its year
  int64_t PickedSecondsOfDay = 12 * 3600;   // the entered local clock reading on it
  // The zone's clock over the picked date's year at least (ZoneClockOf of report/NamedZone.h, 1 January to
  // 31 December, or TZoneClock::Fixed).
  TZoneClock Clock;
  std::string ZoneName;  // "Europe/Berlin", "GMT+01:00"
  // The moon too: its path and place on the sun-path diagrams, the hours it is up in the night
  // and twilight on the year chart.
  bool Moon = false;
};

// What a chart's year of data depends on besides the picked date and time: the place, the
// observer's height and air, the year and the zone's clock. Two requests of one basis share
// the year chart's dates and the sun path's months and hour lines.
struct TChartBasis {
  double LatitudeDeg = 0;
  double LongitudeDeg = 0;
  double ElevationMetres = 0;
  std::optional<double> PressureHpa;
  double TemperatureC = 0;
  int32_t Year = 0;
  std::string ZoneName;
  bool FixedClock = true;
  long double ZoneHours = 0;  // a fixed clock's
  int32_t DaylightHours = 0;
  bool Moon = false;  // the year chart's dates hold the moon's hours (the sun's paths do not
                      // depend on it)
  // The skyline the year chart's dates find the sun behind (TObserverSettings::Horizon): the
  // same profile, not an equal one read again.
  const THorizonProfile* Horizon = nullptr;
  friend bool operator==(const TChartBasis&, const TChartBasis&) = default;
};
TChartBasis ChartBasisOf(const TChartRequest& request);

// The request of an observation, either front end's: its place and name, the observer's
// settings, its date, the clock reading its instant shows, its zone's clock and name, and
// whether it asks for the moon.
TChartRequest ChartRequestOf(const TObservation& observation);

// The precise model's observer of a request, with the moon's events where the request asks for
// the moon; it refers to the request's settings.
TDayPlace ChartDayPlaceOf(const TChartRequest& request);

// The place as a title names it: its name, else its coordinates in degrees to four decimals.
// PlaceTextOf({52.52, 13.405}) == "52.5200° N, 13.4050° E"
std::string PlaceTextOf(const TChartRequest& request);

// The year of the picked date.
int32_t ChartYearOf(const TChartRequest& request);

}  // namespace zenthra
