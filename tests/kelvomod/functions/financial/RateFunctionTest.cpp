#include "kelvomod/functions/financial/RateFunction.h"

#include "kelvomod/runtime/Context.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;
using test::err;
using test::num;

// Golden values: Gnumeric 1.12 (ssconvert --recalc), within the solver's
// tolerance.
TEST(RateFunctionTest, AgreesWithAnIndependentEngine) {
  test::RuntimeValues values;
  Value out;
  const struct {
    std::vector<double> args;
    test::Outcome expected;
  } cases[] = {
      {{10, -100, 800}, num(0.04277497803511146)},
      {{48, -200, 8000, 0, 1}, num(0.008052981923906034)},
      {{12, -1000, 10000, -2000, 0, 0.05}, num(0.04963271882502023)},
      {{360, -1000, 150000, 0, 0, 0.3}, num(0.005850253376759662)},
      {{5, 0, -100, 150}, num(0.08447177119769861)},
      // Gnumeric 0.00770147248820, found by the bracketing solver to within
      // its tolerance of 1.5e-8.
      {{48, -200, 8000}, num(0.007701472488202043822)},
      // Payments and present value of one sign: no rate balances them.
      {{10, 100, 800}, err(errorvalue::num)},
      // Both roots (-0.829 and -1.146) lie between two points of one sign
      // of the widened bracket, which the solver therefore never brackets
      // (not the spreadsheets' -0.828892780743003: see docs/formulas.md).
      {{2, -200, 8000}, err(errorvalue::num)},
  };
  for (const auto& c : cases) {
    std::vector<Value> list = test::numberArguments(values.context, c.args);
    EXPECT_TRUE(test::matches(
        fnRATE(&out, static_cast<std::int32_t>(list.size()), list.data(), &values.context),
        c.expected, 1e-6))
        << c.args[0] << " " << c.args[1];
  }
}

TEST(RateFunctionTest, TextArgumentIsAValueError) {
  test::RuntimeValues values;
  Value out;
  std::vector<Value> list = test::numberArguments(values.context, {10, -100, 800});
  list[1].setString(L"x");
  EXPECT_TRUE(test::holdsError(fnRATE(&out, 3, list.data(), &values.context), errorvalue::value));
}
