/*
 * Checks moments of the quantile distribution computed by numerical integration over (0, 1), and
 * the two containers tested beside them. Reference values come in two kinds: the integration
 * rule's own slightly low results, held tightly, and exact moments, held loosely. The same moments
 * are then checked through the distribution object's skewness and kurtosis.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/distributions/metalog/RawMoments.h"
#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {
namespace {

TEST(RawMoments, OrdersZeroAndOneAndBadInput) {
  const double a[] = {0, 1};
  EXPECT_EQ(metalogCentralMoment(0, 2, a), 1);
  EXPECT_EQ(metalogCentralMoment(1, 2, a), 0);
  EXPECT_TRUE(std::isnan(metalogCentralMoment(-1, 2, a)));
  EXPECT_TRUE(std::isnan(metalogCentralMoment(2, 2, nullptr)));
  EXPECT_TRUE(std::isnan(metalogRawMoment(2, 2, nullptr)));
  // The rule's own integral of 1.
  EXPECT_NEAR(metalogRawMoment(0, 2, a), 1, 1e-14);
}

// The 200-point rule on each half of (0, 1) does not resolve the logit's
// end singularities: I(0, 2) = pi^2 / 3 and I(0, 4) = 7 pi^4 / 15 come out
// a little low.
TEST(RawMoments, LogisticMomentsAreTheRulesValues) {
  const double a[] = {0, 1};
  // The integrand is odd about the median, so contributions from the two halves cancel to an exact
  // 0. The same holds for the basis integrals below whose two exponents have an odd sum.
  EXPECT_EQ(metalogRawMoment(1, 2, a), 0);
  EXPECT_NEAR(metalogCentralMoment(2, 2, a), 3.28945302, 1e-8);
  EXPECT_EQ(metalogCentralMoment(3, 2, a), 0);
  EXPECT_NEAR(metalogCentralMoment(4, 2, a), 45.31334562, 1e-8);
  EXPECT_NEAR(basisIntegralNumeric(0, 4), 45.31334562, 1e-8);
  EXPECT_NEAR(basisIntegralNumeric(1, 1), 0.4999921, 1e-7);
  EXPECT_EQ(basisIntegralNumeric(1, 2), 0);
  EXPECT_EQ(basisIntegralNumeric(2, 1), 0);
  EXPECT_NEAR(basisIntegralNumeric(2, 0), 1.0 / 12, 1e-15);
}

TEST(RawMoments, ParitySkewnessAndKurtosis) {
  CMetalog logistic;
  const double a[] = {5, 1};
  ASSERT_TRUE(logistic.setCoefficients(2, a, kNaN, kNaN));
  // This is 45.31334562 / (pi^2 / 3)^2 = 45.31334562 / 10.823232. Dividing by the square of the
  // rule's own second moment, 3.28945302, would give about 4.18773 and fail.
  EXPECT_NEAR(logistic.kurtosis2(), 4.186674019, 1e-9);
  EXPECT_NEAR(logistic.skewness2(), 0, 1e-12);
  EXPECT_EQ(logistic.mean2(), 5);

  // Against mpmath quadrature of the exact moments, to the rule's accuracy.
  struct Case {
    std::vector<double> a;
    double skewness, kurtosis;
  } cases[] = {
      {{1.5, 0.8, 0.3, -0.2, 0.15, 0.05, 0.04}, 0.69420551774160232, 4.8698307378213198},
      {{0.5, 1.0, 0.2, 0.3, -0.1, 0.05, 0.04, -0.03, 0.02, 0.01, -0.02, 0.015, 0.01, -0.01, 0.005,
        0.004},
       0.30467404292981235,
       4.1257590663232974},
  };
  for (const Case& c : cases) {
    CMetalog m;
    ASSERT_TRUE(m.setCoefficients(static_cast<int>(c.a.size()), c.a.data(), kNaN, kNaN));
    EXPECT_NEAR(m.skewness2(), c.skewness, 2e-3) << c.a.size();
    // Kurtosis gets the wider tolerance because the fourth power weights the poorly resolved tails
    // more heavily.
    EXPECT_NEAR(m.kurtosis2(), c.kurtosis, 2e-2) << c.a.size();
  }
  CMetalog bounded;
  // A finite last argument is enough to make all four of these statistics NaN.
  ASSERT_TRUE(bounded.setCoefficients(2, a, kNaN, 100));
  EXPECT_TRUE(std::isnan(bounded.skewness2()));
  EXPECT_TRUE(std::isnan(bounded.kurtosis2()));
  EXPECT_TRUE(std::isnan(bounded.mean2()));
  EXPECT_TRUE(std::isnan(bounded.variance2()));
}

TEST(RawMoments, WeakCompositions) {
  // Arguments are the total and the number of parts. The comparison includes the order of the
  // list, which is lexicographic.
  const CompositionList twoInThree = weakCompositions(2, 3);
  const CompositionList expected = {{0, 0, 2}, {0, 1, 1}, {0, 2, 0},
                                    {1, 0, 1}, {1, 1, 0}, {2, 0, 0}};
  EXPECT_EQ(twoInThree, expected);
  EXPECT_EQ(weakCompositions(0, 3), CompositionList({{0, 0, 0}}));
  EXPECT_TRUE(weakCompositions(-1, 1).empty());
  EXPECT_EQ(weakCompositions(4, 8).size(), 330u);  // C(11, 7)
  // C(4 + 15, 15) = C(19, 4) = 3876.
  EXPECT_EQ(weakCompositions(4, 16).size(), 3876u);
}

TEST(RawMoments, TermExponentMap) {
  TermExponentMap map;
  map.set(5, 2);
  map.set(3, 1);
  map.set(5, 4);
  EXPECT_EQ(map.size(), 2);
  std::int32_t v = -7;
  // Setting key 5 again replaces its value but keeps its place, so index 0 still belongs to it and
  // not to the smaller key 3.
  ASSERT_TRUE(map.valueAt(0, v));
  EXPECT_EQ(v, 4);
  ASSERT_TRUE(map.find(3, v));
  EXPECT_EQ(v, 1);
  // The marker -7 shows that a failed lookup leaves the output argument untouched.
  v = -7;
  EXPECT_FALSE(map.valueAt(-1, v));
  EXPECT_FALSE(map.valueAt(2, v));
  EXPECT_FALSE(map.find(9, v));
  EXPECT_EQ(v, -7);
  map.clear();
  EXPECT_EQ(map.size(), 0);
}

}  // namespace
}  // namespace kelvo
