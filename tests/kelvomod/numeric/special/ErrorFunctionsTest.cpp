/*
 * Checks the error function, its complement and their inverses, and the standard normal quantile,
 * against golden tables and then at the ends of their domains. The scaled complement is compared
 * with a reference value and, where the unscaled function is still representable, with that
 * function.
 */
#include "kelvomod/numeric/special/ErrorFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kelvomod/numeric/special/Elementary.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"
#include "tests/kelvomod/numeric/special/SpecialFunctionGolden.h"

namespace kelvo {
namespace {

TEST(ErrorFunctionsTest, ErfAndErfcMatchGoldenValues) {
  for (const auto& g : golden::kErf) EXPECT_REL_NEAR(erfRational(g.x), g.value, 1e-15) << g.x;
  for (const auto& g : golden::kErfc) EXPECT_REL_NEAR(erfcRational(g.x), g.value, 1e-15) << g.x;
}

TEST(ErrorFunctionsTest, InversesMatchGoldenValues) {
  for (const auto& g : golden::kErfInv) EXPECT_REL_NEAR(erfInv(g.x), g.value, 1e-15) << g.x;
  for (const auto& g : golden::kErfcInv) EXPECT_REL_NEAR(erfcInv(g.x), g.value, 1e-15) << g.x;
  // The normal quantile is allowed twice the relative error of the other inverses.
  for (const auto& g : golden::kNormalInvStd)
    EXPECT_REL_NEAR(normalInvStd(g.x), g.value, 2e-15) << g.x;
}

TEST(ErrorFunctionsTest, EdgeValues) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(normalInvStd(0.5), 0.0);
  // At 0 and 1 the normal quantile gives NaN, while erfInv and erfcInv return infinities at their
  // ends and NaN outside them.
  EXPECT_TRUE(std::isnan(normalInvStd(0.0)));
  EXPECT_TRUE(std::isnan(normalInvStd(1.0)));
  EXPECT_LT(normalInvStd(0.05), 0.0);
  EXPECT_EQ(erfInv(1.0), inf);
  EXPECT_EQ(erfInv(-1.0), -inf);
  EXPECT_TRUE(std::isnan(erfInv(1.5)));
  EXPECT_EQ(erfcInv(1.0), 0.0);
  EXPECT_EQ(erfcInv(0.0), inf);
  EXPECT_TRUE(std::isnan(erfcInv(-0.5)));
  EXPECT_EQ(erfcRational(-1.0), 2.0 - erfcRational(1.0));
  // The true value is of the order of exp(-900), below the smallest double, so it becomes 0.
  EXPECT_EQ(erfcRational(30.0), 0.0);
  EXPECT_TRUE(std::isnan(erfRational(std::nan(""))));
  EXPECT_TRUE(std::isnan(normalQuantileTail(0.3, 0.0)));
}

TEST(ErrorFunctionsTest, ScaledComplementDoesNotUnderflow) {
  // e^(m^2) erfc(m) ~ 1/(m sqrt(pi)) (1 - 1/(2 m^2)) for large m; mpmath at 30 digits for m = 30.
  EXPECT_REL_NEAR(erfcScaled(30.0), 0.018795888861416751, 1e-14);
  // Multiplying by exp(-m^2) undoes the scaling; at m = 4.5 that factor is about 1.6e-9, far from
  // underflow.
  for (double m : {0.2, 1.0, 3.0, 4.5})
    EXPECT_REL_NEAR(erfcScaled(m) * std::exp(-m * m), erfcRational(m), 1e-15) << m;
}

}  // namespace
}  // namespace kelvo
