#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "tests/kelvomod/distributions/families/DiscreteCountFactory.h"
#include "support/SamplingDraws.h"

namespace kelvo {
namespace {

// 10^6 draws of each count class (fewer under the sanitizers; fresh uniforms
// from a seeded generator):
// the sample mean and variance lie within 5 standard errors of the class's
// moments, whose values the golden test checks.
TEST(DiscreteCountSampling, MeanAndVarianceOfAMillionDraws) {
  struct Case {
    const char* family;
    double params[3];
    bool excessKurtosis;
  };
  const Case cases[] = {
      {"bernoulli", {0.3}, false},       {"binomial", {100, 0.3}, false},
      {"geometric", {0.2}, false},       {"negBinomial", {5, 0.5}, false},
      {"hyperGeo", {5, 10, 50}, false},  {"logarithmic", {0.9}, false},
      {"poisson", {10}, true},
  };
  constexpr int kDraws = test::samplingDraws(1000000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    const auto d = test::makeCountFamily(c.family, c.params);
    d->generator->reset(20261217, generator::mrg32k3a, 0, 100);
    double sum = 0.0;
    double sumSquares = 0.0;
    for (int i = 0; i < kDraws; ++i) {
      const double x = d->sample(-1.0);
      ASSERT_EQ(x, std::floor(x));
      sum += x;
      sumSquares += x * x;
    }
    const double mean = sum / kDraws;
    const double variance = (sumSquares - kDraws * mean * mean) / (kDraws - 1.0);
    const double sigma2 = d->variance();
    const double kurtosis = d->kurtosis() + (c.excessKurtosis ? 3.0 : 0.0);
    EXPECT_NEAR(mean, d->mean(), 5.0 * std::sqrt(sigma2 / kDraws));
    EXPECT_NEAR(variance, sigma2, 5.0 * sigma2 * std::sqrt((kurtosis - 1.0) / kDraws));
  }
}

}  // namespace
}  // namespace kelvo
