// SPDX-License-Identifier: MIT
#include "core/PreciseSun.h"

#include <gtest/gtest.h>

TEST(PreciseSun, Builds) { EXPECT_GT(zenthra::JulianDayOf(2000, 1, 1, 12), 0); }
