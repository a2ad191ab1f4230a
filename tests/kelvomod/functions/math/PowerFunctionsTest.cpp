/*
 * Runs the power, root, exponential and logarithm functions on tables of arguments and compares
 * the results with expected numbers, kinds and error values. The test helper makes the operands
 * and holds the context in which kernels record errors, while the fixture lends the functions one
 * result Value. Since that Value is reused from call to call, a result is checked before the next
 * call is made. Some tests look at the returned Value alone; others also read the first error
 * recorded in the context, because a refusal may give #VALUE! with or without recording one.
 */
#include "kelvomod/functions/math/PowerFunctions.h"

#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ReferenceNamer.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace kelvo;
using test::err;
using test::holds;
using test::holdsError;
using test::holdsNumber;
using test::matches;
using test::num;

namespace {

using Unary = Value* (*)(Value*, Value*);

class PowerFunctionsTest : public ::testing::Test {
 protected:
  // The reference form keeps the operand kinds as given, which the tests of kinds, errors and
  // payloads depend on.
  Value* power(Value& base, Value& exponent) { return fnPOWER(&out, &base, &exponent); }
  // Both arguments become number Values, so this form cannot test integer operands: use the
  // reference form for those.
  Value* power(double base, double exponent) {
    return power(values.number(base), values.number(exponent));
  }
  // The arguments are kept in a member, so they stay alive after the call and until the next one
  // replaces them.
  Value* log(const std::vector<double>& numbers) {
    logArgs = test::numberArguments(values.context, numbers);
    return fnLOG(&out, static_cast<int>(logArgs.size()), logArgs.data(), &values.context);
  }

  // Declared first and so destroyed last: the context is still there when the result and the
  // arguments made with it go.
  test::RuntimeValues values;
  Value out;
  std::vector<Value> logArgs;
};

}  // namespace

// Golden values: Gnumeric 1.12 (ssconvert), rounded to the nearest double.
TEST_F(PowerFunctionsTest, OneArgumentFunctionsAgreeWithAnIndependentEngine) {
  // The rows on either side of a limit belong together: SQRT(0) is 0 while SQRT(-0.0001) is #NUM!,
  // and LN accepts 1E-300 but not 0. EXP is the one function here that may return an infinity.
  const struct {
    Unary f;
    double x;
    test::Outcome expected;
  } cases[] = {
      {fnEXP, 1, num(2.718281828459045)},          // EXP(1)
      {fnEXP, -1, num(0.36787944117144233)},       // EXP(-1)
      {fnEXP, 0.5, num(1.6487212707001282)},       // EXP(0.5)
      {fnEXP, 700, num(1.0142320547350045e+304)},  // EXP(700)
      {fnEXP, -700, num(9.85967654375977e-305)},   // EXP(-700)
      {fnEXP, 1000, num(kInf)},                    // EXP(1000): infinity, not an error
      {fnLN, 1, num(0)},                           // LN(1)
      {fnLN, 2, num(0.6931471805599453)},          // LN(2)
      {fnLN, 10, num(2.302585092994046)},          // LN(10)
      {fnLN, 0.5, num(-0.6931471805599453)},       // LN(0.5)
      {fnLN, 1e-300, num(-690.7755278982137)},     // LN(1E-300)
      {fnLN, 0, err(errorvalue::num)},             // LN(0)
      {fnLN, -1, err(errorvalue::num)},            // LN(-1)
      {fnLOG10, 1000, num(3)},                     // LOG10(1000)
      {fnLOG10, 0.001, num(-3)},                   // LOG10(0.001)
      {fnLOG10, 2, num(0.3010299956639812)},       // LOG10(2)
      {fnLOG10, 0, err(errorvalue::num)},          // LOG10(0)
      {fnLOG10, -5, err(errorvalue::num)},         // LOG10(-5)
      {fnSQRT, 2, num(1.4142135623730951)},        // SQRT(2)
      {fnSQRT, 0, num(0)},                         // SQRT(0)
      {fnSQRT, 1e-300, num(1e-150)},               // SQRT(1E-300)
      {fnSQRT, -0.0001, err(errorvalue::num)},     // SQRT(-0.0001)
      {fnSQRTPI, 1, num(1.772453850905516)},       // SQRTPI(1)
      {fnSQRTPI, 2, num(2.5066282746310007)},      // SQRTPI(2)
      {fnSQRTPI, 0.5, num(1.2533141373155003)},    // SQRTPI(0.5)
      {fnSQRTPI, -1, err(errorvalue::num)},        // SQRTPI(-1)
  };
  // The message gives x but not the function, and an x such as 2 occurs under LN, LOG10, SQRT and
  // SQRTPI, so a failure has to be placed by its expected value too.
  for (const auto& c : cases)
    EXPECT_TRUE(matches(c.f(&out, &values.number(c.x)), c.expected)) << c.x;
}

