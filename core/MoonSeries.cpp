// SPDX-License-Identifier: MIT
#include "core/MoonSeries.h"

#include <array>
#include <cmath>
#include <iterator>

#include "core/PreciseTrig.h"
#include "core/Units.h"

namespace zenthra {

namespace {

// Table 47.A: the multiples of D, M, M' and F, the coefficient of the sine in the longitude
// (1e-6 degree) and of the cosine in the distance (metres), in the book's order.
constexpr TMoonLongitudeDistanceTerm kLongitudeDistanceTerms[] = {
    {0, 0, 1, 0, 6288774, -20905355},
    {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},
    {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},
    {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},
    {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},
    {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},
    {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},
    {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},
    {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},
    {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},
    {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},
    {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},
    {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},
    {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},
    {2, 1, 1, 0, -810, 2616},
    {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},
    {2, 2, -1, 0, -700, 2354},
    {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},
    {4, 0, 1, 0, 549, -1423},
    {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},
    {1, 0, -2, 0, -487, -1739},
    {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421},
    {1, 1, 1, 0, 351, 0},
    {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},
    {2, -1, 2, 0, 327, 0},
    {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0},
    {2, 0, 3, 0, 294, 0},
    {2, 0, -1, -2, 0, 8752},
};

// Table 47.B: the multiples and the coefficient of the sine in the latitude (1e-6 degree).
constexpr TMoonLatitudeTerm kLatitudeTerms[] = {
    {0, 0, 0, 1, 5128122},
    {0, 0, 1, 1, 280602},
    {0, 0, 1, -1, 277693},
    {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},
    {2, 0, -1, -1, 46271},
    {2, 0, 0, 1, 32573},
    {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},
    {0, 0, 2, -1, 8822},
    {2, -1, 0, -1, 8216},
    {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},
    {2, 1, 0, -1, -3359},
    {2, -1, -1, 1, 2463},
    {2, -1, 0, 1, 2211},
    {2, -1, -1, -1, 2065},
    {0, 1, -1, -1, -1870},
    {4, 0, -1, -1, 1828},
    {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},
    {0, 1, -1, 1, -1565},
    {1, 0, 0, 1, -1491},
    {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},
    {0, 1, 0, -1, -1344},
    {1, 0, 0, -1, -1335},
    {0, 0, 3, 1, 1107},
    {4, 0, 0, -1, 1021},
    {4, 0, -1, 1, 833},
    {0, 0, 1, -3, 777},
    {4, 0, -2, 1, 671},
    {2, 0, 0, -3, 607},
    {2, 0, 2, -1, 596},
    {2, -1, 1, -1, 491},
    {2, 0, -2, 1, -451},
    {0, 0, 3, -1, 439},
    {2, 0, 2, 1, 422},
    {2, 0, -3, -1, 421},
    {2, 1, -1, 1, -366},
    {2, 1, 0, 1, -351},
    {4, 0, 0, 1, 331},
    {2, -1, 1, 1, 315},
    {2, -2, 0, -1, 302},
    {0, 0, 1, 3, -283},
    {2, 1, 1, -1, -229},
    {1, 1, 0, -1, 223},
    {1, 1, 0, 1, 223},
    {0, 1, -2, -1, -220},
    {2, 1, -1, -1, -220},
    {1, 0, 1, 1, -185},
    {2, -1, -2, -1, 181},
    {0, 1, 2, 1, -177},
    {4, 0, -2, -1, 176},
    {4, -1, -1, -1, 166},
    {1, 0, 1, -1, -164},
    {4, 0, 1, -1, 132},
    {1, 0, -1, -1, -119},
    {4, -1, 0, -1, 115},
    {2, -2, 0, 1, 107},
};

static_assert(std::size(kLongitudeDistanceTerms) == kMoonLongitudeDistanceTermCount,
              "table 47.A has 60 rows");
static_assert(std::size(kLatitudeTerms) == kMoonLatitudeTermCount, "table 47.B has 60 rows");

// c0 + c1 t + c2 t^2 + c3 t^3 + c4 t^4: the mean elements' polynomials in centuries.
double Horner(double t, double c0, double c1, double c2, double c3, double c4) {
  return c0 + t * (c1 + t * (c2 + t * (c3 + t * c4)));
}

// Into [0, 360) before the turn into radians, so that the reduction inside the sine stays exact.
double Reduced(double deg) {
  const double r = std::fmod(deg, kDegPerTurnDouble);
  return r < 0 ? r + kDegPerTurnDouble : r;
}

// e^(i x) as a complex number: the terms' arguments are whole multiples of four angles, so
// their sines and cosines follow from the powers of four unit numbers by multiplication alone.
struct TUnit {
  double Re = 1;
  double Im = 0;
};
TUnit operator*(TUnit a, TUnit b) {
  return {a.Re * b.Re - a.Im * b.Im, a.Re * b.Im + a.Im * b.Re};
}
TUnit UnitOf(double deg) {
  const TSinCos sc = SinCosRad(Reduced(deg) * kDegToRadDouble);
  return {sc.Cos, sc.Sin};
}

// The powers e^(i k x) for k = -N .. N, at index k + N.
template <int N>
struct TPowers {
  std::array<TUnit, 2 * N + 1> P;
  explicit TPowers(TUnit u) {
    P[N] = TUnit{};
    for (int k = 1; k <= N; ++k) {
      const TUnit up = P[N + k - 1] * u;
      P[N + k] = up;
      P[N - k] = {up.Re, -up.Im};
    }
  }
  TUnit operator[](int k) const { return P[static_cast<size_t>(k + N)]; }
};

}  // namespace

std::span<const TMoonLongitudeDistanceTerm> MoonLongitudeDistanceTerms() {
  return kLongitudeDistanceTerms;
}

std::span<const TMoonLatitudeTerm> MoonLatitudeTerms() { return kLatitudeTerms; }

TMoonGeocentric MoonGeocentricAt(double t) {
  // The mean elements in degrees (Meeus 47.1 to 47.5) and the eccentricity factor (47.6).
  const double lp = Horner(t, 218.3164477, 481267.88123421, -0.0015786, 1.0 / 538841.0,
                           -1.0 / 65194000.0);
  const double d = Horner(t, 297.8501921, 445267.1114034, -0.0018819, 1.0 / 545868.0,
                          -1.0 / 113065000.0);
  const double m = Horner(t, 357.5291092, 35999.0502909, -0.0001536, 1.0 / 24490000.0, 0.0);
  const double mp = Horner(t, 134.9633964, 477198.8675055, 0.0087414, 1.0 / 69699.0,
                           -1.0 / 14712000.0);
  const double f = Horner(t, 93.2720950, 483202.0175233, -0.0036539, -1.0 / 3526000.0,
                          1.0 / 863310000.0);
  const double e = 1.0 + t * (-0.002516 + t * -0.0000074);
  const std::array<double, 3> eFactor = {1.0, e, e * e};
  // Venus, Jupiter, and a term in the latitude.
  const double a1 = 119.75 + 131.849 * t;
  const double a2 = 53.09 + 479264.290 * t;
  const double a3 = 313.45 + 481266.484 * t;

  const TUnit uLp = UnitOf(lp);
  const TUnit uMp = UnitOf(mp);
  const TUnit uF = UnitOf(f);
  const TUnit uA1 = UnitOf(a1);
  const TPowers<4> pD(UnitOf(d));
  const TPowers<2> pM(UnitOf(m));
  const TPowers<4> pMp(uMp);
  const TPowers<3> pF(uF);

  double sumL = 0;
  double sumR = 0;
  for (const TMoonLongitudeDistanceTerm& term : kLongitudeDistanceTerms) {
    const TUnit z = pD[term.D] * pM[term.M] * pMp[term.Mp] * pF[term.F];
    const double scale = eFactor[static_cast<size_t>(term.M < 0 ? -term.M : term.M)];
    sumL += scale * term.LongitudeMicroDeg * z.Im;
    sumR += scale * term.DistanceMetres * z.Re;
  }
  double sumB = 0;
  for (const TMoonLatitudeTerm& term : kLatitudeTerms) {
    const TUnit z = pD[term.D] * pM[term.M] * pMp[term.Mp] * pF[term.F];
    const double scale = eFactor[static_cast<size_t>(term.M < 0 ? -term.M : term.M)];
    sumB += scale * term.LatitudeMicroDeg * z.Im;
  }
  const TUnit conjF{uF.Re, -uF.Im};
  const TUnit conjMp{uMp.Re, -uMp.Im};
  sumL += 3958.0 * uA1.Im + 1962.0 * (uLp * conjF).Im + 318.0 * UnitOf(a2).Im;
  sumB += -2235.0 * uLp.Im + 382.0 * UnitOf(a3).Im + 175.0 * (uA1 * conjF).Im +
          175.0 * (uA1 * uF).Im + 127.0 * (uLp * conjMp).Im - 115.0 * (uLp * uMp).Im;

  TMoonGeocentric g;
  g.LongitudeDeg = Reduced(Reduced(lp) + sumL * 1e-6);
  g.LatitudeDeg = sumB * 1e-6;
  g.DistanceKm = 385000.56 + sumR * 1e-3;
  return g;
}

}  // namespace zenthra
