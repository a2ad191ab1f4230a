// The lognormal, error-function, Johnson, inverse Gaussian, fatigue-life and
// Levy classes: defaults, stated values, ends, fits and draws.

#include <gtest/gtest.h>

#include <cmath>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/special/ErfStatus.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/StatusWrappers.h"
#include "tests/kelvomod/distributions/families/TransformFamilyFactory.h"
#include "tests/kelvomod/distributions/families/UniformsDrawn.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

TEST(LogNormalFamilies, DefaultLogNormal) {
  const CLogNormalDist d;
  EXPECT_REL_NEAR(d.mu, 2.191013317336941, 1e-15);
  EXPECT_REL_NEAR(d.sigma, 0.47238072707743883, 1e-15);
  EXPECT_REL_NEAR(d.mean(), 10.0, 1e-14);
  EXPECT_REL_NEAR(d.variance(), 25.0, 1e-14);
  std::wstring text;
  d.formulaText(&text);
  EXPECT_EQ(text, L"QorLogNormal(10, 5)");
  EXPECT_EQ(d.inverseCdf(0.0), 0.0);
  EXPECT_EQ(d.inverseCdf(1.0), kInf);
  EXPECT_EQ(d.cdf(0.0), 0.0);
  EXPECT_EQ(d.pdf(0.0), 0.0);
}

// A lognormal value is the exponential of a normal one, so the limit is put on the logs: 600 with
// spread 1 stays well inside, while 700 does not.
TEST(LogNormalFamilies, LogNorm2RangeOfTheLogs) {
  EXPECT_TRUE(CLogNorm2Dist(600, 1).isValid());
  CLogNorm2Dist tooLarge(700, 1);  // 700 + 6.4 > 700
  EXPECT_FALSE(tooLarge.isValid());
  EXPECT_TRUE(std::isnan(tooLarge.sample(0.5)));
  CVariateGenerator generator;
  // The generator makes the same refusal on its own, so a direct call gives NaN without a
  // distribution object to check the parameters first.
  EXPECT_TRUE(std::isnan(generator.drawLogNorm2(700, 1, -kInf, kInf, 0, 0.5, false)));
}

TEST(LogNormalFamilies, LogNormalTruncation) {
  CLogNormalDist d(10, 5);
  CLogNormalDist free(10, 5);
  d.truncLower = -5;  // at or below 0: cuts nothing
  for (double u : {0.0, 0.1, 0.5, 0.9}) EXPECT_EQ(d.sample(u), free.sample(u));
  d.truncLower = 2;
  d.truncUpper = 3;
  for (int i = 0; i < 10000; ++i) {
    // The argument -1 is not a probability. Whatever value a call returns for it must still lie in
    // the window.
    const double x = d.sample(-1.0);
    ASSERT_GE(x, 2.0);
    ASSERT_LE(x, 3.0);
  }
  // The uniform runs over the window and not over the whole support, so 0 and 1 land on the two
  // cut points. The tolerance allows for the trip through cdf and quantile.
  EXPECT_REL_NEAR(d.sample(0.0), 2.0, 1e-14);
  EXPECT_REL_NEAR(d.sample(1.0), 3.0, 1e-14);
}

TEST(LogNormalFamilies, LogNormalFit) {
  CLogNormalDist d;
  // Fits read from index 1, so the leading 0 is a filler and the count 3 covers the rest. The logs
  // are 0, 1, 2: mean 1, and variance 2/3 because the divisor is n, not n - 1.
  const double values[] = {0, 1, std::exp(1.0), std::exp(2.0)};
  ASSERT_TRUE(d.fitFromData(3, values));
  EXPECT_REL_NEAR(d.mu, 1.0, 1e-15);
  EXPECT_REL_NEAR(d.sigma, std::sqrt(2.0 / 3.0), 1e-15);
  EXPECT_REL_NEAR(d.mean(), d.meanParam, 1e-14);
  const double withZero[] = {0, 0, 1, 2};  // 0 is taken as 2.2204460492503e-16
  ASSERT_TRUE(d.fitFromData(3, withZero));
  // The three logs are about -36.04, 0 and 0.69, so one zero drags mu down to about -11.78.
  EXPECT_REL_NEAR(d.mu, (std::log(2.2204460492503e-16) + std::log(2.0)) / 3.0, 1e-14);
  const double negative[] = {0, -1, 1, 2};
  EXPECT_FALSE(d.fitFromData(3, negative));
}

