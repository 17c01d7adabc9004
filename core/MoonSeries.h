// SPDX-License-Identifier: MIT
// The Moon's geocentric place from the lunar theory ELP-2000/82 of Chapront-Touze and Chapront
// (1983) as Meeus truncates it in "Astronomical Algorithms" (2nd ed., 1998), chapter 47: the
// mean elements 47.1 to 47.6, the 60 terms in longitude and distance of table 47.A, the 60
// terms in latitude of table 47.B and the additive terms of Venus (A1), Jupiter (A2) and the
// Earth's flattening (L' in the latitude). Meeus gives its accuracy as about 10" in longitude
// and 4" in latitude; compared with ERFA's evaluation of the same series in docs/accuracy.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace zenthra {

// One row of table 47.A: the argument D d + M m + M' mp + F f (mean elongation, the Sun's and
// the Moon's mean anomalies, the Moon's argument of latitude), the coefficient of its sine in
// the longitude in 1e-6 degree and of its cosine in the distance in metres (1e-3 km). Terms
// with M in them are scaled by E (|m| == 1) or E^2 (|m| == 2), the eccentricity's decrease.
struct TMoonLongitudeDistanceTerm {
  int8_t D = 0;
  int8_t M = 0;
  int8_t Mp = 0;
  int8_t F = 0;
  int32_t LongitudeMicroDeg = 0;
  int32_t DistanceMetres = 0;
};
// One row of table 47.B: the argument and the coefficient of its sine in the latitude in
// 1e-6 degree.
struct TMoonLatitudeTerm {
  int8_t D = 0;
  int8_t M = 0;
  int8_t Mp = 0;
  int8_t F = 0;
  int32_t LatitudeMicroDeg = 0;
};
inline constexpr size_t kMoonLongitudeDistanceTermCount = 60;
inline constexpr size_t kMoonLatitudeTermCount = 60;

// The tables as the book prints them, row by row.
std::span<const TMoonLongitudeDistanceTerm> MoonLongitudeDistanceTerms();
std::span<const TMoonLatitudeTerm> MoonLatitudeTerms();

// Given:
//   tCenturies  Julian centuries of TT from J2000.0: (JDE - 2451545) / 36525.
// Returned:
//   LongitudeDeg  geocentric ecliptic longitude, mean ecliptic and equinox of date, 0 to 360,
//                 with the constant part of the light time (-0.70") in it as Meeus's mean
//                 longitude has it: adding the nutation in longitude gives the apparent one;
//   LatitudeDeg   geocentric ecliptic latitude, north positive;
//   DistanceKm    distance between the centres of the Earth and the Moon.
// MoonGeocentricAt(-0.077221081451) (1992 April 12, 0h TT, Meeus's example 47.a) gives
// 133.162655, -3.229126 and 368409.7 km.
struct TMoonGeocentric {
  double LongitudeDeg = 0;
  double LatitudeDeg = 0;
  double DistanceKm = 0;
};
TMoonGeocentric MoonGeocentricAt(double tCenturies);

}  // namespace zenthra
