// SPDX-License-Identifier: MIT
// The constants of angle and time, in one place. The extended values serve the closed formulas,
// the report, the plots and the front ends; the double values the precise model's double
// arithmetic, pi rounded to a double first, so that each computes in its own width.
#pragma once

#include <cstdint>

namespace zenthra {

// Angles.
inline constexpr long double kPi = 3.14159265358979323846264338327950288L;
inline constexpr long double kTwoPi = 2 * kPi;
inline constexpr long double kDegToRad = kPi / 180;
inline constexpr long double kRadToDeg = 180 / kPi;
inline constexpr long double kDegPerTurn = 360;

inline constexpr double kPiDouble = static_cast<double>(kPi);
inline constexpr double kDegToRadDouble = kPiDouble / 180;
inline constexpr double kRadToDegDouble = 180 / kPiDouble;
inline constexpr double kDegPerTurnDouble = 360;

// Time: a day of 24 hours of 60 minutes of 60 seconds; the sun's mean hour angle turns 15
// degrees an hour.
inline constexpr long double kHoursPerDay = 24;
inline constexpr long double kMinutesPerHour = 60;
inline constexpr long double kSecondsPerHour = 3600;
inline constexpr long double kDegPerHour = kDegPerTurn / kHoursPerDay;
inline constexpr int32_t kWholeSecondsPerMinute = 60;
inline constexpr double kHoursPerDayDouble = 24;

}  // namespace zenthra
