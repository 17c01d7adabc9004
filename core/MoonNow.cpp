// SPDX-License-Identifier: MIT
#include "core/MoonNow.h"

#include "core/DateSerial.h"
#include "core/DeltaT.h"
#include "core/PreciseSun.h"
#include "core/Units.h"

namespace zenthra {

namespace {

// The Julian Day of 1970-01-01T00:00 UT, where the instants count from.
constexpr double kUnixEpochJulianDay = 2440587.5;

}  // namespace

double JulianDayOfInstant(TInstant instant) {
  return kUnixEpochJulianDay + static_cast<double>(instant.Seconds()) / kSecondsPerDay;
}

TInstant InstantOfJulianDay(double julianDayUt) {
  return TInstant::OfSeconds(static_cast<long double>(julianDayUt - kUnixEpochJulianDay) *
                             kSecondsPerDay);
}

TMoonNow MoonNowAt(const TCivilDate& date, double clockHours, double lonDegEast,
                   double latDegNorth, double offsetHours, const TMoonOptions& options) {
  TMoonNow now;
  now.Position =
      MoonPositionAt(date, clockHours, lonDegEast, latDegNorth, offsetHours, 0, options);
  const double julianDay = JulianDayOf(date.Year, date.Month, date.Day, clockHours - offsetHours);
  const double year = date.Year + (date.Month - 0.5) / 12;
  now.Illumination = MoonLightAt(julianDay, DeltaTSeconds(year)).IlluminatedFraction;
  now.Phase = MoonPhaseOnDate(date, clockHours, offsetHours, 0);
  now.AgeDays = MoonAgeDays(julianDay);
  now.NextNewMoon = InstantOfJulianDay(NextMoonQuarter(julianDay, TMoonQuarter::New));
  now.NextFullMoon = InstantOfJulianDay(NextMoonQuarter(julianDay, TMoonQuarter::Full));
  return now;
}

}  // namespace zenthra
