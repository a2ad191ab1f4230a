/*
 * Compares the densities, cumulative probabilities and quantiles of the gamma and beta type
 * families with tabulated values. A row names a family, its parameters and a point; the factory
 * builds the object and closeToGolden judges the result by relative error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/kelvomod/distributions/families/GammaBetaFactory.h"
#include "tests/kelvomod/distributions/families/GammaBetaGolden.h"

namespace kelvo {
namespace {

constexpr double kGoldenRelative = 1e-12;

::testing::AssertionResult closeToGolden(double actual, double expected) {
  // The equality test lets equal infinities pass, whose difference would be NaN. For an expected 0
  // the tolerance is 0 as well, so nothing but 0 passes, and a NaN result fails both tests.
  if (actual == expected || std::fabs(actual - expected) <= kGoldenRelative * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << actual << " vs " << expected << " (relative "
         << std::fabs(actual - expected) / std::fabs(expected) << ")";
}

TEST(GammaBetaGolden, DensityAndCumulativeProbability) {
  for (const auto& g : test::kGammaBetaPoints) {
    auto d = test::makeGammaBetaFamily(g.family, g.params.data());
    ASSERT_TRUE(d) << g.family;
    EXPECT_TRUE(closeToGolden(d->pdf(g.x), g.pdf)) << g.family << " pdf at " << g.x;
    EXPECT_TRUE(closeToGolden(d->cdf(g.x), g.cdf)) << g.family << " cdf at " << g.x;
  }
}

TEST(GammaBetaGolden, Quantiles) {
  for (const auto& g : test::kGammaBetaQuantiles) {
    auto d = test::makeGammaBetaFamily(g.family, g.params.data());
    ASSERT_TRUE(d) << g.family;
    EXPECT_TRUE(closeToGolden(d->inverseCdf(g.p), g.x)) << g.family << " quantile at " << g.p;
  }
}

}  // namespace
}  // namespace kelvo
