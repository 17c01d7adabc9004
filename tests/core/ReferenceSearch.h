// SPDX-License-Identifier: MIT
// The independent references' searches over a date's clock hours (tests/core/ErfaSun.cpp,
// tests/core/ErfaMoon.cpp): plain bisection for a crossing and golden-section search for an
// extreme, slow and simple on purpose, nothing of the models' own Newton steps.
#pragma once

#include <cmath>

namespace zenthra::testing {

// Bisection on f between a and b, where f changes sign, to an interval of `tolerance` hours.
template <typename F>
double Bisect(double a, double b, double tolerance, F f) {
  const bool aNegative = f(a) < 0;
  while (b - a > tolerance) {
    const double m = 0.5 * (a + b);
    if ((f(m) < 0) == aNegative) {
      a = m;
    } else {
      b = m;
    }
  }
  return 0.5 * (a + b);
}

// Golden-section search for the clock hours in [a, b] where f is greatest, to an interval of
// `tolerance` hours.
template <typename F>
double GoldenSectionMaximum(double a, double b, double tolerance, F f) {
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double x1 = b - ratio * (b - a);
  double x2 = a + ratio * (b - a);
  double f1 = f(x1);
  double f2 = f(x2);
  while (b - a > tolerance) {
    if (f1 > f2) {
      b = x2;
      x2 = x1;
      f2 = f1;
      x1 = b - ratio * (b - a);
      f1 = f(x1);
    } else {
      a = x1;
      x1 = x2;
      f1 = f2;
      x2 = a + ratio * (b - a);
      f2 = f(x2);
    }
  }
  return 0.5 * (a + b);
}

}  // namespace zenthra::testing
