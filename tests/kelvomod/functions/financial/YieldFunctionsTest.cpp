#include "kelvomod/functions/financial/YieldFunctions.h"

#include "kelvomod/runtime/Context.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kelvo;
using test::err;
using test::num;

namespace {

class YieldFunctionsTest : public ::testing::Test {
 protected:
  Value* yield(std::vector<double> args) {
    list = test::numberArguments(values.context, args);
    return fnYIELD(&out, static_cast<std::int32_t>(list.size()), list.data(), &values.context);
  }

  test::RuntimeValues values;
  std::vector<Value> list;
  Value out;
};

}  // namespace

// Golden values: Gnumeric 1.12 (ssconvert --recalc), within the solver's
// tolerance for more than one coupon left.
TEST_F(YieldFunctionsTest, AgreesWithAnIndependentEngine) {
  const struct {
    std::vector<double> args;
    test::Outcome expected;
    double tolerance;
  } cases[] = {
      {{39494, 42999, 0.0575, 95.04287, 100, 2, 0}, num(0.06449782688004879), 1e-7},
      {{43738, 43800, 0.05, 99.5, 100, 2, 1}, num(0.078609754269911), 1e-13},
      {{40568, 40862, 0.06, 101, 100, 2, 1}, num(0.04707092030410166), 1e-7},
      {{40568, 51000, 0, 40, 100, 2, 4}, num(0.03233728156864206), 1e-7},
      // The price lies above the price at yield 0.
      {{39494, 42999, 0.0575, 200, 100, 2, 0}, err(errorvalue::num), 0},
      // 30 July before a 31 July maturity: no days left by 30/360.
      {{43676, 43677, 0.05, 99.5, 100, 2, 0}, err(errorvalue::num), 0},
      {{40568, 40568, 0.05, 99.5, 100, 2, 0}, err(errorvalue::num), 0},
      {{40568, 40862, -0.01, 99.5, 100, 2, 0}, err(errorvalue::num), 0},
      {{40568, 40862, 0.05, 0, 100, 2, 0}, err(errorvalue::num), 0},
      {{40568, 40862, 0.05, 99.5, 0, 2, 0}, err(errorvalue::num), 0},
      {{40568, 40862, 0.05, 99.5, 100, 3, 0}, err(errorvalue::num), 0},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(test::matches(yield(c.args), c.expected, c.tolerance)) << c.args[3];
}

// Under actual/360 and actual/365 the days to the next coupon are the
// nominal period less the accrued days, in the yield as in the price.
TEST_F(YieldFunctionsTest, InvertsThePriceUnderNominalPeriods) {
  for (double basis : {2.0, 3.0}) {
    CouponPeriod p;
    ASSERT_TRUE(couponSchedule(40568, 47483, 4, basis, p));
    p.daysToNext = p.periodDays - p.accruedDays;
    const double price = couponBondPrice(0.04, 100, 4, p, 0.05);
    EXPECT_TRUE(test::holdsNumber(yield({40568, 47483, 0.04, price, 100, 4, basis}), 0.05, 1e-7))
        << basis;
  }
}