TEST(LogNormalFamilies, ErrorFunction) {
  const CErfDist d;
  EXPECT_EQ(d.cdf(0.0), 0.5);
  // The density at 0 is h / sqrt(pi) and the variance 1 / (2 h^2), so this value and the 0.5 below
  // both follow from a default h of 1.
  EXPECT_REL_NEAR(d.pdf(0.0), 1.0 / std::sqrt(M_PI), 1e-15);
  EXPECT_EQ(d.variance(), 0.5);
  EXPECT_EQ(d.kurtosis(), 3.0);
  EXPECT_EQ(d.mean(), 0.0);
  EXPECT_EQ(d.median(), 0.0);
  CErfDist fitted;
  const double values[] = {0, 1, 2, 3};
  ASSERT_TRUE(fitted.fitFromData(3, values));
  // The data 1, 2, 3 have variance 2/3 about their own mean, and solving 1 / (2 h^2) = 2/3 gives
  // h^2 = 0.75. The sample mean 2 does not enter h, since this distribution is centred on 0.
  EXPECT_REL_NEAR(fitted.h, std::sqrt(0.75), 1e-15);
  const double equal[] = {0, 4, 4};
  EXPECT_FALSE(fitted.fitFromData(2, equal));
  // Equal values have zero variance, which makes h infinite. The fit returns false but has already
  // stored that h, so a caller must not go on using the object.
  EXPECT_EQ(fitted.h, kInf);
  double e = 0.0;
  EXPECT_EQ(erfStatus(0.5, &e), kEvalOk);
  EXPECT_REL_NEAR(e, 0.5204998778130465, 1e-15);  // erf(0.5)
}

TEST(LogNormalFamilies, ErrorFunctionSumAboveTheThresholdIsOneNormalDraw) {
  CErfDist d(2.0);
  double sum = kNaN;
  // A long sum without a finite limit is replaced by a single normal draw, which the count of one
  // uniform proves.
  EXPECT_EQ(test::uniformsDrawnBy(d, [&] { sum = d.sampleSum(10000, 0.0, kInf); }), 1);
  // With h = 2 one term has standard deviation 1 / (2 sqrt(2)) = 0.354, so 10000 terms have 35.4
  // and the bound is six of those, about 212. A random draw practically never leaves it.
  EXPECT_LT(std::fabs(sum), 6.0 * std::sqrt(10000.0) / (2.0 * std::sqrt(2.0)));
  // A finite last argument rules out the shortcut: the terms are drawn one by one, at one uniform
  // per term.
  EXPECT_EQ(test::uniformsDrawnBy(d, [&] { d.sampleSum(10000, 0.0, 5.0); }), 10000);
}

TEST(JohnsonFamilies, QuantilesKeepTheirTails) {
  double z = 0.0;
  EXPECT_EQ(normalStdInvClamped(1e-8, &z), kEvalOk);
  EXPECT_REL_NEAR(z, -5.61200124417479, 1e-13);
  EXPECT_EQ(normalStdInvClamped(0.0, &z), kEvalOutOfRange);
  EXPECT_EQ(normalStdInvClamped(1.0, &z), kEvalOutOfRange);

  const CJohnsonSUDist su(0, 1, 0, 1);
  // With these parameters the SU quantile is sinh(z), and sinh(-5.612) = -136.84. An error in z
  // grows in the far tail, so the tight tolerance also tests the normal quantile.
  EXPECT_REL_NEAR(su.inverseCdf(1e-8), -136.84387995168566, 1e-12);
  // SU is unbounded and reports NaN at probabilities 0 and 1, whereas SB below has finite ends and
  // returns them.
  EXPECT_TRUE(std::isnan(su.inverseCdf(0.0)));
  EXPECT_TRUE(std::isnan(su.inverseCdf(1.0)));
  EXPECT_EQ(su.mean(), 0.0);
  EXPECT_EQ(su.cdf(0.0), 0.5);
  EXPECT_TRUE(std::isnan(su.mode()));

  const CJohnsonSBDist sb(0, 1, 0, 1);
  // The SB quantile is the logistic function of z, here 1 / (1 + e^5.612), about 0.00364.
  EXPECT_REL_NEAR(sb.inverseCdf(1e-8), 1.0 / (1.0 + std::exp(5.61200124417479)), 1e-12);
  EXPECT_EQ(sb.inverseCdf(0.0), 0.0);
  EXPECT_EQ(sb.inverseCdf(1.0), 1.0);
  EXPECT_EQ(sb.cdf(0.5), 0.5);
  EXPECT_EQ(sb.cdf(0.0), 0.0);
  EXPECT_EQ(sb.cdf(1.0), 1.0);
  EXPECT_TRUE(std::isnan(sb.mean()));

  const CFatigueDist fatigue(0, 1, 1);
  // ((d + sqrt(d^2 + 4))/2)^2 with d = Phi^-1(1e-8), from SciPy's norm.ppf
  EXPECT_REL_NEAR(fatigue.inverseCdf(1e-8), 0.029882255806131724, 1e-12);
}

