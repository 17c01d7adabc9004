// SPDX-License-Identifier: MIT
// Delta T = TT - UT from the polynomial fits of Espenak and Meeus (2006), "Five Millennium Canon
// of Solar Eclipses: -1999 to +3000" (NASA TP-2006-214141), one polynomial per era from -500
// to +2150, and the long-term parabola of Morrison and Stephenson (2004),
// -20 + 32 ((y - 1820) / 100)^2 seconds, outside those years.
//
// The era polynomials rest on observed values up to 2005; the 2005-2050 one is a projection
// and gives about 75 s for 2026 where about 69 s were observed: 6 s moves the Sun by under
// 0.0001 degrees and an event by under 0.01 s, far below what the model resolves.
#pragma once

namespace zenthra {

// The first and last years the era polynomials cover.
inline constexpr double kDeltaTFitFirstYear = -500.0;
inline constexpr double kDeltaTFitLastYear = 2150.0;

// Given:
//   decimalYear  the year with its fraction, 2026.5 for the start of July 2026 (Espenak and
//                Meeus take year + (month - 0.5) / 12 for a month).
// Returned:
//   Delta T in seconds; finite for every finite year (the parabola beyond the era fits).
// DeltaTSeconds(2000.0) == 63.86; DeltaTSeconds(1900.0) == -2.79...
double DeltaTSeconds(double decimalYear);

// Whether a decimal year lies within the era polynomials, kDeltaTFitFirstYear to
// kDeltaTFitLastYear; outside, DeltaTSeconds extrapolates by the long-term parabola.
bool DeltaTFitCovers(double decimalYear);

}  // namespace zenthra
