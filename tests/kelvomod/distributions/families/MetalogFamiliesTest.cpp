/*
 * Checks three metalog classes, whose quantile functions are sums of terms in the log-odds of p
 * and in p - 0.5. One is built from three quantiles and a tail probability, the other two from
 * coefficient lists that order their terms differently. The tests compare quantiles with
 * hand-worked sums and take values back through the cdf. They also pin down state: validity is
 * decided when parameters are derived, refused objects write an empty formula, and bounds come
 * before coefficients in the parameter array. NaN as a bound means that side is open.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "kelvomod/distributions/families/CMetalog2Dist.h"
#include "kelvomod/distributions/families/CMetalogDist.h"
#include "kelvomod/distributions/families/CMetalogSPTDist.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

std::wstring metalogText(const CDist& d, void (CDist::*op)(std::wstring*) const) {
  // The starting text shows whether the method wrote at all: a refused object must replace it with
  // an empty string, not leave it alone.
  std::wstring out = L"untouched";
  (d.*op)(&out);
  return out;
}

TEST(MetalogFamilies, TripletFormsThroughTheirQuantiles) {
  // With alpha 0.1 the three numbers are the quantiles at 0.1, 0.5 and 0.9. They are evenly
  // spaced, so the unbounded distribution is symmetric about 20, which fixes its mean at 20 and
  // its skewness at 0.
  const double triplet[] = {10, 20, 30};
  CMetalogSPTDist open(kNaN, kNaN, triplet, 0.1);
  ASSERT_TRUE(open.isValid());
  EXPECT_EQ(open.kind, 60);
  // Two bounds, three quantiles and alpha make six.
  EXPECT_EQ(open.paramCount, 6);
  EXPECT_EQ(open.minParamCount, 4);
  EXPECT_REL_NEAR(open.median(), 20.0, 1e-12);
  EXPECT_REL_NEAR(open.inverseCdf(0.1), 10.0, 1e-12);
  EXPECT_REL_NEAR(open.inverseCdf(0.9), 30.0, 1e-12);
  EXPECT_REL_NEAR(open.mean(), 20.0, 1e-12);
  EXPECT_NEAR(open.skewness(), 0.0, 1e-12);
  // A metalog has no closed-form cdf, so it has to be found by inverting the quantile function,
  // hence a looser tolerance than for the quantiles.
  EXPECT_NEAR(open.cdf(20.0), 0.5, 1e-9);
  EXPECT_EQ(metalogText(open, &CDist::formulaText), L"QorMetalogSPT(, , {10, 20, 30}, 0.1)");

  // Alpha must lie strictly between 0 and 0.5. At 0.5 the outer quantiles would fall on the
  // median, and at 0 on the ends of the range.
  for (double alpha : {0.5, 0.0}) {
    CMetalogSPTDist refused(kNaN, kNaN, triplet, alpha);
    EXPECT_FALSE(refused.isValid()) << alpha;
    EXPECT_EQ(metalogText(refused, &CDist::formulaText), L"") << alpha;
  }

  CMetalogSPTDist bounded(0, 100, triplet, 0.1);
  ASSERT_TRUE(bounded.isValid());
  // With a bound set, the moments are reported as NaN, while quantiles, cdf and density still
  // work.
  EXPECT_TRUE(std::isnan(bounded.mean()));
  EXPECT_TRUE(std::isnan(bounded.variance()));
  EXPECT_EQ(bounded.inverseCdf(0.0), 0.0);
  EXPECT_EQ(bounded.inverseCdf(1.0), 100.0);
  EXPECT_REL_NEAR(bounded.inverseCdf(0.1), 10.0, 1e-12);
  EXPECT_NEAR(bounded.cdf(20.0), 0.5, 1e-9);
  EXPECT_GT(bounded.pdf(20.0), 0.0);
  EXPECT_EQ(bounded.supportLower, 0.0);
  EXPECT_EQ(bounded.supportUpper, 100.0);
  EXPECT_EQ(metalogText(bounded, &CDist::formulaText), L"QorMetalogSPT(0, 100, {10, 20, 30}, 0.1)");
}

TEST(MetalogFamilies, TheTwoTermOrdersDifferFromTheSeventhTerm) {
  // Coefficients 2 and 7 are 1 and the rest 0, which leaves the log-odds plus the one term on
  // which the orders disagree. At p = 0.9 the log-odds is 2.19722 and u^3 is 0.064: added it gives
  // 2.26122, as a factor 1.064 it gives 2.33785.
  const double a[] = {0, 1, 0, 0, 0, 0, 1};
  CMetalogDist standard(kNaN, kNaN, 7, a);
  CMetalog2Dist parity(7, a);
  ASSERT_TRUE(standard.isValid());
  ASSERT_TRUE(parity.isValid());
  // Term 7 is u^3 in the standard order and u^3 L in the parity order.
  const double logit = std::log(0.9 / 0.1);
  const double u = 0.4;
  EXPECT_REL_NEAR(standard.inverseCdf(0.9), logit + u * u * u, 1e-14);
  EXPECT_REL_NEAR(standard.inverseCdf(0.9), 2.26122457733622, 1e-14);
  EXPECT_REL_NEAR(parity.inverseCdf(0.9), logit * (1 + u * u * u), 1e-14);
  EXPECT_REL_NEAR(parity.inverseCdf(0.9), 2.33784695028574, 1e-14);

  // Up to six terms both orders agree, so quantiles and moments must match, and the cdf of one
  // class must undo the quantile of the other.
  const double six[] = {1, 2, 0.5, 0.3, 0.2, 0.1};
  CMetalogDist standardSix(kNaN, kNaN, 6, six);
  CMetalog2Dist paritySix(6, six);
  for (double p : {0.01, 0.2, 0.5, 0.7, 0.99}) {
    EXPECT_REL_NEAR(paritySix.inverseCdf(p), standardSix.inverseCdf(p), 1e-13) << p;
    EXPECT_NEAR(paritySix.cdf(standardSix.inverseCdf(p)), p, 1e-8) << p;
  }
  EXPECT_REL_NEAR(paritySix.mean(), standardSix.mean(), 1e-9);
  EXPECT_REL_NEAR(paritySix.variance(), standardSix.variance(), 1e-9);
}

TEST(MetalogFamilies, SampleAtOneHalfIsTheMedianWhateverTheWindow) {
  const double a[] = {3, 1.5, 0.2};
  CMetalogDist d(kNaN, kNaN, 3, a);
  CMetalog2Dist d2(3, a);
  const double triplet[] = {1, 2, 4};
  CMetalogSPTDist spt(0, kNaN, triplet, 0.1);
  for (CDist* dist : std::vector<CDist*>{&d, &d2, &spt}) {
    dist->truncLower = 100;
    dist->truncUpper = 200;
    dist->shift = 7;
    // The comparison is exact: a uniform of 0.5 returns the median itself, although the window 100
    // to 200 lies far from it and a shift is set.
    EXPECT_EQ(dist->sample(0.5), dist->median()) << dist->kind;
    EXPECT_TRUE(std::isnan(dist->mode())) << dist->kind;
    const double data[] = {0, 1, 2};
    EXPECT_FALSE(dist->fitFromData(2, data)) << dist->kind;
  }
  // At p = 0.5 both the log-odds and p - 0.5 are 0, so the first coefficient is left. The shift of
  // 7 set above does not enter.
  EXPECT_EQ(d.median(), 3.0);
}

TEST(MetalogFamilies, BoundsAndTermCountsTheEngineRefuses) {
  const double a[] = {1, 2, 0.5};
  EXPECT_FALSE(CMetalogDist(10, 5, 3, a).isValid());
  EXPECT_FALSE(CMetalogDist(5, 5, 3, a).isValid());
  // Seventeen values are supplied so that the array is long enough even for the largest refused
  // count. Accepted counts run from 2 to 16.
  const std::vector<double> many(17, 1.0);
  for (std::int32_t k : {0, 1, 17}) {
    CMetalog2Dist parity(k, many.data());
    EXPECT_FALSE(parity.isValid()) << k;
    EXPECT_EQ(parity.terms.count, 0) << k;
    EXPECT_EQ(metalogText(parity, &CDist::formulaText), L"") << k;
    CMetalogDist standard(kNaN, kNaN, k, many.data());
    EXPECT_FALSE(standard.isValid()) << k;
    EXPECT_EQ(metalogText(standard, &CDist::formulaText), L"") << k;
  }

  CMetalogDist lowerOnly(2, kNaN, 3, a);
  ASSERT_TRUE(lowerOnly.isValid());
  EXPECT_EQ(lowerOnly.supportLower, 2.0);
  EXPECT_TRUE(std::isnan(lowerOnly.mean()));
  // The bound itself carries no probability, so the cdf there is 0 and the quantile at 0 returns
  // the bound.
  EXPECT_EQ(lowerOnly.cdf(2.0), 0.0);
  EXPECT_EQ(lowerOnly.inverseCdf(0.0), 2.0);
  EXPECT_EQ(metalogText(lowerOnly, &CDist::formulaText), L"QorMetalog(2, , {1, 2, 0.5})");
}

TEST(MetalogFamilies, EngineLessObjectsAndDroppedCoefficients) {
  // Built without coefficients: no engine, then fitted ones are loaded.
  CMetalogDist fitted(kNaN, kNaN, 3, nullptr);
  EXPECT_FALSE(fitted.isValid());
  EXPECT_EQ(fitted.engine, nullptr);
  const double a[] = {1, 2, 0.5};
  fitted.loadCoefficients(3, a);
  EXPECT_TRUE(fitted.isValid());
  EXPECT_EQ(fitted.inverseCdf(0.5), 1.0);
  // Loading a null pointer takes the coefficients away again, and the object goes back to being
  // invalid.
  fitted.loadCoefficients(3, nullptr);
  EXPECT_FALSE(fitted.isValid());

  // A falling quantile: the first density query drops the coefficients, and
  // every later value is NaN while the object still reports itself valid.
  const double falling[] = {0, -1};
  CMetalogDist d(kNaN, kNaN, 2, falling);
  ASSERT_TRUE(d.isValid());
  EXPECT_TRUE(std::isnan(d.pdf(0.0)));
  EXPECT_TRUE(std::isnan(d.inverseCdf(0.5)));
  EXPECT_TRUE(d.isValid());

  // isValid keeps its answer until the parameters are derived again.
  CMetalogDist crossed(10, 5, 3, a);
  EXPECT_FALSE(crossed.isValid());
  // The range 0 to 5 is acceptable, but writing the field alone recomputes nothing. Code that
  // changes fields directly must call deriveParams afterwards.
  crossed.lowerBound = 0;
  EXPECT_FALSE(crossed.isValid());
  crossed.deriveParams();
  EXPECT_TRUE(crossed.isValid());
}

TEST(MetalogFamilies, ParametersMoveAsBoundsThenCoefficients) {
  const double a[] = {1, 2, 0.5};
  CMetalogDist d(0, 50, 3, a);
  ASSERT_EQ(d.paramCount, 5);
  double params[5] = {};
  d.getParams(params);
  const double expected[] = {0, 50, 1, 2, 0.5};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(params[i], expected[i]) << i;
  // The return value 3 is not the parameter count, which stays at 5 as the next check shows.
  EXPECT_EQ(d.setParamCount(2), 3);  // below the minimum: ignored
  EXPECT_EQ(d.paramCount, 5);
  EXPECT_EQ(d.setParamCount(6), 6);
  // Six parameters less the two bounds leave four coefficients.
  EXPECT_EQ(d.terms.count, 4);
  const double four[] = {kNaN, kNaN, 5, 1, 0, 0.25};
  d.setParams(four);
  ASSERT_TRUE(d.isValid());
  // Opened bounds open the support again.
  EXPECT_EQ(d.supportLower, -kInf);
  EXPECT_EQ(d.supportUpper, kInf);
  EXPECT_EQ(d.inverseCdf(0.5), 5.0);
  // The fourth coefficient multiplies p - 0.5, which averages to 0, so its 0.25 adds nothing to
  // the mean.
  EXPECT_REL_NEAR(d.mean(), 5.0, 1e-14);  // a1 + a3 / 2

  CMetalog2Dist d2(2, a);
  // This class has no bounds, so here the parameter count equals the number of coefficients.
  EXPECT_EQ(d2.setParamCount(3), 3);
  d2.setParams(a);
  ASSERT_TRUE(d2.isValid());
  EXPECT_EQ(metalogText(d2, &CDist::formulaText), L"QorMetalog2({1, 2, 0.5})");

  const double triplet[] = {10, 20, 30};
  CMetalogSPTDist spt(kNaN, kNaN, triplet, 0.1);
  EXPECT_EQ(spt.setParamCount(9), 6);  // the base: nothing changes
  const double moved[] = {0, 100, 10, 30, 70, 0.2};
  spt.setParams(moved);
  ASSERT_TRUE(spt.isValid());
  // Alpha is now 0.2, which puts the third quantile at 1 - 0.2 = 0.8.
  EXPECT_REL_NEAR(spt.inverseCdf(0.8), 70.0, 1e-12);
  double sptParams[6] = {};
  spt.getParams(sptParams);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sptParams[i], moved[i]) << i;
}

TEST(MetalogFamilies, FormulaTextsAreWrittenWhole) {
  std::vector<double> sixteen;
  // The second coefficient, on the log-odds, is far larger than the others and keeps the quantile
  // rising, so that sixteen terms still make a valid object.
  for (int j = 1; j <= 16; ++j) sixteen.push_back(j == 2 ? 1.23456789 : -0.000123456789 * j);
  CMetalogDist d(-1234.5678, 98765.4321, 16, sixteen.data());
  d.shift = 0.123456789;
  ASSERT_TRUE(d.isValid());
  const std::wstring text = metalogText(d, &CDist::formulaText);
  // The text has to be longer than 256 characters for the test to show that long formulas are not
  // cut short.
  EXPECT_GT(text.size(), 256u);
  // A reverse search limited to position 0 is a test for a prefix. Numbers appear with six
  // significant digits.
  EXPECT_EQ(text.rfind(L"QorMetalog(-1234.57, 98765.4, {-0.000123457, 1.23457, ", 0), 0u);
  // The last coefficient is -0.000123456789 * 16. The shift is written inside the closing
  // parenthesis, as a further argument.
  EXPECT_TRUE(text.ends_with(L", -0.00197531}, QorShift(0.123457))")) << text;

  EXPECT_EQ(metalogText(d, &CDist::helpText),
            L"QorMetalog is a continuous custom distribution obtained by fitting historical cdf "
            L"pairs into a meta-logistic structure defined by 2 to 16 coeficients and optional "
            L"bounds.");
  std::wstring names[3];
  d.paramNames(names);
  EXPECT_EQ(names[2], L"coef");
  const double triplet[] = {10, 20, 30};
  CMetalogSPTDist spt(kNaN, kNaN, triplet, 0.1);
  double greatest[4] = {};
  spt.paramUpperBounds(greatest);
  // Limits are listed per constructor argument, with the triplet as one entry, so alpha is at
  // index 3 here but at index 5 in getParams.
  EXPECT_EQ(greatest[3], 0.5);
  EXPECT_EQ(metalogText(spt, &CDist::displayName), L"MetalogSPT");
}

}  // namespace
}  // namespace kelvo
