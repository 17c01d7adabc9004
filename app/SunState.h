// SPDX-License-Identifier: MIT
// The window's sun state from a model's result, and the model run into the window's state: the
// report, the sun path and the analemma call ComputeSunWith and never ask which model runs. With
// the closed formulas it is ComputeSun, call for call.
#pragma once

#include <cstdint>

#include "app/WindowState.h"
#include "core/Solar.h"
#include "core/SunDay.h"
#include "core/SunModel.h"

namespace zenthra {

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

// The same, reading DaylightHours from the window's inputs and writing the window's TSunState
// and the result it comes from (state.Result, without a year).
void ComputeSun(TZenthraState& state, int32_t Day, long double Lon, long double Lat,
                long double ClockHours, long double Zone, TPositionVector& Position);
void ComputeSun(TZenthraState& state, int32_t Day, long double Lon,
                const TLatitudeTerms& LatTerms, long double ClockHours, long double Zone,
                TPositionVector& Position);

// The sun of `query` by `model` into `kept` and the sun state derived from it (ApplySunResult),
// what ComputeSunWith does with the window's state; for the precise model's position alone only
// the instant's part of each. An error leaves all three as they were.
void ComputeSunInto(TSunModel model, const TSunQuery& query, TSunResult& kept, TSunState& sun,
                    TPositionVector& position, TSunNeeds needs = TSunNeeds::Everything);

// The sun for `day`, longitude `Lon` (degrees east), the latitude's terms, local clock hours
// `ClockHours` and zone `Zone` (hours east of GMT), with the window's daylight hours, by
// state.Model: the result into state.Result and the window's sun state derived from it
// (ApplySunResult); an error leaves both as they were. With the precise model: clock times are
// those of the local date's window (00:00 to 24:00); RiseTime is 0 when the sun is up at the date's start and
// SetTime 24 when it is up at its end, so that a date with a sunset and no sunrise reads as a
// day that began in sunlight; an absent event keeps its azimuth; the vector is the unit
// direction of the sun at the instant (East, North with a sun due south +1, Up = sine of the
// apparent altitude), and the notes "Sun never sets", "Sun never rises", "no Civil Sunset" and
// "no Civil Sunrise" mean what they mean for the closed formulas.
void ComputeSunWith(TZenthraState& state, const TSunDay& day, long double Lon,
                    const TLatitudeTerms& LatTerms, long double ClockHours, long double Zone,
                    TPositionVector& Position, TSunNeeds needs = TSunNeeds::Everything);
// The same with the latitude in degrees north, as ComputeSun takes it.
void ComputeSunWith(TZenthraState& state, const TSunDay& day, long double Lon, long double Lat,
                    long double ClockHours, long double Zone, TPositionVector& Position,
                    TSunNeeds needs = TSunNeeds::Everything);

}  // namespace zenthra
