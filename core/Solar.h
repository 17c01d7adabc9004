// SPDX-License-Identifier: MIT
// The solar model: closed formulas for one day, place and instant. Declination as a sine of the
// day number, the equation of time as a three-term series, hour angles from the spherical cosine
// rule; sunrise and sunset where the sun's centre stands 90.833 degrees from the zenith, civil
// twilight at 96 degrees. Nothing depends on the year.
#pragma once

#include <cstdint>

#include "core/State.h"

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

// Computes, for day `Day` (1 for 1 January; any integer), longitude `Lon` (degrees east),
// latitude `Lat` (degrees north), local clock hours `ClockHours` (daylight saving included) and
// zone `Zone` (hours east of GMT), every field of `Sun` and the vector `Position`.
// `DaylightHours` is subtracted from the clock time given and added to every clock time produced.
// RiseAzimuth and SetAzimuth are kept when RiseSetNote is set, DawnTime and DuskTime when
// TwilightNote is set. Non-finite arguments raise "Invalid floating point operation"; arithmetic
// faults raise the system's errors and leave the fields of the earlier steps written.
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
