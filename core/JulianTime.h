// SPDX-License-Identifier: MIT
// The time scales both precise models (the sun's, core/PreciseSun.h, and the moon's,
// core/Moon.h) count in: the Julian Day split into its 0h and the fraction of the day, the
// mean sidereal time at Greenwich, the decimal year Delta T is taken at, the reduction of
// angles to a turn, and the checks of their inputs.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/DateSerial.h"
#include "core/Errors.h"
#include "core/Units.h"

namespace zenthra::julian {

inline constexpr double kHalfTurnDeg = 180.0;
inline constexpr double kJ2000Jd = 2451545.0;         // 2000 January 1, 12h TT
inline constexpr double kJ2000NewYearJd = 2451544.5;  // 2000 January 1, 0h
inline constexpr double kDaysPerJulianCentury = 36525.0;
inline constexpr double kDaysPerGregorianYear = 365.2425;
// Mean sidereal time (Meeus 12.4): degrees at J2000.0, per day of UT beyond whole turns, and
// the century terms.
inline constexpr double kGmstAtJ2000Deg = 280.46061837;
inline constexpr double kGmstExcessDegPerDay = 0.98564736629;
inline constexpr double kGmstT2Deg = 0.000387933;
inline constexpr double kGmstT3Divisor = 38710000.0;

// Into [0, 360), by whole turns (floor rather than fmod, which costs a hundred nanoseconds
// here; and the reciprocal's product rather than a division, which the guards below keep in
// range where the two would differ by a turn).
inline constexpr double kTurnsPerDeg = 1.0 / kDegPerTurnDouble;
// The whole turns below a count of turns: by the integer conversion, which the processor does
// in one instruction where the library's floor takes a score, within the range where it is
// exact (every double beyond 2^52 is whole already).
inline double WholeTurnsBelow(double turns) {
  constexpr double kExactIntegers = 4503599627370496.0;  // 2^52
  if (!(std::fabs(turns) < kExactIntegers)) return std::floor(turns);
  const double k = static_cast<double>(static_cast<int64_t>(turns));
  return k > turns ? k - 1.0 : k;
}

inline double WrapDeg360(double deg) {
  const double r = deg - kDegPerTurnDouble * WholeTurnsBelow(deg * kTurnsPerDeg);
  return r >= kDegPerTurnDouble ? 0.0 : (r < 0 ? 0.0 : r);
}

// Into [-180, 180).
inline double WrapDeg180(double deg) { return WrapDeg360(deg + kHalfTurnDeg) - kHalfTurnDeg; }

inline double RequireFinite(double v) {
  if (!std::isfinite(v)) RaiseInvalidOp();
  return v;
}

// A Gregorian date of years 1 to 9999, as the date serial takes it: any other raises "Invalid
// argument to date encode".
inline void RequireCivilDate(const TCivilDate& d) { EncodeDateSerial(d.Year, d.Month, d.Day); }

// A Julian Day at 0h UT plus a day fraction: the fraction stays exact apart from its own
// rounding, which a single Julian Day near 2.45 million would coarsen to 40 microseconds.
struct TJulianInstant {
  double Jd0 = 0;          // a Julian Day at 0h UT (a whole number and one half)
  double DayFraction = 0;  // days of UT after Jd0, any sign and size
  double Jd() const { return Jd0 + DayFraction; }
};

inline TJulianInstant SplitJulianDay(double jd) {
  const double jd0 = std::floor(jd - 0.5) + 0.5;
  return {jd0, jd - jd0};
}

inline double DecimalYearOf(double jd) {
  return 2000.0 + (jd - kJ2000NewYearJd) / kDaysPerGregorianYear;
}

// Mean sidereal time at Greenwich in degrees, 0 to 360 (Meeus 12.4). The product of
// 360.98564736629 with the days d0 + f from J2000.0 is formed as 360 d0 + 360 f plus the
// excess over whole turns: d0, from 0h UT to J2000.0's noon, is a whole number and one half,
// so 360 d0 is half a turn modulo whole turns and the large product never rounds.
inline double MeanSiderealDeg(const TJulianInstant& t) {
  const double d0 = t.Jd0 - kJ2000Jd;
  const double d = d0 + t.DayFraction;
  const double c = d / kDaysPerJulianCentury;
  const double theta = kGmstAtJ2000Deg + kHalfTurnDeg + kDegPerTurnDouble * t.DayFraction +
                       kGmstExcessDegPerDay * d + c * c * (kGmstT2Deg - c / kGmstT3Divisor);
  return WrapDeg360(theta);
}

}  // namespace zenthra::julian
