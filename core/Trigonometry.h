// SPDX-License-Identifier: MIT
// Trigonometry of the solar model: sine, cosine and tangent of degrees and of radians in extended
// precision, and the inverse cosine and sine.
#pragma once

namespace zenthra {

// Degree trigonometry in extended precision. CosD and SinD convert with 0.01745329251994 (the
// thirteen-digit factor the model was fitted with), TanD with pi/180; the two differ by a
// relative 1.9e-13, so CosD(90) is about 2.97e-13, not 0. Radian arguments of 2^63 or more in
// magnitude give 0 from CosD and SinD and raise "Invalid floating point operation" from TanD.
constexpr long double kCosSinDegToRad = 0.01745329251994L;
constexpr long double kTanDegToRad = 0.017453292519943295769L;
long double CosD(long double degrees);
// Sine, cosine and tangent of radians in extended precision, within an ulp or so of the exact
// value; the solar model's own radian functions.
long double SinRad(long double radians);
long double CosRad(long double radians);
long double TanRad(long double radians);
long double SinD(long double degrees);
long double TanD(long double degrees);

// Inverse cosine and sine in radians, computed as atan2(sqrt(1 - x^2), x) and
// atan2(x, sqrt(1 - x^2)). An argument outside [-1, 1] (or NaN) raises "Invalid floating point
// operation".
long double CheckedArcCos(long double x);
long double CheckedArcSin(long double x);

// The same with the argument first clamped into [-1, 1]: for the model's cosines whose rounding
// may step a hair past the unit circle. NaN still raises "Invalid floating point operation".
long double ClampedArcCos(long double x);
long double ClampedArcSin(long double x);

}  // namespace zenthra
