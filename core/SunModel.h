// SPDX-License-Identifier: MIT
// The one place that chooses the solar model: ComputeSunResult runs the closed formulas or the
// precise model (core/PreciseSun.h) for one query and fills the same day and instant results
// (core/SunDay.h); no reader asks which model ran.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/HorizonProfile.h"
#include "core/Inputs.h"
#include "core/PreciseSun.h"
#include "core/Solar.h"
#include "core/SunDay.h"

namespace zenthra {

// The solar model the computations use: the closed formulas (the default), or the precise
// model of the sun's apparent place (core/PreciseSun.h), which the user chooses explicitly.
enum class TSunModel : uint8_t { Closed = 0, Precise = 1 };

// The day a computation is for: its calendar year and its number within that year (1 for
// 1 January). The closed formulas use the day number alone; the precise model counts day
// numbers past the year's end into the next year (day 370 of 2025 is 5 January 2026).
struct TSunDay {
  int32_t Year = 0;
  int32_t DayOfYear = 0;
};
// The year and day number of a date serial's date. SunDayOf(37027) == {2001, 136}
TSunDay SunDayOf(double dateSerial);
// The gathered inputs' date: its year and their DayOfYear.
TSunDay SunDayOf(const TObserverInput& input);

// How much of the sun state a computation must bring up to date.
enum class TSunNeeds : uint8_t {
  Everything,   // the date's events and the position at the instant
  PositionOnly  // the instant alone: Azimuth, Altitude, HourAngle, Declination, EqOfTime and
                // the vector (the closed formulas compute everything all the same)
};

// A band of the sun's true altitude, degrees, LowDeg below HighDeg.
struct TAltitudeBand {
  double LowDeg = 0;
  double HighDeg = 0;
};

// What the observer sets beyond the place and the clock, for the precise model: the eye's
// height above the surrounding level (which lowers the horizon by its dip), the air, the
// photographers' bands and altitudes of the user's own. The closed formulas use none of it.
struct TObserverSettings {
  double ElevationMetres = 0;
  std::optional<double> PressureHpa;  // none: the standard atmosphere's at the elevation
  double TemperatureC = 10.0;
  // The photographers' bands as most of them take them: the blue hour while the centre climbs
  // from 6 to 4 degrees below the horizon (or sinks back), the golden hour from 4 below to 6
  // above.
  TAltitudeBand BlueHour{-6.0, -4.0};
  TAltitudeBand GoldenHour{-4.0, 6.0};
  std::vector<double> AltitudesDeg;
  // The skyline around the observer (hills, buildings), whose crossings by the sun's apparent
  // centre are the sun's appearances and disappearances; none: the open horizon alone.
  std::shared_ptr<const THorizonProfile> Horizon;
};

// The precise model's horizon and air for the observer's settings: the horizon dipped for the
// elevation, the pressure given or the standard atmosphere's there, the temperature (the
// levels are left empty).
TPreciseOptions PreciseOptionsOf(const TObserverSettings& settings);

// The observer, the date and the instant a model computes for.
struct TSunQuery {
  TSunDay Day;
  long double Longitude = 0;  // degrees east
  TLatitudeTerms Latitude;    // LatitudeTermsOf(degrees north)
  long double ClockHours = 0; // local clock hours after the date's midnight, daylight included
  long double ZoneHours = 0;  // hours east of GMT
  int32_t DaylightHours = 0;  // hours the clock is set ahead
  // The observer's settings; none: at sea level in the standard air, the usual bands.
  const TObserverSettings* Settings = nullptr;
};

// The day result and the instant result of `model` for the query, with every event's instant
// and the year (the precise model's: the calendar year of the date the day number reaches; the
// closed formulas': the query's). With PositionOnly the precise model computes the instant alone
// and leaves the day result as it was; the closed formulas compute both all the same, but the
// events' instants are not formed (the instant 0). The precise
// model's clock times are those of the local date's window (00:00 to 24:00); its vector is the
// unit direction of the sun at the instant.
void ComputeSunResult(TSunModel model, const TSunQuery& query, TSunResult& result,
                      TSunNeeds needs = TSunNeeds::Everything);

// The instant of each level's Rise and Set and of the transits from its clock time on the
// query's date in the query's offset (the precise model's list of crossings, Each, has its
// instants from the model's run).
void SetEventInstants(const TSunQuery& query, TSunDayResult& day);

}  // namespace zenthra
