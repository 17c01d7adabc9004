// SPDX-License-Identifier: MIT
// Delta T = TT - UT in three pieces, joined without a jump:
//
// - 1620.0 to 2026.0: observed values, interpolated linearly between neighbouring values.
//   1620 to 1972 every second year, at the start of the year: Meeus, "Astronomical Algorithms"
//   (2nd ed. 1998), table 10.A, whole seconds before 1800, tenths after. 1974 to 2026 every
//   year, at 1 January: the monthly determinations of TT - UT1 of the IERS Rapid Service /
//   Prediction Center at the USNO (file deltat.data), rounded to 0.01 s. Where the two overlap
//   (1974 to 1998) they agree within 0.05 s. The older reduction of McCarthy and Babcock (1986,
//   USNO historic_deltat.data) agrees with table 10.A within 1.3 s from 1800 on, but has 43 s
//   for 1658 where the table has 38 s and 21 s for 1700 where it has 7 s: that is how well
//   Delta T is known before 1800.
// - Outside those years, from -500 to 2150: the era polynomials of Espenak and Meeus (2006),
//   "Five Millennium Canon of Solar Eclipses: -1999 to +3000" (NASA TP-2006-214141), one per era,
//   as DeltaTFitSeconds gives them. At each end of the table the polynomial is offset by the
//   table's value less the polynomial's there, and the offset fades linearly to nothing over
//   kDeltaTJoinYears: from 1520.0 to 1620.0 the offset grows from 0 to +25.6 s (the polynomial
//   gives 95.4 s for 1620, the table 121 s), from 2026.0 to 2126.0 it shrinks from -6.0 s (the
//   polynomial's 2005-2050 piece is a projection and gives 75.1 s for 2026, observed 69.1 s)
//   to 0. Before 1520 and after 2126 DeltaTSeconds is the plain polynomial.
// - Before -500 and after 2150: the long-term parabola of Morrison and Stephenson (2004),
//   -20 + 32 ((y - 1820) / 100)^2 seconds.
//
// What an error in Delta T does: the Sun's ephemeris is read at TT = UT + Delta T, so a second
// of Delta T moves the Sun along its path by what it moves in a second, 0.00001 degrees, and an
// event where the sun's altitude changes at the day's pace (sunrise, noon, most twilights) by
// about 1/365 of a second. The yearly values interpolated linearly stay within 0.09 s of the
// monthly ones (1974 to 2022), which moves such an event by under 0.001 s; the 6 s by which the
// projection missed 2026 moved it by 0.02 s. So an event lies within 0.01 s of where the true
// Delta T puts it while Delta T is right within a few seconds, but only away from slow
// crossings: at a pole, where the sun's altitude follows its declination alone and changes
// slowly, an event moves one for one with Delta T (a second of Delta T moves the event about a
// second), and at a grazing crossing elsewhere by something between the two.
#pragma once

namespace zenthra {

// The first and last years the era polynomials cover.
inline constexpr double kDeltaTFitFirstYear = -500.0;
inline constexpr double kDeltaTFitLastYear = 2150.0;

// The first and last years of the table of observed values.
inline constexpr double kDeltaTObservedFirstYear = 1620.0;
inline constexpr double kDeltaTObservedLastYear = 2026.0;

// The years over which the difference between the table and the polynomial at each of the
// table's ends fades to nothing.
inline constexpr double kDeltaTJoinYears = 100.0;

// Given:
//   decimalYear  the year with its fraction, 2026.5 for the start of July 2026 (Espenak and
//                Meeus take year + (month - 0.5) / 12 for a month); the table's values stand
//                at year.0, the start of the year.
// Returned:
//   Delta T in seconds; finite for every finite year (the parabola beyond the era fits).
// DeltaTSeconds(2000.0) == 63.83 (observed); DeltaTSeconds(1900.0) == -2.8 (table 10.A).
double DeltaTSeconds(double decimalYear);

// The era polynomials and the long-term parabola alone, without the observed values: the
// pieces DeltaTSeconds takes outside the table.
// DeltaTFitSeconds(2000.0) == 63.86; DeltaTFitSeconds(1900.0) == -2.79.
double DeltaTFitSeconds(double decimalYear);

// Whether a decimal year lies within the era polynomials or the table of observed values (the
// table lies within the polynomials' years), kDeltaTFitFirstYear to kDeltaTFitLastYear;
// outside, DeltaTSeconds extrapolates by the long-term parabola.
bool DeltaTFitCovers(double decimalYear);

}  // namespace zenthra
