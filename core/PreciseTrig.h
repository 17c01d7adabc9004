// SPDX-License-Identifier: MIT
// Sine and cosine of radians for the precise model's periodic series: a few hundred terms per
// evaluation, so the library's general-purpose functions would dominate the cost of a day.
// The argument is reduced by quarter (or half) turns with a two-part pi/2 (or pi) and the
// remainder goes through Taylor polynomials whose first omitted terms are below 5e-17: results
// lie within a few units in the last place of the exact values for the arguments the series
// produce (|x| below about 1.6e6 radians; beyond, the reduction loses exactness slowly).
// Branch-free, so that the terms' unpredictable quadrants cost nothing.
//
// Each function is written once over its lane type: a double, or two doubles at once for the
// series' terms taken in pairs. The pairs are the compiler's vector type where GCC or clang
// compile (both lanes of each SSE2 instruction at work); elsewhere, or when the build defines
// ZENTHRA_NO_VECTOR_EXTENSION, they are TScalarDouble2, two plain doubles taken lane by lane.
// Both do the same operations in the same order in each lane and so give the same bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <iterator>

#include "core/Polynomial.h"

#if defined(__GNUC__) && !defined(ZENTHRA_NO_VECTOR_EXTENSION)
#define ZENTHRA_VECTOR_LANES 1
#else
#define ZENTHRA_VECTOR_LANES 0
#endif

