/*
 * Checks the distributions defined by a list of numbers: weighted, equally likely, packet,
 * resampled and interpolated empirical. The classes take zero-based input and keep sorted
 * one-based arrays, while the generator's draws read one-based arrays directly. Results are
 * compared with small hand-worked lists, and the draws of the weighted and uniform classes also
 * with the generator's linear walk over the same sorted arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/CDUniformDist.h"
#include "kelvomod/distributions/families/CDiscreteDist.h"
#include "kelvomod/distributions/families/CEmpiricalDist.h"
#include "kelvomod/distributions/families/CResampleDist.h"
#include "kelvomod/distributions/families/CSipDist.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/numeric/NumericTestSupport.h"

namespace kelvo {
namespace {

// The prefill shows whether a getter wrote anything at all; the weighted list's formula text is
// expected to leave it in place.
std::wstring listText(const CDist& d, void (CDist::*op)(std::wstring*) const) {
  std::wstring out = L"untouched";
  (d.*op)(&out);
  return out;
}

TEST(DiscreteListFamilies, WeightedValues) {
  const double values[] = {3, 1, 2};
  const double weights[] = {1, 1, 2};
  CDiscreteDist d(3, values, weights);
  ASSERT_TRUE(d.isValid());
  EXPECT_EQ(d.kind, 13);
  EXPECT_TRUE(d.isDataDefined);
  // Three values and three weights count as six parameters, and one pair is the minimum.
  EXPECT_EQ(d.paramCount, 6);
  EXPECT_EQ(d.minParamCount, 2);
  EXPECT_EQ(d.list.totalWeight(), 4.0);
  const double sortedValues[] = {1, 2, 3};
  const double sortedProbs[] = {0.25, 0.5, 0.25};
  // Index 0 of the sorted arrays is not a datum. Each weight moves with its value and is divided
  // by the total: value 2 has weight 2 of 4, so 0.5.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(d.list.sortedValues()[i], sortedValues[i - 1]);
    EXPECT_EQ(d.list.sortedProbs()[i], sortedProbs[i - 1]);
  }
  EXPECT_EQ(d.mode(), 2.0);
  EXPECT_EQ(d.inverseCdf(0.25), 1.0);
  // The cumulative probabilities are 0.25, 0.75 and 1; reaching 0.25 exactly stays at the first
  // value, and anything above moves on.
  EXPECT_EQ(d.inverseCdf(0.26), 2.0);
  EXPECT_EQ(d.inverseCdf(0.0), 1.0);
  EXPECT_EQ(d.inverseCdf(1.0), 3.0);
  EXPECT_TRUE(std::isnan(d.inverseCdf(-0.1)));
  EXPECT_EQ(d.cdf(2.5), 0.75);
  EXPECT_EQ(d.cdf(0.5), 0.0);
  EXPECT_EQ(d.cdf(3.5), 1.0);
  EXPECT_EQ(d.pdf(2.0), 0.5);
  EXPECT_EQ(d.pdf(2.5), 0.0);
  EXPECT_EQ(d.mean(), 2.0);
  EXPECT_EQ(d.variance(), 0.5);
  EXPECT_EQ(d.skewness(), 0.0);
  // The fourth central moment 0.5 over the squared variance 0.25 gives 2, so this is the plain
  // kurtosis, not the excess that the Poisson class returns.
  EXPECT_REL_NEAR(d.kurtosis(), 2.0, 1e-15);
  EXPECT_TRUE(std::isnan(d.median()));
  double params[6] = {};
  d.getParams(params);
  // The parameters come back in the order given, values before weights, not in sorted order.
  const double expected[] = {3, 1, 2, 1, 1, 2};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(params[i], expected[i]);
  EXPECT_EQ(d.supportLower, 1.0);
  EXPECT_EQ(d.supportUpper, 3.0);
  std::wstring names[2];
  d.paramNames(names);
  EXPECT_EQ(names[1], L"weights");
  EXPECT_EQ(listText(d, &CDist::formulaText), L"untouched");
  EXPECT_EQ(listText(d, &CDist::functionName), L"QorDiscrete");
}

TEST(DiscreteListFamilies, RepeatedValuesCountWithTheirTotalProbability) {
  const double values[] = {1, 1, 2};
  CDUniformDist uniform(3, values);
  EXPECT_REL_NEAR(uniform.pdf(1.0), 2.0 / 3.0, 1e-15);
  const double weights[] = {1, 1, 1.5};
  CDiscreteDist weighted(3, values, weights);
  // The mode compares totals per distinct value, so two entries of weight 1 beat a single entry of
  // 1.5.
  EXPECT_EQ(weighted.mode(), 1.0);  // 2/3.5 against 1.5/3.5
  EXPECT_REL_NEAR(weighted.pdf(1.0), 2.0 / 3.5, 1e-15);
}

TEST(DiscreteListFamilies, DefaultsValidityAndResizing) {
  // Values without weights take the weights 1, 2, 2, 3.
  const double values[] = {10, 20, 30, 40};
  CDiscreteDist d(4, values, nullptr);
  EXPECT_EQ(d.list.totalWeight(), 8.0);
  EXPECT_EQ(d.pdf(40.0), 3.0 / 8.0);
  // A length <= 0 takes the default list 1..4 with those weights.
  CDiscreteDist defaults(0, values, nullptr);
  // The default list is used even though a values pointer was passed.
  EXPECT_EQ(defaults.list.count(), 4);
  EXPECT_EQ(defaults.supportUpper, 4.0);
  EXPECT_TRUE(defaults.isValid());

  const double zero[] = {0, 0};
  const double negative[] = {3, -1};
  EXPECT_FALSE(CDiscreteDist(2, values, zero).isValid());
  EXPECT_FALSE(CDiscreteDist(2, values, negative).isValid());

  // Values and weights come in pairs, so an odd count is rounded down: 5 becomes 4, leaving two
  // values.
  EXPECT_EQ(d.setParamCount(5), 4);
  EXPECT_EQ(d.paramCount, 4);
  EXPECT_EQ(d.list.count(), 2);
  // The call returns the minimum of 2 but leaves the current count alone, so the return value is
  // not always the count in force.
  EXPECT_EQ(d.setParamCount(1), 2);  // below the minimum: ignored
  EXPECT_EQ(d.paramCount, 4);
  // The first half holds the values 7 and 5, the second their weights 1 and 3; sorted, 5 comes
  // first with 3/4.
  const double fresh[] = {7, 5, 1, 3};
  d.setParams(fresh);
  EXPECT_TRUE(d.isValid());
  EXPECT_EQ(d.list.sortedValues()[1], 5.0);
  EXPECT_EQ(d.list.sortedProbs()[1], 0.75);
  EXPECT_EQ(d.supportLower, 5.0);
  EXPECT_EQ(d.supportUpper, 7.0);
  d.setParams(nullptr);
  // A null pointer changes nothing, so the mean is still 5 * 0.75 + 7 * 0.25 = 5.5.
  EXPECT_EQ(d.mean(), 5.5);

  CDUniformDist u(4, values);
  // A uniform list has one parameter per value, so an odd count is fine here.
  EXPECT_EQ(u.setParamCount(3), 3);
  const double three[] = {9, 8, 7};
  u.setParams(three);
  EXPECT_EQ(u.mean(), 8.0);
  double out[3] = {};
  u.getParams(out);
  EXPECT_EQ(out[0], 9.0);
}

TEST(DiscreteListFamilies, UniformList) {
  const double values[] = {4, 1, 3, 2};
  CDUniformDist d(4, values);
  ASSERT_TRUE(d.isValid());
  EXPECT_EQ(d.kind, 14);
  EXPECT_EQ(d.paramCount, 4);
  EXPECT_EQ(d.inverseCdf(0.25), 1.0);
  EXPECT_EQ(d.inverseCdf(0.3), 2.0);
  EXPECT_EQ(d.inverseCdf(1.0), 4.0);
  EXPECT_EQ(d.cdf(2.0), 0.5);
  EXPECT_EQ(d.mean(), 2.5);
  EXPECT_EQ(d.variance(), 1.25);
  // The fourth moment 2.5625 over 1.25 squared gives 1.64. Equally likely distinct values have no
  // single mode, hence the NaN below.
  EXPECT_REL_NEAR(d.kurtosis(), 1.64, 1e-15);
  EXPECT_TRUE(std::isnan(d.mode()));
  EXPECT_TRUE(std::isnan(d.median()));
  EXPECT_EQ(listText(d, &CDist::displayName), L"Custom Discrete Uniform");
}

TEST(DiscreteListFamilies, DrawDiscrete) {
  CVariateGenerator g;
  const double v[] = {0, 1, 2, 3, 4};  // values 1..4 at 1..4
  // The walk takes the first value whose cumulative probability exceeds u, so u = 0.5 gives 3,
  // where the class quantile at 0.5 would give 2.
  EXPECT_EQ(g.drawDiscrete(4, v, nullptr, nullptr, -1e30, 1e30, 0.0, 0.5, false), 3.0);
  EXPECT_EQ(g.drawDiscrete(4, v, nullptr, nullptr, -1e30, 1e30, 0.0, 0.0, false), 1.0);
  EXPECT_EQ(g.drawDiscrete(4, v, nullptr, nullptr, -1e30, 1e30, 0.0, 1.0, false), 4.0);
  // Upper bound 3: never 3, and u = 1 included.
  for (double u = 0.0; u <= 1.0; u += 0.05) {
    const double x = g.drawDiscrete(4, v, nullptr, nullptr, -1e30, 3.0, 0.0, u, false);
    EXPECT_TRUE(x == 1.0 || x == 2.0) << u;
  }
  // The upper bound is exclusive here, unlike in the count-family draws, so even u = 1 has to stop
  // at 2.
  EXPECT_EQ(g.drawDiscrete(4, v, nullptr, nullptr, -1e30, 3.0, 0.0, 1.0, false), 2.0);
  // Lower bound 3 can give 3.
  EXPECT_EQ(g.drawDiscrete(4, v, nullptr, nullptr, 3.0, 1e30, 0.0, 0.0, false), 3.0);
  // A window without values.
  EXPECT_TRUE(std::isnan(g.drawDiscrete(4, v, nullptr, nullptr, 10.0, 1e30, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawDiscrete(4, v, nullptr, nullptr, 2.2, 2.8, 0.0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawDiscrete(4, v, nullptr, nullptr, 3.0, 2.0, 0.0, 0.5, false)));
  // Weights, shift, the bound-shift flag and unsorted values.
  const double w[] = {0, 1, 0, 0, 3};
  // The weights 1, 0, 0, 3 put a quarter of the mass on 1 and the rest on 4. With the shift of 10,
  // u = 0.3 gives 14 and u = 0.2 gives 11.
  EXPECT_EQ(g.drawDiscrete(4, v, w, nullptr, -1e30, 1e30, 10.0, 0.3, false), 14.0);
  EXPECT_EQ(g.drawDiscrete(4, v, w, nullptr, -1e30, 1e30, 10.0, 0.2, false), 11.0);
  EXPECT_EQ(g.drawDiscrete(4, v, nullptr, nullptr, 13.0, 1e30, 10.0, 0.0, true), 13.0);
  const double unsorted[] = {0, 4, 1, 3, 2};
  // Unsorted values are walked in the order given, so u = 0.5 picks the third entry, 3.
  EXPECT_EQ(g.drawDiscrete(4, unsorted, nullptr, nullptr, -1e30, 1e30, 0.0, 0.5, false), 3.0);
  const std::int32_t index[] = {0, 2, 4, 3, 1};
  // The index array sets the order of the walk: entries 2, 4, 3, 1 hold 1, 2, 3, 4, and u = 0.26
  // falls on the second.
  EXPECT_EQ(g.drawDiscrete(4, unsorted, nullptr, index, -1e30, 1e30, 0.0, 0.26, false), 2.0);
  // Failures.
  const double negative[] = {0, 1, -1, 1, 1};
  const double zeros[] = {0, 0, 0, 0, 0};
  EXPECT_TRUE(std::isnan(g.drawDiscrete(4, nullptr, nullptr, nullptr, -1e30, 1e30, 0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawDiscrete(0, v, nullptr, nullptr, -1e30, 1e30, 0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawDiscrete(4, v, negative, nullptr, -1e30, 1e30, 0, 0.5, false)));
  EXPECT_TRUE(std::isnan(g.drawDiscrete(4, v, zeros, nullptr, -1e30, 1e30, 0, 0.5, false)));
  // Sums: no approximation, a NaN draw makes the sum NaN.
  EXPECT_EQ(g.sumDiscrete(4, v, nullptr, nullptr, 2.0, 3.0, 0.0, 500, 0.0, kInf, false), 1000.0);
  EXPECT_EQ(g.sumDiscrete(4, v, nullptr, nullptr, -1e30, 1e30, 0.0, 0, 0.0, kInf, false), 0.0);
  EXPECT_TRUE(std::isnan(
      g.sumDiscrete(4, v, zeros, nullptr, -1e30, 1e30, 0.0, 3, 0.0, kInf, false)));
}

TEST(DiscreteListFamilies, ClassSamplesDrawFromTheSortedList) {
  const double values[] = {3, 1, 2};
  const double weights[] = {1, 1, 2};
  CDiscreteDist d(3, values, weights);
  EXPECT_EQ(d.sample(0.3), 2.0);
  d.truncUpper = 2.0;
  // The exclusive upper bound of 2 leaves only the value 1.
  EXPECT_EQ(d.sample(0.9), 1.0);
  d.censorLower = 1.5;
  EXPECT_EQ(d.sample(0.9), 1.5);
  // The censor limit does not reach the terms of a sum; otherwise ten draws would give 15.
  EXPECT_EQ(d.sampleSum(10, 0.0, kInf), 10.0);  // ten draws of 1
  CDUniformDist u(3, values);
  u.shift = 1.0;
  EXPECT_EQ(u.sample(0.5), 3.0);
}

// The classes bisect their kept running sums; the draws are those of the
// walk over the same sorted arrays.
TEST(DiscreteListFamilies, BisectedDrawsMatchTheWalk) {
  // Repeated values and zero weights are included on purpose, since a bisection over running sums
  // could settle on a different entry than the walk there.
  const double values[] = {5, 1, 3, 3, 9, 2, 7, 7, 4, 8};
  const double weights[] = {0.1, 0.3, 0, 0.2, 0.05, 0.15, 0.1, 0, 0.3, 0.2};
  CDiscreteDist weighted(10, values, weights);
  CDUniformDist uniform(10, values);
  CVariateGenerator walk;
  // Some bounds fall on listed values and some between them, to cover the inclusive lower and
  // exclusive upper end.
  const double bounds[][2] = {{-1e30, 1e30}, {3.0, 1e30}, {-1e30, 7.0}, {2.5, 7.5}, {7.0, 9.0}};
  for (const auto& b : bounds) {
    for (CDist* d : std::initializer_list<CDist*>{&weighted, &uniform}) {
      d->truncLower = b[0];
      d->truncUpper = b[1];
    }
    for (int i = 0; i <= 1000; ++i) {
      // Dividing an integer reaches both 0 and 1 exactly, which repeated addition of 0.001 might
      // not.
      const double u = i / 1000.0;
      SCOPED_TRACE(testing::Message() << b[0] << " " << b[1] << " u " << u);
      EXPECT_EQ(weighted.sample(u),
                walk.drawDiscrete(10, weighted.list.sortedValues(), weighted.list.sortedProbs(),
                                  nullptr, b[0], b[1], 0.0, u, false));
      EXPECT_EQ(uniform.sample(u), walk.drawDiscrete(10, uniform.list.sortedValues(), nullptr,
                                                     nullptr, b[0], b[1], 0.0, u, false));
    }
  }
  // The quantile of the equally likely list: the least k with k / n >= p.
  for (int i = 0; i <= 100; ++i) {
    const double p = i / 100.0;
    int k = 1;
    while (k < 10 && k / 10.0 < p) ++k;
    EXPECT_EQ(uniform.inverseCdf(p), uniform.list.sortedValues()[k]) << p;
  }
}

TEST(SampleBasedFamilies, Packets) {
  const double values[] = {1, 2, 2, 5};
  CSipDist d(4, values);
  ASSERT_TRUE(d.isValid());
  EXPECT_EQ(d.kind, 55);
  EXPECT_FALSE(d.isContinuous);
  EXPECT_EQ(d.mode(), 2.0);
  EXPECT_EQ(d.median(), 2.0);
  EXPECT_EQ(d.mean(), 2.5);
  EXPECT_EQ(d.variance(), 2.25);
  EXPECT_EQ(d.inverseCdf(0.25), 1.0);
  // A packet has quantiles and moments, yet its draws and sums return NaN even when it is valid.
  EXPECT_TRUE(std::isnan(d.sample(0.5)));
  EXPECT_TRUE(std::isnan(d.sampleSum(3, 0.0, kInf)));
  EXPECT_EQ(listText(d, &CDist::functionName), L"QorSip");
  // No value twice: the half-sample mode.
  const double spread[] = {1, 2, 3, 7};
  // The pairs 1, 2 and 2, 3 are equally narrow; the first is taken and its midpoint is 1.5.
  EXPECT_EQ(CSipDist(4, spread).mode(), 1.5);
}

TEST(SampleBasedFamilies, Resample) {
  const double values[] = {4, 1, 3, 2};
  CResampleDist d(4, values);
  EXPECT_EQ(d.kind, 44);
  EXPECT_EQ(d.inverseCdf(0.0), 1.0);
  // The position is floor(p * n) + 1 in the sorted list, so 0.25 * 4 = 1 already selects the
  // second value. At p = 1 it is held at the last one.
  EXPECT_EQ(d.inverseCdf(0.25), 2.0);
  EXPECT_EQ(d.inverseCdf(0.99), 4.0);
  EXPECT_EQ(d.inverseCdf(1.0), 4.0);
  EXPECT_TRUE(std::isnan(d.inverseCdf(1.5)));
  EXPECT_EQ(d.cdf(2.0), 0.5);
  EXPECT_EQ(d.median(), 3.0);
  CVariateGenerator g;
  const double given[] = {0, 4, 1, 3, 2};
  // The generator uses the order given rather than sorted order: 0.3 * 4 = 1.2 selects the second
  // entry, 1.
  EXPECT_EQ(g.drawResample(4, given, 0.3), 1.0);
  EXPECT_EQ(g.drawResample(4, given, 1.0), 2.0);
  EXPECT_TRUE(std::isnan(g.drawResample(4, nullptr, 0.3)));
  // Above the threshold without a limit: one normal draw, at u = 0.5 the
  // mean of the sum.
  EXPECT_REL_NEAR(g.sumResample(4, given, 0.5, 1000, 1.0, kInf), 1500.0, 1e-12);
  // Every value is at least 1, so a cap of 1 makes each of the 1000 terms exactly 1.
  EXPECT_EQ(g.sumResample(4, given, 0.5, 1000, 0.0, 1.0), 1000.0);
  // One value: no spread for an approximation, the draws are summed.
  const double single[] = {0, 7};
  EXPECT_EQ(g.sumResample(1, single, 0.5, 1000, 0.0, kInf), 7000.0);
}

TEST(SampleBasedFamilies, Empirical) {
  const double values[] = {40, 10, 30, 20};
  CEmpiricalDist d(4, values);
  EXPECT_EQ(d.kind, 58);
  EXPECT_TRUE(d.isContinuous);
  // The i-th sorted value has cumulative probability (i - 0.3) / (n + 0.4), with straight lines
  // between: 0.7 / 4.4 at 10 and halfway to 1.7 / 4.4 at 15. Below the first value it is 0 and
  // above the last it is 1, so there is a jump at each end.
  EXPECT_REL_NEAR(d.cdf(10.0), 0.7 / 4.4, 1e-15);
  EXPECT_REL_NEAR(d.cdf(15.0), 1.2 / 4.4, 1e-15);
  EXPECT_REL_NEAR(d.cdf(40.0), 3.7 / 4.4, 1e-15);
  EXPECT_EQ(d.cdf(40.5), 1.0);
  EXPECT_EQ(d.cdf(9.0), 0.0);
  // The slope between neighbours is (1 / 4.4) / 10 = 1 / 44.
  EXPECT_REL_NEAR(d.pdf(25.0), 1.0 / 44.0, 1e-15);
  EXPECT_REL_NEAR(d.pdf(10.0), 1.0 / 44.0, 1e-15);
  EXPECT_EQ(d.pdf(41.0), 0.0);
  // 0.1 is below 0.7 / 4.4 = 0.159 and 0.9 is above 3.7 / 4.4 = 0.841, so both are held at the end
  // values. For 0.5 the position is 0.5 * 4.4 + 0.3 = 2.5, halfway between 20 and 30.
  EXPECT_EQ(d.inverseCdf(0.1), 10.0);
  EXPECT_REL_NEAR(d.inverseCdf(0.5), 25.0, 1e-15);
  EXPECT_EQ(d.inverseCdf(0.9), 40.0);
  EXPECT_REL_NEAR(d.median(), 25.0, 1e-15);
  EXPECT_EQ(listText(d, &CDist::helpText).rfind(L"QorEmpirical", 0), 0u);
  CVariateGenerator g;
  const double sorted[] = {0, 10, 20, 30, 40};
  EXPECT_EQ(g.drawEmpirical(4, sorted, 0.5), d.inverseCdf(0.5));
  EXPECT_REL_NEAR(g.sumEmpirical(4, sorted, 0.5, 200, 0.0, kInf), 200 * 25.0, 1e-12);
  EXPECT_EQ(g.sumEmpirical(4, sorted, 0.5, 200, 10.0, 0.0), 0.0);  // every term capped at 0
  // One value reads nothing beyond it: no density, a flat distribution.
  const double single[] = {5};
  CEmpiricalDist one(1, single);
  EXPECT_TRUE(std::isnan(one.pdf(5.0)));
  EXPECT_EQ(one.pdf(6.0), 0.0);
  EXPECT_EQ(one.inverseCdf(0.9), 5.0);
  // The same formula with n = 1 gives 0.7 / 1.4 = 0.5.
  EXPECT_REL_NEAR(one.cdf(5.0), 0.5, 1e-15);
}

}  // namespace
}  // namespace kelvo
