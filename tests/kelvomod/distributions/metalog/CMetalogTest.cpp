/*
 * Checks the life of a CMetalog: unset at first, filled by setCoefficients, and unset again when
 * that call refuses its input. While it is unset, quantiles and moments are NaN. Further tests
 * cover the optional bounds and the two term orders, the standard one read by quantile and the
 * parity one read by quantileUnbounded.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/numeric/NonFinite.h"
#include "tests/kelvomod/distributions/metalog/MetalogTestAccess.h"

namespace kelvo {
namespace {

TEST(CMetalog, NewObjectIsUnset) {
  CMetalog m;
  EXPECT_EQ(m.coefficients(), nullptr);
  EXPECT_EQ(m.termCount(), 0);
  EXPECT_FALSE(m.isSpt());
  // Starts as a number, so the NaN found later proves that quantile wrote the derivative.
  double d = 0;
  EXPECT_TRUE(std::isnan(m.quantile(0.5, &d)));
  EXPECT_TRUE(std::isnan(d));
  EXPECT_TRUE(std::isnan(m.quantileUnbounded(0.5, nullptr)));
  EXPECT_TRUE(std::isnan(m.quantileSpt(0.5, nullptr)));
  for (double v : {m.mean(), m.variance(), m.skewness(), m.kurtosis(), m.mean2(), m.variance2(),
                   m.skewness2(), m.kurtosis2()})
    EXPECT_TRUE(std::isnan(v));
}

TEST(CMetalog, SetCoefficientsFillsSeventeenSlots) {
  CMetalog m;
  const double a[] = {1, 2, 3};
  ASSERT_TRUE(m.setCoefficients(3, a, kNaN, kNaN));
  const double* slots = m.coefficients();
  ASSERT_NE(slots, nullptr);
  // Slot j holds a_j, counted from 1; slot 0 is NaN and the slots past the last term are 0.
  EXPECT_TRUE(std::isnan(slots[0]));
  EXPECT_EQ(slots[1], 1);
  EXPECT_EQ(slots[2], 2);
  EXPECT_EQ(slots[3], 3);
  for (int j = 4; j < kMetalogSlots; ++j) EXPECT_EQ(slots[j], 0) << j;
  EXPECT_EQ(m.termCount(), 3);
}

TEST(CMetalog, SetCoefficientsRefusesBadInput) {
  // Seventeen elements, so that even the refused k = 17 names no element outside the array.
  const double a[17] = {0, 1};
  struct Case {
    int k;
    const double* a;
    double lower, upper;
  } cases[] = {{1, a, kNaN, kNaN},       {17, a, kNaN, kNaN}, {-5, a, kNaN, kNaN},
               {2, nullptr, kNaN, kNaN}, {2, a, 5, 5},        {2, a, 6, 5}};
  for (const Case& c : cases) {
    CMetalog m;
    // Valid coefficients go in first, so that the refused call has something to clear.
    ASSERT_TRUE(m.setCoefficients(2, a, kNaN, kNaN));
    EXPECT_FALSE(m.setCoefficients(c.k, c.a, c.lower, c.upper)) << c.k;
    // The old coefficients are gone too.
    EXPECT_EQ(m.coefficients(), nullptr) << c.k;
    EXPECT_TRUE(std::isnan(m.quantile(0.5, nullptr)));
  }
}

TEST(CMetalog, BoundsAreSetWhenFinite) {
  const double a[] = {0, 1};
  CMetalog lowerOnly;
  ASSERT_TRUE(lowerOnly.setCoefficients(2, a, 5, kNaN));
  EXPECT_EQ(lowerOnly.quantile(0, nullptr), 5);
  EXPECT_TRUE(std::isnan(lowerOnly.variance()));
  CMetalog open;
  ASSERT_TRUE(open.setCoefficients(2, a, -kInf, kInf));
  // Infinite bounds count as none: this is the plain logistic variance, pi^2 / 3.
  EXPECT_NEAR(open.variance(), 3.289868133696453, 1e-15);
  EXPECT_TRUE(std::isnan(open.quantile(0, nullptr)));
}

// The flag admits the end points 0 and 1. NaN needs its own cases because it compares false with
// both limits.
TEST(CMetalog, IsProbability) {
  EXPECT_FALSE(CMetalog::isProbability(0, false));
  EXPECT_FALSE(CMetalog::isProbability(1, false));
  EXPECT_TRUE(CMetalog::isProbability(0, true));
  EXPECT_TRUE(CMetalog::isProbability(1, true));
  EXPECT_TRUE(CMetalog::isProbability(0.5, false));
  EXPECT_FALSE(CMetalog::isProbability(kNaN, false));
  EXPECT_FALSE(CMetalog::isProbability(kNaN, true));
  EXPECT_FALSE(CMetalog::isProbability(-0.1, true));
}

TEST(CMetalog, OrdersDifferFromTermSeven) {
  const double a[] = {0.5, 1, 0.2, 0.3, -0.1, 0.05, 0.25};
  for (int k : {6, 7}) {
    CMetalog m;
    ASSERT_TRUE(m.setCoefficients(k, a, kNaN, kNaN));
    // Terms 1 to 6 are the same in both orders. At y = 0.3, u = -0.2 and L = -0.8473, so term 7
    // moves the result by 0.25 * -0.008 * -1.8473 = 0.00369.
    const double standard = m.quantile(0.3, nullptr);
    const double parity = m.quantileUnbounded(0.3, nullptr);
    if (k == 6)
      EXPECT_NEAR(standard, parity, 1e-14);
    else  // u^3 against u^3 L
      EXPECT_NEAR(parity - standard, 0.25 * std::pow(-0.2, 3) * (std::log(0.3 / 0.7) - 1), 1e-14);
  }
}

}  // namespace
}  // namespace kelvo