// Golden values: Gnumeric 1.12 (ssconvert), rounded to the nearest double;
// where the double result overflows (Gnumeric computes in a wider type),
// the result is #NUM!.
TEST_F(PowerFunctionsTest, PowerAgreesWithAnIndependentEngine) {
  // A negative base is accepted with a whole exponent only. The double nearest 1/3 is not a third,
  // so -8 raised to it has no real result and gives #NUM!, not -2. The last row is 2 to the power
  // 1074, beyond the largest double, which lies just under 2 to the power 1024.
  const struct {
    double base, exponent;
    test::Outcome expected;
  } cases[] = {
      {2, 0.5, num(1.4142135623730951)},    // POWER(2,0.5)
      {1.5, 2.5, num(2.7556759606310752)},  // POWER(1.5,2.5)
      {-2, 3, num(-8)},                     // POWER(-2,3)
      {2, -2, num(0.25)},                   // POWER(2,-2)
      {10, -300, num(1e-300)},              // POWER(10,-300)
      {-8, 1.0 / 3, err(errorvalue::num)},  // POWER(-8,1/3)
      {-2, 0.5, err(errorvalue::num)},      // POWER(-2,0.5)
      {10, 400, err(errorvalue::num)},      // overflow
      {0.5, -1074, err(errorvalue::num)},   // overflow
  };
  for (const auto& c : cases)
    EXPECT_TRUE(matches(power(c.base, c.exponent), c.expected)) << c.base << "^" << c.exponent;
}

TEST_F(PowerFunctionsTest, PowerOfZeroAndOfNegativeBases) {
  // Zero to the power zero is 1, as the C library's pow defines it, and not an error.
  EXPECT_TRUE(holdsNumber(power(0, 0), 1));
  EXPECT_TRUE(holdsError(power(0, -1), errorvalue::num));  // pow gives an infinity
  // The same base passes or fails by its exponent: 0.5 would need the root of -2, while 2 gives 4.
  EXPECT_TRUE(holdsError(power(-2, 0.5), errorvalue::num));
  EXPECT_TRUE(holdsNumber(power(-2, 2), 4));
}

