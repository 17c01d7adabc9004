// SPDX-License-Identifier: MIT
#include "core/Vsop87Earth.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "core/Polynomial.h"
#include "core/PreciseTrig.h"

namespace zenthra {

namespace {

// One periodic term A cos(B + C tau): A in 1e-8 radians (longitude, latitude) or 1e-8 AU
// (radius), B in radians, C in radians per Julian millennium.
struct TVsopTerm {
  double A;
  double B;
  double C;
};

// Table A4.2 of the NREL report (Reda and Andreas 2004), series L0 to L5.
constexpr TVsopTerm kL0[] = {
    {175347046.0, 0.0, 0.0},        {3341656.0, 4.6692568, 6283.07585},
    {34894.0, 4.6261, 12566.1517},  {3497.0, 2.7441, 5753.3849},
    {3418.0, 2.8289, 3.5231},       {3136.0, 3.6277, 77713.7715},
    {2676.0, 4.4181, 7860.4194},    {2343.0, 6.1352, 3930.2097},
    {1324.0, 0.7425, 11506.7698},   {1273.0, 2.0371, 529.691},
    {1199.0, 1.1096, 1577.3435},    {990.0, 5.233, 5884.927},
    {902.0, 2.045, 26.298},         {857.0, 3.508, 398.149},
    {780.0, 1.179, 5223.694},       {753.0, 2.533, 5507.553},
    {505.0, 4.583, 18849.228},      {492.0, 4.205, 775.523},
    {357.0, 2.92, 0.067},           {317.0, 5.849, 11790.629},
    {284.0, 1.899, 796.298},        {271.0, 0.315, 10977.079},
    {243.0, 0.345, 5486.778},       {206.0, 4.806, 2544.314},
    {205.0, 1.869, 5573.143},       {202.0, 2.458, 6069.777},
    {156.0, 0.833, 213.299},        {132.0, 3.411, 2942.463},
    {126.0, 1.083, 20.775},         {115.0, 0.645, 0.98},
    {103.0, 0.636, 4694.003},       {102.0, 0.976, 15720.839},
    {102.0, 4.267, 7.114},          {99.0, 6.21, 2146.17},
    {98.0, 0.68, 155.42},           {86.0, 5.98, 161000.69},
    {85.0, 1.3, 6275.96},           {85.0, 3.67, 71430.7},
    {80.0, 1.81, 17260.15},         {79.0, 3.04, 12036.46},
    {75.0, 1.76, 5088.63},          {74.0, 3.5, 3154.69},
    {74.0, 4.68, 801.82},           {70.0, 0.83, 9437.76},
    {62.0, 3.98, 8827.39},          {61.0, 1.82, 7084.9},
    {57.0, 2.78, 6286.6},           {56.0, 4.39, 14143.5},
    {56.0, 3.47, 6279.55},          {52.0, 0.19, 12139.55},
    {52.0, 1.33, 1748.02},          {51.0, 0.28, 5856.48},
    {49.0, 0.49, 1194.45},          {41.0, 5.37, 8429.24},
    {41.0, 2.4, 19651.05},          {39.0, 6.17, 10447.39},
    {37.0, 6.04, 10213.29},         {37.0, 2.57, 1059.38},
    {36.0, 1.71, 2352.87},          {36.0, 1.78, 6812.77},
    {33.0, 0.59, 17789.85},         {30.0, 0.44, 83996.85},
    {30.0, 2.74, 1349.87},          {25.0, 3.16, 4690.48},
};
constexpr TVsopTerm kL1[] = {
    {628331966747.0, 0.0, 0.0},   {206059.0, 2.678235, 6283.07585},
    {4303.0, 2.6351, 12566.1517}, {425.0, 1.59, 3.523},
    {119.0, 5.796, 26.298},       {109.0, 2.966, 1577.344},
    {93.0, 2.59, 18849.23},       {72.0, 1.14, 529.69},
    {68.0, 1.87, 398.15},         {67.0, 4.41, 5507.55},
    {59.0, 2.89, 5223.69},        {56.0, 2.17, 155.42},
    {45.0, 0.4, 796.3},           {36.0, 0.47, 775.52},
    {29.0, 2.65, 7.11},           {21.0, 5.34, 0.98},
    {19.0, 1.85, 5486.78},        {19.0, 4.97, 213.3},
    {17.0, 2.99, 6275.96},        {16.0, 0.03, 2544.31},
    {16.0, 1.43, 2146.17},        {15.0, 1.21, 10977.08},
    {12.0, 2.83, 1748.02},        {12.0, 3.26, 5088.63},
    {12.0, 5.27, 1194.45},        {12.0, 2.08, 4694.0},
    {11.0, 0.77, 553.57},         {10.0, 1.3, 6286.6},
    {10.0, 4.24, 1349.87},        {9.0, 2.7, 242.73},
    {9.0, 5.64, 951.72},          {8.0, 5.3, 2352.87},
    {6.0, 2.65, 9437.76},         {6.0, 4.67, 4690.48},
};
constexpr TVsopTerm kL2[] = {
    {52919.0, 0.0, 0.0},       {8720.0, 1.0721, 6283.0758}, {309.0, 0.867, 12566.152},
    {27.0, 0.05, 3.52},        {16.0, 5.19, 26.3},          {16.0, 3.68, 155.42},
    {10.0, 0.76, 18849.23},    {9.0, 2.06, 77713.77},       {7.0, 0.83, 775.52},
    {5.0, 4.66, 1577.34},      {4.0, 1.03, 7.11},           {4.0, 3.44, 5573.14},
    {3.0, 5.14, 796.3},        {3.0, 6.05, 5507.55},        {3.0, 1.19, 242.73},
    {3.0, 6.12, 529.69},       {3.0, 0.31, 398.15},         {3.0, 2.28, 553.57},
    {2.0, 4.38, 5223.69},      {2.0, 3.75, 0.98},
};
constexpr TVsopTerm kL3[] = {
    {289.0, 5.844, 6283.076}, {35.0, 0.0, 0.0},       {17.0, 5.49, 12566.15},
    {3.0, 5.2, 155.42},       {1.0, 4.72, 3.52},      {1.0, 5.3, 18849.23},
    {1.0, 5.97, 242.73},
};
constexpr TVsopTerm kL4[] = {
    {114.0, 3.142, 0.0}, {8.0, 4.13, 6283.08}, {1.0, 3.84, 12566.15},
};
constexpr TVsopTerm kL5[] = {
    {1.0, 3.14, 0.0},
};

// Series B0 and B1.
constexpr TVsopTerm kB0[] = {
    {280.0, 3.199, 84334.662}, {102.0, 5.422, 5507.553}, {80.0, 3.88, 5223.69},
    {44.0, 3.7, 2352.87},      {32.0, 4.0, 1577.34},
};
constexpr TVsopTerm kB1[] = {
    {9.0, 3.9, 5507.55}, {6.0, 1.73, 5223.69},
};

// Series R0 to R4.
constexpr TVsopTerm kR0[] = {
    {100013989.0, 0.0, 0.0},       {1670700.0, 3.0984635, 6283.07585},
    {13956.0, 3.05525, 12566.1517}, {3084.0, 5.1985, 77713.7715},
    {1628.0, 1.1739, 5753.3849},    {1576.0, 2.8469, 7860.4194},
    {925.0, 5.453, 11506.77},       {542.0, 4.564, 3930.21},
    {472.0, 3.661, 5884.927},       {346.0, 0.964, 5507.553},
    {329.0, 5.9, 5223.694},         {307.0, 0.299, 5573.143},
    {243.0, 4.273, 11790.629},      {212.0, 5.847, 1577.344},
    {186.0, 5.022, 10977.079},      {175.0, 3.012, 18849.228},
    {110.0, 5.055, 5486.778},       {98.0, 0.89, 6069.78},
    {86.0, 5.69, 15720.84},         {86.0, 1.27, 161000.69},
    {65.0, 0.27, 17260.15},         {63.0, 0.92, 529.69},
    {57.0, 2.01, 83996.85},         {56.0, 5.24, 71430.7},
    {49.0, 3.25, 2544.31},          {47.0, 2.58, 775.52},
    {45.0, 5.54, 9437.76},          {43.0, 6.01, 6275.96},
    {39.0, 5.36, 4694.0},           {38.0, 2.39, 8827.39},
    {37.0, 0.83, 19651.05},         {37.0, 4.9, 12139.55},
    {36.0, 1.67, 12036.46},         {35.0, 1.84, 2942.46},
    {33.0, 0.24, 7084.9},           {32.0, 0.18, 5088.63},
    {32.0, 1.78, 398.15},           {28.0, 1.21, 6286.6},
    {28.0, 1.9, 6279.55},           {26.0, 4.59, 10447.39},
};
constexpr TVsopTerm kR1[] = {
    {103019.0, 1.10749, 6283.07585}, {1721.0, 1.0644, 12566.1517}, {702.0, 3.142, 0.0},
    {32.0, 1.02, 18849.23},          {31.0, 2.84, 5507.55},        {25.0, 1.32, 5223.69},
    {18.0, 1.42, 1577.34},           {10.0, 5.91, 10977.08},       {9.0, 1.42, 6275.96},
    {9.0, 0.27, 5486.78},
};
constexpr TVsopTerm kR2[] = {
    {4359.0, 5.7846, 6283.0758}, {124.0, 5.579, 12566.152}, {12.0, 3.14, 0.0},
    {9.0, 3.63, 77713.77},       {6.0, 1.87, 5573.14},      {3.0, 5.47, 18849.23},
};
constexpr TVsopTerm kR3[] = {
    {145.0, 4.273, 6283.076}, {7.0, 3.92, 12566.15},
};
constexpr TVsopTerm kR4[] = {
    {4.0, 2.56, 6283.08},
};

// The term counts of the published table: a digit dropped or a row lost changes them.
static_assert(std::size(kL0) == 64 && std::size(kL1) == 34 && std::size(kL2) == 20 &&
              std::size(kL3) == 7 && std::size(kL4) == 3 && std::size(kL5) == 1);
static_assert(std::size(kB0) == 5 && std::size(kB1) == 2);
static_assert(std::size(kR0) == 40 && std::size(kR1) == 10 && std::size(kR2) == 6 &&
              std::size(kR3) == 2 && std::size(kR4) == 1);

constexpr double kSeriesUnit = 1e-8;  // the tables' amplitudes are in 1e-8 rad or 1e-8 AU

// A series, or a coordinate's polynomial of series, with its first three derivatives in tau.
struct TSeriesSum {
  double Value = 0;
  double Rate = 0;
  double Acceleration = 0;
  double Jerk = 0;
};

// One series at tau, with its derivatives or without (then only Value is formed). The terms are
// taken in pairs, one in each lane of TPair (TDouble2 or TScalarDouble2); an odd count leaves
// one for the scalar functions. The value alone takes one cosine polynomial per term; the
// derivatives of A cos(B + C tau), -A C sin, -A C^2 cos and A C^3 sin, take the sine and cosine
// of one reduction, which give the value too (within an ulp or two of the cosine alone).
template <typename TPair, bool kDerivatives, std::size_t N>
TSeriesSum SeriesOf(const TVsopTerm (&terms)[N], double tau) {
  TPair value = {0.0, 0.0};
  TPair rate = {0.0, 0.0};
  TPair acceleration = {0.0, 0.0};
  TPair jerk = {0.0, 0.0};
  std::size_t i = 0;
  for (; i + 2 <= N; i += 2) {
    const TVsopTerm& p = terms[i];
    const TVsopTerm& q = terms[i + 1];
    const TPair a = {p.A, q.A};
    const TPair c = {p.C, q.C};
    const TPair angle = TPair{p.B, q.B} + c * tau;
    if constexpr (kDerivatives) {
      const TSinCosOf<TPair> sc = SinCosRad2(angle);
      const TPair ac = a * sc.Cos;
      const TPair acs = a * c * sc.Sin;
      value += ac;
      rate -= acs;
      acceleration -= ac * c * c;
      jerk += acs * c * c;
    } else {
      value += a * SeriesCos2(angle);
    }
  }
  TSeriesSum s{value[0] + value[1], rate[0] + rate[1], acceleration[0] + acceleration[1],
               jerk[0] + jerk[1]};
  if (i < N) {
    const TVsopTerm& t = terms[i];
    const double angle = t.B + t.C * tau;
    if constexpr (kDerivatives) {
      const TSinCos sc = SinCosRad(angle);
      s.Value += t.A * sc.Cos;
      s.Rate -= t.A * t.C * sc.Sin;
      s.Acceleration -= t.A * sc.Cos * t.C * t.C;
      s.Jerk += t.A * sc.Sin * t.C * t.C * t.C;
    } else {
      s.Value += t.A * SeriesCos(angle);
    }
  }
  return s;
}

// A coordinate X0 + tau (X1 + tau (X2 + ...)) of its series X0, X1, ... by Horner's rule. With
// the derivatives: for P = S + tau Q, P' = S' + Q + tau Q', P'' = S'' + 2 Q' + tau Q'', and the
// third derivative likewise: S(3) + 3 Q'' + tau Q(3).
template <typename TPair, bool kDerivatives, std::size_t... N>
TSeriesSum CoordinateOf(double tau, const TVsopTerm (&... series)[N]) {
  constexpr std::size_t kCount = sizeof...(N);
  const TSeriesSum s[kCount] = {SeriesOf<TPair, kDerivatives>(series, tau)...};
  TSeriesSum p;
  if constexpr (kDerivatives) {
    for (std::size_t i = kCount; i-- > 0;) {
      const TSeriesSum q = p;
      p.Value = s[i].Value + tau * q.Value;
      p.Rate = s[i].Rate + q.Value + tau * q.Rate;
      p.Acceleration = s[i].Acceleration + 2.0 * q.Rate + tau * q.Acceleration;
      p.Jerk = s[i].Jerk + 3.0 * q.Acceleration + tau * q.Jerk;
    }
  } else {
    double values[kCount];
    for (std::size_t i = 0; i < kCount; ++i) values[i] = s[i].Value;
    p.Value = HornerOf<kCount>(tau, values);
  }
  return p;
}

// A series' value and first kEarthTaylorOrder derivatives at tau: the k-th derivative of
// A cos(B + C tau) is A C^k times cos, -sin, -cos, sin of the angle for k = 0, 1, 2, 3 (mod 4).
using TDerivatives = std::array<double, kEarthTaylorOrder + 1>;

template <std::size_t N>
TDerivatives SeriesDerivativesOf(const TVsopTerm (&terms)[N], double tau) {
  // Whole groups of four orders (the last one's surplus is left unused).
  constexpr std::size_t kGroups = (kEarthTaylorOrder + 4) / 4;
  std::array<TDouble2, 4 * kGroups> sums{};
  // Unrolled over k, so that each order's choice of sine or cosine and sign is fixed.
  const auto add = [&sums](TDouble2 a, TDouble2 c, const TSinCos2& sc) {
    const TDouble2 ac = a * sc.Cos;
    const TDouble2 as = a * sc.Sin;
    const TDouble2 c2 = c * c;
    TDouble2 cosPart = ac;
    TDouble2 sinPart = as * c;
    // Orders 4p, 4p + 1, 4p + 2, 4p + 3: +cos, -sin, -cos, +sin; none beyond the polynomial's.
    [&]<std::size_t... P>(std::index_sequence<P...>) {
      (([&] {
         sums[4 * P] += cosPart;
         if constexpr (4 * P + 1 <= kEarthTaylorOrder) sums[4 * P + 1] -= sinPart;
         if constexpr (4 * P + 2 <= kEarthTaylorOrder) sums[4 * P + 2] -= cosPart * c2;
         if constexpr (4 * P + 3 <= kEarthTaylorOrder) sums[4 * P + 3] += sinPart * c2;
         if constexpr (4 * P + 4 <= kEarthTaylorOrder) {
           cosPart = cosPart * c2 * c2;
           sinPart = sinPart * c2 * c2;
         }
       }()),
       ...);
    }(std::make_index_sequence<kGroups>{});
  };
  std::size_t i = 0;
  for (; i + 2 <= N; i += 2) {
    const TVsopTerm& p = terms[i];
    const TVsopTerm& q = terms[i + 1];
    const TDouble2 c = {p.C, q.C};
    add(TDouble2{p.A, q.A}, c, SinCosRad2(TDouble2{p.B, q.B} + c * tau));
  }
  if (i < N) {
    // The odd term in the first lane, nothing in the second.
    const TVsopTerm& t = terms[i];
    const TDouble2 c = {t.C, 0.0};
    add(TDouble2{t.A, 0.0}, c, SinCosRad2(TDouble2{t.B + t.C * tau, 0.0}));
  }
  TDerivatives d{};
  for (std::size_t k = 0; k <= kEarthTaylorOrder; ++k) d[k] = sums[k][0] + sums[k][1];
  return d;
}

// A coordinate X0 + tau (X1 + tau (X2 + ...)) with its derivatives: for P = S + tau Q,
// P(k) = S(k) + k Q(k-1) + tau Q(k). Returned as Taylor coefficients, P(k) / k!.
template <std::size_t... N>
TDerivatives CoordinateTaylorOf(double tau, const TVsopTerm (&... series)[N]) {
  constexpr std::size_t kCount = sizeof...(N);
  const TDerivatives s[kCount] = {SeriesDerivativesOf(series, tau)...};
  TDerivatives p{};
  for (std::size_t i = kCount; i-- > 0;) {
    const TDerivatives q = p;
    for (std::size_t k = 0; k <= kEarthTaylorOrder; ++k) {
      p[k] = s[i][k] + tau * q[k] + (k > 0 ? static_cast<double>(k) * q[k - 1] : 0.0);
    }
  }
  double factorial = 1.0;
  for (std::size_t k = 0; k <= kEarthTaylorOrder; ++k) {
    if (k > 0) factorial *= static_cast<double>(k);
    p[k] = p[k] * kSeriesUnit / factorial;
  }
  return p;
}

// The Earth's place at tau, with its derivatives or without (then only Value is formed).
template <typename TPair, bool kDerivatives>
TEarthHeliocentricExpansion EarthHeliocentricOf(double tau) {
  const TSeriesSum l = CoordinateOf<TPair, kDerivatives>(tau, kL0, kL1, kL2, kL3, kL4, kL5);
  const TSeriesSum b = CoordinateOf<TPair, kDerivatives>(tau, kB0, kB1);
  const TSeriesSum r = CoordinateOf<TPair, kDerivatives>(tau, kR0, kR1, kR2, kR3, kR4);
  TEarthHeliocentricExpansion e;
  e.Value = {l.Value * kSeriesUnit, b.Value * kSeriesUnit, r.Value * kSeriesUnit};
  if constexpr (kDerivatives) {
    e.Rate = {l.Rate * kSeriesUnit, b.Rate * kSeriesUnit, r.Rate * kSeriesUnit};
    e.Acceleration = {l.Acceleration * kSeriesUnit, b.Acceleration * kSeriesUnit,
                      r.Acceleration * kSeriesUnit};
    e.Jerk = {l.Jerk * kSeriesUnit, b.Jerk * kSeriesUnit, r.Jerk * kSeriesUnit};
  }
  return e;
}

}  // namespace

TEarthHeliocentric EarthHeliocentricAt(double tau) {
  return EarthHeliocentricOf<TDouble2, false>(tau).Value;
}

TEarthHeliocentricExpansion EarthHeliocentricExpansionAt(double tau) {
  return EarthHeliocentricOf<TDouble2, true>(tau);
}

TEarthHeliocentric EarthHeliocentricScalarAt(double tau) {
  return EarthHeliocentricOf<TScalarDouble2, false>(tau).Value;
}

TEarthHeliocentricExpansion EarthHeliocentricExpansionScalarAt(double tau) {
  return EarthHeliocentricOf<TScalarDouble2, true>(tau);
}

TEarthHeliocentricTaylor EarthHeliocentricTaylorAt(double tau) {
  const TDerivatives l = CoordinateTaylorOf(tau, kL0, kL1, kL2, kL3, kL4, kL5);
  const TDerivatives b = CoordinateTaylorOf(tau, kB0, kB1);
  const TDerivatives r = CoordinateTaylorOf(tau, kR0, kR1, kR2, kR3, kR4);
  TEarthHeliocentricTaylor t;
  for (std::size_t k = 0; k <= kEarthTaylorOrder; ++k) t.Coefficients[k] = {l[k], b[k], r[k]};
  return t;
}

// The longitude and the latitude at once, one in each lane, the radius beside them: the same
// operations in the same order as one at a time.
TEarthHeliocentric TEarthHeliocentricTaylor::At(double d) const {
  const auto pairOf = [this](std::size_t k) {
    return TDouble2{Coefficients[k].LongitudeRad, Coefficients[k].LatitudeRad};
  };
  TDouble2 v = pairOf(kEarthTaylorOrder);
  double radius = Coefficients[kEarthTaylorOrder].RadiusAu;
  for (std::size_t k = kEarthTaylorOrder; k-- > 0;) {
    v = pairOf(k) + v * d;
    radius = Coefficients[k].RadiusAu + d * radius;
  }
  return {v[0], v[1], radius};
}

TEarthHeliocentric TEarthHeliocentricExpansion::At(double d) const {
  return {TaylorAt(Value.LongitudeRad, Rate.LongitudeRad, Acceleration.LongitudeRad,
                   Jerk.LongitudeRad, d),
          TaylorAt(Value.LatitudeRad, Rate.LatitudeRad, Acceleration.LatitudeRad,
                   Jerk.LatitudeRad, d),
          TaylorAt(Value.RadiusAu, Rate.RadiusAu, Acceleration.RadiusAu, Jerk.RadiusAu, d)};
}

}  // namespace zenthra
