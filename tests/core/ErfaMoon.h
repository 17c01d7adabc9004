// SPDX-License-Identifier: MIT
// An independent reference for the Moon, built only from ERFA: the geocentric Moon of
// eraMoon98 (the IAU's evaluation of Meeus's series, in the GCRS) taken one light time earlier
// (the geocentric apparent direction: the Earth's motion and the annual aberration cancel to
// first order for a body that moves with the Earth), turned to the true equator and equinox of
// date by eraPnm06a, Greenwich apparent sidereal time by eraGst06a, the observer on the WGS84
// ellipsoid at its height by eraGd2gc, altitude and azimuth by eraHd2ae from the topocentric
// vector. Rises and sets by sampling every few minutes and bisection on that altitude. For the
// tests and the accuracy program only.
#pragma once

#include <vector>

namespace zenthra::reference {

// The apparent geocentric Moon at a UT instant (jd0 a Julian Day at 0h UT, dayFraction days of
// UT after it), Delta T given.
struct TErfaMoon {
  double RightAscensionDeg = 0;  // true equator and equinox of date, 0 to 360
  double DeclinationDeg = 0;
  double DistanceKm = 0;
  double EclipticLongitudeDeg = 0;  // true ecliptic and equinox of date, 0 to 360
  double EclipticLatitudeDeg = 0;
};
TErfaMoon ErfaMoonAt(double jd0, double dayFraction, double deltaTSeconds);

// The Moon for an observer at a height: topocentric, no refraction.
struct TErfaMoonHorizontal {
  double TrueAltitudeDeg = 0;
  double AzimuthDeg = 0;
  double DistanceKm = 0;       // topocentric
  double SemidiameterDeg = 0;  // topocentric, asin(0.2725076 x 6378.137 km / distance)
  double HourAngleDeg = 0;     // geocentric apparent local hour angle, west positive, -180..180
};
TErfaMoonHorizontal ErfaMoonHorizontalAt(double jd0, double dayFraction, double deltaTSeconds,
                                         double lonDegEast, double latDegNorth,
                                         double elevationMetres);

// The elongation of the Moon from the Sun (ErfaSunAt), apparent longitudes on the true ecliptic
// of date, 0 to 360; and the phase angle from the two geocentric vectors.
double ErfaMoonElongationDeg(double jd0, double dayFraction, double deltaTSeconds);
double ErfaMoonPhaseAngleDeg(double jd0, double dayFraction, double deltaTSeconds);

// One crossing in local clock hours of the date.
struct TErfaMoonCrossing {
  double ClockHours = 0;
  bool Rising = false;
  double AzimuthDeg = 0;
};

// The crossings in one date's window (local clock 0 to 24 h) of the centre's true topocentric
// altitude through `levelDeg` plus `semidiameterFactor` times the topocentric semidiameter
// (the almanacs' rise and set: -(34' + dip) and -1); sampled every sampleHours with each sampled
// extreme and the window's two end intervals searched for a skimming pair, every bracket bisected
// to 1e-6 h. `geocentric` takes the altitude of the Earth's centre instead (for the tests that
// show what forgetting the parallax does).
struct TErfaMoonDay {
  std::vector<TErfaMoonCrossing> Crossings;
  std::vector<double> Transits;  // upper transits (geocentric hour angle 0)
};
TErfaMoonDay ErfaMoonDayOf(double jd0, double offsetHours, double deltaTSeconds, double lonDegEast,
                           double latDegNorth, double elevationMetres, double levelDeg,
                           double semidiameterFactor, double sampleHours, bool geocentric = false);

}  // namespace zenthra::reference
