/*
 * Checks absolute value, sign, signed power and the curve functions (scaled exponential, log-odds,
 * logistic and cubic) against closed forms and exact results. The tests also fix the kind of a
 * result, which of several errors is passed on, and which operand kinds are refused or handed to a
 * kernel. The fixture supplies the operands, their context and one reused result Value, so a
 * result is checked before the next call. Errors recorded in the context stay there until cleared,
 * which makes the order of calls matter in the kernel test.
 */
#include "kelvomod/functions/math/SignFunctions.h"

#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using test::err;
using test::holds;
using test::holdsError;
using test::holdsNumber;
using test::matches;
using test::num;

namespace {

class SignFunctionsTest : public ::testing::Test {
 protected:
  Value* signPower(Value& x, Value& p) { return fnSIGNPOWER(&out, &x, &p); }
  // Number operands only; integer, text and payload cases need the reference form above.
  Value* signPower(double x, double p) { return signPower(values.number(x), values.number(p)); }
  // The arguments follow the order of the closed form c * (exp(a x) + b): a scales x, b shifts the
  // exponential and c scales the sum.
  Value* gexp(double x, double a, double b, double c) {
    return fnGEXP(&out, &values.number(x), &values.number(a), &values.number(b), &values.number(c));
  }
  // The coefficients run from the constant upwards: a + b x + c x^2 + d x^3.
  Value* poly3(Value& x, Value& a, Value& b, Value& c, Value& d) {
    return fnPOLY3(&out, &x, &a, &b, &c, &d);
  }
  Value* poly3(double x, double a, double b, double c, double d) {
    return poly3(values.number(x), values.number(a), values.number(b), values.number(c),
                 values.number(d));
  }

  // Must come before the result Value, so that the context is destroyed after it.
  test::RuntimeValues values;
  Value out;
};

}  // namespace

TEST_F(SignFunctionsTest, AbsoluteValueKeepsAnIntegerAndGivesANumberOtherwise) {
  // Only an integer operand can give an integer here. The smallest integer is written as a
  // difference because 2147483648 does not fit an int; its magnitude therefore comes back as a
  // number.
  const struct {
    Value& x;
    ValueKind kind;
    double number;
  } cases[] = {
      {values.integer(-3), kind::integer, 3},
      {values.number(-2.5), kind::number, 2.5},
      // Booleans and empty values stand for numbers: ABS(TRUE) = 1 holds.
      {values.boolean(true), kind::number, 1},
      {values.boolean(false), kind::number, 0},
      {values.ofKind(kind::empty), kind::number, 0},
      {values.number(-0.0), kind::number, 0},
      // The one integer whose magnitude an integer cannot hold.
      {values.integer(-2147483647 - 1), kind::number, 2147483648.0},
  };
  for (const auto& c : cases) EXPECT_TRUE(holds(fnABS(&out, &c.x), c.kind, c.number));
}

TEST_F(SignFunctionsTest, SignIsAnInteger) {
  // There is no tolerance around zero: -1e-300 still has the sign -1. NaN is neither above nor
  // below zero and gives 0.
  const struct {
    Value& x;
    double sign;
  } cases[] = {
      {values.number(-0.5), -1},       {values.number(0), 0},
      {values.number(2), 1},           {values.boolean(true), 1},
      {values.ofKind(kind::empty), 0}, {values.number(std::nan("")), 0},
      {values.number(-1e-300), -1},
  };
  // The integer kind is expected for each operand, also for booleans and numbers, where ABS gives
  // a number.
  for (const auto& c : cases) EXPECT_TRUE(holds(fnSIGN(&out, &c.x), kind::integer, c.sign));
}

TEST_F(SignFunctionsTest, AbsoluteValueAndSignRefuseGraphNodesAndArrays) {
  for (auto f : {fnABS, fnSIGN}) {
    EXPECT_TRUE(holdsError(f(&out, &values.ofKind(kind::graphNode)), errorvalue::value));
    EXPECT_TRUE(holdsError(f(&out, &values.integerGrid(2, 1)), errorvalue::value));
    EXPECT_TRUE(holdsError(f(&out, &values.error(errorvalue::na)), errorvalue::na));
  }
  // Covers both functions at once: refusing a graph node here records no error, whereas the curve
  // functions reach a kernel that does.
  EXPECT_EQ(values.firstError(), kNoError);
}

