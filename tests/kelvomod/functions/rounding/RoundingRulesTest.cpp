#include "kelvomod/functions/rounding/RoundingRules.h"

#include "kelvomod/numeric/NonFinite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelvo;

namespace {

// The rules are checked to a few units in the last place: the independent
// engine rounds its wider results to a double.
::testing::AssertionResult near(double actual, double expected) {
  if (actual == expected || std::fabs(actual - expected) <= 4.5e-16 * std::fabs(expected))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " instead of " << expected;
}

::testing::AssertionResult near(Rounded actual, Rounded expected) {
  if (actual.error != expected.error)
    return ::testing::AssertionFailure()
           << "error " << actual.error << " instead of " << expected.error;
  return near(actual.value, expected.value);
}

Rounded roundedValue(double x) { return Rounded{x, 0}; }
Rounded roundedError(ErrorValueCode code) { return Rounded{0, code}; }

}  // namespace

// Golden values: Gnumeric 1.12 (ssconvert), rounded to the nearest double,
// except where marked: ROUND works on the exact binary product, so 2.675
// (2.67499999999999982236431605997495353221893310546875) rounds down, where
// Gnumeric rounds the decimal text up.
TEST(RoundingRulesTest, RoundingToDigits) {
  const struct {
    double (*rule)(double, double);
    double x, digits, expected;
  } cases[] = {
      {roundToDigits, 2.5, 0, 3},                     // ROUND(2.5,0)
      {roundToDigits, -2.5, 0, -3},                   // ROUND(-2.5,0)
      {roundToDigits, 1234.5678, -2, 1200},           // ROUND(1234.5678,-2)
      {roundToDigits, 1234.5678, 2, 1234.57},         // ROUND(1234.5678,2)
      {roundToDigits, -1234.5678, 1, -1234.6},        // ROUND(-1234.5678,1)
      {roundToDigits, 5.56, 1.9, 5.6},                // ROUND(5.56,1.9): 1 digit
      {roundToDigits, 1234, -1.5, 1230},              // ROUND(1234,-1.5): -1 digit
      {roundToDigits, 0.125, 2, 0.13},                // ROUND(0.125,2)
      {roundToDigits, 2.675, 2, 2.67},                // the binary product (not Gnumeric)
      {roundToDigits, -2.675, 2, -2.67},              // the binary product (not Gnumeric)
      {roundToDigits, 1.005, 2, 1},                   // 1.00499999999999989... (not Gnumeric)
      {roundToDigits, 250, -2, 300},                  // an exact half-way quotient
      {roundToDigits, 1234, -400, 0},                 // ROUND(1234,-400)
      {roundToDigits, 1e300, 10, 1e300},              // ROUND(1E300,10)
      {roundToDigits, 0, 400, 0},                     // ROUND(0,400)
      {roundUpToDigits, 3.2, 0, 4},                   // ROUNDUP(3.2,0)
      {roundUpToDigits, -3.2, 0, -4},                 // ROUNDUP(-3.2,0)
      {roundUpToDigits, 3.14159, 3, 3.142},           // ROUNDUP(3.14159,3)
      {roundUpToDigits, 31415.92654, -2, 31500},      // ROUNDUP(31415.92654,-2)
      {roundUpToDigits, 5, 2, 5},                     // ROUNDUP(5,2)
      {roundUpToDigits, 1234, -400, kInf},            // ROUNDUP(1234,-400): 1E+400
      {roundDownToDigits, -3.7, 0, -3},               // ROUNDDOWN(-3.7,0)
      {roundDownToDigits, 3.14159, 3, 3.141},         // ROUNDDOWN(3.14159,3)
      {roundDownToDigits, -31415.92654, -2, -31400},  // ROUNDDOWN(-31415.92654,-2)
      {roundDownToDigits, 8.9, 0, 8},                 // TRUNC(8.9)
      {roundDownToDigits, -8.9, 0, -8},               // TRUNC(-8.9)
      {roundDownToDigits, 1234, -400, 0},             // TRUNC(1234,-400)
      {roundDownToDigits, 5, 400, 5},                 // ROUNDDOWN(5,400)
      {roundDownToDigits, 1e300, 10, 1e300},          // TRUNC(1E300,10)
  };
  for (const auto& c : cases) EXPECT_TRUE(near(c.rule(c.x, c.digits), c.expected)) << c.x;
}

