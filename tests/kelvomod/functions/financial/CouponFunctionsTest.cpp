#include "kelvomod/functions/financial/CouponFunctions.h"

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

enum CouponFigure { daybs = 1, days = 2, daysnc = 3, ncd = 4, number = 5, pcd = 6 };

class CouponFunctionsTest : public ::testing::Test {
 protected:
  Value* coupon(CouponFigure which, std::vector<double> args) {
    list = test::numberArguments(values.context, args);
    return fnCOUPON(&out, static_cast<std::int32_t>(list.size()), list.data(), which,
                    &values.context);
  }

  test::RuntimeValues values;
  std::vector<Value> list;
  Value out;
};

}  // namespace

// Golden values: Gnumeric 1.12 (ssconvert --recalc). The end-of-month rows
// (maturities 31 March 2020, 30 April 2020, 28 February 2021) compare the
// settlement with the coupon day of its own month (the maturity's day
// clamped in the settlement's month), so a settlement on a coupon date has
// reached that coupon at a month's end as on any other day: 30 September
// 2019 with maturity 31 March 2020 has PCD 30 September 2019, NCD 31 March
// 2020, N 1, DSC 183 and A 0 in Gnumeric, as 10 September 2019 with 10 March
// 2020 has PCD 10 September 2019. Clamping in the maturity's month instead
// would compare 30 with 31 and put that settlement before its coupon (PCD
// 31 March 2019, NCD 30 September 2019, N 2, DSC 0), a schedule no
// spreadsheet gives.
TEST_F(CouponFunctionsTest, FiguresAgreeWithAnIndependentEngine) {
  const struct {
    CouponFigure which;
    std::vector<double> args;
    test::Outcome expected;
  } cases[] = {
      {number, {40568, 40862, 2, 1}, num(2)},
      {pcd, {40568, 40862, 2, 1}, num(40497)},
      {ncd, {40568, 40862, 2, 1}, num(40678)},
      {daybs, {40568, 40862, 2, 1}, num(71)},
      {days, {40568, 40862, 2, 1}, num(181)},
      {daysnc, {40568, 40862, 2, 1}, num(110)},
      {pcd, {43768, 43951, 2, 1}, num(43585)},
      {pcd, {43738, 43921, 2, 1}, num(43738)},
      {ncd, {43738, 43921, 2, 1}, num(43921)},
      {daybs, {43738, 43921, 2, 1}, num(0)},
      {daysnc, {43738, 43921, 2, 1}, num(183)},
      {number, {43738, 43921, 2, 1}, num(1)},
      {pcd, {43718, 43900, 2, 1}, num(43718)},
      {daysnc, {43718, 43900, 2, 1}, num(182)},
      {daybs, {43738, 43921, 2, 0}, num(0)},
      {daysnc, {40568, 40862, 4, 0}, num(20)},
      {pcd, {40568, 40862, 4, 3}, num(40497)},
      {days, {40568, 40862, 1, 3}, num(365)},
      {days, {40568, 40862, 2, 2}, num(180)},
      {ncd, {43890, 44255, 4, 1}, num(43982)},
      {pcd, {43890, 44255, 4, 1}, num(43890)},
      {daybs, {43890, 44255, 4, 0}, num(0)},
      {number, {36526, 47483, 2, 4}, num(60)},
      {days, {40568, 40862, 2}, num(180)},
      // Basis 4.9 counts as 4 (European 30/360): 15 November to 25 January.
      {daybs, {40568, 40862, 2, 4.9}, num(70)},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(test::matches(coupon(c.which, c.args), c.expected))
        << c.which << " " << c.args[0] << " " << c.args[1];
}

TEST_F(CouponFunctionsTest, RefusesBadDatesFrequenciesAndBases) {
  const std::vector<double> cases[] = {
      {40568, 40568, 2, 1},   {40862, 40568, 2, 1},  {40568, 40862, 3, 1},
      {40568, 40862, 2.5, 1}, {40568, 40862, 2, 5},  {40568, 40862, 2, -0.5},
      {-1, 40862, 2, 1},      {40568, 2958466, 2, 1},
  };
  for (const auto& args : cases)
    EXPECT_TRUE(test::holdsError(coupon(number, args), errorvalue::num)) << args[0];
}

TEST_F(CouponFunctionsTest, BooleanFrequencyIsAValueError) {
  list = test::numberArguments(values.context, {40568, 40862, 2, 1});
  list[2].setBoolean(true);
  EXPECT_TRUE(test::holdsError(fnCOUPON(&out, 4, list.data(), number, &values.context),
                               errorvalue::value));
}
