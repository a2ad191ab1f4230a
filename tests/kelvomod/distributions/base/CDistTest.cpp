/*
 * Checks the behaviour that distributions share through their base class. A bare CDist shows the
 * defaults: numeric queries give NaN, fitting fails and output parameters stay as they were.
 * Normal and uniform distributions then show how the shared methods read public fields for the fit
 * results, censoring limits and natural range, which the tests set directly before each call.
 * Bounds are resolved against a normal with mean 10 and standard deviation 3, so that most
 * expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/CNormalDist.h"
#include "kelvomod/distributions/families/CUniformDist.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

TEST(CDist, BaseBodiesReportNothingAvailable) {
  CDist base;
  ASSERT_NE(base.generator, nullptr);
  EXPECT_EQ(base.kind, 0);
  EXPECT_FALSE(base.isValid());
  EXPECT_TRUE(std::isnan(base.mean()));
  EXPECT_TRUE(std::isnan(base.kurtosis()));
  EXPECT_TRUE(std::isnan(base.median()));
  EXPECT_TRUE(std::isnan(base.pdf(0.0)));
  EXPECT_TRUE(std::isnan(base.inverseCdf(0.5)));
  EXPECT_TRUE(std::isnan(base.sample(0.5)));
  EXPECT_TRUE(std::isnan(base.sampleSum(3, 0, kInf)));
  EXPECT_TRUE(std::isnan(base.sampleCompound(&base, 0, kInf)));
  // Data arrays are read from index 1; element 0 is only a filler.
  const double data[] = {0, 1, 2};
  EXPECT_FALSE(base.fitFromData(2, data));
  // Marker values, here and in params below, reveal whether a base method writes to its output.
  std::wstring out = L"untouched";
  base.displayName(&out);
  base.formulaText(&out);
  base.paramNames(&out);
  EXPECT_EQ(out, L"untouched");
  double params[2] = {7, 7};
  base.getParams(params);
  EXPECT_EQ(params[0], 7.0);
  base.paramCount = 4;
  // The base refuses a new count and reports the one it has, so callers must use the returned
  // number.
  EXPECT_EQ(base.setParamCount(9), 4);
  EXPECT_EQ(base.paramCount, 4);
}

TEST(CDist, DefaultNormalFields) {
  const CNormalDist normal;
  EXPECT_EQ(normal.kind, 36);
  EXPECT_EQ(normal.supportLower, -kInf);
  EXPECT_EQ(normal.supportUpper, kInf);
  EXPECT_EQ(normal.paramCount, 2);
  EXPECT_FALSE(normal.allowsShiftFit);
  EXPECT_FALSE(normal.isDataDefined);
  EXPECT_EQ(normal.shift, 0.0);
  EXPECT_EQ(normal.truncLower, -kInf);
  EXPECT_EQ(normal.censorUpper, kInf);
  EXPECT_EQ(normal.fit.fitConfidence, 0.0);
  // Statistics that have not been computed are NaN rather than 0, which is how the text below
  // knows to leave them out.
  for (double v : {normal.fit.reserved, normal.fit.chiSquare, normal.fit.kolmogorovSmirnovPValue,
                   normal.fit.andersonDarlingCritical, normal.fit.negLogLikelihoodCopy,
                   normal.fit.aic, normal.fit.biccCopy})
    EXPECT_TRUE(std::isnan(v));
  std::wstring text = L"untouched";
  normal.fitStatisticsText(&text);
  EXPECT_EQ(text, L"");
}

TEST(CDist, FitStatisticsText) {
  CNormalDist normal;
  normal.fit.chiSquare = 1.5;
  normal.fit.andersonDarling = 0.25;
  normal.fit.aic = 10.0;
  normal.fit.bicc = 1e-7;
  // Skipping covers infinities as well as NaN, so no KS entry appears between CS and AD.
  normal.fit.kolmogorovSmirnov = kInf;  // not finite: left out
  std::wstring text;
  normal.fitStatisticsText(&text);
  EXPECT_EQ(text, L"Fit Statistics, CS=1.5, AD=0.25, AIC=10, BICc=1e-07");
  // With a negative sigma the distribution is invalid, and the text from the previous call is
  // replaced by an empty one although the statistics are still set.
  normal.sigma = -1.0;
  normal.fitStatisticsText(&text);
  EXPECT_EQ(text, L"");
  normal.fitStatisticsText(nullptr);
}

TEST(CDist, ResolveBounds) {
  const CNormalDist normal(10, 3);
  const struct {
    BoundKind kind;
    // Each row gives the two inputs and then the bounds they resolve to. Multiples of the standard
    // deviation are measured from the mean, so -2 and 2 give 10 - 6 = 4 and 10 + 6 = 16.
    // Probabilities go through the quantile, so 0.5 gives 10, while a NaN or infinite one leaves
    // its side open. An unknown kind gives 0 for both bounds.
    double a, b, lower, upper;
  } cases[] = {
      {bound_kind::values, 2, 5, 2, 5},
      {bound_kind::shiftedValues, -1, kInf, -1, kInf},
      {bound_kind::stdevMultiples, -2, 2, 4, 16},
      {bound_kind::shiftedStdevMultiples, -kInf, 1, -kInf, 13},
      {bound_kind::probabilities, kNaN, 0.5, -kInf, 10},
      {bound_kind::shiftedProbabilities, 0.5, kInf, 10, kInf},
      {0, 1, 2, 0, 0},
      {7, 1, 2, 0, 0},
  };
  for (const auto& c : cases) {
    // The start value -99 is no expected result, so an output that was never written would show.
    double lower = -99, upper = -99;
    normal.resolveBounds(c.kind, c.a, c.b, lower, upper);
    EXPECT_EQ(lower, c.lower) << "kind " << c.kind;
    EXPECT_EQ(upper, c.upper) << "kind " << c.kind;
  }
  double lower, upper;
  normal.resolveBounds(bound_kind::probabilities, 0.025, 0.975, lower, upper);
  // The central 95 percent of a normal lies within 1.95996 standard deviations of its mean.
  EXPECT_REL_NEAR(lower, 10 - 3 * 1.959963984540054, 1e-14);
  EXPECT_REL_NEAR(upper, 10 + 3 * 1.959963984540054, 1e-14);
  // NaN moments reach the bounds.
  const CNormalDist invalid(kNaN, 1);
  invalid.resolveBounds(bound_kind::stdevMultiples, -1, 1, lower, upper);
  EXPECT_TRUE(std::isnan(lower));

  EXPECT_FALSE(isShiftedBoundKind(bound_kind::values));
  EXPECT_FALSE(isShiftedBoundKind(bound_kind::probabilities));
  EXPECT_TRUE(isShiftedBoundKind(bound_kind::shiftedValues));
  EXPECT_TRUE(isShiftedBoundKind(bound_kind::shiftedProbabilities));
  EXPECT_FALSE(isShiftedBoundKind(7));
}

TEST(CDist, CensorClamp) {
  CNormalDist normal;
  normal.censorLower = 1;
  normal.censorUpper = 5;
  const double cases[][2] = {{7, 5}, {-3, 1}, {2.5, 2.5}, {1, 1}};
  for (const auto& c : cases) {
    double v = c[0];
    normal.censorClamp(v);
    EXPECT_EQ(v, c[1]);
  }
  // NaN passes through, so an invalid draw is not turned into a plausible limit.
  double v = kNaN;
  normal.censorClamp(v);
  EXPECT_TRUE(std::isnan(v));
  // With the limits crossed no clamping takes place, and 7 stays 7 instead of becoming 5 or 1.
  normal.censorLower = 5;
  normal.censorUpper = 1;
  v = 7;
  normal.censorClamp(v);
  EXPECT_EQ(v, 7.0);
}

TEST(CDist, AcceptsDataInsideTheNaturalRange) {
  CUniformDist uniform;
  uniform.domainLower = 0.0;
  uniform.domainUpper = 1.0;
  // Element 0 is skipped, and both ends of the range belong to it.
  const double edges[] = {0, 0.0, 1.0, 0.5};
  EXPECT_TRUE(uniform.acceptsData(3, edges));
  // One step of the floating-point grid below 0 is already outside: the comparison has no
  // tolerance.
  const double below[] = {0, 0.5, std::nextafter(0.0, -1.0)};
  EXPECT_FALSE(uniform.acceptsData(2, below));
  const double above[] = {0, std::nextafter(1.0, 2.0)};
  EXPECT_FALSE(uniform.acceptsData(1, above));
  // Without data there is nothing to reject, whatever the count says.
  EXPECT_TRUE(uniform.acceptsData(5, nullptr));
  // Fitting refuses the data that acceptsData turned down.
  EXPECT_FALSE(uniform.fitFromData(2, below));
}

}  // namespace
}  // namespace kelvo
