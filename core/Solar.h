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

// The same, reading DaylightHours from the window's inputs and writing the window's TSunState.
void ComputeSun(TZenthraState& state, int32_t Day, long double Lon, long double Lat,
                long double ClockHours, long double Zone, TPositionVector& Position);

}  // namespace zenthra