namespace zenthra {

template <typename T>
struct TSinCosOf {
  T Sin{};
  T Cos{};
};
using TSinCos = TSinCosOf<double>;

namespace precise_trig {

// Quarter turns: 2 / pi, and pi/2 split so that k x kHalfPiHi is exact for whole k below 2^20 in
// magnitude.
inline constexpr double kTwoOverPi = 0.63661977236758134308;
inline constexpr double kHalfPiHi = 0x1.921fb544p+0;
inline constexpr double kHalfPiLo = 0x1.0b4611a626331p-34;
// Half turns: the same constants scaled by a power of two, which is exact.
inline constexpr double kOneOverPi = kTwoOverPi / 2.0;
inline constexpr double kPiHi = 2.0 * kHalfPiHi;
inline constexpr double kPiLo = 2.0 * kHalfPiLo;
// Adding and subtracting 1.5 x 2^52 rounds a value below 2^51 to the nearest whole number,
// which then stands in the low bits of the sum.
inline constexpr double kRoundShift = 0x1.8p52;

// Taylor coefficients in r^2: the sine is r + r z (kSin[0] + z (kSin[1] + ...)), z = r^2, with
// kSin[n - 1] = (-1)^n / (2n + 1)!; the cosine is kCos[0] + z (kCos[1] + ...) with
// kCos[n] = (-1)^n / (2n)!.
inline constexpr double kSin[] = {
    -1.0 / 6.0,
    1.0 / 120.0,
    -1.0 / 5040.0,
    1.0 / 362880.0,
    -1.0 / 39916800.0,
    1.0 / 6227020800.0,
    -1.0 / 1307674368000.0,
};
inline constexpr double kCos[] = {
    1.0,
    -1.0 / 2.0,
    1.0 / 24.0,
    -1.0 / 720.0,
    1.0 / 40320.0,
    -1.0 / 3628800.0,
    1.0 / 479001600.0,
    -1.0 / 87178291200.0,
    1.0 / 20922789888000.0,
    -1.0 / 6402373705728000.0,
    1.0 / 2432902008176640000.0,
};
// Within a quarter turn, |r| <= pi/4, the sine's terms to r^15 and the cosine's to r^16; within
// half a turn, |r| <= pi/2, the cosine's to r^20.
inline constexpr std::size_t kSinTerms = 7;
inline constexpr std::size_t kQuarterTurnCosTerms = 9;
inline constexpr std::size_t kHalfTurnCosTerms = 11;
static_assert(std::size(kSin) == kSinTerms && std::size(kCos) == kHalfTurnCosTerms);

// The templates below are declared inline, which templates need not be: GCC's inliner weighs the
// word, and each must vanish into the series' loops (called out of line, they add a sixth to the
// instructions of a precise day).

// The unsigned integer of a lane type's width, lane for lane.
template <typename T>
struct TLaneBits;
template <>
struct TLaneBits<double> {
  using Type = uint64_t;
};

template <typename T>
inline typename TLaneBits<T>::Type BitsOf(T v) {
  typename TLaneBits<T>::Type b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

template <typename T>
inline T DoublesOf(typename TLaneBits<T>::Type b) {
  T v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// sin x and cos x in every lane of x, reduced by quarter turns.
template <typename T>
inline TSinCosOf<T> SinCosLanes(T x) {
  using TBits = typename TLaneBits<T>::Type;
  const T shifted = x * kTwoOverPi + kRoundShift;
  const T k = shifted - kRoundShift;
  const TBits quadrant = BitsOf(shifted) & 3u;
  const T r = (x - k * kHalfPiHi) - k * kHalfPiLo;
  const T z = r * r;
  const T s = r + r * z * HornerOf<kSinTerms>(z, kSin);
  const T c = HornerOf<kQuarterTurnCosTerms>(z, kCos);
  // Quadrant q turns (sin r, cos r) into (sin x, cos x): q 1 swaps them, q 2 negates both.
  // Selected by bit masks rather than branches: the quadrants of a series' terms follow no
  // pattern a branch predictor could learn.
  const TBits sBits = BitsOf(s);
  const TBits cBits = BitsOf(c);
  const TBits swapMask = TBits{} - (quadrant & 1u);
  constexpr unsigned kSignShift = 62;  // (q & 2) << 62 is the sign bit
  const TBits sinBits =
      ((sBits & ~swapMask) | (cBits & swapMask)) ^ ((quadrant & 2u) << kSignShift);
  const TBits cosBits =
      ((cBits & ~swapMask) | (sBits & swapMask)) ^ (((quadrant + 1u) & 2u) << kSignShift);
  return {DoublesOf<T>(sinBits), DoublesOf<T>(cosBits)};
}

// cos x in every lane of x with one polynomial, reduced by half turns.
template <typename T>
inline T SeriesCosLanes(T x) {
  const T shifted = x * kOneOverPi + kRoundShift;
  const T k = shifted - kRoundShift;
  const T r = (x - k * kPiHi) - k * kPiLo;
  const T z = r * r;
  const T c = HornerOf<kHalfTurnCosTerms>(z, kCos);
  // An odd number of half turns negates the cosine.
  return DoublesOf<T>(BitsOf(c) ^ ((BitsOf(shifted) & 1u) << 63));
}

}  // namespace precise_trig

// SinCosRad(x) == {sin x, cos x} for x in radians; SinCosRad(1e5).Sin == 0.0357487979720165...
inline TSinCos SinCosRad(double x) { return precise_trig::SinCosLanes(x); }

// SeriesCos(x) == cos x for x in radians, with one polynomial: the VSOP87 terms need no sine.
// Reduced by half turns, |r| <= pi/2; the first omitted Taylor term is below 2e-17.
inline double SeriesCos(double x) { return precise_trig::SeriesCosLanes(x); }

namespace precise_trig {
// atan(k / 8) for k = 0 to 8, the anchors of Atan2Rad's reduction.
inline const double* AtanEighths() {
  static const double kTable[9] = {std::atan(0.0),       std::atan(0.125), std::atan(0.25),
                                   std::atan(0.375),     std::atan(0.5),   std::atan(0.625),
                                   std::atan(0.75),      std::atan(0.875), std::atan(1.0)};
  return kTable;
}
}  // namespace precise_trig

// Atan2Rad(y, x) == atan2(y, x), within a few units in the last place: the smaller magnitude
// over the larger, t in [0, 1], is brought near its nearest eighth c by atan t = atan c +
// atan((t - c) / (1 + t c)), the remainder below 1/16 in magnitude goes through atan's series to
// the 15th power (the next term below 4e-20), and the octant is restored. Both zero, either not
// finite or not a number: the library's atan2.
inline double Atan2Rad(double y, double x) {
  constexpr double kHalfPi = 1.57079632679489661923;
  constexpr double kPi = 3.14159265358979323846;
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  const bool steep = ay > ax;
  const double t = steep ? ax / ay : ay / ax;
  if (!(t >= 0.0 && t <= 1.0) || !(std::fabs(ax + ay) < 1e300)) return std::atan2(y, x);
  const int k = static_cast<int>(t * 8.0 + 0.5);
  const double c = 0.125 * k;
  const double u = (t - c) / (1.0 + t * c);
  const double z = u * u;
  const double series =
      u + u * z * (-1.0 / 3.0 +
                   z * (1.0 / 5.0 +
                        z * (-1.0 / 7.0 +
                             z * (1.0 / 9.0 +
                                  z * (-1.0 / 11.0 + z * (1.0 / 13.0 - z * (1.0 / 15.0)))))));
  double r = precise_trig::AtanEighths()[k] + series;
  if (steep) r = kHalfPi - r;
  if (std::signbit(x)) r = kPi - r;
  return std::signbit(y) ? -r : r;
}

// Two doubles taken lane by lane, each operation the double one in each lane: the plain form of
// a pair of terms.
struct TScalarDouble2 {
  double Lane[2];

  double operator[](std::size_t i) const { return Lane[i]; }
  friend TScalarDouble2 operator+(TScalarDouble2 a, TScalarDouble2 b) {
    return {a.Lane[0] + b.Lane[0], a.Lane[1] + b.Lane[1]};
  }
  friend TScalarDouble2 operator-(TScalarDouble2 a, TScalarDouble2 b) {
    return {a.Lane[0] - b.Lane[0], a.Lane[1] - b.Lane[1]};
  }
  friend TScalarDouble2 operator*(TScalarDouble2 a, TScalarDouble2 b) {
    return {a.Lane[0] * b.Lane[0], a.Lane[1] * b.Lane[1]};
  }
  friend TScalarDouble2 operator*(TScalarDouble2 a, double b) {
    return {a.Lane[0] * b, a.Lane[1] * b};
  }
  TScalarDouble2& operator+=(TScalarDouble2 b) { return *this = *this + b; }
  TScalarDouble2& operator-=(TScalarDouble2 b) { return *this = *this - b; }
};

inline TSinCosOf<TScalarDouble2> SinCosRad2(TScalarDouble2 x) {
  const TSinCos a = SinCosRad(x.Lane[0]);
  const TSinCos b = SinCosRad(x.Lane[1]);
  return {{a.Sin, b.Sin}, {a.Cos, b.Cos}};
}

inline TScalarDouble2 SeriesCos2(TScalarDouble2 x) {
  return {SeriesCos(x.Lane[0]), SeriesCos(x.Lane[1])};
}

#if ZENTHRA_VECTOR_LANES
using TVectorDouble2 = double __attribute__((vector_size(16)));
using TVectorBits2 = uint64_t __attribute__((vector_size(16)));

namespace precise_trig {
template <>
struct TLaneBits<TVectorDouble2> {
  using Type = TVectorBits2;
};
}  // namespace precise_trig

inline TSinCosOf<TVectorDouble2> SinCosRad2(TVectorDouble2 x) {
  return precise_trig::SinCosLanes(x);
}

inline TVectorDouble2 SeriesCos2(TVectorDouble2 x) { return precise_trig::SeriesCosLanes(x); }

// The pairs the series take their terms in.
using TDouble2 = TVectorDouble2;
#else
using TDouble2 = TScalarDouble2;
#endif

// SinCosRad2(x) and SeriesCos2(x) give SinCosRad and SeriesCos of each lane.
using TSinCos2 = TSinCosOf<TDouble2>;

}  // namespace zenthra
