// SPDX-License-Identifier: MIT
// The moon at an observation's instant, as the report shows it beside the sun: its place for
// the observer, its light, phase and age, and the next new and full moon.
#pragma once

#include "core/DateSerial.h"
#include "core/Instant.h"
#include "core/Moon.h"

namespace zenthra {

struct TMoonNow {
  TMoonPosition Position;      // topocentric altitude (refracted and true) and azimuth
  double Illumination = 0;     // the lit fraction of the disc, 0 to 1
  TMoonPhase Phase = TMoonPhase::New;  // the phase then (a principal phase's on its date)
  double AgeDays = 0;          // days since the last new moon
  TInstant NextNewMoon;        // the next principal phases after the instant
  TInstant NextFullMoon;
};

// The moon at `clockHours` of the local date `date`, the clock `offsetHours` east of UT, for
// the observer at the place with its height and air.
TMoonNow MoonNowAt(const TCivilDate& date, double clockHours, double lonDegEast,
                   double latDegNorth, double offsetHours, const TMoonOptions& options);

// The Julian Day (UT) of an instant, and the instant of a Julian Day.
double JulianDayOfInstant(TInstant instant);
TInstant InstantOfJulianDay(double julianDayUt);

}  // namespace zenthra
