// SPDX-License-Identifier: MIT
// The solar model: closed formulas for one day, place and instant. Declination as a sine of the
// day number, the equation of time as a three-term series, hour angles from the spherical cosine
// rule; sunrise and sunset where the sun's centre stands 90.833 degrees from the zenith, civil
// twilight at 96 degrees. Nothing depends on the year.
#pragma once

#include <cstdint>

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

}  // namespace zenthra
