// SPDX-License-Identifier: MIT
// Nutation in longitude and obliquity by the 1980 IAU theory (Wahr), the 63 terms of the NREL
// Solar Position Algorithm's Table A4.3 (Meeus, "Astronomical Algorithms", Table 22.A), and
// the mean obliquity of the ecliptic by Laskar's polynomial (Meeus 22.3).
#pragma once

#include <array>
#include <cstddef>

namespace zenthra {

// Given:
//   tCenturies  Julian centuries of TT from J2000.0: (JDE - 2451545) / 36525.
// Returned:
//   LongitudeDeg  nutation in longitude, delta psi, in degrees;
//   ObliquityDeg  nutation in obliquity, delta epsilon, in degrees.
// NutationAt(0.037928) (17 October 2003) gives -0.00399840 and 0.00166657 degrees.
struct TNutation {
  double LongitudeDeg = 0;
  double ObliquityDeg = 0;
};
TNutation NutationAt(double tCenturies);

// The same with its first three derivatives per Julian century, from the series
// differentiated term by term (the arguments' own curvature, under 1e-12 degrees over a day,
// left out): a day's nutation follows from one evaluation, within 1e-8 degrees half a day away
// (the fourth-order term of the 13.66-day term).
struct TNutationExpansion {
  TNutation Value;         // at tCenturies
  TNutation Rate;          // per Julian century
  TNutation Acceleration;  // per Julian century squared
  TNutation Jerk;          // per Julian century cubed
  // The Taylor polynomial in dT, Julian centuries, to the third order.
  TNutation At(double dTCenturies) const;
};
TNutationExpansion NutationExpansionAt(double tCenturies);

// The Taylor polynomial of kNutationTaylorOrder about one instant (the arguments' curvature
// left out, as above): one evaluation gives the nutation through several days around it, within
// 1e-8 degrees up to kNutationTaylorReachDays away.
inline constexpr std::size_t kNutationTaylorOrder = 13;
inline constexpr double kNutationTaylorReachDays = 4.0;
struct TNutationTaylor {
  // Coefficients[k] is the k-th derivative over k!, per Julian century to the k-th power.
  std::array<TNutation, kNutationTaylorOrder + 1> Coefficients{};
  TNutation At(double dTCenturies) const;
};
TNutationTaylor NutationTaylorAt(double tCenturies);

// Mean obliquity of the ecliptic, epsilon 0, in degrees for Julian centuries of TT from J2000.0.
// Laskar's fit, good to 0.01 arcseconds within 1000 years of J2000.0 and to a few arcseconds
// within 10000 years. MeanObliquityDeg(0) == 23.4392911...
double MeanObliquityDeg(double tCenturies);

}  // namespace zenthra
