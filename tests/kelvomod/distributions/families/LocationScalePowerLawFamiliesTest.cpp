// The location-scale, extreme-value, power-law and heavy-tailed classes:
// defaults, stated values, ends, fits, windows and sums.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/distributions/families/TransformFamilyFactory.h"
#include "tests/kelvomod/distributions/families/UniformsDrawn.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

constexpr double kPiValue = std::numbers::pi;

TEST(LocationScaleFamilies, DefaultsAndStatedMoments) {
  // The logistic variance is s^2 pi^2 / 3, with a default s of 1. Its kurtosis of 4.2 is the full
  // one, 3 + 1.2, unlike the Laplace figure further down.
  EXPECT_REL_NEAR(CLogisticDist().variance(), kPiValue * kPiValue / 3.0, 1e-15);
  EXPECT_EQ(CLogisticDist().kurtosis(), 4.2);
  const CCauchyDist cauchy;
  EXPECT_TRUE(cauchy.isValid());
  // A Cauchy distribution has no moments, so mean and kurtosis are NaN although the object is
  // valid. The median exists and is the location.
  EXPECT_EQ(cauchy.s, 50.0);
  EXPECT_TRUE(std::isnan(cauchy.mean()));
  EXPECT_TRUE(std::isnan(cauchy.kurtosis()));
  EXPECT_EQ(cauchy.median(), 0.0);
  // The default is shape 2 and scale 1: the mean is Gamma(1.5), the median sqrt(ln 2) and the mode
  // sqrt(1/2). For shapes up to 1 the density falls from the start, so the mode is 0.
  const CWeibullDist weibull;
  EXPECT_REL_NEAR(weibull.mean(), 0.886226925452758, 1e-14);
  EXPECT_REL_NEAR(weibull.median(), 0.8325546111576977, 1e-15);
  EXPECT_REL_NEAR(weibull.mode(), std::sqrt(0.5), 1e-15);
  EXPECT_EQ(CWeibullDist(0.5, 1).mode(), 0.0);
  EXPECT_EQ(CWeibullDist(1, 1).mode(), 0.0);
  const CRayleighDist rayleigh;
  EXPECT_REL_NEAR(rayleigh.median(), 1.1774100225154747, 1e-15);
  EXPECT_EQ(rayleigh.mode(), 1.0);
  const CLogLogisticDist logLogistic;
  // With shape 5 and scale 1 the mean is (pi/5) / sin(pi/5) = 1.069 and the mode (4/6)^(1/5) =
  // 0.922.
  EXPECT_REL_NEAR(logLogistic.mean(), 1.068959332115595, 1e-14);
  EXPECT_REL_NEAR(logLogistic.mode(), 0.9221079114817278, 1e-15);
  EXPECT_EQ(CLaplaceDist().kurtosis(), 3.0);  // the excess
  EXPECT_EQ(CMaxExtremeDist().kurtosis(), 5.4);
  // The median is -ln(ln 2) and the mean is Euler's constant. The minimum class mirrors the
  // maximum one, so its median has the opposite sign.
  EXPECT_REL_NEAR(CMaxExtremeDist().median(), 0.36651292058166435, 1e-15);
  EXPECT_REL_NEAR(CMaxExtremeDist().mean(), 0.5772156649015329, 1e-15);
  EXPECT_REL_NEAR(CMinExtremeDist().median(), -0.36651292058166435, 1e-15);
}

TEST(LocationScaleFamilies, LogLogisticMomentThresholds) {
  // The k-th moment exists only for a shape strictly above k: shape 1 has no mean, 2 no variance
  // and 4 no kurtosis. The mode needs no moment and is still given.
  EXPECT_TRUE(std::isnan(CLogLogisticDist(0, 1, 1).mean()));
  EXPECT_EQ(CLogLogisticDist(0, 1, 1).mode(), 0.0);
  EXPECT_TRUE(std::isfinite(CLogLogisticDist(0, 1, 2).mean()));
  EXPECT_TRUE(std::isnan(CLogLogisticDist(0, 1, 2).variance()));
  EXPECT_TRUE(std::isfinite(CLogLogisticDist(0, 1, 4).skewness()));
  EXPECT_TRUE(std::isnan(CLogLogisticDist(0, 1, 4).kurtosis()));
  EXPECT_TRUE(std::isfinite(CLogLogisticDist(0, 1, 4.5).kurtosis()));
  // The location 2 is where the support begins, so probability and density are 0 up to there and
  // the quantile at 0 is 2 itself.
  const CLogLogisticDist d(2, 1, 3);
  EXPECT_EQ(d.cdf(2.0), 0.0);
  EXPECT_EQ(d.pdf(1.0), 0.0);
  EXPECT_EQ(d.inverseCdf(0.0), 2.0);
  EXPECT_EQ(d.inverseCdf(1.0), kInf);
}

