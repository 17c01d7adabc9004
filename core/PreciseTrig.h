// SPDX-License-Identifier: MIT
// Sine and cosine of radians for the precise model's periodic series: a few hundred terms per
// evaluation, so the library's general-purpose functions would dominate the cost of a day.
// The argument is reduced by quarter (or half) turns with a two-part pi/2 (or pi) and the
// remainder goes through Taylor polynomials whose first omitted terms are below 5e-17: results
// lie within a few units in the last place of the exact values for the arguments the series
// produce (|x| below about 1.6e6 radians; beyond, the reduction loses exactness slowly).
// Branch-free, so that the terms' unpredictable quadrants cost nothing.
#pragma once

#include <cstdint>
#include <cstring>

namespace zenthra {

struct TSinCos {
  double Sin = 0;
  double Cos = 0;
};

// SinCosRad(x) == {sin x, cos x} for x in radians; SinCosRad(1e5).Sin == 0.0357487979720165...
inline TSinCos SinCosRad(double x) {
  constexpr double kTwoOverPi = 0.63661977236758134308;
  // pi/2 split so that k x kHalfPiHi is exact for whole k below 2^20 in magnitude.
  constexpr double kHalfPiHi = 0x1.921fb544p+0;
  constexpr double kHalfPiLo = 0x1.0b4611a626331p-34;
  // Adding and subtracting 1.5 x 2^52 rounds a value below 2^51 to the nearest whole number,
  // which then stands in the low bits of the sum.
  constexpr double kRoundShift = 0x1.8p52;
  // Taylor coefficients (-1)^n / (2n + 1)! and (-1)^n / (2n)!.
  constexpr double kS3 = -1.0 / 6.0;
  constexpr double kS5 = 1.0 / 120.0;
  constexpr double kS7 = -1.0 / 5040.0;
  constexpr double kS9 = 1.0 / 362880.0;
  constexpr double kS11 = -1.0 / 39916800.0;
  constexpr double kS13 = 1.0 / 6227020800.0;
  constexpr double kS15 = -1.0 / 1307674368000.0;
  constexpr double kC2 = -1.0 / 2.0;
  constexpr double kC4 = 1.0 / 24.0;
  constexpr double kC6 = -1.0 / 720.0;
  constexpr double kC8 = 1.0 / 40320.0;
  constexpr double kC10 = -1.0 / 3628800.0;
  constexpr double kC12 = 1.0 / 479001600.0;
  constexpr double kC14 = -1.0 / 87178291200.0;
  constexpr double kC16 = 1.0 / 20922789888000.0;

  const double shifted = x * kTwoOverPi + kRoundShift;
  const double k = shifted - kRoundShift;
  uint64_t bits = 0;
  std::memcpy(&bits, &shifted, sizeof bits);
  const unsigned quadrant = static_cast<unsigned>(bits) & 3u;

  const double r = (x - k * kHalfPiHi) - k * kHalfPiLo;
  const double z = r * r;
  const double s =
      r + r * z * (kS3 + z * (kS5 + z * (kS7 + z * (kS9 + z * (kS11 + z * (kS13 + z * kS15))))));
  const double c =
      1.0 +
      z * (kC2 + z * (kC4 + z * (kC6 + z * (kC8 + z * (kC10 + z * (kC12 + z * (kC14 + z * kC16)))))));
  // Quadrant q turns (sin r, cos r) into (sin x, cos x): q 1 swaps them, q 2 negates both.
  // Selected by bit masks rather than branches: the quadrants of a series' terms follow no
  // pattern a branch predictor could learn.
  uint64_t sBits = 0;
  uint64_t cBits = 0;
  std::memcpy(&sBits, &s, sizeof sBits);
  std::memcpy(&cBits, &c, sizeof cBits);
  const uint64_t swapMask = uint64_t{0} - static_cast<uint64_t>(quadrant & 1u);
  constexpr unsigned kSignShift = 62;  // (q & 2) << 62 is the sign bit
  const uint64_t sinSign = static_cast<uint64_t>(quadrant & 2u) << kSignShift;
  const uint64_t cosSign = static_cast<uint64_t>((quadrant + 1u) & 2u) << kSignShift;
  const uint64_t sinBits = ((sBits & ~swapMask) | (cBits & swapMask)) ^ sinSign;
  const uint64_t cosBits = ((cBits & ~swapMask) | (sBits & swapMask)) ^ cosSign;
  TSinCos out;
  std::memcpy(&out.Sin, &sinBits, sizeof sinBits);
  std::memcpy(&out.Cos, &cosBits, sizeof cosBits);
  return out;
}

// SeriesCos(x) == cos x for x in radians, with one polynomial: the VSOP87 terms need no sine.
// Reduced by half turns, |r| <= pi/2; the first omitted Taylor term is below 2e-17.
inline double SeriesCos(double x) {
  constexpr double kOneOverPi = 0.31830988618379067154;
  // pi split so that k x kPiHi is exact for whole k below 2^20 in magnitude.
  constexpr double kPiHi = 0x1.921fb544p+1;
  constexpr double kPiLo = 0x1.0b4611a626331p-33;
  constexpr double kRoundShift = 0x1.8p52;
  constexpr double kC2 = -1.0 / 2.0;
  constexpr double kC4 = 1.0 / 24.0;
  constexpr double kC6 = -1.0 / 720.0;
  constexpr double kC8 = 1.0 / 40320.0;
  constexpr double kC10 = -1.0 / 3628800.0;
  constexpr double kC12 = 1.0 / 479001600.0;
  constexpr double kC14 = -1.0 / 87178291200.0;
  constexpr double kC16 = 1.0 / 20922789888000.0;
  constexpr double kC18 = -1.0 / 6402373705728000.0;
  constexpr double kC20 = 1.0 / 2432902008176640000.0;

  const double shifted = x * kOneOverPi + kRoundShift;
  const double k = shifted - kRoundShift;
  uint64_t bits = 0;
  std::memcpy(&bits, &shifted, sizeof bits);
  const double r = (x - k * kPiHi) - k * kPiLo;
  const double z = r * r;
  const double c =
      1.0 +
      z * (kC2 +
           z * (kC4 +
                z * (kC6 +
                     z * (kC8 +
                          z * (kC10 +
                               z * (kC12 + z * (kC14 + z * (kC16 + z * (kC18 + z * kC20)))))))));
  // An odd number of half turns negates the cosine.
  uint64_t cBits = 0;
  std::memcpy(&cBits, &c, sizeof cBits);
  cBits ^= (bits & 1u) << 63;
  double out = 0;
  std::memcpy(&out, &cBits, sizeof out);
  return out;
}

// Two lanes at once, for the series' terms taken in pairs: the same arithmetic as SinCosRad and
// SeriesCos in the compiler's vector types (GCC and clang), which puts both lanes of each SSE2
// instruction to work.
using TDouble2 = double __attribute__((vector_size(16)));
using TBits2 = uint64_t __attribute__((vector_size(16)));

struct TSinCos2 {
  TDouble2 Sin;
  TDouble2 Cos;
};

inline TBits2 BitsOf(TDouble2 v) {
  TBits2 b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

inline TDouble2 DoublesOf(TBits2 b) {
  TDouble2 v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

inline TSinCos2 SinCosRad2(TDouble2 x) {
  constexpr double kTwoOverPi = 0.63661977236758134308;
  constexpr double kHalfPiHi = 0x1.921fb544p+0;
  constexpr double kHalfPiLo = 0x1.0b4611a626331p-34;
  constexpr double kRoundShift = 0x1.8p52;
  constexpr double kS3 = -1.0 / 6.0;
  constexpr double kS5 = 1.0 / 120.0;
  constexpr double kS7 = -1.0 / 5040.0;
  constexpr double kS9 = 1.0 / 362880.0;
  constexpr double kS11 = -1.0 / 39916800.0;
  constexpr double kS13 = 1.0 / 6227020800.0;
  constexpr double kS15 = -1.0 / 1307674368000.0;
  constexpr double kC2 = -1.0 / 2.0;
  constexpr double kC4 = 1.0 / 24.0;
  constexpr double kC6 = -1.0 / 720.0;
  constexpr double kC8 = 1.0 / 40320.0;
  constexpr double kC10 = -1.0 / 3628800.0;
  constexpr double kC12 = 1.0 / 479001600.0;
  constexpr double kC14 = -1.0 / 87178291200.0;
  constexpr double kC16 = 1.0 / 20922789888000.0;

  const TDouble2 shifted = x * kTwoOverPi + kRoundShift;
  const TDouble2 k = shifted - kRoundShift;
  const TBits2 quadrant = BitsOf(shifted) & 3u;
  const TDouble2 r = (x - k * kHalfPiHi) - k * kHalfPiLo;
  const TDouble2 z = r * r;
  const TDouble2 s =
      r + r * z * (kS3 + z * (kS5 + z * (kS7 + z * (kS9 + z * (kS11 + z * (kS13 + z * kS15))))));
  const TDouble2 c =
      1.0 +
      z * (kC2 + z * (kC4 + z * (kC6 + z * (kC8 + z * (kC10 + z * (kC12 + z * (kC14 + z * kC16)))))));
  const TBits2 sBits = BitsOf(s);
  const TBits2 cBits = BitsOf(c);
  const TBits2 swapMask = TBits2{0, 0} - (quadrant & 1u);
  constexpr unsigned kSignShift = 62;
  const TBits2 sinBits = ((sBits & ~swapMask) | (cBits & swapMask)) ^ ((quadrant & 2u) << kSignShift);
  const TBits2 cosBits =
      ((cBits & ~swapMask) | (sBits & swapMask)) ^ (((quadrant + 1u) & 2u) << kSignShift);
  return {DoublesOf(sinBits), DoublesOf(cosBits)};
}

inline TDouble2 SeriesCos2(TDouble2 x) {
  constexpr double kOneOverPi = 0.31830988618379067154;
  constexpr double kPiHi = 0x1.921fb544p+1;
  constexpr double kPiLo = 0x1.0b4611a626331p-33;
  constexpr double kRoundShift = 0x1.8p52;
  constexpr double kC2 = -1.0 / 2.0;
  constexpr double kC4 = 1.0 / 24.0;
  constexpr double kC6 = -1.0 / 720.0;
  constexpr double kC8 = 1.0 / 40320.0;
  constexpr double kC10 = -1.0 / 3628800.0;
  constexpr double kC12 = 1.0 / 479001600.0;
  constexpr double kC14 = -1.0 / 87178291200.0;
  constexpr double kC16 = 1.0 / 20922789888000.0;
  constexpr double kC18 = -1.0 / 6402373705728000.0;
  constexpr double kC20 = 1.0 / 2432902008176640000.0;

  const TDouble2 shifted = x * kOneOverPi + kRoundShift;
  const TDouble2 k = shifted - kRoundShift;
  const TDouble2 r = (x - k * kPiHi) - k * kPiLo;
  const TDouble2 z = r * r;
  const TDouble2 c =
      1.0 +
      z * (kC2 +
           z * (kC4 +
                z * (kC6 +
                     z * (kC8 +
                          z * (kC10 +
                               z * (kC12 + z * (kC14 + z * (kC16 + z * (kC18 + z * kC20)))))))));
  const TBits2 bits =
      BitsOf(c) ^ ((BitsOf(shifted) & 1u) << 63);
  return DoublesOf(bits);
}

}  // namespace zenthra
