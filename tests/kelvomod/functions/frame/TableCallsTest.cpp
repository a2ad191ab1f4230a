// The elementary functions as formulas reach them: through the built-in
// function table, called by the evaluator, which lifts array arguments
// element by element before each call.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kelvomod/formula/builtins/BuiltinFunctionTable.h"
#include "support/FormulaHarness.h"
#include "support/FunctionResults.h"

using namespace kelvo;
using test::holds;
using test::holdsError;

namespace {

using Rows = std::vector<std::vector<double>>;

// Each test gets a fixture of its own with a fresh harness, so h.firstError() at the end of a test
// speaks for the runs of that test alone.
class TableCallsTest : public ::testing::Test {
 protected:
  // Runs code(arguments...) with each argument pushed as a number or as an
  // array constant.
  Value& run(BuiltinCode code, std::initializer_list<Symbol*> arguments) {
    // The call symbol carries the argument count, so PI() with none and POLY3 with five go through
    // the same helper.
    Symbol& call = h.call(code, static_cast<std::int32_t>(arguments.size()));
    h.formula();
    for (Symbol* a : arguments) h.emit(a->value.kind == kind::array ? OpArray : OpNumber, *a);
    // The operands are emitted first and the call last, in postfix order.
    h.emit(OpCall, call);
    return h.run();
  }

  test::FormulaHarness h;
};

}  // namespace

TEST_F(TableCallsTest, EveryElementaryFunctionIsServed) {
  const BuiltinCode codes[] = {1,  2,  3,  4,  5,  6,  7,  8,   9,   11,  12,  14, 15, 16,
                               19, 21, 23, 24, 25, 29, 30, 32,  33,  34,  36,  37, 41, 42,
                               43, 45, 46, 47, 48, 49, 58, 59,  60,  62,  63,  65, 66, 69,
                               71, 72, 73, 74, 76, 78, 79, 111, 112, 113, 120, 121};
  // This checks only that the table has an entry, without calling it; the code is printed on
  // failure.
  for (BuiltinCode code : codes)
    EXPECT_NE(BuiltinFunctionTable::implementation(code), nullptr) << code;
}

TEST_F(TableCallsTest, ScalarCallsOfEachShape) {
  EXPECT_TRUE(holds(&run(46, {&h.number(0)}), kind::number, 0));                // SIN(0)
  EXPECT_TRUE(holds(&run(24, {&h.number(8), &h.number(2)}), kind::number, 3));  // LOG(8, 2)
  EXPECT_TRUE(holds(&run(33, {}), kind::number, 3.141592653589793));            // PI()
  // 1 + 2 + 4 + 8 = 15, the powers of 2 with all four coefficients 1; equal coefficients say
  // nothing about their order.
  EXPECT_TRUE(
      holds(&run(113, {&h.number(2), &h.number(1), &h.number(1), &h.number(1), &h.number(1)}),
            kind::number, 15));                                                       // POLY3
  EXPECT_TRUE(holdsError(&run(30, {&h.number(5), &h.number(-2)}), errorvalue::num));  // MROUND
  EXPECT_EQ(h.firstError(), kNoError);
}

TEST_F(TableCallsTest, ArrayArgumentsAreLiftedElementByElement) {
  // 134217728 is exactly 2^27, so the limit itself is already refused.
  Symbol& angles = h.array({{0, 134217728}, {-1, 1}});
  const Value& sines = run(46, {&angles});
  ASSERT_EQ(sines.kind, kind::array);
  EXPECT_TRUE(holds(&sines.array->at(0, 0), kind::number, 0));
  EXPECT_TRUE(holdsError(&sines.array->at(0, 1), errorvalue::num));  // beyond 2^27
  EXPECT_TRUE(holds(&sines.array->at(1, 0), kind::number, std::sin(-1.0)));
  EXPECT_TRUE(holds(&sines.array->at(1, 1), kind::number, std::sin(1.0)));

  // Two array arguments combine by the shape rule: a row against a column.
  Symbol& bases = h.array({{2, 3}});
  // The 1x2 row and the 2x1 column give a 2x2 result: the base changes along a row, the exponent
  // from row to row.
  Symbol& exponents = h.array({{2}, {0.5}});
  EXPECT_EQ(test::FormulaHarness::numbers(run(34, {&bases, &exponents})),
            (Rows{{4, 9}, {std::sqrt(2.0), std::sqrt(3.0)}}));

  // The argument-list shape is lifted too.
  Symbol& values = h.array({{2.675, -2.5, 8.9}});
  // The scalar 2 is paired with each element. 2.675 gives 2.67, not 2.68; the other two have fewer
  // than two decimals and stay as they are.
  EXPECT_EQ(test::FormulaHarness::numbers(run(41, {&values, &h.number(2)})),
            (Rows{{2.67, -2.5, 8.9}}));
  // -2.5 gives -2, so the cut is towards zero; a floor would give -3.
  EXPECT_EQ(test::FormulaHarness::numbers(run(60, {&values})), (Rows{{2, -2, 8}}));
  EXPECT_EQ(h.firstError(), kNoError);
}

TEST_F(TableCallsTest, ThePowerOperatorIsPower) {
  Symbol& two = h.symbol();
  two.value.setInteger(2);
  Symbol& three = h.symbol();
  three.value.setInteger(3);
  h.formula();
  h.emit(OpNumber, two);
  h.emit(OpNumber, three);
  h.emit(OpPower);
  // Two integer operands keep the integer kind: 2^3 is integer 8, not number 8.
  EXPECT_TRUE(holds(&h.run(), kind::integer, 8));

  h.formula();
  h.emit(OpNumber, h.number(10));
  h.emit(OpNumber, h.number(400));
  h.emit(OpPower);
  // 10^400 is beyond the largest double, about 1.8e308, and the overflow shows as #NUM!, not as
  // infinity.
  EXPECT_TRUE(holdsError(&h.run(), errorvalue::num));
}