// Closed forms: sign(x) * |x|^p.
TEST_F(SignFunctionsTest, SignedPower) {
  // The sign is put back after the power, so -2 with exponent 2 gives -4, not 4. An exponent of
  // exactly 1 is accepted and 0.999 is not, whatever the sign of x.
  const struct {
    double x, p;
    test::Outcome expected;
  } cases[] = {
      {-8, 1, num(-8)},
      {-2, 2, num(-4)},
      {3, 2, num(9)},
      {0, 1.5, num(0)},
      {-2, 1.5, num(-2 * std::sqrt(2.0))},
      {2, 0.5, err(errorvalue::value)},  // exponents below 1 are refused
      {-2, 0.999, err(errorvalue::value)},
      {-10, 400, err(errorvalue::num)},  // the power overflows
  };
  for (const auto& c : cases) EXPECT_TRUE(matches(signPower(c.x, c.p), c.expected)) << c.x;
}

TEST_F(SignFunctionsTest, SignedPowerPassesErrorsAndRefusesExponentsItCannotCompare) {
  // With an error in both operands, that of x is the one passed on.
  EXPECT_TRUE(holdsError(signPower(values.error(errorvalue::na), values.error(errorvalue::num)),
                         errorvalue::na));
  EXPECT_TRUE(
      holdsError(signPower(values.number(2), values.error(errorvalue::num)), errorvalue::num));
  EXPECT_TRUE(holdsError(signPower(values.number(2), values.text(L"2")), errorvalue::value));
  // A grid of one element is refused as an exponent too; it is not read as its element.
  EXPECT_TRUE(holdsError(signPower(values.number(2), values.integerGrid(1, 1)), errorvalue::value));
  // Integer arguments: SIGN gives an integer, and the product of integers
  // stays an integer.
  EXPECT_TRUE(holds(signPower(values.integer(-3), values.integer(2)), kind::integer, -9));
}

// Closed forms: c * (exp(a x) + b), ln(x / (1 - x)), 1 / (1 + exp(x)).
TEST_F(SignFunctionsTest, CurveFunctions) {
  const double e = std::exp(1.0);
  // 2 * (exp(0) + 1) = 4; the next call has a = 0, so x drops out and 5 * (1 + 0) = 5 remains.
  EXPECT_TRUE(matches(gexp(0, 1, 1, 2), num(4)));
  EXPECT_TRUE(matches(gexp(1, 0, 0, 5), num(5)));
  EXPECT_TRUE(matches(gexp(2, 0.5, -1, 3), num(3 * (e - 1))));
  // The error depends on the step that fails. At x = 1 the divisor 1 - x is 0, giving #DIV/0!. At
  // 0 the logarithm gets 0, and at 1.5 it gets 1.5 / -0.5 = -3, both #NUM!.
  const struct {
    double x;
    test::Outcome expected;
  } logOdds[] = {
      {0.5, num(0)},
      {0.75, num(std::log(3.0))},
      {0.1, num(-std::log(9.0))},
      {1, err(errorvalue::div0)},
      {0, err(errorvalue::num)},
      {1.5, err(errorvalue::num)},
      {-0.5, err(errorvalue::num)},
  };
  for (const auto& c : logOdds)
    EXPECT_TRUE(matches(fnLX(&out, &values.number(c.x)), c.expected)) << c.x;
  // The curve falls as x grows. At 800 the exponential overflows to an infinity, which must end as
  // the result 0 and not as an error; at -800 it vanishes and leaves 1.
  const struct {
    double x;
    double expected;
  } logistic[] = {
      {0, 0.5}, {1, 1 / (1 + e)}, {-1, 1 / (1 + 1 / e)}, {800, 0}, {-800, 1},
  };
  // A few units in the last place are allowed, since the expected values are computed along
  // another path, such as 1 / e in place of exp(-1).
  for (const auto& c : logistic)
    EXPECT_TRUE(holdsNumber(fnLOGISTIC(&out, &values.number(c.x)), c.expected, test::kFewUlps));
}