TEST_F(PowerFunctionsTest, PowerOfScalarsTakesTheLargerKind) {
  // An integer operand makes the result an integer when its value is whole and fits; without one
  // the result is a number, even for two booleans. An empty operand counts as 0, so empty to the
  // power 2 is the integer 0. The limit is 2147483647, which 2 to the power 40 exceeds.
  const struct {
    Value& base;
    Value& exponent;
    ValueKind kind;
    // Holds the expected value for integer results too, since a double represents each 32-bit
    // integer exactly.
    double number;
  } cases[] = {
      {values.integer(2), values.integer(3), kind::integer, 8},
      {values.integer(3), values.boolean(true), kind::integer, 3},
      {values.boolean(true), values.boolean(false), kind::number, 1},  // not a boolean
      {values.boolean(true), values.boolean(true), kind::number, 1},
      {values.boolean(true), values.number(2), kind::number, 1},
      {values.ofKind(kind::empty), values.integer(2), kind::integer, 0},
      // An integer result that an integer cannot hold becomes a number.
      {values.integer(2), values.integer(-1), kind::number, 0.5},
      {values.integer(2), values.integer(40), kind::number, 1099511627776.0},
      {values.ofKind(kind::empty), values.ofKind(kind::empty), kind::number, 1},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(holds(power(c.base, c.exponent), c.kind, c.number)) << c.base.kind;
}

TEST_F(PowerFunctionsTest, PowerPassesTheBaseErrorFirst) {
  // Both operands are errors here, so the result shows which one is looked at first.
  EXPECT_TRUE(holdsError(power(values.error(errorvalue::na), values.error(errorvalue::div0)),
                         errorvalue::na));
  EXPECT_TRUE(
      holdsError(power(values.number(2), values.error(errorvalue::div0)), errorvalue::div0));
  // The text base would give #VALUE! by itself. The result is #REF!, so an error in the exponent
  // must be found before the base is refused for its kind.
  EXPECT_TRUE(holdsError(power(values.text(L"x"), values.error(errorvalue::ref)), errorvalue::ref));
}

TEST_F(PowerFunctionsTest, PowerRefusesKindsWithoutARule) {
  // One grid serves as base in one row and as exponent in another; the third row pairs it with a
  // second grid of the same shape, which is refused as well.
  Value& grid = values.integerGrid(1, 2);
  const struct {
    Value& base;
    Value& exponent;
  } cases[] = {
      {grid, values.number(2)},
      {values.number(2), grid},
      {grid, values.integerGrid(1, 2)},
      {values.text(L"abc"), values.number(2)},
      {values.number(2), values.text(L"abc")},
      {values.text(L"abc"), values.text(L"2")},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(holdsError(power(c.base, c.exponent), errorvalue::value));
    // This refusal is only a result value: nothing may be recorded in the context, unlike the
    // refusals by the payload kernels.
    EXPECT_EQ(values.firstError(), kNoError);
  }
}

// An interval base with a number exponent takes the real power; the other
// forms take the scalar base and the interval exponent.
TEST_F(PowerFunctionsTest, PowerOfIntervalsTakesTheFormOfItsOperands) {
  Value& base = values.ofKind(kind::interval);
  // The interval reaches below zero, where a square root has no real value, so the lower bound of
  // the result must be NaN.
  static_cast<Interval&>(*base.payload).assign(Interval{-1, 4});
  const Value* root = power(base, values.number(0.5));
  // Has to stop the test on failure, because the cast below is valid only for an interval payload.
  ASSERT_EQ(root->kind, kind::interval);
  EXPECT_TRUE(std::isnan(static_cast<const Interval&>(*root->payload).lo));
  // The same Value is given new bounds and now serves as the exponent, despite its name.
  static_cast<Interval&>(*base.payload).assign(Interval{1, 3});
  const Value* twos = power(values.number(2), base);
  ASSERT_EQ(twos->kind, kind::interval);
  // The exact range of 2 to the power [1, 3] is [2, 8]. The bounds are tested by inequality, so a
  // result rounded outwards passes but one that cuts off part of the range fails.
  EXPECT_LE(static_cast<const Interval&>(*twos->payload).lo, 2);
  EXPECT_GE(static_cast<const Interval&>(*twos->payload).hi, 8);
  EXPECT_EQ(values.firstError(), kNoError);
}

// The power kernels refuse what they cannot take and the result is
// #VALUE!: the trial-vector kernels an empty vector (error 33), the node
// kinds' kernels a context without node buffers (error 2).
TEST_F(PowerFunctionsTest, PowerOfPayloadKindsGoesToTheirKernels) {
  for (ValueKind k : {kind::trialVector, kind::linearityNode, kind::graphNode}) {
    const bool node = k == kind::linearityNode || k == kind::graphNode;
    // Side 0 puts the payload in the base, side 1 in the exponent and side 2 in both, since each
    // arrangement has to reach a kernel.
    for (int side = 0; side < 3; ++side) {
      // Without this, the error recorded for an earlier side or kind could still be the first one
      // and hide what the current call records.
      values.context.clearError(-1);
      Value& payload = values.ofKind(k);
      Value& two = values.number(2);
      Value* r = side == 0   ? power(payload, two)
                 : side == 1 ? power(two, payload)
                             : power(payload, values.ofKind(k));
      EXPECT_TRUE(holdsError(r, errorvalue::value)) << k << " " << side;
      EXPECT_EQ(values.firstError(), node ? kErrorNotEnoughMemory : kErrorInvalidOperation)
          << k << " " << side;
    }
  }
}

TEST_F(PowerFunctionsTest, LogarithmsToABase) {
  // Golden values: Gnumeric 1.12 (ssconvert), where it agrees; a base of 1
  // gives #DIV/0! here (the quotient of the two logarithms).
  const struct {
    // The number comes first and the optional base second; with one argument the base is 10, so
    // LOG(100) is 2. For LOG(5,1) the quotient is ln 5 over 0, hence #DIV/0!, whereas a base of 0
    // or below fails in its own logarithm with #NUM!.
    std::vector<double> args;
    test::Outcome expected;
  } cases[] = {
      {{8, 2}, num(3)},                   // LOG(8,2)
      {{100}, num(2)},                    // LOG(100)
      {{100, 10}, num(2)},                // LOG(100,10)
      {{1000}, num(3)},                   // LOG(1000)
      {{2, 8}, num(0.3333333333333333)},  // LOG(2,8)
      {{0.5, 4}, num(-0.5)},              // LOG(0.5,4)
      {{5, 1}, err(errorvalue::div0)},    // base 1
      {{5, 0}, err(errorvalue::num)},     // LOG(5,0)
      {{-1, 2}, err(errorvalue::num)},    // LOG(-1,2)
      {{9, -3}, err(errorvalue::num)},    // LOG(9,-3)
  };
  for (const auto& c : cases) EXPECT_TRUE(matches(log(c.args), c.expected)) << c.args[0];
}

TEST_F(PowerFunctionsTest, LogarithmsPassErrorsAndRefuseAnEmptyList) {
  // Both arguments are errors, so that the result shows the first in the list being passed on.
  std::vector<Value> args = test::copiedArguments(
      values.context, {&values.error(errorvalue::na), &values.error(errorvalue::num)});
  EXPECT_TRUE(holdsError(fnLOG(&out, 2, args.data(), &values.context), errorvalue::na));
  // The pointer is null here, so the function has to decide by the count before it reads an
  // argument.
  EXPECT_TRUE(holdsError(fnLOG(&out, 0, nullptr, &values.context), errorvalue::value));
  EXPECT_TRUE(holdsError(fnLOG10(&out, &values.error(errorvalue::calc)), errorvalue::calc));
}

TEST_F(PowerFunctionsTest, TheSquareKeepsAnIntegerAndGivesANumberOtherwise) {
  // The kind follows the operand: TRUE squared is the number 1, not an integer. 100000 squared is
  // 1e10, too large for an integer, and 1e200 squared becomes an infinity where POWER would give
  // #NUM!.
  const struct {
    Value& x;
    ValueKind kind;
    double number;
  } cases[] = {
      {values.integer(3), kind::integer, 9},         {values.boolean(true), kind::number, 1},
      {values.ofKind(kind::empty), kind::number, 0}, {values.number(-1.5), kind::number, 2.25},
      {values.integer(100000), kind::number, 1e10},  // beyond an integer
      {values.number(1e200), kind::number, kInf},    // no overflow check
  };
  for (const auto& c : cases)
    EXPECT_TRUE(holds(squareValue(&out, &c.x), c.kind, c.number)) << c.number;
  EXPECT_TRUE(holdsError(squareValue(&out, &values.error(errorvalue::na)), errorvalue::na));
}

TEST_F(PowerFunctionsTest, WholeAndRealPowersOfValues) {
  // Each result is the scratch Value, so each is checked before the next.
  EXPECT_TRUE(holds(&values.number(2).powInt(10), kind::number, 1024));
  // A boolean gives an integer here, unlike in squareValue and powReal, where it gives a number.
  EXPECT_TRUE(holds(&values.boolean(true).powInt(3), kind::integer, 1));
  EXPECT_TRUE(holds(&values.integer(-3).powInt(3), kind::integer, -27));
  EXPECT_TRUE(holds(&values.integer(2).powInt(-1), kind::number, 0.5));
  // The real power stays a number even when integer 4 gives the whole result 2.
  EXPECT_TRUE(holds(&values.integer(4).powReal(0.5), kind::number, 2));
  EXPECT_TRUE(holds(&values.boolean(true).powReal(2), kind::number, 1));
  EXPECT_TRUE(holdsError(&values.integer(10).powInt(400), errorvalue::num));
  EXPECT_TRUE(holdsError(&values.number(-8).powReal(1.0 / 3), errorvalue::num));
  EXPECT_TRUE(holdsError(&values.error(errorvalue::na).powInt(2), errorvalue::na));
  EXPECT_TRUE(holdsError(&values.text(L"abc").powReal(2), errorvalue::value));
  // A grid is refused even with a single element; it is not read as that element.
  EXPECT_TRUE(holdsError(&values.integerGrid(1, 1).powInt(2), errorvalue::value));
}

TEST_F(PowerFunctionsTest, PowersOfWholeNumbers) {
  // These take plain numbers instead of Values. The results are exact in binary, so plain equality
  // is enough, also for the 0.5 of a negative exponent.
  EXPECT_EQ(powIntegerBase(3, 2), 9);
  EXPECT_EQ(powIntegerBase(2, -1), 0.5);
  EXPECT_EQ(powIntegerBase(-2, 3), -8);
  EXPECT_EQ(powIntegerBase(0, 0), 1);
}

TEST_F(PowerFunctionsTest, TextsHoldingNumbersActAsTheNumbers) {
  // The reference namer reads the texts (a trailing "%" divides by 100).
  values.context.referenceNamer = std::make_unique<ReferenceNamer>(&values.context);
  EXPECT_TRUE(holdsNumber(fnLOG10(&out, &values.text(L"100")), 2));
  EXPECT_TRUE(holdsNumber(fnLOG10(&out, &values.text(L"1000")), 3));
  EXPECT_TRUE(holdsError(fnLOG10(&out, &values.text(L"-1")), errorvalue::num));
  EXPECT_TRUE(holdsNumber(fnSQRT(&out, &values.text(L"25%")), 0.5));
  // Both texts are read as integers, so the result has the integer kind, as with integer operands
  // 2 and 3.
  EXPECT_TRUE(holds(power(values.text(L"2"), values.text(L"3")), kind::integer, 8));
}
