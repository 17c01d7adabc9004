// SPDX-License-Identifier: MIT
#include "core/DeltaT.h"

namespace zenthra {

namespace {

// Meeus, "Astronomical Algorithms", table 10.A: Delta T in seconds at the start of every second
// year from 1620 to 1972 (the table goes on to 1998; from 1974 the yearly values below take over).
constexpr double kBiennialFirstYear = kDeltaTObservedFirstYear;
constexpr double kBiennialStepYears = 2.0;
// Entry i stands for the year 1620 + 2i, so 1900 is entry 140. The year is nowhere stored, only
// implied by position, and a value inserted or dropped moves every later one by two years.
constexpr double kBiennialSeconds[] = {
    121,  112,  103,  95,   88,   82,   77,   72,   68,   63,    // 1620-1638
    60,   56,   53,   51,   48,   46,   44,   42,   40,   38,    // 1640-1658
    35,   33,   31,   29,   26,   24,   22,   20,   18,   16,    // 1660-1678
    14,   12,   11,   10,   9,    8,    7,    7,    7,    7,     // 1680-1698
    7,    7,    8,    8,    9,    9,    9,    9,    9,    10,    // 1700-1718
    10,   10,   10,   10,   10,   10,   10,   11,   11,   11,    // 1720-1738
    11,   11,   12,   12,   12,   12,   13,   13,   13,   14,    // 1740-1758
    14,   14,   14,   15,   15,   15,   15,   15,   16,   16,    // 1760-1778
    16,   16,   16,   16,   16,   16,   15,   15,   14,   13,    // 1780-1798
    13.1, 12.5, 12.2, 12.0, 12.0, 12.0, 12.0, 12.0, 12.0, 11.9,  // 1800-1818
    11.6, 11.0, 10.2, 9.2,  8.2,  7.1,  6.2,  5.6,  5.4,  5.3,   // 1820-1838
    5.4,  5.6,  5.9,  6.2,  6.5,  6.8,  7.1,  7.3,  7.5,  7.6,   // 1840-1858
    7.7,  7.3,  6.2,  5.2,  2.7,  1.4,  -1.2, -2.8, -3.8, -4.8,  // 1860-1878
    -5.5, -5.3, -5.6, -5.7, -5.9, -6.0, -6.3, -6.5, -6.2, -4.7,  // 1880-1898
    -2.8, -0.1, 2.6,  5.3,  7.7,  10.4, 13.3, 16.0, 18.2, 20.2,  // 1900-1918
    21.1, 22.4, 23.5, 23.8, 24.3, 24.0, 23.9, 23.9, 23.7, 24.0,  // 1920-1938
    24.3, 25.3, 26.2, 27.3, 28.2, 29.1, 30.0, 30.7, 31.4, 32.2,  // 1940-1958
    33.1, 34.0, 35.0, 36.5, 38.3, 40.2, 42.2,                    // 1960-1972
};
constexpr int kBiennialCount = static_cast<int>(sizeof kBiennialSeconds / sizeof(double));

// TT - UT1 in seconds at 1 January of every year from 1974, from the monthly determinations of
// the IERS Rapid Service / Prediction Center (USNO deltat.data), rounded to 0.01 s.
constexpr double kAnnualFirstYear = 1974.0;
// Entry i stands for 1974 + i. ObservedSeconds also reads entry 0 as the upper neighbour of 1972.
constexpr double kAnnualSeconds[] = {
    44.48, 45.48, 46.46, 47.52, 48.53, 49.59, 50.54, 51.38, 52.17, 52.96,  // 1974-1983
    53.79, 54.34, 54.87, 55.32, 55.82, 56.30, 56.86, 57.57, 58.31, 59.12,  // 1984-1993
    59.98, 60.79, 61.63, 62.30, 62.97, 63.47, 63.83, 64.09, 64.30, 64.47,  // 1994-2003
    64.57, 64.69, 64.85, 65.15, 65.46, 65.78, 66.07, 66.32, 66.60, 66.91,  // 2004-2013
    67.28, 67.64, 68.10, 68.59, 68.97, 69.22, 69.36, 69.36, 69.29, 69.20,  // 2014-2023
    69.18, 69.14, 69.11,                                                   // 2024-2026
};
constexpr int kAnnualCount = static_cast<int>(sizeof kAnnualSeconds / sizeof(double));

// 177 entries give 1620 + 2 * 177 = 1974. Whole numbers of this size are exact in a double, so
// comparing with == is sound here.
static_assert(kBiennialFirstYear + kBiennialStepYears * kBiennialCount == kAnnualFirstYear,
              "the yearly values start one step after the last two-yearly one");
// 53 entries give 1974 + 52 = 2026. Appending a year to the table means raising
// kDeltaTObservedLastYear with it, or the build stops here.
static_assert(kAnnualFirstYear + (kAnnualCount - 1) == kDeltaTObservedLastYear,
              "the last yearly value stands at the table's last year");

// -20 + 32 u^2 seconds with u in centuries from 1820 (Morrison and Stephenson 2004).
constexpr double LongTermParabolaSeconds(double y) {
  const double u = (y - 1820.0) / 100.0;
  return -20.0 + 32.0 * u * u;
}

// The Espenak and Meeus era polynomials, the parabola outside them.
constexpr double EraFitSeconds(double y) {
  // The tests run in ascending order, so each needs only its upper bound, and a boundary year
  // belongs to the later piece: 1700.0 is evaluated by the 1700 to 1800 polynomial. Reordering
  // them would send years to the wrong piece.
  if (y < kDeltaTFitFirstYear) return LongTermParabolaSeconds(y);
  if (y < 500.0) {
    const double u = y / 100.0;
    return 10583.6 +
           u * (-1014.41 +
                u * (33.78311 +
                     u * (-5.952053 + u * (-0.1798452 + u * (0.022174192 + u * 0.0090316521)))));
  }
  if (y < 1600.0) {
    const double u = (y - 1000.0) / 100.0;
    return 1574.2 +
           u * (-556.01 +
                u * (71.23472 +
                     u * (0.319781 + u * (-0.8503463 + u * (-0.005050998 + u * 0.0083572073)))));
  }
  if (y < 1700.0) {
    // The table's first year falls in this piece: t = 20 gives 120 - 19.616 - 6.128 + 1.122 =
    // 95.38 s, from which kFirstOffsetSeconds is derived.
    const double t = y - 1600.0;
    return 120.0 + t * (-0.9808 + t * (-0.01532 + t / 7129.0));
  }
  if (y < 1800.0) {
    const double t = y - 1700.0;
    return 8.83 + t * (0.1603 + t * (-0.0059285 + t * (0.00013336 - t / 1174000.0)));
  }
  if (y < 1860.0) {
    const double t = y - 1800.0;
    return 13.72 +
           t * (-0.332447 +
                t * (0.0068612 +
                     t * (0.0041116 +
                          t * (-0.00037436 +
                               t * (0.0000121272 + t * (-0.0000001699 + t * 0.000000000875))))));
  }
  if (y < 1900.0) {
    const double t = y - 1860.0;
    return 7.62 +
           t * (0.5737 + t * (-0.251754 + t * (0.01680668 + t * (-0.0004473624 + t / 233174.0))));
  }
  if (y < 1920.0) {
    const double t = y - 1900.0;
    return -2.79 + t * (1.494119 + t * (-0.0598939 + t * (0.0061966 - t * 0.000197)));
  }
  if (y < 1941.0) {
    const double t = y - 1920.0;
    return 21.20 + t * (0.84493 + t * (-0.076100 + t * 0.0020936));
  }
  if (y < 1961.0) {
    // The origin lies inside the era rather than at its start, so t is negative for the earlier
    // years: -9 at 1941. The next two pieces do the same from 1975 and 2000.
    const double t = y - 1950.0;
    return 29.07 + t * (0.407 + t * (-1.0 / 233.0 + t / 2547.0));
  }
  if (y < 1986.0) {
    const double t = y - 1975.0;
    return 45.45 + t * (1.067 + t * (-1.0 / 260.0 - t / 718.0));
  }
  if (y < 2005.0) {
    const double t = y - 2000.0;
    return 63.86 +
           t * (0.3345 +
                t * (-0.060374 + t * (0.0017275 + t * (0.000651814 + t * 0.00002373599))));
  }
  if (y < 2050.0) {
    const double t = y - 2000.0;
    return 62.92 + t * (0.32217 + t * 0.005589);
  }
  if (y <= kDeltaTFitLastYear) {
    // The linear term bridges the projection and the bare parabola. At 2050 it takes off 56.28 s,
    // leaving 149.28 - 56.28 = 93.00 s, which the preceding piece also reaches there; at 2150 it
    // is zero.
    return LongTermParabolaSeconds(y) - 0.5628 * (kDeltaTFitLastYear - y);
  }
  // Reached for years after 2150 and also for NaN, which fails every comparison above and comes
  // out as NaN.
  return LongTermParabolaSeconds(y);
}

// The table less the polynomial at the table's first and last years: the offsets that fade
// over kDeltaTJoinYears outside it (about +25.6 s and -6.0 s).
constexpr double kFirstOffsetSeconds =
    kBiennialSeconds[0] - EraFitSeconds(kDeltaTObservedFirstYear);
// 69.11 - 75.07 = -5.96 s. Being computed from the table and the polynomial, it follows any change
// to either.
constexpr double kLastOffsetSeconds =
    kAnnualSeconds[kAnnualCount - 1] - EraFitSeconds(kDeltaTObservedLastYear);

// Linear between the neighbouring values of the table; y within the table's years.
double ObservedSeconds(double y) {
  // For 1901.0, steps is 140.5, so the result lies halfway between -2.8 (1900) and -0.1 (1902):
  // -1.45 s.
  if (y < kAnnualFirstYear) {
    const double steps = (y - kBiennialFirstYear) / kBiennialStepYears;
    // The cast drops the fraction, which equals rounding down only because y is at least 1620;
    // DeltaTSeconds checks that before calling.
    const int i = static_cast<int>(steps);
    const double before = kBiennialSeconds[i];
    // The interval from 1972 to 1974 spans both tables: 1973.0 gives the mean of 42.2 and 44.48,
    // 43.34 s.
    const double after = i + 1 < kBiennialCount ? kBiennialSeconds[i + 1] : kAnnualSeconds[0];
    return before + (after - before) * (steps - i);
  }
  const double steps = y - kAnnualFirstYear;
  const int i = static_cast<int>(steps);
  // At exactly 2026.0 the index is 52, the last entry, and reading entry i + 1 would run past the
  // array.
  if (i >= kAnnualCount - 1) return kAnnualSeconds[kAnnualCount - 1];
  return kAnnualSeconds[i] + (kAnnualSeconds[i + 1] - kAnnualSeconds[i]) * (steps - i);
}

}  // namespace

bool DeltaTFitCovers(double y) { return y >= kDeltaTFitFirstYear && y <= kDeltaTFitLastYear; }

double DeltaTFitSeconds(double y) { return EraFitSeconds(y); }

double DeltaTSeconds(double y) {
  // Both ends are inclusive, so the table's own value is returned at 1620.0 and 2026.0, where the
  // faded offset outside starts from the same value.
  if (y >= kDeltaTObservedFirstYear && y <= kDeltaTObservedLastYear) return ObservedSeconds(y);
  const double fit = EraFitSeconds(y);
  // The share of the offset still left: 1 at the table's end, 0 kDeltaTJoinYears away.
  const bool before = y < kDeltaTObservedFirstYear;
  const double yearsOut = before ? kDeltaTObservedFirstYear - y : y - kDeltaTObservedLastYear;
  // For 2076.0, 50 years out, the share is 0.5: the fit of 148.07 s plus half of -5.96 s gives
  // 145.09 s.
  const double share = 1.0 - yearsOut / kDeltaTJoinYears;
  // Beyond 100 years the share turns negative and would add the offset with its sign reversed. The
  // negated test also catches a NaN share.
  if (!(share > 0.0)) return fit;
  return fit + share * (before ? kFirstOffsetSeconds : kLastOffsetSeconds);
}

}  // namespace zenthra
