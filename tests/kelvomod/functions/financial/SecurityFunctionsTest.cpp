#include "kelvomod/functions/financial/BondFunctions.h"

#include "kelvomod/functions/financial/DiscountSecurities.h"
#include "kelvomod/functions/financial/TreasuryBills.h"
#include "support/FormulaCase.h"

#include <gtest/gtest.h>

using namespace kelvo;
using test::err;
using test::FormulaCase;
using test::num;

namespace {
constexpr double kSecurityTolerance = 1e-13;
}  // namespace

// Golden values: Gnumeric 1.12 (ssconvert --recalc), except where marked.
TEST(SecurityFunctionsTest, CouponBondsAgreeWithAnIndependentEngine) {
  const FormulaCase cases[] = {
      {L"ACCRINT(39508,39691,39569,0.1,1000,2,0)", num(16.6666666666666667), kSecurityTolerance},
      {L"ACCRINT(39508,39691,39569,0.1,1000,2,0,FALSE)", err(errorvalue::value)},
      {L"ACCRINT(39508,39691,39569,0.1,,2,0)", num(16.6666666666666667), kSecurityTolerance},
      {L"ACCRINT(39508,39691,39800,0.1,1000,2,0)", num(29.7222222222222222), kSecurityTolerance},
      // After the first interest date only the current coupon period
      // accrues, anchored on the day (1 September to 18 December,
      // 107 of 180 days) or on the first interest's (31 August, 108 days).
      {L"ACCRINT(39508,39691,39800,0.1,1000,2,0,0)", num(30), kSecurityTolerance},
      // Four quasi-periods from the issue: 16 of 91 days, two whole, 1 of 92
      // (actual/actual); under actual/365 the part is E − A = 16.25
      // of 91.25.
      {L"ACCRINT(39400,39691,39600,0.08,1000,4,1)", num(20 * (16.0 / 91 + 2 + 1.0 / 92)),
       kSecurityTolerance},
      {L"ACCRINT(39400,39691,39600,0.08,1000,4,3)", num(20 * (16.25 / 91.25 + 2 + 1 / 91.25)),
       kSecurityTolerance},
      {L"ACCRINT(39508,39691,39569,0,1000,2,0)", err(errorvalue::num)},
      {L"ACCRINT(39569,39691,39569,0.1,1000,2,0)", err(errorvalue::num)},
      // Dates beyond the last serial, on either side of the first interest.
      {L"ACCRINT(7,357,3503963590.1,2,1000.1,2,0)", err(errorvalue::num)},
      {L"ACCRINT(39508,3503963590,39569,0.1,1000,2,0)", err(errorvalue::num)},
      {L"ACCRINT(39508,39691,2958466,0.1,1000,2,0)", err(errorvalue::num)},
      {L"PRICE(39494,43054,0.0575,0.065,100,2,0)", num(94.63546130883973147), kSecurityTolerance},
      {L"PRICE(39494,43054,0.0575,0.065,100,2,1)", num(94.636539761786458165), kSecurityTolerance},
      {L"PRICE(40568,40862,0.06,0.05,100,2,1)", num(100.769607823919750904), kSecurityTolerance},
      {L"PRICE(40568,40862,0.06,0.05,105,2,1)", num(105.575000395403618365), kSecurityTolerance},
      {L"PRICE(40568,40700,0.06,0.05,100,2,0)", num(100.3427931614604647), kSecurityTolerance},
      {L"PRICE(40568,40568,0.06,0.05,100,2,0)", err(errorvalue::num)},
      {L"PRICE(40568,40700,0.06,0.05,0,2,0)", err(errorvalue::num)},
      {L"DURATION(39448,42370,0.08,0.09,2,1)", num(5.993774955545183564), kSecurityTolerance},
      {L"DURATION(39448,42370,0,0.09,2,1)", num(8), kSecurityTolerance},
      {L"DURATION(39448,42370,0.08,0.09,4,0)", num(5.91465300919712238), kSecurityTolerance},
      {L"MDURATION(39448,42370,0.08,0.09,2,1)", num(5.7356698139188359467), kSecurityTolerance},
      {L"DURATION(39448,42370,-0.08,0.09,2,1)", err(errorvalue::num)},
      {L"DURATION(39448,42370,0.08,0.09,3,1)", err(errorvalue::num)},
      // The yield of a price is the yield the price was made with, also
      // under the nominal periods of actual/360 and actual/365.
      {L"YIELD(39494,43054,0.0575,PRICE(39494,43054,0.0575,0.065,100,2,0),100,2,0)", num(0.065),
       1e-6},
      {L"YIELD(39494,43054,0.0575,PRICE(39494,43054,0.0575,0.065,100,2,2),100,2,2)", num(0.065),
       1e-6},
      {L"YIELD(39494,43054,0.0575,PRICE(39494,43054,0.0575,0.065,100,4,3),100,4,3)", num(0.065),
       1e-6},
      // With no coupon the duration is the time to the maturity.
      // DSC / E + N − 1 with DSC 366 actual days of a nominal 365.
      {L"DURATION(39448,42370,0,0.09,1,3)", num(366.0 / 365 + 7), kSecurityTolerance},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}

// Golden values: Gnumeric 1.12, except where marked.
TEST(SecurityFunctionsTest, DiscountSecuritiesAgreeWithTheirReferences) {
  const FormulaCase cases[] = {
      {L"ACCRINTM(39173,39579,0.1,1000,3)", num(111.232876712328767124), kSecurityTolerance},
      {L"ACCRINTM(39173,39579,0.1,1000,0)", num(111.11111111111111111), kSecurityTolerance},
      {L"ACCRINTM(39173,39579,0.1,,3)", num(111.232876712328767124), kSecurityTolerance},
      // Actual/actual: 406 days of a 366-day year (29 February 2008 lies in
      // the span).
      {L"ACCRINTM(39173,39579,0.1,1000,1)", num(100 * 406.0 / 366), kSecurityTolerance},
      // 1000 × 0.1 × 182 / 365.
      {L"ACCRINTM(39173,39355,0.1,1000,3)", num(49.8630136986301369863), kSecurityTolerance},
      // Issue equal to settlement accrues nothing, whatever the rate.
      {L"ACCRINTM(39173,39173,-0.1,1000,0)", num(0)},
      {L"ACCRINTM(39174,39173,0.1,1000,0)", err(errorvalue::num)},
      {L"DISC(39465,39596,97.975,100,1)", num(0.056576335877862595456), kSecurityTolerance},
      {L"DISC(39465,39596,97.975,100,0)", num(0.05607692307692307696), kSecurityTolerance},
      {L"INTRATE(39479,39592,1000000,1014420,2)", num(0.045939823008849557523), kSecurityTolerance},
      {L"PRICEDISC(39494,39508,0.0525,100,2)", num(99.79583333333333333), kSecurityTolerance},
      {L"PRICEDISC(39494,39508,0.0525,100,4)", num(99.78125), kSecurityTolerance},
      {L"RECEIVED(39479,39592,1000000,0.0575,2)", num(1018380.3509168959201), kSecurityTolerance},
      {L"YIELDDISC(39494,39627,99.795,100,2)", num(0.0055602707354588185348), kSecurityTolerance},
      // 30/360: DIS 91, DIM 215, DSM = DIM − DIS = 124.
      {L"PRICEMAT(39494,39619,39401,0.061,0.061,0)", num(99.96826874291885), kSecurityTolerance},
      {L"PRICEMAT(39494,39619,39401,0.061,0.061,1)", num(99.9683673469387755), kSecurityTolerance},
      // Issue on the settlement: (100 + DIM/B × 100 × rate) / (1 + DIM/B × yld).
      {L"PRICEMAT(39494,39619,39494,0.061,0.061,3)", num(100), kSecurityTolerance},
      {L"YIELDMAT(39522,39755,39394,0.0625,100.0123,0)", num(0.060954333691538520882),
       kSecurityTolerance},
      {L"YIELDMAT(39522,39755,39394,0.0625,100.0123,1)", num(0.060966685646493274534),
       kSecurityTolerance},
      {L"DISC(39465,39465,97.975,100,1)", err(errorvalue::num)},
      {L"YIELDDISC(39494,39627,0,100,2)", err(errorvalue::num)},
      {L"PRICEMAT(39494,39619,39500,0.061,0.061,0)", err(errorvalue::num)},
      {L"INTRATE(39479,39592,1000000,1014420,5)", err(errorvalue::num)},
      {L"RECEIVED(TRUE,39592,1000000,0.0575,2)", err(errorvalue::value)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}

// Golden values: Gnumeric 1.12, except the one-year limit, which compares
// the untruncated serials, and the long bills (closed form).
TEST(SecurityFunctionsTest, TreasuryBillsAgreeWithTheirReferences) {
  const FormulaCase cases[] = {
      {L"TBILLEQ(39538,39600,0.0914)", num(0.094151493565943016354), kSecurityTolerance},
      {L"TBILLEQ(39538,39720,0.0914)", num(0.09715894330584462258), kSecurityTolerance},
      // From 183 days on, the bond-equivalent yield (−2m + 2√(m² − (2m − 1)
      // (1 − 1/P))) / (2m − 1), m = DSM / 365 up to 1, P the price per unit.
      {L"TBILLEQ(39538,39721,0.0914)", num(0.09717191339563704), 1e-12},
      {L"TBILLEQ(39538,39800,0.0914)", num(0.09782118921692845), 1e-12},
      {L"TBILLEQ(39538,39903,0.0914)", num(0.09965155236972745), 1e-12},
      {L"TBILLPRICE(39538,39600,0.09)", num(98.45), kSecurityTolerance},
      // 31 March 2008 to 31 March 2009 is one year of 365 days.
      {L"TBILLPRICE(39538,39903,0.09)", num(90.875), kSecurityTolerance},
      {L"TBILLPRICE(39538,39904,0.09)", err(errorvalue::num)},
      {L"TBILLPRICE(100.5,465.7,0.09)", err(errorvalue::num)},
      {L"TBILLPRICE(39538,39903,1.1)", err(errorvalue::num)},
      {L"TBILLPRICE(39538,39600,0)", err(errorvalue::num)},
      {L"TBILLYIELD(39538,39600,98.45)", num(0.09141696292534281378), kSecurityTolerance},
      {L"TBILLYIELD(39538,39600,100)", num(0)},
      {L"TBILLYIELD(39600,39538,98.45)", err(errorvalue::num)},
      {L"TBILLYIELD(39538,TRUE,98.45)", err(errorvalue::value)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}
