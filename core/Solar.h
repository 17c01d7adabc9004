// SPDX-License-Identifier: MIT
// The solar model: closed formulas for one day, place and instant. Declination as a sine of the
// day number, the equation of time as a three-term series, hour angles from the spherical cosine
// rule; sunrise and sunset where the sun's centre stands 90.833 degrees from the zenith, civil
// twilight at 96 degrees. Nothing depends on the year.
#pragma once

#include <cstdint>

#include "core/State.h"
#include "core/SunDay.h"

namespace zenthra {

// Equation of time in hours (apparent minus mean solar time) for day number d of the year.
// EquationOfTime(136) * 60 == 3.7405...
long double EquationOfTime(int32_t d);

// The latitude's sine, cosine and tangent, the same for every computation at one place: a run of
// computations for one observer (the analemma's year of samples) forms them once. The tangent is
// absent (HasTan false) where TanD would fail, and the model raises that failure where it needs
// the tangent.
struct TLatitudeTerms {
  long double Latitude = 0;  // degrees north
  long double Sin = 0;       // SinD(Latitude)
  long double Cos = 0;       // CosD(Latitude)
  long double Tan = 0;       // TanD(Latitude), on the side of the pole SinD and CosD put it
  bool HasTan = false;
};
TLatitudeTerms LatitudeTermsOf(long double Lat);

// The closed formulas for day `Day` (1 for 1 January; any integer), longitude `Lon` (degrees
// east), the latitude's terms, local clock hours `ClockHours` (daylight saving included), zone
// `Zone` (hours east of GMT) and `DaylightHours`: the day's events and the sun at the instant.
// Every event of a level is present, or none is: the level's kind is RiseAndSet, AlwaysAbove
// (polar day; for civil twilight, twilight all night) or AlwaysBelow, and the clock times are
// the model's own (single values, possibly outside 0 to 24). The events' instants and the year
// are left for the caller who knows the date (SetEventInstants, core/SunModel.h). Non-finite
// arguments raise "Invalid floating point operation"; arithmetic faults raise the system's
// errors.
void ClosedSunOf(int32_t Day, long double Lon, const TLatitudeTerms& LatTerms,
                 long double ClockHours, long double Zone, int32_t DaylightHours, TSunResult& R);

// The notes the sun state holds for a day without a pair of events.
inline constexpr const char* kSunNeverSetsNote = "Sun never sets";
inline constexpr const char* kSunNeverRisesNote = "Sun never rises";
inline constexpr const char* kNoCivilSunsetNote = "no Civil Sunset";
inline constexpr const char* kNoCivilSunriseNote = "no Civil Sunrise";

// A model's result into the window's sun state: a level always above or below the sun gives its
// note (the horizon's times then 0 and 24, or 0 and 0, its azimuths kept; twilight's times kept);
// a level crossed only one way gives the date's start (0) or end (24) for the missing time and
// keeps its azimuth; every other field is the result's.
void ApplySunResult(const TSunResult& result, TSunState& Sun, TPositionVector& Position);

// Computes, for day `Day` (1 for 1 January; any integer), longitude `Lon` (degrees east),
// latitude `Lat` (degrees north), local clock hours `ClockHours` (daylight saving included) and
// zone `Zone` (hours east of GMT), every field of `Sun` and the vector `Position`.
// `DaylightHours` is subtracted from the clock time given and added to every clock time produced.
// RiseAzimuth and SetAzimuth are kept when RiseSetNote is set, DawnTime and DuskTime when
// TwilightNote is set. Non-finite arguments raise "Invalid floating point operation"; arithmetic
// faults raise the system's errors and leave `Sun` and `Position` as they were.
void ComputeSun(int32_t Day, long double Lon, long double Lat, long double ClockHours,
                long double Zone, int32_t DaylightHours, TSunState& Sun,
                TPositionVector& Position);

// The same with the latitude's terms formed beforehand by LatitudeTermsOf: identical results.
void ComputeSun(int32_t Day, long double Lon, const TLatitudeTerms& LatTerms,
                long double ClockHours, long double Zone, int32_t DaylightHours, TSunState& Sun,
                TPositionVector& Position);

// The same, reading DaylightHours from the window's inputs and writing the window's TSunState.
void ComputeSun(TZenthraState& state, int32_t Day, long double Lon, long double Lat,
                long double ClockHours, long double Zone, TPositionVector& Position);
void ComputeSun(TZenthraState& state, int32_t Day, long double Lon,
                const TLatitudeTerms& LatTerms, long double ClockHours, long double Zone,
                TPositionVector& Position);

}  // namespace zenthra