TEST(LocationScaleFamilies, ValidityLimits) {
  // Adding 23 to 1e300 is lost in rounding, so the sum equals the limit and the strict comparison
  // fails.
  EXPECT_FALSE(CLogisticDist(1e300, 1).isValid());  // |mu + 23 s| == 1e300, strict
  EXPECT_TRUE(CMaxExtremeDist(1e300, 1).isValid());
  EXPECT_FALSE(CLaplaceDist(0, 1e298).isValid());
  EXPECT_FALSE(CCauchyDist(0, 1e291).isValid());
  EXPECT_FALSE(CRayleighDist(1e300).isValid());
  // A draw checks the parameters by itself: an invalid shape gives NaN, not a huge or zero value.
  CWeibullDist weibull(0.01, 1);
  EXPECT_FALSE(weibull.isValid());
  EXPECT_TRUE(std::isnan(weibull.sample(0.5)));
}

TEST(LocationScaleFamilies, DrawLimitsOnTheParameters) {
  // A draw is NaN where the variates 23 spreads out would leave the doubles;
  // the rows sit on both sides of each family's limit, and at the edge of
  // the common parameters that pass without a logarithm.
  struct Case {
    const char* family;
    double p[3];  // in parameter order
    bool drawable;
  };
  // Worked for a scale of 1: shape 0.05 spreads to e^(23/0.05) = e^460, about 1e200, which fits,
  // while 0.03 reaches e^767, beyond the largest double. For logLogistic at shape 0.1, a scale of
  // 1e200 gives about 8e299 and passes; 1e201 gives about 8e300 and is refused, so the limit lies
  // below the largest double.
  const Case cases[] = {
      {"weibull", {0.05, 1.0}, true},           {"weibull", {0.03, 1.0}, false},
      {"weibull", {0.1, 1e100}, true},          {"weibull", {1.0, 1e302}, true},
      {"weibull", {1.0, 1e304}, false},         {"weibull", {2.0, 1e-300}, false},
      {"pareto", {0.05, 1.0}, true},            {"pareto", {0.03, 1.0}, false},
      {"pareto", {0.1, 1e100}, true},           {"pareto", {1.0, 1e290}, true},
      {"pareto", {1.0, 1e295}, false},          {"logLogistic", {0.0, 1.0, 0.05}, true},
      {"logLogistic", {0.0, 1.0, 0.03}, false}, {"logLogistic", {0.0, 1e200, 0.1}, true},
      {"logLogistic", {0.0, 1e201, 0.1}, false}, {"logLogistic", {1e300, 1.0, 1.0}, true},
      {"logLogistic", {2e300, 1.0, 1.0}, false},
  };
  // u = 0.5 is a middle draw that stays finite in these rows by itself, so a NaN shows the
  // parameter check at work and not an overflow of this one value.
  for (const Case& c : cases)
    EXPECT_EQ(std::isfinite(test::makeTransformFamily(c.family, c.p)->sample(0.5)), c.drawable)
        << c.family << " " << c.p[0] << " " << c.p[1] << " " << c.p[2];
}