// The functions to digits and to multiples decide on the product or
// quotient rounded to 15 significant digits, so that a value that has the
// digits asked for stays as it is (4.35 * 100 is 434.99999999999994), while
// a fraction within those digits still counts. Golden values: Gnumeric 1.12
// (ssconvert); the significance forms, which it does not have, by hand.
TEST(RoundingRulesTest, DigitsAndMultiplesDecideOnFifteenSignificantDigits) {
  const struct {
    Rounded actual;
    double expected;
  } cases[] = {
      {roundedValue(roundDownToDigits(4.35, 2)), 4.35},             // ROUNDDOWN(4.35,2)
      {roundedValue(roundDownToDigits(-4.35, 2)), -4.35},           // ROUNDDOWN(-4.35,2)
      {roundedValue(roundDownToDigits(0.29, 2)), 0.29},             // TRUNC(0.29,2)
      {roundedValue(roundDownToDigits(-0.29, 2)), -0.29},           // TRUNC(-0.29,2)
      {roundedValue(roundUpToDigits(4.35, 2)), 4.35},               // ROUNDUP(4.35,2)
      {roundedValue(roundUpToDigits(0.1 + 0.2, 1)), 0.1 + 0.2},     // ROUNDUP(0.1+0.2,1): shows 0.3
      {roundedValue(roundDownToDigits(4.349999999999, 2)), 4.34},   // 434.99999999990007
      {roundedValue(roundUpToDigits(4.3500000000001, 2)), 4.36},    // 435.00000000001
      {roundedValue(roundDownToDigits(1234567.891, -2)), 1234500},  // ROUNDDOWN(1234567.891,-2)
      // From 1E+15 on the product is taken as it is: the rounding would move
      // its integer part.
      {roundedValue(roundDownToDigits(1234567890123456.75, 0)), 1234567890123456},
      {floorOf(0.3, 0.1), 0.3},     // FLOOR(0.3,0.1)
      {floorOf(4.35, 0.01), 4.35},  // FLOOR(4.35,0.01)
      {ceilingOf(0.7, 0.1), 0.7},   // CEILING(0.7,0.1)
      {floorMathOf(-0.3, 0.1, 0), -0.3},
      {ceilingMathOf(0.7, 0.1, 0), 0.7},
      {ceilingPreciseOf(0.7, 0.1), 0.7},
      {floorPreciseOf(4.35, 0.01), 4.35},
  };
  for (const auto& c : cases) EXPECT_TRUE(near(c.actual, roundedValue(c.expected))) << c.expected;
}

// Golden values: Gnumeric 1.12 (ssconvert).
TEST(RoundingRulesTest, RoundingToWholeNumbers) {
  const struct {
    double (*rule)(double);
    double x, expected;
  } cases[] = {
      {[](double x) { return roundToInteger(x, 0); }, 8.9, 8},    // INT(8.9)
      {[](double x) { return roundToInteger(x, 0); }, -8.9, -9},  // INT(-8.9)
      {[](double x) { return roundToInteger(x, 0); }, -8, -8},    // INT(-8)
      {[](double x) { return roundToInteger(x, 0); }, -0.5, -1},  // INT(-0.5)
      {roundToEven, 1.5, 2},                                      // EVEN(1.5)
      {roundToEven, -1, -2},                                      // EVEN(-1)
      {roundToEven, 0, 0},                                        // EVEN(0)
      {roundToEven, 3, 4},                                        // EVEN(3)
      {roundToEven, 2, 2},                                        // EVEN(2)
      {roundToEven, -0.5, -2},                                    // EVEN(-0.5)
      {roundToEven, 2.0001, 4},                                   // EVEN(2.0001)
      {roundToOdd, 0, 1},                                         // ODD(0)
      {roundToOdd, 2, 3},                                         // ODD(2)
      {roundToOdd, -1.5, -3},                                     // ODD(-1.5)
      {roundToOdd, 1, 1},                                         // ODD(1)
      {roundToOdd, 1.2, 3},                                       // ODD(1.2)
      {roundToOdd, -0.5, -1},                                     // ODD(-0.5)
      {roundToOdd, -2, -3},                                       // ODD(-2)
  };
  for (const auto& c : cases) EXPECT_TRUE(near(c.rule(c.x), c.expected)) << c.x;
}

