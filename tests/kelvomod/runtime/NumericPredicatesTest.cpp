/*
 * Exercises the floating-point comparison, integrality and parity helpers, mostly through tables
 * of inputs with hand-worked results. The cases gather around NaN, infinities, negative fractions
 * and values close to a tolerance, where a reworded formula would most easily give another answer.
 * The table loops stream the inputs on failure, so a log names the case that broke.
 */
#include "kelvomod/runtime/NumericPredicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace kelvo;

TEST(NumericPredicates, ApproxEqualIsRelativeToTheFirstArgument) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double a, b;
    bool equal;
  } cases[] = {
      {0, 0, true},
      {0, 1e-9, true},  // both below the epsilon
      {1e-9, 0, true},
      {0, 0.001, false},
      {1, 1 + 1e-9, true},
      {1, 1.0001, false},
      // |a - b| / |a| divides by |a| alone: 3e-8 is within 2^-26 of 4, not of 2.
      {2, 2 + 3e-8, false},
      {4, 4 + 3e-8, true},
      {-4, -4 - 3e-8, true},
      {1e300, -1e300, false},
      {NAN, NAN, false},
      {inf, inf, false},
  };
  for (const auto& c : cases) EXPECT_EQ(approxEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

TEST(NumericPredicates, NearIntegerHasStrictBounds) {
  EXPECT_TRUE(nearInteger(2.99999999, 3));
  EXPECT_FALSE(nearInteger(2.9999, 3));
  EXPECT_TRUE(nearInteger(-7.000000001, -7));
  // A difference of the full epsilon already counts as not near, so turning the strict comparison
  // into <= fails here.
  EXPECT_FALSE(nearInteger(3 + kNearEpsilon, 3));
  EXPECT_FALSE(nearInteger(NAN, 0));
}

TEST(NumericPredicates, ParityFollowsTheFloor) {
  const struct {
    double x;
    bool integral, even;
  } cases[] = {
      {4, true, true}, {3, true, false}, {0, true, true}, {-2, true, true},
      {2.5, false, true},    // floor 2
      {-2.5, false, false},  // floor -3
      {-0.5, false, false},  // floor -1
      {1e16, true, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isIntegral(c.x), c.integral) << c.x;
    // Truncation toward zero would turn -2.5 into -2 and call it even.
    EXPECT_EQ(isEvenNumber(c.x), c.even) << c.x;
    EXPECT_EQ(isOddNumber(c.x), !c.even) << c.x;
  }
}

TEST(NumericPredicates, SmallHelpers) {
  EXPECT_EQ(square(-3.5), 12.25);
  EXPECT_TRUE(logicalXor(0, 7));
  // Both operands are nonzero and so count as true; a bitwise xor would give 5 instead.
  EXPECT_FALSE(logicalXor(2, 7));
  EXPECT_FALSE(logicalXor(0, 0));
  // Closed form: asin(1) = pi / 2.
  EXPECT_DOUBLE_EQ(mathOfInteger(1), std::numbers::pi / 2);
  EXPECT_EQ(mathOfInteger(0), 0);
  // 2 lies outside [-1, 1], the domain of asin.
  EXPECT_TRUE(std::isnan(mathOfInteger(2)));
}
