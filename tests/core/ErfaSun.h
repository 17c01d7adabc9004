// SPDX-License-Identifier: MIT
// An independent reference for the precise model, built only from ERFA (the IAU SOFA routines
// as Debian's liberfa ships them): the Earth's position and velocity from eraEpv00, annual
// aberration by eraAb, bias-precession-nutation to the true equator and equinox of date by
// eraPnm06a, Greenwich apparent sidereal time by eraGst06a, the observer on the WGS84 ellipsoid
// by eraGd2gc, and altitude and azimuth by eraHd2ae. Events are found by sampling and bisection
// on that altitude. For the tests and the accuracy program only: it costs about 0.1 ms per
// instant.
#pragma once

#include <span>
#include <vector>

namespace zenthra::reference {

// The apparent geocentric Sun at a UT instant, Delta T given (TT = UT + Delta T, TDB ~ TT).
struct TErfaSun {
  double RightAscensionDeg = 0;  // true equator and equinox of date, 0 to 360
  double DeclinationDeg = 0;
  double DistanceAu = 0;
  double SiderealTimeDeg = 0;    // Greenwich apparent sidereal time, 0 to 360
  double EqOfTimeMin = 0;        // 12 h + (GAST - alpha) / 15 - UT, in minutes, -720 to 720
};
// jd0: a Julian Day at 0h UT; dayFraction: days of UT after it.
TErfaSun ErfaSunAt(double jd0, double dayFraction, double deltaTSeconds);

// The Sun for an observer at sea level: topocentric, no refraction.
struct TErfaHorizontal {
  double TrueAltitudeDeg = 0;
  double AzimuthDeg = 0;         // clockwise from north, 0 to 360
  double HourAngleDeg = 0;       // geocentric apparent local hour angle, west positive, -180..180
};
TErfaHorizontal ErfaHorizontalAt(double jd0, double dayFraction, double deltaTSeconds,
                                 double lonDegEast, double latDegNorth);

// One crossing of an altitude, in local clock hours of the date.
struct TErfaCrossing {
  double ClockHours = 0;
  bool Rising = false;
  double AzimuthDeg = 0;
};

// Everything the reference finds in one date's window (local clock 0 to 24 h) at one place.
struct TErfaDay {
  // Levels[i]: the crossings of the i-th altitude asked for, in time order.
  std::vector<std::vector<TErfaCrossing>> Levels;
  std::vector<double> Transits;        // upper transits (geocentric hour angle 0)
};

// Given the local date's 0h UT Julian Day, the offset of the local clock from UT in hours,
// Delta T, the place and the true altitudes whose crossings are wanted (sunrise, twilights, an
// elevated observer's horizon): samples the altitude every sampleHours, refines each sampled
// extreme and searches the first and last intervals for one by golden-section search (so that
// a Sun skimming an altitude between two samples is not missed), and bisects every bracket to
// 1e-6 h.
// The bias-precession-nutation matrix and the equation of the equinoxes are taken at the
// window's start and end and interpolated linearly (a change below 0.01" over the day).
TErfaDay ErfaDayOf(double jd0, double offsetHours, double deltaTSeconds, double lonDegEast,
                   double latDegNorth, std::span<const double> altitudesDeg, double sampleHours);

}  // namespace zenthra::reference