TEST(LocationScaleFamilies, QuantileEnds) {
  // A row gives the expected quantiles at 0 and 1. kNaN in atZero stands for a family that returns
  // NaN at both ends.
  struct End {
    const char* family;
    double params[3];
    double atZero;
    double atOne;
  } ends[] = {
      {"logistic", {0, 1}, -kInf, kInf},   {"laplace", {0, 1}, -kInf, kInf},
      {"maxExtreme", {0, 1}, -kInf, kInf}, {"minExtreme", {0, 1}, -kInf, kInf},
      {"weibull", {2, 1}, 0.0, kInf},      {"rayleigh", {1}, 0.0, kInf},
      {"hypSecant", {0, 1}, kNaN, kNaN},
  };
  for (const End& e : ends) {
    SCOPED_TRACE(e.family);
    const auto d = test::makeTransformFamily(e.family, e.params);
    const double zero = d->inverseCdf(0.0), one = d->inverseCdf(1.0);
    // NaN compares unequal to itself, so these rows need isnan; the others must match exactly,
    // infinities included.
    if (std::isnan(e.atZero))
      EXPECT_TRUE(std::isnan(zero) && std::isnan(one));
    else
      EXPECT_TRUE(zero == e.atZero && one == e.atOne) << zero << " " << one;
    EXPECT_TRUE(std::isnan(d->inverseCdf(-0.5)));
  }
  // The tangent of pi/2 in doubles: large and finite.
  const CCauchyDist cauchy(0, 1);
  EXPECT_REL_NEAR(cauchy.inverseCdf(0.0), -1.633123935319537e16, 1e-12);
  EXPECT_REL_NEAR(cauchy.inverseCdf(1.0), 1.633123935319537e16, 1e-12);
}

TEST(LocationScaleFamilies, Fits) {
  CLaplaceDist laplace(4, 4);
  const double three[] = {0, -1, 1, 3};
  ASSERT_TRUE(laplace.fitFromData(3, three));
  // From the fitted centre 0 the distances are 1, 1 and 3, and s is their mean, 5/3.
  EXPECT_EQ(laplace.mu, 0.0);
  EXPECT_REL_NEAR(laplace.s, 5.0 / 3.0, 1e-15);

  CRayleighDist rayleigh;
  const double ones[] = {0, 1, 1};
  ASSERT_TRUE(rayleigh.fitFromData(2, ones));
  // b is the root of half the mean square: the squares average 1, so b = sqrt(1/2).
  EXPECT_REL_NEAR(rayleigh.b, 1.0 / std::sqrt(2.0), 1e-15);

  CCauchyDist cauchy;
  const double zeros[] = {0, 0, 0, 0};
  // A failed fit can still have written to the object: s goes from its default 50 to the computed
  // spread 0. The log-logistic fit below leaves its shape alone when it fails, so callers cannot
  // count on either behaviour across the classes.
  EXPECT_FALSE(cauchy.fitFromData(3, zeros));
  EXPECT_EQ(cauchy.s, 0.0);

  CLogLogisticDist logLogistic;
  const double one[] = {0, 5};
  EXPECT_FALSE(logLogistic.fitFromData(1, one));
  EXPECT_EQ(logLogistic.alpha, 5.0);  // unchanged
  const double spread[] = {0, 1, 2, 3, 5, 8};
  ASSERT_TRUE(logLogistic.fitFromData(5, spread));
  EXPECT_EQ(logLogistic.gamma, 0.0);  // 2 * 1 - 2
  // The lower end of the support has to follow the fitted location, since both describe the same
  // bound.
  EXPECT_EQ(logLogistic.supportLower, 0.0);

  CWeibullDist weibull;
  // A zero observation is accepted by the Weibull fit, a negative one is not.
  const double withZero[] = {0, 0, 1, 2, 3};
  EXPECT_TRUE(weibull.fitFromData(4, withZero));
  const double negative[] = {0, -1, 1, 2};
  EXPECT_FALSE(weibull.fitFromData(3, negative));

  // Data of mean 0 and variance pi^2/6 (divisor n - 1): s = 1, m = -0.577.
  CMaxExtremeDist extreme;
  // The squares add up to 2 * pi^2/12 = pi^2/6 and n - 1 is 1. Then s = sqrt(6 * pi^2/6) / pi = 1.
  const double half = kPiValue / std::sqrt(12.0);
  const double symmetric[] = {0, -half, half};
  ASSERT_TRUE(extreme.fitFromData(2, symmetric));
  EXPECT_REL_NEAR(extreme.s, 1.0, 1e-15);
  // The fit uses Euler's constant cut to three digits; at this tolerance the full 0.5772 would
  // fail.
  EXPECT_REL_NEAR(extreme.m, -0.577, 1e-15);
}

