// SPDX-License-Identifier: MIT
// The polynomials of the precise model's series: the third-order Taylor polynomial that carries a
// series' value and derivatives at one instant to the instants around it.
#pragma once

namespace zenthra {

// The value d away from an instant where a quantity, its rate, acceleration and jerk are known:
// value + rate d + acceleration d^2 / 2 + jerk d^3 / 6, d in the derivatives' unit of time.
// TaylorAt(1.0, 2.0, 6.0, 12.0, 0.5) == 3.0
inline double TaylorAt(double value, double rate, double acceleration, double jerk, double d) {
  return value + d * (rate + d * (acceleration / 2.0 + d * jerk / 6.0));
}

}  // namespace zenthra
