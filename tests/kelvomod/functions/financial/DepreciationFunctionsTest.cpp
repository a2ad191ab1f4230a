#include "kelvomod/functions/financial/DepreciationFunctions.h"

#include "kelvomod/functions/financial/AmortizationFunctions.h"
#include "support/FormulaCase.h"

#include <gtest/gtest.h>

using namespace kelvo;
using test::err;
using test::FormulaCase;
using test::num;

namespace {
constexpr double kDepreciationTolerance = 1e-13;
}  // namespace

// Golden values: Gnumeric 1.12 (ssconvert --recalc), except a fractional
// DB or DDB period (the first whole period at or after it) and SLN with no
// life.
TEST(DepreciationFunctionsTest, SchedulesAgreeWithTheirReferences) {
  const FormulaCase cases[] = {
      {L"SLN(30000,7500,10)", num(2250)},
      {L"SLN(1000,100,0)", err(errorvalue::div0)},
      {L"SYD(1000,100,5,1)", num(300)},
      {L"SYD(30000,7500,10,10)", num(409.0909090909090909), kDepreciationTolerance},
      // A period past the life weighs 0 (Gnumeric; not Excel's #NUM!: see
      // docs/formulas.md).
      {L"SYD(1,2,3,4)", num(0)},
      // The rate rounded to three decimals: 0.369.
      {L"DB(1000,100,5,1)", num(369), kDepreciationTolerance},
      {L"DB(1000,100,5,2)", num(232.839), kDepreciationTolerance},
      {L"DB(1000,100,5,0.5)", num(369), kDepreciationTolerance},
      {L"DB(1000,100,5,6,7)", num(19.127749950985105318), kDepreciationTolerance},
      {L"DB(0,0,5,1)", num(0)},
      {L"DB(1000,100,5,7)", err(errorvalue::num)},
      {L"DB(1000,100,5,1,13)", err(errorvalue::num)},
      {L"DB(1000,100,TRUE,1)", err(errorvalue::value)},
      {L"DDB(1000,100,5,1)", num(400)},
      {L"DDB(2400,300,10*365,1)", num(1.3150684931506849315), kDepreciationTolerance},
      {L"DDB(2400,300,10,2)", num(384)},
      {L"DDB(2400,300,10,2,1.5)", num(306)},
      {L"DDB(2400,300,10,10)", num(22.1225472), kDepreciationTolerance},
      {L"DDB(1000,1000,5,1)", num(0)},
      {L"DDB(1000,100,5,1.5)", num(240)},
      // A life shorter than a period: the first period's amount.
      {L"DDB(1000,100,0.5,0.5)", num(900)},
      {L"DDB(1000,100,5,6)", err(errorvalue::num)},
      {L"VDB(1000,100,5,0,1)", num(400)},
      {L"VDB(1000,100,5,0,0.5)", num(200)},
      {L"VDB(1000,100,5,0,5)", num(900), kDepreciationTolerance},
      {L"VDB(2400,300,10,0,1)", num(480)},
      {L"VDB(2400,300,10*12,0,1)", num(40)},
      {L"VDB(2400,300,10,6,10)", num(329.1456), kDepreciationTolerance},
      {L"VDB(2400,300,10,6,10,1.5)", num(605.1588375), kDepreciationTolerance},
      {L"VDB(2400,300,10,6,10,1.5,TRUE)", num(432.660267082265625), kDepreciationTolerance},
      {L"VDB(2400,300,10,0,0.875,1.5)", num(315), kDepreciationTolerance},
      // A period cut by the start counts its share, while the book value
      // loses the whole period.
      {L"VDB(2400,300,10,2.5,7.25)", num(904.249344), kDepreciationTolerance},
      {L"VDB(1000,100,0.5,0,0.5)", num(0)},
      {L"VDB(1000,100,5,3,2)", err(errorvalue::num)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}

// Golden values: Gnumeric 1.12, except the first pro-rata year of
// AMORLINC (the actual/actual year length of the day counts) and the
// life-2 degressive schedule, which has no coefficient here.
TEST(DepreciationFunctionsTest, ProRataSchedulesAgreeWithAnIndependentEngine) {
  const FormulaCase cases[] = {
      {L"AMORLINC(2400,39679,39813,300,1,0.15,1)", num(360)},
      // 134 days of a 365-day year (29 February 2008 lies before the
      // purchase).
      {L"AMORLINC(2400,39679,39813,300,0,0.15,1)", num(2400 * 0.15 * 134 / 365),
       kDepreciationTolerance},
      {L"AMORLINC(2400,39679,39813,300,7,0.15,1)", num(0)},
      {L"AMORLINC(2400,39679,39813,300,8,0.15,1)", num(0)},
      {L"AMORDEGRC(2400,39679,39813,300,1,0.15,1)", num(776)},
      {L"AMORDEGRC(2400,39679,39813,300,0,0.15,1)", num(330)},
      {L"AMORDEGRC(2400,39679,39813,300,3,0.15,1)", num(303)},
      {L"AMORDEGRC(2400,39679,39813,300,5,0.15,1)", num(158)},
      {L"AMORDEGRC(2400,39679,39813,300,6,0.15,1)", num(0)},
      {L"AMORDEGRC(2400,39679,39813,300,1,0.3,0)", num(902)},
      {L"AMORDEGRC(2400,39679,39813,300,1,0.5,1)", err(errorvalue::num)},
      {L"AMORDEGRC(2400,39679,39813,300,1,0.15,2)", err(errorvalue::num)},
      {L"AMORLINC(2400,39813,39679,300,1,0.15,1)", err(errorvalue::num)},
      {L"AMORLINC(2400,39679,39813,300,TRUE,0.15,1)", err(errorvalue::value)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}

// No period loop runs for hours: a walk of more than 10^7 periods is
// refused at once.
TEST(DepreciationFunctionsTest, LongWalksAreRefusedAtOnce) {
  const FormulaCase cases[] = {
      {L"DB(1000,100,1E+15,1E+15)", err(errorvalue::num)},
      {L"DDB(1000,100,1E+15,1E+15)", err(errorvalue::num)},
      {L"VDB(1000,100,1E+15,0,1E+15)", err(errorvalue::num)},
      {L"AMORLINC(2400,39679,39813,300,1E+15,1E-15,1)", err(errorvalue::num)},
      {L"AMORDEGRC(2400,39679,39813,300,1E+15,1E-15,1)", err(errorvalue::num)},
      {L"CUMPRINC(0.1,1E+15,1000,1,1E+15,0)", err(errorvalue::num)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}