TEST(LocationScaleFamilies, Windows) {
  CHypSecantDist hypSecant(0, 1);
  hypSecant.truncLower = -1;
  hypSecant.truncUpper = 1;
  CWeibullDist weibull(2, 1);
  // An untruncated twin serves as the reference: equal draws for the same u show that a bound at
  // the start of the support leaves the result unchanged to the last bit.
  CWeibullDist free(2, 1);
  weibull.truncLower = 0;  // takes part only above 0
  CLogisticDist logistic(0, 1);
  logistic.truncLower = 0;  // takes part: P_lo = 1/2
  for (int i = 0; i < 10000; ++i) {
    const double x = hypSecant.sample(-1.0);
    ASSERT_GE(x, -1.0);
    ASSERT_LE(x, 1.0);
  }
  EXPECT_EQ(weibull.sample(0.3), free.sample(0.3));
  // With P_lo = 1/2 the uniform 0 is mapped to probability 1/2, whose quantile is 0, the bound
  // itself.
  EXPECT_EQ(logistic.sample(0.0), 0.0);
}

TEST(LocationScaleFamilies, CauchySumIsCountTimesOneDraw) {
  CCauchyDist cauchy(1, 2);
  cauchy.shift = 0.5;
  // The mean of n Cauchy draws is distributed like a single one, so the sum is n times one draw
  // and takes one uniform whatever the count.
  for (std::int32_t count : {1, 7, 1000}) {
    double sum = kNaN;
    EXPECT_EQ(test::uniformsDrawnBy(cauchy, [&] { sum = cauchy.sampleSum(count, 0.25, kInf); }), 1);
    // The reset replays the uniform used inside the sum. The direct draw has no shift, so shift
    // less deductible is added for each term: for 7 terms 7 x + 7 * 0.25.
    cauchy.generator->reset(4242, generator::mrg32k3a, 0, 100);
    const double x = cauchy.generator->drawCauchy(1, 2, -kInf, kInf, 0, -1, false);
    EXPECT_REL_NEAR(sum, count * x + (0.5 - 0.25) * count, 1e-14);
  }
  EXPECT_EQ(cauchy.sampleSum(0, 0, kInf), 0.0);
  // A compound sum always loops.
  CLogNorm2Dist frequency(std::log(5.5), 1e-9);  // draws 5.5, truncated to 5
  EXPECT_EQ(test::uniformsDrawnBy(cauchy, [&] { cauchy.sampleCompound(&frequency, 0, kInf); }), 5);
  // Without a frequency distribution there is no count, and the result is NaN.
  EXPECT_TRUE(std::isnan(cauchy.sampleCompound(nullptr, 0, kInf)));
}

TEST(LocationScaleFamilies, SumFallsBackToTheLoopWithoutVariance) {
  // One normal draw can stand in for 150 terms only if the variance exists. At shape 2 it does
  // not, so 150 uniforms are used; the logistic has one and needs a single uniform.
  CLogLogisticDist twoShape(0, 1, 2);  // variance NaN
  EXPECT_EQ(test::uniformsDrawnBy(twoShape, [&] { twoShape.sampleSum(150, 0, kInf); }), 150);
  CLogisticDist logistic(0, 1);
  EXPECT_EQ(test::uniformsDrawnBy(logistic, [&] { logistic.sampleSum(150, 0, kInf); }), 1);
}

