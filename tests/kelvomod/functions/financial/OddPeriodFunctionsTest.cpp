#include "kelvomod/functions/financial/OddPeriodFunctions.h"

#include "support/FormulaCase.h"

#include <gtest/gtest.h>

using namespace kelvo;
using test::err;
using test::FormulaCase;
using test::num;

namespace {
constexpr double kOddPriceTolerance = 1e-13;
constexpr double kOddYieldTolerance = 1e-6;
}  // namespace

// Golden values: Gnumeric 1.12 (ssconvert --recalc). Under actual/360 and
// actual/365 the odd periods are measured as under actual/actual.
TEST(OddPeriodFunctionsTest, OddFirstPeriodsAgreeWithAnIndependentEngine) {
  const FormulaCase cases[] = {
      {L"ODDFPRICE(39763,44256,39736,39873,0.0785,0.0625,100,2,1)", num(113.59771747407883758),
       kOddPriceTolerance},
      {L"ODDFPRICE(39763,44256,39736,39873,0.0785,0.0625,100,2,2)", num(113.59771747407883758),
       kOddPriceTolerance},
      {L"ODDFPRICE(39763,44256,39736,39873,0.0785,0.0625,100,2,0)", num(113.5992058282382374),
       kOddPriceTolerance},
      {L"ODDFYIELD(39763,44256,39736,39873,0.0575,84.5,100,2,0)", num(0.07724554159781738775),
       kOddYieldTolerance},
      {L"ODDFYIELD(39763,44256,39736,39873,0.0575,84.5,100,2,1)", num(0.077247062597923301715),
       kOddYieldTolerance},
      // Two quasi-periods, the settlement in the first and in the second.
      {L"ODDFPRICE(39600,44256,39500,39873,0.0785,0.0625,100,2,1)", num(113.77956401001309385),
       kOddPriceTolerance},
      // The settlement in the last of three quasi-periods: the accrued
      // coupon counts 8 of 182 days, one whole period and 88 of 181 days
      // (the closed form of a long first period).
      {L"ODDFPRICE(39780,44256,39500,39873,0.0785,0.0625,100,2,1)", num(113.48031256572693), 1e-12},
      // Six quarterly quasi-periods, the settlement in the fourth and the
      // fifth.
      {L"ODDFPRICE(39650,44256,39400,39873,0.0785,0.0625,100,4,1)", num(113.6384477978567464),
       kOddPriceTolerance},
      {L"ODDFPRICE(39700,44256,39400,39873,0.0785,0.0625,100,4,0)", num(113.578480294689815516),
       kOddPriceTolerance},
      // The yield of a price is the yield the price was made with.
      {L"ODDFYIELD(39700,44256,39400,39873,0.0785,"
       L"ODDFPRICE(39700,44256,39400,39873,0.0785,0.0625,100,4,0),100,4,0)",
       num(0.0625), kOddYieldTolerance},
      {L"ODDFPRICE(39736,44256,39736,39873,0.0785,0.0625,100,2,1)", err(errorvalue::num)},
      {L"ODDFPRICE(39873,44256,39736,39873,0.0785,0.0625,100,2,1)", err(errorvalue::num)},
      {L"ODDFPRICE(39763,39873,39736,39873,0.0785,0.0625,100,2,1)", err(errorvalue::num)},
      {L"ODDFYIELD(39763,44256,39736,39873,0.0575,1000,100,2,0)", err(errorvalue::num)},
      {L"ODDFYIELD(39763,44256,39736,39873,0.0575,84.5,100,TRUE,0)", err(errorvalue::value)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}

TEST(OddPeriodFunctionsTest, OddLastPeriodsAgreeWithAnIndependentEngine) {
  const FormulaCase cases[] = {
      {L"ODDLPRICE(39485,39614,39370,0.0375,0.0405,100,2,0)", num(99.878286014721345959),
       kOddPriceTolerance},
      {L"ODDLPRICE(39485,39614,39370,0.0375,0.0405,100,2,1)", num(99.87916768152911039),
       kOddPriceTolerance},
      {L"ODDLPRICE(39485,39614,39370,0.0375,0.0405,100,2,3)", num(99.87916768152911039),
       kOddPriceTolerance},
      {L"ODDLPRICE(39553,39614,39370,0.0375,0.0405,100,2,0)", num(99.93776384405264465),
       kOddPriceTolerance},
      {L"ODDLYIELD(39558,39614,39440,0.0375,99.875,100,2,0)", num(0.045192235629168838417),
       kOddPriceTolerance},
      {L"ODDLYIELD(39558,39614,39440,0.0375,99.875,100,2,1)", num(0.04517988549187234191),
       kOddPriceTolerance},
      {L"ODDLPRICE(39370,39614,39370,0.0375,0.0405,100,2,0)", err(errorvalue::num)},
      {L"ODDLYIELD(39614,39614,39440,0.0375,99.875,100,2,0)", err(errorvalue::num)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}
