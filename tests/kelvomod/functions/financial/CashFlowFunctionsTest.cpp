#include "kelvomod/functions/financial/CashFlowFunctions.h"

#include "kelvomod/functions/financial/InternalRateFunctions.h"
#include "support/FormulaCase.h"

#include <gtest/gtest.h>

using namespace kelvo;
using test::err;
using test::FormulaCase;
using test::num;

namespace {
constexpr double kCashFlowTolerance = 1e-13;
constexpr double kRootTolerance = 1e-12;
}  // namespace

// Golden values: Gnumeric 1.12 (ssconvert --recalc) for one-row series; a
// 2-D NPV is discounted column by column (100, 300, 200, 400).
TEST(CashFlowFunctionsTest, PresentValuesAgreeWithAnIndependentEngine) {
  const FormulaCase cases[] = {
      {L"NPV(0.1,{100,200;300,400})", num(762.3113175329553991), kCashFlowTolerance},
      {L"NPV(0.08,-40000,8000,9200,10000,12000,14500)", num(1779.6866249373816653),
       kCashFlowTolerance},
      // A boolean written in the call counts as a period; in an array it
      // is skipped.
      {L"NPV(0.1,TRUE,100)", num(83.5537190082644628), kCashFlowTolerance},
      {L"NPV(0.1,{100,TRUE,200})", num(256.198347107438016529), kCashFlowTolerance},
      {L"NPV(0.1,100,#DIV/0!)", err(errorvalue::div0)},
      {L"XNPV(0.09,{-10000,2750,4250,3250,2750},{39448,39508,39751,39859,39904})",
       num(2086.6476020315366213), kCashFlowTolerance},
      {L"XNPV(0,{-100,110},{43831,44197})", err(errorvalue::num)},
      {L"XNPV(0.1,{-100,110},{43831,43800})", err(errorvalue::num)},
      {L"XNPV(0.1,{-100,110},{43831})", err(errorvalue::num)},
      {L"XNPV(0.1,{-100,\"x\"},{43831,44197})", err(errorvalue::value)},
      {L"XNPV(0.1,{-100,#N/A},{43831,44197})", err(errorvalue::na)},
      {L"XNPV(TRUE,{-100,110},{43831,44197})", err(errorvalue::value)},
      {L"MIRR({-120000,39000,30000,21000,37000,46000},0.1,0.12)", num(0.1260941303659051532),
       kCashFlowTolerance},
      {L"MIRR({-100,50,60},0.1,0.12)", num(0.07703296142690080632), kCashFlowTolerance},
      {L"MIRR({100,50},0.1,0.1)", err(errorvalue::div0)},
      // A finance rate of -100% leaves the outflow of the first period as
      // it is; a later outflow is then a division by zero.
      {L"MIRR({-5,2,4},-1,0.2)", num(0.13137084989847603905), kCashFlowTolerance},
      {L"MIRR({-5,2,-4},-1,0.2)", err(errorvalue::div0)},
      // A single value is a series of one flow.
      {L"MIRR(-100,0.1,0.1)", err(errorvalue::div0)},
      {L"MIRR({-100,50},\"x\",0.1)", err(errorvalue::value)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}

// IRR against Gnumeric; XIRR against the closed form of two flows,
// (110 / 100)^(365 / days) − 1, and as the rate at which XNPV is 0.
TEST(CashFlowFunctionsTest, InternalRatesMeetTheirReferences) {
  const FormulaCase cases[] = {
      {L"IRR({-100,110})", num(0.1), kRootTolerance},
      {L"IRR({-100,110},0.5)", num(0.1), kRootTolerance},
      {L"IRR({-70000,12000,15000,18000,21000,26000})", num(0.08663094803653161433), kRootTolerance},
      {L"IRR({-70000,12000,15000,18000,21000})", num(-0.021244848273410990982), kRootTolerance},
      {L"IRR({-70000,12000,15000},-0.1)", num(-0.44350694133474053948), kRootTolerance},
      {L"IRR({-100,100})", num(0)},
      {L"IRR({0,0})", num(0)},
      {L"IRR({100,200})", err(errorvalue::num)},
      {L"IRR(100)", err(errorvalue::num)},
      {L"IRR({-100,110},\"x\")", err(errorvalue::value)},
      // Days over 365-day years, as XNPV counts them: 365 days are one
      // year whether a 29 February lies between or not (1900 counts as a
      // leap year), 366 days are 366/365 of one.
      {L"XIRR({-100,110},{0,365})", num(0.1), kRootTolerance},
      {L"XIRR({-100,110},{43831,44196})", num(0.1), kRootTolerance},
      {L"XIRR({-100;110},{45292;45657})", num(0.1), kRootTolerance},
      {L"XIRR({-100,110},{43831,44197})", num(0.0997135859341412412872), kRootTolerance},
      // 2020 to 2025: 1,827 days.
      {L"XIRR({-100,150},{43831,45658})", num(0.0843755049804322574346), kRootTolerance},
      // Fractions of a day are cut off, as XNPV cuts them.
      {L"XIRR({-100,110},{43831.75,44196.25})", num(0.1), kRootTolerance},
      // XNPV at the rate XIRR finds is 0 (to nine decimals).
      {L"ROUND(XNPV(XIRR({-10000,2750,4250,3250,2750},{39448,39508,39751,39859,39904}),"
       L"{-10000,2750,4250,3250,2750},{39448,39508,39751,39859,39904}),9)",
       num(0)},
      {L"ROUND(XNPV(XIRR({-500,-200,300,400,250},{43831,44000,44400,45000,45658},-0.05),"
       L"{-500,-200,300,400,250},{43831,44000,44400,45000,45658}),9)",
       num(0)},
      {L"XIRR({100,110},{43831,44196})", err(errorvalue::num)},
      {L"XIRR({-100,110},{43831})", err(errorvalue::num)},
      {L"XIRR({-100,110},{43831,TRUE})", err(errorvalue::value)},
      {L"XIRR({-100,110},{-1,365})", err(errorvalue::num)},
      {L"XIRR({-100,110},{0,2958466})", err(errorvalue::num)},
  };
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}

TEST(CashFlowFunctionsTest, SolversReportFailureByTheirMarker) {
  const double oneSign[] = {100, 200};
  EXPECT_EQ(irrSolve(2, oneSign, 0.1), kNoInternalRate);
  const double flows[] = {-100, 110}, dates[] = {43831, 44196};
  EXPECT_NEAR(cashFlowValue(0.1, 2, flows, dates, 0), 0, 1e-12);
  EXPECT_NEAR(cashFlowValue(0.1, 2, flows, nullptr, 1), 0, 1e-12);
}