TEST(PowerLawFamilies, StatedValues) {
  // With the defaults theta = 20 and a = 100 the mean is theta a / (theta - 1) = 2000/19, and half
  // the mass lies below 100 * 2^(1/20).
  const CParetoDist pareto;
  EXPECT_TRUE(pareto.isValid());
  EXPECT_REL_NEAR(pareto.mean(), 2000.0 / 19.0, 1e-15);
  EXPECT_REL_NEAR(pareto.median(), 100.0 * std::pow(2.0, 1.0 / 20.0), 1e-15);
  EXPECT_EQ(pareto.mode(), 100.0);
  EXPECT_REL_NEAR(pareto.pdf(100.0), 0.2, 1e-13);  // theta/a, through logarithms
  EXPECT_EQ(pareto.cdf(100.0), 0.0);
  EXPECT_EQ(pareto.pdf(99.999), 0.0);
  CParetoDist wide(0.01, 1);
  EXPECT_FALSE(wide.isValid());
  EXPECT_TRUE(std::isnan(wide.sample(0.5)));
  EXPECT_TRUE(CParetoDist(31, 1).isValid());
  EXPECT_FALSE(CPareto2Dist(1, 0.01).isValid());
  EXPECT_EQ(CPareto2Dist(1, 3).mode(), 0.0);
  EXPECT_EQ(CPareto2Dist(1, 3).cdf(0.0), 0.0);

  // For a first shape above 1 the mode is ((2 - 1) / (2 * 3 + 1))^(1/2) = sqrt(1/7). With a first
  // shape of 0.8 it sits at the location, 4.
  EXPECT_REL_NEAR(CBurrDist(0, 1, 2, 3).mode(), std::sqrt(1.0 / 7.0), 1e-15);
  EXPECT_EQ(CBurrDist(4, 1, 0.8, 3).mode(), 4.0);
  // Burr moments exist below the product of the two shapes, 1.5 * 2 = 3, so the variance is finite
  // and the skewness is not.
  EXPECT_TRUE(std::isfinite(CBurrDist(0, 1, 1.5, 2).variance()));
  EXPECT_TRUE(std::isnan(CBurrDist(0, 1, 1.5, 2).skewness()));
  // For Dagum the first shape alone decides: 2 allows a mean but no variance, however large the
  // second is.
  EXPECT_TRUE(std::isfinite(CDagumDist(0, 1, 2, 5).mean()));
  EXPECT_TRUE(std::isnan(CDagumDist(0, 1, 2, 5).variance()));
  EXPECT_TRUE(std::isnan(CFrechetDist(0, 1, 4).kurtosis()));
  EXPECT_TRUE(std::isfinite(CFrechetDist(0, 1, 4).skewness()));
  EXPECT_GT(CFrechetDist(0, 1, 4.5).kurtosis(), 3.0);
  EXPECT_EQ(CFrechetDist(2, 1, 3).cdf(2.0), 0.0);
  EXPECT_EQ(CFrechetDist(2, 1, 3).inverseCdf(0.0), 2.0);
}

TEST(PowerLawFamilies, Myerson) {
  const CMyersonDist symmetric(10, 20, 30, 0.1);
  // The last parameter, 0.1, is the probability outside the two outer values together, so 10 and
  // 30 are the 5 and 95 percent points. Equal gaps around 20 give a normal distribution, hence the
  // kurtosis of 3 and the unbounded support.
  EXPECT_REL_NEAR(symmetric.inverseCdf(0.05), 10.0, 1e-14);
  EXPECT_REL_NEAR(symmetric.inverseCdf(0.95), 30.0, 1e-14);
  EXPECT_EQ(symmetric.kurtosis(), 3.0);
  EXPECT_EQ(symmetric.mean(), 20.0);
  EXPECT_EQ(symmetric.supportLower, -kInf);
  // Here the gaps are 10 and 20. The points 10, 20, 40 double at each step, so the logarithm is
  // normal and the support runs from 0 to infinity.
  const CMyersonDist skewed(10, 20, 40, 0.1);
  EXPECT_EQ(skewed.supportLower, 0.0);
  EXPECT_EQ(skewed.supportUpper, kInf);
  EXPECT_EQ(skewed.cdf(0.0), 0.0);
  EXPECT_TRUE(std::isnan(skewed.mean()));
  EXPECT_TRUE(std::isnan(skewed.variance()));
  EXPECT_TRUE(std::isnan(skewed.mode()));
  EXPECT_EQ(skewed.median(), 20.0);
  EXPECT_TRUE(std::isnan(skewed.inverseCdf(0.0)));
  EXPECT_TRUE(std::isnan(skewed.inverseCdf(1.0)));
  // A middle value equal to the lower one leaves a gap of 0, and the ratio of the gaps has no
  // meaning.
  EXPECT_FALSE(CMyersonDist(10, 10, 30, 0.1).isValid());
}

