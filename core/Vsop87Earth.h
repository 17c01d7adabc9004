// SPDX-License-Identifier: MIT
// The Earth's heliocentric place from VSOP87D (Bretagnon and Francou 1988) as the NREL Solar
// Position Algorithm abridges it (Reda and Andreas 2004, Table A4.2; the same terms as Meeus,
// "Astronomical Algorithms", ch. 32 and Appendix III for the Earth): ecliptic longitude and
// latitude referred to the mean dynamical ecliptic and equinox of date, and the radius vector.
#pragma once

namespace zenthra {

// Given:
//   tauMillennia  Julian millennia of TT (or TDB) from J2000.0: (JDE - 2451545) / 365250.
// Returned:
//   LongitudeRad  heliocentric ecliptic longitude in radians, not brought into 0 to 2 pi;
//   LatitudeRad   heliocentric ecliptic latitude in radians, north positive;
//   RadiusAu      Sun-Earth distance in astronomical units.
// EarthHeliocentricAt(-0.003010...) for 17 October 2003 19:31:37 TT gives a longitude of
// 24.0182616917 degrees (mod 360) and 0.9965422974 AU.
struct TEarthHeliocentric {
  double LongitudeRad = 0;
  double LatitudeRad = 0;
  double RadiusAu = 0;
};
TEarthHeliocentric EarthHeliocentricAt(double tauMillennia);

// The same with its first and second derivatives per Julian millennium, from the series
// differentiated term by term: a day's positions follow from one evaluation to within 1e-9
// degrees (the third-order term over half a day).
struct TEarthHeliocentricExpansion {
  TEarthHeliocentric Value;         // at tauMillennia
  TEarthHeliocentric Rate;          // per Julian millennium
  TEarthHeliocentric Acceleration;  // per Julian millennium squared
  // Value + Rate x dTau + Acceleration x dTau^2 / 2, dTau in Julian millennia.
  TEarthHeliocentric At(double dTauMillennia) const;
};
TEarthHeliocentricExpansion EarthHeliocentricExpansionAt(double tauMillennia);

}  // namespace zenthra
