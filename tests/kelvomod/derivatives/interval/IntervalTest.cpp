/*
 * Checks that interval operations return bounds enclosing the true result. Each operation computes
 * its lower bound rounded down and its upper bound rounded up, which means switching the
 * processor's rounding direction, so the tests also check the direction left behind. Exact
 * expectations are used where the bounds are representable, and inequalities with small tolerances
 * where the library power is involved. Where no finite enclosure exists, the expected answer is
 * the whole line for divisions and the NaN interval for powers.
 */
#include "kelvomod/derivatives/interval/Interval.h"
#include "platform/os/RoundingDirection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelvo {
namespace {

using platform::os::RoundingDirection;
constexpr double kInf = std::numeric_limits<double>::infinity();
// The widening of an integer power's bounds.
constexpr double kPowWidening = 1.4901161193848e-8;

bool isNanInterval(const Interval& x) { return std::isnan(x.lo) && std::isnan(x.hi); }

void expectBounds(const Interval& x, double lo, double hi) {
  EXPECT_EQ(x.lo, lo);
  EXPECT_EQ(x.hi, hi);
}

TEST(IntervalArithmetic, DivisionOfPointsGivesTheTwoRoundingsOfTheQuotient) {
  const Interval q = Interval::div(Interval::fromScalar(1), Interval::fromScalar(3));
  EXPECT_EQ(q.lo, 1.0 / 3);  // 1/3 rounds down to nearest
  // The bounds are neighbouring doubles, the tightest enclosure possible because 1/3 is not
  // representable.
  EXPECT_EQ(std::nextafter(q.lo, kInf), q.hi);
  EXPECT_EQ(q.hi, 0.33333333333333337);
  EXPECT_EQ(q.lo, 0.3333333333333333);
}

TEST(IntervalArithmetic, EveryOperationEndsRoundingToNearestWhateverItFound) {
  for (const RoundingDirection start : {RoundingDirection::upward, RoundingDirection::downward}) {
    // Starting from a direction other than nearest catches an operation that merely restores what
    // it found. The zero numerator is included because its result needs no rounding at all.
    platform::os::setRoundingDirection(start);
    const Interval q = Interval::scalarDiv(0, Interval{1, 2});
    EXPECT_EQ(platform::os::roundingDirection(), RoundingDirection::toNearest);
    expectBounds(q, 0, 0);
    platform::os::setRoundingDirection(start);
    Interval::sub(Interval{1, 2}, Interval{1, 2});
    EXPECT_EQ(platform::os::roundingDirection(), RoundingDirection::toNearest);
  }
}

TEST(IntervalArithmetic, SumsAndDifferencesRoundOutward) {
  const Interval s = Interval::add(Interval::fromScalar(0.1), Interval::fromScalar(0.2));
  EXPECT_LT(s.lo, s.hi);
  EXPECT_LE(s.lo, 0.3);  // 0.1 + 0.2 is 0.30000000000000004 to nearest
  // The to-nearest sum happens to round up here, so it equals the upper bound.
  EXPECT_EQ(s.hi, 0.1 + 0.2);
  // Subtraction pairs opposite bounds: 1 - 2 = -1 and 2 - 1 = 1. The operands are treated as
  // independent, so subtracting equal intervals does not give zero.
  expectBounds(Interval::sub(Interval{1, 2}, Interval{1, 2}), -1, 1);
  // Infinity minus infinity would be NaN in plain arithmetic; here an undefined bound opens to the
  // infinity on its own side.
  expectBounds(Interval::sub(Interval{kInf, kInf}, Interval{kInf, kInf}), -kInf, kInf);
  expectBounds(Interval::add(Interval{-kInf, 1}, Interval{kInf, kInf}), -kInf, kInf);
  expectBounds(Interval::scalarSub(10, Interval{1, 2}), 8, 9);
  expectBounds(Interval::negate(Interval{-1, 3}), -3, 1);
  Interval x{1, 2};
  Interval::addAssign(x, Interval{3, 4});
  expectBounds(x, 4, 6);
}

TEST(IntervalArithmetic, ProductsCoverEverySignCaseAndNeverMakeNanOfZeroTimesInfinity) {
  struct Case {
    Interval x, y;
    double lo, hi;
  };
  // The rows run through the sign combinations of both factors, since the signs decide which
  // bounds to multiply. When both straddle zero, two candidates compete for each bound: for [-5,
  // 2] * [-3, 4] the lower is min(-20, -6) = -20 and the upper is max(15, 8) = 15.
  const Case cases[] = {
      {{0, 0}, {-kInf, 5}, 0, 0},     {{-kInf, 0}, {0, 2}, -kInf, 0},
      {{1, 2}, {3, 4}, 3, 8},         {{1, 2}, {-4, -3}, -8, -3},
      {{1, 2}, {-3, 4}, -6, 8},       {{-2, -1}, {3, 4}, -8, -3},
      {{-2, -1}, {-4, -3}, 3, 8},     {{-2, -1}, {-3, 4}, -8, 6},
      {{-1, 2}, {3, 4}, -4, 8},       {{-1, 2}, {-4, -3}, -8, 4},
      {{-1, 2}, {-3, 4}, -6, 8},      {{-5, 2}, {-3, 4}, -20, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.x.lo << "," << c.x.hi << "] * [" << c.y.lo
                                    << "," << c.y.hi << "]");
    expectBounds(Interval::mul(c.x, c.y), c.lo, c.hi);
  }
  expectBounds(Interval::scalarMul(0, Interval{-kInf, kInf}), 0, 0);
  expectBounds(Interval::scalarMul(-2, Interval{1, 3}), -6, -2);
}

TEST(IntervalArithmetic, DivisionsByIntervalsHoldingZeroGiveTheWholeLine) {
  expectBounds(Interval::scalarDiv(1, Interval{-1, 2}), -kInf, kInf);
  expectBounds(Interval::divScalar(Interval{1, 2}, 0), -kInf, kInf);
  // A zero on the very edge of the divisor is enough to give the whole line, even though the
  // quotients here are all positive.
  expectBounds(Interval::div(Interval{1, 2}, Interval{0, 1}), -kInf, kInf);
  // A negative divisor swaps the bounds: 2 / -2 = -1 is the lower and 1 / -4 = -0.25 the upper.
  expectBounds(Interval::div(Interval{1, 2}, Interval{-4, -2}), -1, -0.25);
  expectBounds(Interval::divScalar(Interval{1, 2}, -2), -1, -0.5);
}

TEST(IntervalFunctionsOfThisLayer, AbsSignSquareMaxMin) {
  expectBounds(Interval::abs(Interval{-3, 2}), 0, 3);
  expectBounds(Interval::abs(Interval{-3, -2}), 2, 3);
  // An interval that touches zero without being the point zero gets the full range [-1, 1], wider
  // than the signs it really holds.
  expectBounds(Interval::sign(Interval{0, 5}), -1, 1);
  expectBounds(Interval::sign(Interval{0, 0}), 0, 0);
  expectBounds(Interval::sign(Interval{-3, -1}), -1, -1);
  // Zero lies inside, so the minimum is 0 and not the square of a bound; the maximum is the larger
  // of 9 and 4.
  expectBounds(Interval::square(Interval{-3, 2}), 0, 9);
  expectBounds(Interval::square(Interval{-3, -2}), 4, 9);
  // The maximum is taken bound by bound: max(1, 2) = 2 and max(5, 3) = 5.
  expectBounds(Interval::max(Interval{1, 5}, Interval{2, 3}), 2, 5);
  expectBounds(Interval::scalarMin(2, Interval{1, 5}), 1, 2);
}

TEST(IntervalPowers, IntegerPowersAreWidenedOutward) {
  // The library power rounded upward may land a unit above 9 before the
  // widening.
  const Interval square = Interval::powInt(Interval{-2, 3}, 2);
  // An even power of an interval holding zero has the exact lower bound 0, which the relative
  // widening leaves alone.
  EXPECT_EQ(square.lo, 0);
  EXPECT_GE(square.hi, 9 + 9 * kPowWidening);
  EXPECT_NEAR(square.hi, 9.00000013411045, 5e-15);
  const Interval negativeSquare = Interval::powInt(Interval{-3, -2}, 2);
  // For a negative base the even power reverses the bounds, so 4 comes from -2 and is then moved
  // down.
  EXPECT_LE(negativeSquare.lo, 4 - 4 * kPowWidening);
  EXPECT_NEAR(negativeSquare.lo, 4 - 4 * kPowWidening, 5e-15);
  EXPECT_GE(negativeSquare.hi, 9 + 9 * kPowWidening);
  const Interval reciprocal = Interval::powInt(Interval{-3, -2}, -1);
  EXPECT_LT(reciprocal.lo, -0.5);
  EXPECT_GT(reciprocal.hi, -1.0 / 3);
  EXPECT_NEAR(reciprocal.hi, -1.0 / 3, 1e-8);
  // The reciprocal is unbounded on both sides of the zero inside [-2, 3].
  EXPECT_TRUE(isNanInterval(Interval::powInt(Interval{-2, 3}, -1)));
  // Exponent 0 gives exactly [1, 1], unwidened, even for an infinite or NaN base.
  for (const Interval& x : {Interval{-2, 3}, Interval{-kInf, kInf}, Interval::nanInterval()})
    expectBounds(Interval::powInt(x, 0), 1, 1);
}

TEST(IntervalPowers, RealPowersAreEnclosuresOrTheNanInterval) {
  EXPECT_TRUE(isNanInterval(Interval::powScalar(Interval{-1, 4}, 0.5)));
  // 1/x over [-1, 2] is unbounded: no pair of bound images encloses it.
  EXPECT_TRUE(isNanInterval(Interval::powScalar(Interval{-1, 2}, -1)));
  // A whole exponent is accepted for a base that reaches below zero, unlike the 0.5 above.
  const Interval squared = Interval::powScalar(Interval{-1, 2}, 2);
  EXPECT_EQ(squared.lo, 0);
  EXPECT_GE(squared.hi, 4);
  EXPECT_LE(squared.hi, 4 + 4e-15);
  const Interval twos = Interval::scalarPow(2, Interval{-1, 3});
  EXPECT_LE(twos.lo, 0.5);
  EXPECT_GT(twos.lo, 0.5 - 1e-15);
  EXPECT_GE(twos.hi, 8);
  EXPECT_LT(twos.hi, 8 + 1e-14);
  // A negative base has no real power for most exponents in [1, 2], and a zero base has none for
  // negative exponents.
  EXPECT_TRUE(isNanInterval(Interval::scalarPow(-2, Interval{1, 2})));
  EXPECT_TRUE(isNanInterval(Interval::scalarPow(0, Interval{-1, 2})));
  EXPECT_TRUE(isNanInterval(Interval::pow(Interval{0, 2}, Interval{-1, 1})));
  // 3^0.1 lies on no bound's grid: the library's value is moved outward.
  const Interval corners = Interval::pow(Interval{2, 3}, Interval{0.1, 2});
  // For bases above 1 and positive exponents the extremes sit at the corners: 2^0.1, about 1.07,
  // and 3^2 = 9.
  EXPECT_LT(corners.lo, std::pow(2.0, 0.1));
  EXPECT_GT(corners.hi, 9);
}

TEST(IntervalConstruction, BoundsAndTests) {
  // Bounds given in the wrong order are swapped.
  expectBounds(Interval::fromBounds(5, 2), 2, 5);
  // The intervals are closed, so one shared end point counts as an intersection.
  EXPECT_TRUE(Interval::intersects(Interval{0, 1}, Interval{1, 2}));
  EXPECT_FALSE(Interval::intersects(Interval{0, 1}, Interval{1.5, 2}));
  EXPECT_FALSE(Interval::isBelowScalar(Interval{0, 1}, 1));
  EXPECT_TRUE(Interval::isBelowOrAtScalar(Interval{0, 1}, 1));
  EXPECT_TRUE(Interval::equalsPoint(Interval{2, 2}, 2));
  // A NaN bound compares unequal to any number.
  EXPECT_FALSE(Interval::equalsPoint(Interval::nanInterval(), 2));
  EXPECT_TRUE(Interval::isAbove(Interval{3, 4}, Interval{1, 2}));
}

}  // namespace
}  // namespace kelvo
