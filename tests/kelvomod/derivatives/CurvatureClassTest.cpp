/*
 * Checks the arithmetic of sign classes: how an interval is classified, how classes add, subtract,
 * multiply and negate, and which class the matrix terms built from interval gradients receive. A
 * class may claim only what holds for all values it covers, so doubt ends in unknown.
 */
#include "kelvomod/derivatives/CurvatureClass.h"

#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/runtime/Context.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

using CC = CurvatureClass;

TEST(CurvatureClassTest, SignsOfIntervals) {
  EXPECT_EQ(CC::ofInterval(Interval(0, 0)), CC::zero);
  // A bound at 0 weakens the class: [1, 2] is positive, but [0, 2] is only nonNegative. An
  // interval with 0 strictly inside, or with a NaN bound, is unknown.
  EXPECT_EQ(CC::ofInterval(Interval(1, 2)), CC::positive);
  EXPECT_EQ(CC::ofInterval(Interval(0, 2)), CC::nonNegative);
  EXPECT_EQ(CC::ofInterval(Interval(-2, -1)), CC::negative);
  EXPECT_EQ(CC::ofInterval(Interval(-2, 0)), CC::nonPositive);
  EXPECT_EQ(CC::ofInterval(Interval(-1, 1)), CC::unknown);
  EXPECT_EQ(CC::ofInterval(Interval(std::nan(""), 1)), CC::unknown);
}

TEST(CurvatureClassTest, SumsAndProducts) {
  // A strict sign survives a sum with its weak form, since something above 0 plus something at
  // least 0 is above 0, but not a product, which may be 0. Zero times unknown is zero, while zero
  // plus unknown stays unknown.
  const struct {
    std::int32_t a, b, sum, product;
  } cases[] = {
      {CC::positive, CC::nonNegative, CC::positive, CC::nonNegative},
      {CC::negative, CC::nonPositive, CC::negative, CC::nonNegative},
      {CC::negative, CC::negative, CC::negative, CC::positive},
      {CC::negative, CC::nonNegative, CC::unknown, CC::nonPositive},
      {CC::nonPositive, CC::nonPositive, CC::nonPositive, CC::nonNegative},
      {CC::nonPositive, CC::nonNegative, CC::unknown, CC::nonPositive},
      {CC::zero, CC::unknown, CC::unknown, CC::zero},
      {CC::positive, CC::unknown, CC::unknown, CC::unknown},
      {CC::positive, CC::negative, CC::unknown, CC::negative},
  };
  for (const auto& c : cases) {
    // Both orders are tried because sum and product must not depend on the order of the operands.
    EXPECT_EQ(CC::plus(c.a, c.b), c.sum) << c.a << ' ' << c.b;
    EXPECT_EQ(CC::plus(c.b, c.a), c.sum) << c.a << ' ' << c.b;
    EXPECT_EQ(CC::times(c.a, c.b), c.product) << c.a << ' ' << c.b;
    EXPECT_EQ(CC::times(c.b, c.a), c.product) << c.a << ' ' << c.b;
  }
  EXPECT_EQ(CC::minus(CC::positive, CC::negative), CC::positive);
  EXPECT_EQ(CC::negate(CC::nonPositive), CC::nonNegative);
}

// The cross term is unknown unless all non-zero partials of both gradients
// sit at one index: (x + y) with x is unknown, not convex.
TEST(CurvatureClassTest, CrossTermsNeedOneCommonIndex) {
  Context context;
  IntervalGradientValue sum, single, other;
  // Partials that are not set below count as zero, so each gradient differs only in the indices
  // written.
  for (IntervalGradientValue* g : {&sum, &single, &other}) ASSERT_TRUE(g->resize(2, &context));
  sum.grad[1] = sum.grad[2] = Interval(1, 1);
  single.grad[1] = Interval(1, 1);
  other.grad[2] = Interval(-2, -1);
  // For gradients (1, 1) and (1, 0) the symmetric cross term is [2 1; 1 0]. Its determinant is -1,
  // so it has one positive and one negative direction.
  EXPECT_EQ(CC::crossTerm(sum, single), CC::unknown);
  EXPECT_EQ(CC::crossTerm(single, sum), CC::unknown);
  EXPECT_EQ(CC::crossTerm(single, other), CC::unknown);
  EXPECT_EQ(CC::crossTerm(single, single), CC::nonNegative);
  EXPECT_EQ(CC::crossTerm(other, single), CC::unknown);
  EXPECT_EQ(CC::gradientOuter(single), CC::positive);
  // The outer product of (1, 1) is [1 1; 1 1], which sends (1, -1) to zero. It is therefore only
  // nonNegative, where a single non-zero partial gives positive.
  EXPECT_EQ(CC::gradientOuter(sum), CC::nonNegative);
  IntervalGradientValue none;
  ASSERT_TRUE(none.resize(2, &context));
  EXPECT_EQ(CC::gradientOuter(none), CC::zero);
  EXPECT_EQ(CC::crossTerm(none, none), CC::zero);
}

}  // namespace
}  // namespace kelvo
