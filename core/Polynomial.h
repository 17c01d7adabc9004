// SPDX-License-Identifier: MIT
// The polynomials of the precise model's series: Horner's rule over a table of coefficients, and
// the third-order Taylor polynomial that carries a series' value and derivatives at one instant
// to the instants around it.
#pragma once

#include <cstddef>

namespace zenthra {

// HornerOf<N>(x, c) == c[0] + x (c[1] + x (c[2] + ... + x c[N - 1])) over the first N of the
// coefficients, formed from the innermost product outward; x is a double or a vector of doubles
// (each lane its own polynomial). With c = {1, 3, 5}, HornerOf<3>(2.0, c) == 27.0
template <std::size_t N, std::size_t I = 0, typename T, std::size_t M>
inline T HornerOf(T x, const double (&c)[M]) {
  static_assert(N >= 2 && N <= M, "two coefficients at least, and no more than the table holds");
  if constexpr (I + 2 == N) {
    return c[I] + x * c[I + 1];
  } else {
    return c[I] + x * HornerOf<N, I + 1>(x, c);
  }
}

// The value d away from an instant where a quantity, its rate, acceleration and jerk are known:
// value + rate d + acceleration d^2 / 2 + jerk d^3 / 6, d in the derivatives' unit of time.
// TaylorAt(1.0, 2.0, 6.0, 12.0, 0.5) == 3.0
inline double TaylorAt(double value, double rate, double acceleration, double jerk, double d) {
  return value + d * (rate + d * (acceleration / 2.0 + d * jerk / 6.0));
}

}  // namespace zenthra
