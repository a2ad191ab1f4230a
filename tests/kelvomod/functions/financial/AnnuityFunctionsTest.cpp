/*
 * Checks the annuity functions against reference values, from formula text down to direct calls.
 * The first three tests are tables of formulas, each row evaluated on its own and compared with a
 * number or an error value. The last test skips the formula text and passes an interval as the
 * rate, with cumulativeAnnuitySum as one of its scalar references. Signs follow the cash flow
 * throughout: a loan received is positive and the payments on it are negative.
 */
#include "kelvomod/functions/financial/AnnuityFunctions.h"

#include "kelvomod/functions/financial/CumulativeAnnuity.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/runtime/Context.h"
#include "support/FormulaCase.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

using namespace kelvo;
using test::err;
using test::FormulaCase;
using test::num;

namespace {
// Rows without this tolerance expect whole numbers, such as PMT(0,10,1000) = -1000/10 = -100.
constexpr double kAnnuityTolerance = 1e-12;
}  // namespace

// Golden values: Gnumeric 1.12 (ssconvert --recalc).
TEST(AnnuityFunctionsTest, IdentityAgreesWithAnIndependentEngine) {
  // The rows solve one equation for different unknowns: pv·(1+r)^n + pmt·(1+r·type)·((1+r)^n −
  // 1)/r + fv = 0. At rate 0 the division by r fails, so the linear form pv + pmt·n + fv = 0 has
  // to serve: -100 over 10 periods gives a PV of 1000. NPER may be negative, but
  // NPER(0.1,-50,1000) has no answer: the interest of 100 a period exceeds the payment, and the
  // logarithm would be of -1.
  const FormulaCase cases[] = {
      {L"PV(0,10,-100)", num(1000)},
      {L"PV(0.05,10,-100)", num(772.1734929184812512), kAnnuityTolerance},
      {L"PV(0.05,10,-100,500,1)", num(503.82554079402562655), kAnnuityTolerance},
      {L"PV(0.08/12,240,500,,0)", num(-59777.145851188021904), kAnnuityTolerance},
      {L"FV(0,10,-100)", num(1000)},
      {L"FV(0.06/12,10,-200,-500,1)", num(2581.403374060179154), kAnnuityTolerance},
      {L"FV(0.05,10,-100)", num(1257.7892535548828125), kAnnuityTolerance},
      {L"PMT(0,10,1000)", num(-100)},
      {L"PMT(0.08/12,10,10000)", num(-1037.0320893591521756), kAnnuityTolerance},
      {L"PMT(0.08/12,10,10000,0,1)", num(-1030.1643271779657374), kAnnuityTolerance},
      {L"PMT(0.06/12,18*12,0,50000)", num(-129.08116086799092304), kAnnuityTolerance},
      {L"NPER(0,-100,1000)", num(10)},
      {L"NPER(0.12/12,-100,-1000,10000,1)", num(59.67386567429462559), kAnnuityTolerance},
      {L"NPER(0.12/12,-100,-1000,10000)", num(60.08212285376172256), kAnnuityTolerance},
      {L"NPER(0.12/12,-100,-1000)", num(-9.578594039813166668), kAnnuityTolerance},
      // Any timing number other than 0 means payments at the start.
      {L"PMT(0.08/12,10,10000,0,-3)", num(-1030.1643271779657374), kAnnuityTolerance},
      {L"PV(0.05,10,-100,0,\"x\")", err(errorvalue::value)},
      {L"PV(0.05,#N/A,-100)", err(errorvalue::na)},
      {L"NPER(0.1,-50,1000)", err(errorvalue::num)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}

// The interest part of the first period is −pv·r, or −pv·r/(1 + r) with
// payments at the start; a period may lie up to one short of nper + 1.
TEST(AnnuityFunctionsTest, PaymentPartsAgreeWithAnIndependentEngine) {
  // With 3 periods, 3.5 is accepted while 4 and 0.5 are refused, so a period must be at least 1
  // and less than nper + 1. At rate 0 there is no interest and the principal part is the whole
  // payment, 1000/3. In the second type-1 period the interest is the rate on what the first
  // payment of 365.56 leaves: 0.1 · 634.44 = 63.44.
  const FormulaCase cases[] = {
      {L"IPMT(0.1/12,1,3*12,8000)", num(-66.66666666666666667), kAnnuityTolerance},
      {L"IPMT(0.1,3,3,8000)", num(-292.44712990936555885), kAnnuityTolerance},
      {L"IPMT(0.1,1,3,1000,0,1)", num(-90.90909090909090909), kAnnuityTolerance},
      {L"IPMT(0.1,2,3,1000,0,1)", num(-63.444108761329305133), kAnnuityTolerance},
      {L"IPMT(0.1,3.5,3,1000)", num(-18.713381786742183728), kAnnuityTolerance},
      {L"PPMT(0.1/12,1,2*12,2000)", num(-75.62318600836634022), kAnnuityTolerance},
      {L"PPMT(0.08,10,10,200000)", num(-27598.053462421375473), kAnnuityTolerance},
      {L"PPMT(0.1,2,3,1000,100,1)", num(-332.32628398791540783), kAnnuityTolerance},
      {L"IPMT(0,2,3,1000)", num(0)},
      {L"PPMT(0,2,3,1000)", num(-333.33333333333333334), kAnnuityTolerance},
      // The first period of a type-1 annuity has its interest, as Gnumeric
      // gives it (not Excel's 0: see docs/formulas.md).
      {L"IPMT(0.01,1,36,8000,0,1)", num(-79.20792079207920792), kAnnuityTolerance},
      {L"IPMT(0.1,4,3,1000)", err(errorvalue::num)},
      {L"IPMT(0.1,0.5,3,1000)", err(errorvalue::num)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}

TEST(AnnuityFunctionsTest, CumulativeSumsAgreeWithAnIndependentEngine) {
  // Interest and principal of a span add up to its payments. With type 1 the ten payments of
  // 147.95 make 1479.50: CUMPRINC gives 1000 of it and CUMIPMT the other 479.50. The checks are
  // stricter than those of PMT or IPMT: a zero rate or present value, a start after the end and a
  // timing of 2 are each #NUM!. The number of periods is cut first, so 10.9 allows an end of 10
  // but not 11.
  const FormulaCase cases[] = {
      {L"CUMIPMT(0.09/12,30*12,125000,13,24,0)", num(-11135.23213075084269), kAnnuityTolerance},
      {L"CUMIPMT(0.09/12,30*12,125000,1,1,0)", num(-937.5), kAnnuityTolerance},
      {L"CUMPRINC(0.09/12,30*12,125000,13,24,0)", num(-934.1071234208982983), kAnnuityTolerance},
      {L"CUMPRINC(0.09/12,30*12,125000,1,1,0)", num(-68.27827118097841563), kAnnuityTolerance},
      {L"CUMPRINC(0.1,10,1000,1,10,0)", num(-1000), kAnnuityTolerance},
      {L"CUMIPMT(0.1,10,1000,1,10,1)", num(-479.50358984101461476), kAnnuityTolerance},
      {L"CUMPRINC(0.1,10,1000,1,10,1)", num(-1000), kAnnuityTolerance},
      {L"CUMPRINC(0.1,10,1000,2,5,1)", num(-291.20137764973637087), kAnnuityTolerance},
      {L"CUMIPMT(0.1,10,1000,2,5,1)", num(-300.60005828666947494), kAnnuityTolerance},
      {L"CUMIPMT(0.1,10.9,1000,1,10,0)", num(-627.4539488251160763), kAnnuityTolerance},
      // The periods are cut to whole ones before they are compared: 5.1 to
      // 5 is period 5 (Gnumeric; not Excel's #NUM!: see docs/formulas.md).
      {L"CUMPRINC(0.3,12,8000,5.1,5,1)", num(-236.4687358146259093), kAnnuityTolerance},
      {L"CUMIPMT(0,10,1000,1,10,0)", err(errorvalue::num)},
      {L"CUMIPMT(0.1,10,0,1,10,0)", err(errorvalue::num)},
      {L"CUMIPMT(0.1,10.9,1000,1,11,0)", err(errorvalue::num)},
      {L"CUMIPMT(0.1,10,1000,5,4,0)", err(errorvalue::num)},
      {L"CUMIPMT(0.1,10,1000,1,10,2)", err(errorvalue::num)},
      {L"CUMIPMT(0.1,TRUE,1000,1,1,0)", err(errorvalue::value)},
      // A walk of 10^15 periods is refused at once; a short span of a long
      // annuity is not a long walk.
      {L"CUMIPMT(0.1,1E+15,1000,1,1E+15,0)", err(errorvalue::num)},
      {L"CUMIPMT(0.1,1E+15,1000,1,1,0)", num(-100), kAnnuityTolerance},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}

// A rate of an evaluation kind takes the Value path of each function: a
// point interval encloses the scalar result.
TEST(AnnuityFunctionsTest, IntervalRatesEncloseTheScalarResults) {
  test::RuntimeValues values;
  Value out;
  // The kind is tested before the cast, since the payload is an Interval only for that kind. The
  // width limit keeps a uselessly wide interval from passing just because it contains the number.
  auto encloses = [](const Value* v, double x) {
    if (v->kind != kind::interval) return ::testing::AssertionFailure() << test::describe(*v);
    const Interval& i = static_cast<const Interval&>(*v->payload);
    if (i.lo <= x && x <= i.hi && i.hi - i.lo < 1e-4) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "[" << i.lo << ", " << i.hi << "]";
  };
  Value& rate = values.ofKind(kind::interval);
  static_cast<Interval&>(*rate.payload).assign(Interval{0.1, 0.1});
  // The vector has to outlive the call, which reads the arguments through its data pointer. The
  // expected payment is -100·0.1·1.21/0.21 = -57.619.
  std::vector<Value> payment =
      test::copiedArguments(values.context, {&rate, &values.number(2), &values.number(100)});
  EXPECT_TRUE(encloses(fnPMT(&out, 3, payment.data(), &values.context), -57.619047619047619044));
  std::vector<Value> cumulative = test::copiedArguments(
      values.context, {&rate, &values.number(10), &values.number(1000), &values.number(2),
                       &values.number(5), &values.number(1)});
  // The final true selects the interest sum: the scalar result is the one CUMIPMT gives for
  // periods 2 to 5 in the table above.
  EXPECT_TRUE(encloses(fnCUMIPMT(&out, 6, cumulative.data(), 1, &values.context),
                       cumulativeAnnuitySum(0.1, 10, 1000, 2, 5, 1, true)));
  // Pins the scalar reference itself to the golden value, so that the interval and the reference
  // cannot agree on a wrong sum.
  EXPECT_NEAR(cumulativeAnnuitySum(0.1, 10, 1000, 2, 5, 1, true), -300.60005828666947494, 1e-10);
  // The calls must also leave no error recorded in the context.
  EXPECT_EQ(values.firstError(), kNoError);
}
