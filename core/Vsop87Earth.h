// SPDX-License-Identifier: MIT
// The Earth's heliocentric place from VSOP87D (Bretagnon and Francou 1988) as the NREL Solar
// Position Algorithm abridges it (Reda and Andreas 2004, Table A4.2; the same terms as Meeus,
// "Astronomical Algorithms", ch. 32 and Appendix III for the Earth): ecliptic longitude and
// latitude referred to the mean dynamical ecliptic and equinox of date, and the radius vector.
#pragma once

#include <array>
#include <cstddef>

namespace zenthra {

// Given:
//   tauMillennia  Julian millennia of TT (or TDB) from J2000.0: (JDE - 2451545) / 365250.
// Returned:
//   LongitudeRad  heliocentric ecliptic longitude in radians, not brought into 0 to 2 pi;
//   LatitudeRad   heliocentric ecliptic latitude in radians, north positive;
//   RadiusAu      Sun-Earth distance in astronomical units.
// EarthHeliocentricAt(0.00379278) (17 October 2003, 19:31:37 TT) gives a longitude of
// 24.01826 degrees (mod 360), a latitude of -0.00010 degrees and 0.99654 AU.
struct TEarthHeliocentric {
  double LongitudeRad = 0;
  double LatitudeRad = 0;
  double RadiusAu = 0;
};
TEarthHeliocentric EarthHeliocentricAt(double tauMillennia);

// The same with its first three derivatives per Julian millennium, from the series
// differentiated term by term: a day's positions follow from one evaluation to within 1e-8
// degrees half a day away (the fourth-order term of the fastest term).
struct TEarthHeliocentricExpansion {
  TEarthHeliocentric Value;         // at tauMillennia
  TEarthHeliocentric Rate;          // per Julian millennium
  TEarthHeliocentric Acceleration;  // per Julian millennium squared
  TEarthHeliocentric Jerk;          // per Julian millennium cubed
  // The Taylor polynomial Value + Rate d + Acceleration d^2 / 2 + Jerk d^3 / 6, d = dTau in
  // Julian millennia.
  TEarthHeliocentric At(double dTauMillennia) const;
};
TEarthHeliocentricExpansion EarthHeliocentricExpansionAt(double tauMillennia);

// The Taylor polynomial of kEarthTaylorOrder about one instant, from the series differentiated
// term by term: one evaluation gives the Earth's place through several days around it, within
// 1e-8 degrees (and 1e-10 AU) up to kEarthTaylorReachDays away (the first omitted term of
// the fastest term, 161000 radians a millennium).
inline constexpr std::size_t kEarthTaylorOrder = 9;
inline constexpr double kEarthTaylorReachDays = 4.0;
struct TEarthHeliocentricTaylor {
  // Coefficients[k] is the k-th derivative over k!, per Julian millennium to the k-th power.
  std::array<TEarthHeliocentric, kEarthTaylorOrder + 1> Coefficients{};
  // The polynomial at dTau Julian millennia from the instant.
  TEarthHeliocentric At(double dTauMillennia) const;
};
TEarthHeliocentricTaylor EarthHeliocentricTaylorAt(double tauMillennia);

// The same two with the series' pairs of terms taken lane by lane in plain doubles
// (TScalarDouble2 of core/PreciseTrig.h), as builds without the compiler's vector types take
// them in the two above: the same results to the last bit.
TEarthHeliocentric EarthHeliocentricScalarAt(double tauMillennia);
TEarthHeliocentricExpansion EarthHeliocentricExpansionScalarAt(double tauMillennia);

}  // namespace zenthra