// Golden values: Gnumeric 1.12 (ssconvert), rounded to the nearest double.
TEST(RoundingRulesTest, MultiplesQuotientsAndRemainders) {
  const struct {
    Rounded (*rule)(double, double);
    double x, y;
    Rounded expected;
  } cases[] = {
      {roundToMultiple, 10, 3, roundedValue(9)},                // MROUND(10,3)
      {roundToMultiple, -10, -3, roundedValue(-9)},             // MROUND(-10,-3)
      {roundToMultiple, 5, -2, roundedError(errorvalue::num)},  // MROUND(5,-2)
      {roundToMultiple, 10, 0, roundedValue(0)},                // MROUND(10,0)
      {roundToMultiple, 7.5, 5, roundedValue(10)},              // MROUND(7.5,5)
      {ceilingOf, 2.5, 1, roundedValue(3)},                     // CEILING(2.5,1)
      {ceilingOf, -2.5, -1, roundedValue(-3)},                  // CEILING(-2.5,-1)
      {ceilingOf, -2.5, 1, roundedError(errorvalue::num)},      // CEILING(-2.5,1)
      {ceilingOf, 5, 0, roundedValue(0)},                       // CEILING(5,0)
      {ceilingOf, 1.5, 0.1, roundedValue(1.5)},                 // CEILING(1.5,0.1)
      {ceilingOf, 4.42, 0.05, roundedValue(4.45)},              // CEILING(4.42,0.05)
      {floorOf, 2.5, 1, roundedValue(2)},                       // FLOOR(2.5,1)
      {floorOf, -2.5, -2, roundedValue(-2)},                    // FLOOR(-2.5,-2)
      {floorOf, -2.5, 2, roundedError(errorvalue::num)},        // FLOOR(-2.5,2)
      {floorOf, 5, 0, roundedError(errorvalue::div0)},          // FLOOR(5,0)
      {floorOf, 0, 0, roundedValue(0)},                         // FLOOR(0,0)
      {floorOf, 1.58, 0.1, roundedValue(1.5)},                  // FLOOR(1.58,0.1)
      {remainderOf, 3, 2, roundedValue(1)},                     // MOD(3,2)
      {remainderOf, -3, 2, roundedValue(1)},                    // MOD(-3,2)
      {remainderOf, 3, -2, roundedValue(-1)},                   // MOD(3,-2)
      {remainderOf, -3, -2, roundedValue(-1)},                  // MOD(-3,-2)
      {remainderOf, 5, 0, roundedError(errorvalue::div0)},      // MOD(5,0)
      {remainderOf, 5.5, 2, roundedValue(1.5)},                 // MOD(5.5,2)
      {remainderOf, 4, 2, roundedValue(0)},                     // MOD(4,2)
      // Beyond 2^53 the exact remainder of the two doubles.
      {remainderOf, 1e20, 3, roundedValue(1)},                     // MOD(1E+20,3)
      {remainderOf, 1e20, -3, roundedValue(-2)},                   // MOD(1E+20,-3)
      {remainderOf, 9007199254740994.0, 3, roundedValue(1)},       // MOD(2^53+2,3)
      {remainderOf, 1152921504606846976.0, 10, roundedValue(6)},   // MOD(2^60,10)
      {remainderOf, -1152921504606846976.0, 10, roundedValue(4)},  // MOD(-(2^60),10)
      // A remainder other than 0 has the divisor's sign.
      {remainderOf, -1e-300, 1e300, roundedValue(1e300)},  // MOD(-1E-300,1E+300)
      // While the quotient is small, x minus the divisor times the quotient
      // rounded down (not Gnumeric, which gives the exact remainder
      // 0.09999999999999995 of 1 and the double 0.1).
      {remainderOf, 1, 0.1, roundedValue(0)},
      {quotientOf, 5, 2, roundedValue(2)},                 // QUOTIENT(5,2)
      {quotientOf, -7, 2, roundedValue(-3)},               // QUOTIENT(-7,2)
      {quotientOf, 4.5, 3.1, roundedValue(1)},             // QUOTIENT(4.5,3.1)
      {quotientOf, 5, 0, roundedError(errorvalue::div0)},  // QUOTIENT(5,0)
  };
  for (const auto& c : cases) EXPECT_TRUE(near(c.rule(c.x, c.y), c.expected)) << c.x << ", " << c.y;
}

// The forms with a mode and the precise forms, which the independent engine
// does not have: values worked out by hand from the rules (multiples of the
// significance's magnitude; the mode turns negative numbers away from 0).
TEST(RoundingRulesTest, SignificanceForms) {
  const struct {
    Rounded actual, expected;
  } cases[] = {
      {ceilingMathOf(-5.5, 1, 0), roundedValue(-5)},
      {ceilingMathOf(-5.5, 2, 1), roundedValue(-6)},
      {ceilingMathOf(5.5, 2, 0), roundedValue(6)},
      {ceilingMathOf(5, 0, 0), roundedValue(0)},
      {ceilingMathOf(-4, 2, 1), roundedValue(-4)},
      {floorMathOf(-5.5, 1, 0), roundedValue(-6)},
      {floorMathOf(-5.5, 2, 1), roundedValue(-4)},
      {floorMathOf(5.5, 2, 0), roundedValue(4)},
      {floorMathOf(5, 0, 0), roundedError(errorvalue::div0)},
      {ceilingPreciseOf(-4.3, 2), roundedValue(-4)},
      {ceilingPreciseOf(4.3, 2), roundedValue(6)},
      {ceilingPreciseOf(4.3, 0), roundedValue(0)},
      {floorPreciseOf(4.3, 2), roundedValue(4)},
      {floorPreciseOf(-4.3, 2), roundedValue(-6)},
      {floorPreciseOf(4.3, 0), roundedError(errorvalue::div0)},
  };
  for (const auto& c : cases) EXPECT_TRUE(near(c.actual, c.expected));
}
