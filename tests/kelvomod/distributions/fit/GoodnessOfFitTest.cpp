/*
 * Checks the goodness-of-fit tests and the tables and formulas beneath them against SciPy figures
 * or sums worked by hand. A fitter holds the data, while the distribution under test is built
 * apart with known parameters and receives the results in its fit record. A raw statistic is first
 * adjusted for family and sample size, and the adjusted one belongs with the critical value. A
 * test that cannot be computed returns false and writes NaN over the earlier figures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "kelvomod/distributions/families/CGammaDist.h"
#include "kelvomod/distributions/families/CNormalDist.h"
#include "kelvomod/distributions/families/CPoissonDist.h"
#include "kelvomod/distributions/families/CUniformDist.h"
#include "kelvomod/distributions/fit/CFitDist.h"
#include "kelvomod/distributions/fit/KolmogorovProbability.h"
#include "kelvomod/distributions/fit/ModifiedStatistics.h"

namespace kelvo {
namespace {

// A fitter over the given values (1-based inside).
std::unique_ptr<CFitDist> fitterOver(const std::vector<double>& values) {
  auto fitter = std::make_unique<CFitDist>();
  EXPECT_TRUE(fitter->setData(static_cast<std::int32_t>(values.size()), values.data(), nullptr,
                              true, false));
  return fitter;
}

TEST(KolmogorovProbabilityTest, MatchesTheKolmogorovUpperTail) {
  // SciPy kstwobign.sf.
  EXPECT_NEAR(ksProbability(1.36), 0.049485876755370924, 1e-13);
  // The tail is 2 (exp(-2 x^2) - exp(-8 x^2) + ...). At 1 the first two terms give 0.27067 -
  // 0.00067 = 0.27000.
  EXPECT_NEAR(ksProbability(1.0), 0.26999967167737987, 1e-13);
  // No term becomes small enough at 0: 100 terms, then 1.
  EXPECT_EQ(ksProbability(0.0), 1.0);
  // exp(-3200) underflows, so the result is exactly 0.
  EXPECT_EQ(ksProbability(40.0), 0.0);
}

TEST(CriticalValuesTest, LookupClampsAndInterpolatesInConfidence) {
  const struct {
    double confidence;
    double expected;
  } cases[] = {{0.85, 1.224},   {0.90, 1.224}, {0.925, 1.291}, {0.95, 1.358},
               {0.9625, 1.419}, {0.99, 1.628}, {0.995, 1.628}, {std::nan(""), 1.224}};
  // Linear between table columns: 0.925 lies midway between 0.90 and 0.95, hence (1.224 + 1.358) /
  // 2 = 1.291. Outside 0.90 to 0.99 the nearest end holds, and NaN takes the lower end.
  for (const auto& c : cases)
    EXPECT_NEAR(ksCriticalValue(dist_kind::gamma, 40, c.confidence), c.expected, 1e-12)
        << c.confidence;
  // The normal row keeps 0.995 at 0.975.
  EXPECT_DOUBLE_EQ(ksCriticalValue(dist_kind::logNormal, 40, 0.975), 0.995);
  EXPECT_DOUBLE_EQ(adCriticalValue(dist_kind::expo, 0.975), 1.587);
  EXPECT_DOUBLE_EQ(adCriticalValue(dist_kind::cauchy, 0.99), 3.857);
}

TEST(CriticalValuesTest, WeibullRowsInterpolateInSampleSize) {
  const struct {
    std::int32_t n;
    double confidence;
    double expected;
  } cases[] = {{5, 0.90, 0.76},    {10, 0.95, 0.819},
               {15, 0.90, 0.7695}, {20, 0.99, 0.973},
               {35, 0.90, 0.7845}, {50, 0.975, 0.922},
               {500, 0.90, 0.79},  {15, 0.925, (0.7695 + 0.831) / 2}};
  // Sizes between two rows are interpolated linearly: 15 gives (0.76 + 0.779) / 2 = 0.7695, and
  // 35, midway between 20 and 50, gives (0.779 + 0.79) / 2 = 0.7845. Sizes beyond the ends take
  // the end row. The last case interpolates in size and in confidence at once.
  for (const auto& c : cases)
    EXPECT_NEAR(ksCriticalValue(dist_kind::weibull, c.n, c.confidence), c.expected, 1e-12)
        << c.n << " " << c.confidence;
}

TEST(CriticalValuesTest, ModifiedStatisticsByFamily) {
  const double d = 0.1;
  const std::int32_t n = 25;  // sqrt 5
  // The factor is 5 - 0.01 + 0.17 = 5.16, so the adjusted D is 0.516.
  EXPECT_DOUBLE_EQ(ksModifiedStatistic(dist_kind::normal, d, n), d * (5 - 0.01 + 0.85 / 5));
  EXPECT_DOUBLE_EQ(ksModifiedStatistic(dist_kind::expo, d, n), (d - 0.2 / 25) * (5 + 0.26 + 0.1));
  EXPECT_DOUBLE_EQ(ksModifiedStatistic(dist_kind::weibull, d, n), d * 5);
  // The gamma has no formula of its own here and takes the general one, 0.1 * 5.142.
  EXPECT_DOUBLE_EQ(ksModifiedStatistic(dist_kind::gamma, d, n), d * (5 + 0.12 + 0.11 / 5));
  // The log-normal shares the normal's formula: 1 + 0.16 - 0.04 = 1.12.
  EXPECT_DOUBLE_EQ(adModifiedStatistic(dist_kind::logNormal, 1.0, n), 1 + 4.0 / 25 - 25.0 / 625);
  EXPECT_DOUBLE_EQ(adModifiedStatistic(dist_kind::expo, 1.0, n), 1 + 0.6 / 25);
  EXPECT_DOUBLE_EQ(adModifiedStatistic(dist_kind::weibull, 1.0, n), 1 + 0.2 / 5);
  // Without a formula for the family the statistic passes through unchanged.
  EXPECT_DOUBLE_EQ(adModifiedStatistic(dist_kind::beta, 1.0, n), 1.0);
}

TEST(ChiSquareTestTest, ContinuousBinsAndDegreesOfFreedom) {
  // Data ((i - 0.3) / n)^2 against the standard uniform; statistic and
  // critical value from SciPy's chisquare and chi2.ppf over the same bins.
  const struct {
    // Sets the number of equally likely bins, n / 5 rounded down, so that each expects at least 5
    // values: 99 / 5 = 19.8 gives 19 bins.
    std::int32_t n;
    double statistic;
    double critical;
  } cases[] = {{100, 72.79999999999998, 27.203571029356844},  // 20 bins, df 19
               {50, 29.2, 14.683656573259837},                // 10 bins
               {99, 74.3030303030303, 25.98942308263721}};    // 19 bins of 99/19
  for (const auto& c : cases) {
    std::vector<double> values(c.n);
    // Squaring crowds the values towards 0. For n = 100, 22 of them fall below 0.05, where 5 are
    // expected, and that bin alone adds 17^2 / 5 = 57.8 to the statistic.
    for (std::int32_t i = 1; i <= c.n; ++i) values[i - 1] = std::pow((i - 0.3) / c.n, 2);
    auto fitter = fitterOver(values);
    CUniformDist uniform(0.0, 1.0);
    ASSERT_TRUE(fitter->chiSquareTest(uniform, 0.9)) << c.n;
    EXPECT_NEAR(uniform.fit.chiSquare, c.statistic, 1e-9) << c.n;
    EXPECT_EQ(uniform.fit.chiSquareTested, uniform.fit.chiSquare);
    EXPECT_NEAR(uniform.fit.chiSquareCritical, c.critical, 1e-7) << c.n;
  }
}

TEST(ChiSquareTestTest, DiscreteBinsPerDistinctValue) {
  const std::vector<double> values = {0, 1, 1, 2, 2, 2, 3, 3, 4, 6};
  auto fitter = fitterOver(values);
  CPoissonDist poisson(2.2);
  ASSERT_TRUE(fitter->chiSquareTest(poisson, 0.9));
  // SciPy: sum (O - E)^2 / E with E = 10 poisson(2.2).pmf, df 5.
  EXPECT_NEAR(poisson.fit.chiSquare, 4.03934549192237, 1e-10);
  EXPECT_NEAR(poisson.fit.chiSquareCritical, 9.236356899781123, 1e-7);
}

TEST(ChiSquareTestTest, TooFewValuesForTwoBinsFail) {
  auto fitter = fitterOver({1.0, 2.0, 3.5, 4.0, 6.0, 7.5, 8.0, 9.0, 9.5});
  CNormalDist normal(5.0, 3.0);
  // An old result is planted so that the check below proves it is overwritten.
  normal.fit.chiSquare = 1.0;
  EXPECT_FALSE(fitter->chiSquareTest(normal, 0.9));  // one bin: no degree of freedom
  EXPECT_TRUE(std::isnan(normal.fit.chiSquare));
}

TEST(GoodnessOfFitTest, FailedTestsWriteNaN) {
  auto fitter = fitterOver({1.0, 2.0, 3.0, 4.5});
  CNormalDist broken;
  broken.setup(0.0, -1.0);  // no finite cumulative probability
  // Ordinary numbers are planted first; a test that merely returned false would leave them and
  // fail the checks below.
  broken.fit.kolmogorovSmirnov = broken.fit.kolmogorovSmirnovPValue = 0.5;
  broken.fit.andersonDarling = broken.fit.andersonDarlingCritical = 0.5;
  EXPECT_FALSE(fitter->ksTest(broken, 0.9));
  EXPECT_FALSE(fitter->adTest(broken, 0.9));
  EXPECT_TRUE(std::isnan(broken.fit.kolmogorovSmirnov));
  EXPECT_TRUE(std::isnan(broken.fit.kolmogorovSmirnovPValue));
  EXPECT_TRUE(std::isnan(broken.fit.andersonDarling));
  EXPECT_TRUE(std::isnan(broken.fit.andersonDarlingCritical));
}

TEST(GoodnessOfFitTest, AndersonDarlingFloorsAZeroProbability) {
  // The uniform on [1, 2] puts F = 0 at the smallest value and 1 at the
  // largest: finite logarithms of the floor values instead of infinities.
  auto fitter = fitterOver({1.0, 1.5, 2.0});
  CUniformDist uniform(1.0, 2.0);
  ASSERT_TRUE(fitter->adTest(uniform, 0.9));
  // Both floor logarithms are about -36.04, so s is about -72.09 - 4.16 = -76.25 and the statistic
  // 25.42 - 3 = 22.42.
  const double tiny = std::log(2.2204460492503e-16);
  const double top = std::log(1.0 - 0.9999999999999998);
  // i = 1: F(x1) and F(x3); i = 2: F(x2) twice; i = 3: F(x3) = 1 and F(x1) = 0.
  const double s = 1 * (tiny + top) + 3 * (std::log(0.5) + std::log(0.5)) + 5 * (0.0 + 0.0);
  EXPECT_NEAR(uniform.fit.andersonDarling, -s / 3 - 3, 1e-12);
  EXPECT_DOUBLE_EQ(uniform.fit.andersonDarlingAdjusted, uniform.fit.andersonDarling);
}

TEST(GoodnessOfFitTest, KolmogorovSmirnovStatisticAndItsFigures) {
  auto fitter = fitterOver({0.1, 0.2, 0.7, 0.9});
  CUniformDist uniform(0.0, 1.0);
  ASSERT_TRUE(fitter->ksTest(uniform, 0.95));
  // Largest gap: 2/4 - F(0.2) = 0.3.
  EXPECT_NEAR(uniform.fit.kolmogorovSmirnov, 0.3, 1e-15);
  // The general adjustment with sqrt(4) = 2 and 0.11 / 2 = 0.055 gives 0.6525. The p-value below
  // is taken from this figure, not from the raw D.
  EXPECT_NEAR(uniform.fit.kolmogorovSmirnovAdjusted, 0.3 * (2 + 0.12 + 0.055), 1e-15);
  EXPECT_DOUBLE_EQ(uniform.fit.kolmogorovSmirnovCritical, 1.358);
  EXPECT_DOUBLE_EQ(uniform.fit.kolmogorovSmirnovPValue,
                   ksProbability(uniform.fit.kolmogorovSmirnovAdjusted));
}

TEST(GoodnessOfFitTest, LikelihoodCriteriaAndTheirCorrections) {
  const std::vector<double> values = {1.0, 2.0, 4.0, 5.0, 8.0};
  auto fitter = fitterOver(values);
  CGammaDist gamma(2.0, 1.5);
  ASSERT_TRUE(fitter->likelihoodCriteria(gamma, 0.9));
  double logLikelihood = 0.0;
  for (double x : values) logLikelihood += std::log(gamma.pdf(x));
  const FitStatistics& fit = gamma.fit;
  EXPECT_DOUBLE_EQ(fit.negLogLikelihood, -logLikelihood);
  EXPECT_DOUBLE_EQ(fit.negLogLikelihoodCopy, -logLikelihood);
  // Two parameters give 2k = 4 here and k ln(n) = 2 ln 5 in the next criterion.
  EXPECT_DOUBLE_EQ(fit.aic, 4 - 2 * logLikelihood);
  EXPECT_DOUBLE_EQ(fit.bic, 2 * std::log(5.0) - 2 * logLikelihood);
  // 2k(k + 1) / (n - k - 1) = 12 / (5 - 2 - 1) = 6; the BIC gets the same correction.
  EXPECT_DOUBLE_EQ(fit.aicc, fit.aic + 12.0 / 2);
  EXPECT_DOUBLE_EQ(fit.bicc, fit.bic + 12.0 / 2);
  EXPECT_EQ(fit.aiccCopy, fit.aicc);
  EXPECT_EQ(fit.biccCopy, fit.bicc);

  // n - k - 1 = 0: the corrections are not defined.
  auto small = fitterOver({1.0, 2.0, 4.0});
  CGammaDist tight(2.0, 1.5);
  // The call still succeeds, since only the corrected figures lack a value; they become NaN
  // instead of a division by zero.
  ASSERT_TRUE(small->likelihoodCriteria(tight, 0.9));
  EXPECT_TRUE(std::isfinite(tight.fit.aic));
  EXPECT_TRUE(std::isnan(tight.fit.aicc));
  EXPECT_TRUE(std::isnan(tight.fit.biccCopy));
}

}  // namespace
}  // namespace kelvo