TEST(JohnsonFamilies, TailTruncatedDrawsStayApart) {
  CJohnsonSUDist su(0, 1, 0, 1);
  // The window holds a probability of just 1e-9. The uniforms 0.25 and 0.75 must map to 1.25e-9
  // and 1.75e-9; a quantile that loses precision in the tail would merge the two draws or put them
  // on a cut point.
  su.truncLower = su.inverseCdf(1e-9);
  su.truncUpper = su.inverseCdf(2e-9);
  const double low = su.sample(0.25);
  const double high = su.sample(0.75);
  EXPECT_LT(su.truncLower, low);
  EXPECT_LT(low, high);
  EXPECT_LT(high, su.truncUpper);
  EXPECT_REL_NEAR(su.cdf(low), 1.25e-9, 1e-9);
}

TEST(JohnsonFamilies, DrawEnds) {
  CJohnsonSUDist su(0, 1, 0, 1);
  EXPECT_TRUE(std::isnan(su.sample(0.0)));
  EXPECT_TRUE(std::isnan(su.sample(1.0)));
  // Once both cuts are finite, the probabilities 0 and 1 that gave NaN above are no longer
  // reached.
  su.truncLower = -1;
  su.truncUpper = 1;
  for (int i = 0; i < 10000; ++i) {
    const double x = su.sample(-1.0);
    ASSERT_GE(x, -1.0);
    ASSERT_LE(x, 1.0);
  }
  CJohnsonSBDist sb(0, 1, 2, 5);
  EXPECT_EQ(sb.sample(0.0), 2.0);
  EXPECT_EQ(sb.sample(1.0), 5.0);
}

TEST(InverseGaussianFamily, MomentsEndsAndFit) {
  const CInvGaussDist d(1, 1);
  EXPECT_EQ(d.variance(), 1.0);
  EXPECT_EQ(d.skewness(), 3.0);
  EXPECT_EQ(d.kurtosis(), 15.0);  // the excess kurtosis
  // The mode is mu (sqrt(1 + 9 mu^2 / (4 lambda^2)) - 3 mu / (2 lambda)), which for (1, 1) is
  // about 0.303.
  EXPECT_REL_NEAR(d.mode(), (std::sqrt(13.0) - 3.0) / 2.0, 1e-15);
  EXPECT_EQ(d.cdf(0.0), 0.0);
  EXPECT_EQ(d.pdf(0.0), 0.0);
  EXPECT_EQ(d.inverseCdf(1.0), kInf);
  EXPECT_TRUE(std::isnan(d.inverseCdf(-0.1)));
  EXPECT_TRUE(CInvGaussDist().isValid());  // (10, 40): the chi-square branch

  CInvGaussDist fitted;
  const double values[] = {0, 1, 2, 4};
  ASSERT_TRUE(fitted.fitFromData(3, values));
  EXPECT_REL_NEAR(fitted.mu, 7.0 / 3.0, 1e-15);
  // Lambda is n over the sum of 1/x - 1/mean: 3 / (1.75 - 9/7) = 6.4615.
  EXPECT_REL_NEAR(fitted.lambda, 6.461538461538462, 1e-14);
  const double negative[] = {0, 1, -2, 4};
  EXPECT_FALSE(fitted.fitFromData(3, negative));
  // The fit needs reciprocals, so a zero is refused here, unlike in the lognormal fit, which
  // replaces it by a tiny number.
  const double withZero[] = {0, 0, 2, 4};
  EXPECT_FALSE(fitted.fitFromData(3, withZero));
}

TEST(FatigueAndLevyFamilies, StatedValues) {
  const CFatigueDist fatigue(0, 1, 1);
  EXPECT_EQ(fatigue.mean(), 1.5);
  EXPECT_EQ(fatigue.variance(), 2.25);
  // This kurtosis includes the 3 of the normal: 3 + 6 * 133 / 81. The inverse Gaussian class above
  // reports the excess instead.
  EXPECT_REL_NEAR(fatigue.kurtosis(), 12.851851851851851, 1e-15);
  EXPECT_EQ(fatigue.inverseCdf(0.0), 0.0);
  EXPECT_TRUE(std::isnan(fatigue.inverseCdf(1.0)));

  const CLevyDist levy(0, 1);
  EXPECT_REL_NEAR(levy.mode(), 1.0 / 3.0, 1e-15);
  EXPECT_EQ(levy.cdf(0.0), 0.0);
  EXPECT_EQ(levy.inverseCdf(0.0), 0.0);
  EXPECT_EQ(levy.inverseCdf(1.0), kInf);
  EXPECT_TRUE(std::isnan(levy.inverseCdf(1.5)));
  EXPECT_TRUE(std::isnan(levy.mean()));
  CLevyDist moved(0, 1);
  const double params[] = {3, 2};
  // Setting the parameters must also move the support, whose lower end is the location, now 3.
  moved.setParams(params);
  EXPECT_EQ(moved.supportLower, 3.0);
}

}  // namespace
}  // namespace kelvo
