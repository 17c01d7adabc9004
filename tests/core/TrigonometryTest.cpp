// SPDX-License-Identifier: MIT
#include "core/Trigonometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/Errors.h"
#include "tests/support/SystemError.h"

namespace zenthra {
namespace {

// ---------------------------------------------------------------- degree trigonometry

TEST(DegreeTrig, TwoFactorsLeaveTheirMark) {
  // CosD and SinD use the thirteen-digit factor, so right angles are not exactly hit.
  EXPECT_NEAR(CosD(90), 2.97e-13L, 0.01e-13L);
  EXPECT_NEAR(CosD(60) - 0.5L, 1.7e-13L, 0.05e-13L);
  EXPECT_NEAR(SinD(180), 5.9e-13L, 0.1e-13L);
  EXPECT_NEAR(SinD(-360), 1.19e-12L, 0.01e-12L);
  // TanD uses pi/180 itself.
  EXPECT_NEAR(TanD(45), 1.0L, 1e-18L);
  EXPECT_GT(std::fabs(TanD(90)), 1e17L);  // odd multiples of 90 give huge values, no error
}

TEST(RadianTrig, AgreesWithTheLibraryToAFewUlps) {
  // The quarter-turn reduction must pick the right quadrant and keep full extended precision,
  // on both sides of every quadrant boundary, for negative angles and far from zero.
  const auto ulpsApart = [](long double got, long double want) {
    const long double ulp = std::nextafter(std::fabs(want), 2 * std::fabs(want) + 1) -
                            std::fabs(want);
    return std::fabs(got - want) / ulp;
  };
  std::vector<long double> angles = {0.0L, 1e-30L, 0.5L, 0.785398163397448309L, 1.2L, 3.0L,
                                     4.71238898038468985769L, 6.28318530717958647692L, 100.25L,
                                     12345.678L, 1e8L, 1073741823.0L, 2e9L, 1e15L};
  for (int q = -9; q <= 9; ++q) {
    const long double boundary = q * 0.78539816339744830961566084581987572L;
    angles.push_back(std::nextafter(boundary, -100.0L));
    angles.push_back(std::nextafter(boundary, 100.0L));
  }
  for (const long double base : std::vector<long double>(angles)) angles.push_back(-base);
  for (const long double x : angles) {
    EXPECT_LE(ulpsApart(SinRad(x), std::sin(x)), 8) << static_cast<double>(x);
    EXPECT_LE(ulpsApart(CosRad(x), std::cos(x)), 8) << static_cast<double>(x);
    EXPECT_LE(ulpsApart(TanRad(x), std::tan(x)), 8) << static_cast<double>(x);
  }
}

TEST(DegreeTrig, HugeArgumentsFollowTheReductionLimit) {
  // 2^63 radians is about 5.3e20 degrees.
  EXPECT_EQ(CosD(1e21L), 0.0L);
  EXPECT_EQ(SinD(-1e21L), 0.0L);
  try {
    TanD(1e21L);
    FAIL() << "TanD of 1e21 degrees must fail";
  } catch (const TRunError& e) {
    EXPECT_STREQ(e.what(), "Invalid floating point operation");
  }
  EXPECT_NO_THROW(TanD(1e20L));
}

// ---------------------------------------------------------------- inverse trigonometry

using testing::MessageOf;

TEST(InverseTrig, RaiseTheSystemsMessages) {
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  const struct {
    const char* what;
    std::function<void()> call;
    const char* message;
  } cases[] = {
      {"arccos 1.0000001", [] { CheckedArcCos(1.0000001L); }, "Invalid floating point operation"},
      {"arcsin -2", [] { CheckedArcSin(-2); }, "Invalid floating point operation"},
      {"clamped arccos NaN", [nan] { ClampedArcCos(nan); }, "Invalid floating point operation"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.call), c.message) << c.what;
}

TEST(InverseTrig, PassGoodValues) {
  EXPECT_NEAR(CheckedArcCos(-1), 3.14159265358979323846L, 1e-18L);
  EXPECT_NEAR(ClampedArcSin(1.0000001L), 1.57079632679489661923L, 1e-18L);
}

}  // namespace
}  // namespace zenthra
