/*
 * Checks the conversions between fractional and decimal dollar notation by calling the functions
 * directly, not through a formula, and comparing each number or error with a table.
 */
#include "kelvomod/functions/financial/DollarFractionFunctions.h"

#include "kelvomod/runtime/Context.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

using namespace kelvo;
using test::err;
using test::num;

TEST(DollarFractionFunctionsTest, ConvertBetweenNotations) {
  test::RuntimeValues values;
  Value out;
  using Fn = Value* (*)(Value*, Value*, Value*, Context*);
  // Over 10, 16 or 100 the numerator has as many decimals as the fraction has digits: 1.02 over 16
  // is 1 + 2/16 = 1.125, and 1.1 over 100 is 1 + 100/100 = 2.
  const struct {
    Fn f;
    double x, fraction;
    test::Outcome expected;
  } cases[] = {
      {fnDOLLARDE, 1.02, 16, num(1.125)},  {fnDOLLARFR, 1.125, 16, num(1.02)},
      {fnDOLLARDE, 1.02, 10, num(1.2)},    {fnDOLLARDE, 1.5, 0.5, err(errorvalue::div0)},
      {fnDOLLARFR, 1.5, 0.5, num(1)},      {fnDOLLARDE, 1.02, 1, num(1.02)},
      {fnDOLLARDE, 1.02, 0, err(errorvalue::div0)}, {fnDOLLARFR, 1.02, -1, err(errorvalue::num)},
      {fnDOLLARDE, -1.02, 16, num(-1.125)}, {fnDOLLARDE, 1.1, 100, num(2)},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(test::matches(c.f(&out, &values.number(c.x), &values.number(c.fraction),
                                  &values.context),
                              c.expected, 1e-14))
        << c.x << " " << c.fraction;
  // A boolean fraction is refused, not read as 1.
  EXPECT_TRUE(test::holdsError(
      fnDOLLARDE(&out, &values.number(1.02), &values.boolean(true), &values.context),
      errorvalue::value));
}