TEST_F(SignFunctionsTest, CubicByHornersRule) {
  // 1 + 2 + 4 + 8 = 15: with integers throughout, the sums and products stay integers.
  EXPECT_TRUE(holds(poly3(values.integer(2), values.integer(1), values.integer(1),
                          values.integer(1), values.integer(1)),
                    kind::integer, 15));
  EXPECT_TRUE(holdsNumber(poly3(2, 1, 1, 1, 1), 15));
  // By Horner's rule: 4 * -1.5 + 0.5 = -5.5, then -5.5 * -1.5 - 3 = 5.25, then 5.25 * -1.5 + 2 =
  // -5.875, equal to the sum of the four terms.
  EXPECT_TRUE(holdsNumber(poly3(-1.5, 2, -3, 0.5, 4), 2 + 4.5 + 1.125 - 13.5));
  // With the other coefficients 0, the constant must come back unchanged for large and negative x
  // alike.
  for (double x : {-1e6, -1.0, 0.0, 0.25, 3e5}) EXPECT_TRUE(holdsNumber(poly3(x, 7, 0, 0, 0), 7));
}

TEST_F(SignFunctionsTest, CurveFunctionsPassTheFirstErrorTheyMeet) {
  // POLY3 starts with d times x, so d's error comes before x's.
  EXPECT_TRUE(holdsError(poly3(values.error(errorvalue::na), values.number(1), values.number(1),
                               values.number(1), values.error(errorvalue::num)),
                         errorvalue::num));
  // GEXP starts with a times x.
  EXPECT_TRUE(holdsError(fnGEXP(&out, &values.error(errorvalue::na), &values.error(errorvalue::ref),
                                &values.number(0), &values.number(1)),
                         errorvalue::ref));
  EXPECT_TRUE(holdsError(fnLX(&out, &values.error(errorvalue::calc)), errorvalue::calc));
  EXPECT_TRUE(holdsError(fnLOGISTIC(&out, &values.text(L"abc")), errorvalue::value));
}

// The affine kernels take the form: "lx" refuses the range [0, 0] of an
// empty one with error 31 and hands it back. The graph-node kernels need a
// node buffer, which this context does not have: error 2 and #VALUE!.
TEST_F(SignFunctionsTest, CurveFunctionsHandAffineFormsAndGraphNodesToTheirKernels) {
  // Tests the result and the recorded error together, then clears the error so that the next check
  // starts from none. The error has to be read before it is cleared.
  const auto nodeMissing = [this](Value* r) {
    const bool refused =
        holdsError(r, errorvalue::value) && values.firstError() == kErrorNotEnoughMemory;
    values.context.clearError(-1);
    return refused;
  };
  EXPECT_EQ(fnLX(&out, &values.ofKind(kind::affineForm))->kind, kind::affineForm);
  EXPECT_EQ(values.firstError(), kErrorInfeasibleArgument);
  // The error of the affine form would otherwise still be the first one when the graph-node check
  // below reads it.
  values.context.clearError(-1);
  EXPECT_TRUE(nodeMissing(fnLOGISTIC(&out, &values.ofKind(kind::graphNode))));
  EXPECT_EQ(fnGEXP(&out, &values.ofKind(kind::affineForm), &values.number(1), &values.number(1),
                   &values.number(1))
                ->kind,
            kind::affineForm);
  EXPECT_EQ(poly3(values.ofKind(kind::affineForm), values.number(1), values.number(1),
                  values.number(1), values.number(1))
                ->kind,
            kind::affineForm);
  // Speaks for the two affine calls above, as the last graph-node check left the context cleared:
  // they must return a form without recording an error.
  EXPECT_EQ(values.firstError(), kNoError);
  // A graph node must reach its kernel from either operand, so it is tried as x and then as the
  // exponent.
  EXPECT_TRUE(nodeMissing(signPower(values.ofKind(kind::graphNode), values.number(2))));
  EXPECT_TRUE(nodeMissing(signPower(values.number(2), values.ofKind(kind::graphNode))));
}

TEST_F(SignFunctionsTest, TextsHoldingNumbersActAsTheNumbers) {
  // The reference namer reads the texts (a trailing "%" divides by 100).
  values.context.referenceNamer = std::make_unique<ReferenceNamer>(&values.context);
  EXPECT_TRUE(holds(fnABS(&out, &values.text(L"-3")), kind::integer, 3));
  // The text stands for -0.5, so its sign is -1, and the kind is integer although the value read
  // is not whole.
  EXPECT_TRUE(holds(fnSIGN(&out, &values.text(L"-50%")), kind::integer, -1));
  EXPECT_TRUE(holdsNumber(fnLX(&out, &values.text(L"0.5")), 0));
}
