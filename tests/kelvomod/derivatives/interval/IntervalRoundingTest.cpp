/*
 * Checks the spreadsheet-style rounding functions of Interval by comparing both result bounds
 * exactly. The cases use intervals that straddle zero, because there the sign decides which way a
 * bound moves.
 */
#include "kelvomod/derivatives/interval/Interval.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

void expectRounded(const Interval& x, double lo, double hi) {
  EXPECT_EQ(x.lo, lo);
  EXPECT_EQ(x.hi, hi);
}

TEST(IntervalRoundingFamilies, CeilingAndFloorNarrowToTheSideOfTheSignificance) {
  Interval x{-2.5, 3.2};
  expectRounded(Interval::ceiling(x, 1), 0, 4);
  // ceiling also cut its argument: with a positive significance the lower bound -2.5 became 0.
  expectRounded(x, 0, 3.2);
  Interval y{-2.5, 3.2};
  expectRounded(Interval::floor(y, 1), 0, 3);
  Interval z{1, 2};
  // Significance 0 separates the two: ceiling gives [0, 0], floor gives NaN.
  expectRounded(Interval::ceiling(z, 0), 0, 0);
  EXPECT_TRUE(std::isnan(Interval::floor(z, 0).lo));
  Interval wrongSide{-3, -1};
  EXPECT_TRUE(std::isnan(Interval::ceiling(wrongSide, 1).hi));
}

TEST(IntervalRoundingFamilies, MathAndPreciseFormsByMode) {
  const Interval x{-2.5, 2.5};
  expectRounded(Interval::ceilingMath(x, 1, 0), -2, 3);
  // Mode 1 turns negative bounds away from zero: -2.5 gives -3 instead of -2.
  expectRounded(Interval::ceilingMath(x, 1, 1), -3, 3);
  expectRounded(Interval::floorMath(x, 1, 0), -3, 2);
  expectRounded(Interval::floorMath(x, 1, 1), -2, 2);
  expectRounded(Interval::ceilingPrecise(x, -1), -2, 3);
  expectRounded(Interval::floorPrecise(x, 1), -3, 2);
  EXPECT_TRUE(std::isnan(Interval::floorMath(x, 0, 0).lo));
}

TEST(IntervalRoundingFamilies, RoundRoundDownRoundUp) {
  expectRounded(Interval::round(Interval{1.25, 1.75}, 1), 1.3, 1.8);
  // Halves go away from zero, so -1.25 becomes -1.3.
  EXPECT_EQ(Interval::round(Interval{-1.25, 0}, 1).lo, -1.3);
  expectRounded(Interval::round(Interval{1234, 5678}, -2), 1200, 5700);
  expectRounded(Interval::roundDown(Interval{1.99, 2.01}, 1), 1.9, 2);
  expectRounded(Interval::roundUp(Interval{1.01, 1.2}, 1), 1.1, 1.2);
}

}  // namespace
}  // namespace kelvo