TEST(PowerLawFamilies, LowerWindowEndTakesPartAboveTheSupport) {
  // Frechet (-10, 1, 2): a lower end of -9 lies inside the support.
  CFrechetDist frechet(-10, 1, 2);
  frechet.truncLower = -9;
  for (double u : {0.0, 0.3, 0.9}) EXPECT_GE(frechet.sample(u), -9.0);
  // u = 0 must land on the window's end; if the bound were ignored it would fall at the support's
  // start, -10.
  EXPECT_REL_NEAR(frechet.sample(0.0), -9.0, 1e-14);
  // Dagum (5, 1, 2, 5): a lower end of 3 lies below the support and cuts nothing.
  CDagumDist dagum(5, 1, 2, 5);
  CDagumDist free(5, 1, 2, 5);
  dagum.truncLower = 3;
  // The comparison is exact, so a bound below the support has to leave the draw unchanged rather
  // than pass through a rescaling that could alter the last bits.
  for (double u : {0.1, 0.5, 0.9}) EXPECT_EQ(dagum.sample(u), free.sample(u));
  CBurrDist burr(2, 1, 2, 3);
  CBurrDist freeBurr(2, 1, 2, 3);
  burr.truncLower = 1;
  EXPECT_EQ(burr.sample(0.4), freeBurr.sample(0.4));
  CParetoDist pareto(3, 10);
  CParetoDist freePareto(3, 10);
  pareto.truncLower = 5;
  EXPECT_EQ(pareto.sample(0.4), freePareto.sample(0.4));
  // Now the bound lies above a = 10 and takes effect, so u = 0 gives 20.
  pareto.truncLower = 20;
  EXPECT_REL_NEAR(pareto.sample(0.0), 20.0, 1e-14);
}

TEST(PowerLawFamilies, ParetoFitAndSums) {
  CParetoDist pareto;
  const double values[] = {0, 2, 4, 8};
  ASSERT_TRUE(pareto.fitFromData(3, values));
  EXPECT_EQ(pareto.a, 2.0);
  // a is the smallest value, 2, and theta is n over the sum of ln(x / a): 0 + ln 2 + 2 ln 2 = 3 ln
  // 2, so theta is about 1.44.
  EXPECT_REL_NEAR(pareto.theta, 3.0 / (3.0 * std::log(2.0)), 1e-15);
  EXPECT_EQ(pareto.supportLower, 2.0);
  // Equal values make that sum of logarithms 0, and no theta can be found.
  const double equal[] = {0, 3, 3};
  EXPECT_FALSE(pareto.fitFromData(2, equal));

  // No variance (theta = 1.5): the loop runs and the sum is finite.
  CParetoDist heavy(1.5, 1);
  double sum = kNaN;
  EXPECT_EQ(test::uniformsDrawnBy(heavy, [&] { sum = heavy.sampleSum(500, 0, kInf); }), 500);
  EXPECT_TRUE(std::isfinite(sum));
  EXPECT_EQ(test::uniformsDrawnBy(pareto, [&] { pareto.sampleSum(500, 0, kInf); }), 500);
  // theta = 5 has a finite variance, so 500 terms are replaced by one normal draw.
  CParetoDist light(5, 1);
  EXPECT_EQ(test::uniformsDrawnBy(light, [&] { light.sampleSum(500, 0, kInf); }), 1);
  CMyersonDist myerson(10, 20, 30, 0.1);
  // The Myerson sum goes term by term even at 500 terms and with symmetric parameters.
  EXPECT_EQ(test::uniformsDrawnBy(myerson, [&] { myerson.sampleSum(500, 0, kInf); }), 500);
  CVariateGenerator generator;
  // The negative scale gives NaN although the count is 0, so the parameters are judged before the
  // empty sum's 0.
  EXPECT_TRUE(std::isnan(generator.sumFrechet(0, -1, 2, -kInf, kInf, 0, -1, 0, 0, kInf, false)));
}

}  // namespace
}  // namespace kelvo
