/*
 * Evaluates interest, duration and rate conversion formulas from their text, so argument
 * conversion is exercised along with the arithmetic, and compares each outcome with its expected
 * number or error.
 */
#include "kelvomod/functions/financial/RateConversions.h"

#include "support/FormulaCase.h"

#include <gtest/gtest.h>

using namespace kelvo;
using test::err;
using test::FormulaCase;
using test::num;

namespace {
constexpr double kConversionTolerance = 1e-13;
}  // namespace

// Golden values: Gnumeric 1.12 (ssconvert --recalc), except where marked.
TEST(RateConversionsTest, AgreeWithAnIndependentEngine) {
  // Period counts are cut to whole numbers before use: EFFECT(0.1,4.9) compounds four times,
  // 1.025^4 − 1 = 0.103812890625, and 0.5 becomes 0, which is an error. ISPMT charges interest on
  // the principal left after the period: −1000 × 0.1 × (1 − 1/10) = −90. A schedule multiplies its
  // growth factors, so 0.1 and 0.2 give 1.1 × 1.2 = 1.32.
  const FormulaCase cases[] = {
      {L"ISPMT(0.1,1,10,1000)", num(-90)},
      {L"ISPMT(0.1/12,1,3*12,8000000)", num(-64814.81481481481482), kConversionTolerance},
      {L"ISPMT(0.1,1,0,1000)", err(errorvalue::div0)},
      // ln(1.1) / ln(1.025), the closed form.
      {L"PDURATION(0.025,2000,2200)", num(3.859866162622662), kConversionTolerance},
      {L"PDURATION(0,2000,2200)", err(errorvalue::num)},
      {L"PDURATION(0.025,-2000,2200)", err(errorvalue::num)},
      {L"RRI(96,10000,11000)", num(0.0009933073762913948758), kConversionTolerance},
      {L"RRI(0,10000,11000)", err(errorvalue::num)},
      {L"EFFECT(0.0525,4)", num(0.053542667370758056643), kConversionTolerance},
      {L"EFFECT(0.1,4.9)", num(0.103812890625), kConversionTolerance},
      {L"EFFECT(0.1,0.5)", err(errorvalue::num)},
      {L"EFFECT(0,4)", err(errorvalue::num)},
      {L"EFFECT(0.1,TRUE)", err(errorvalue::value)},
      {L"NOMINAL(0.053543,4)", num(0.052500319868355864309), kConversionTolerance},
      {L"NOMINAL(0.1,2.5)", num(0.09761769634030309399), kConversionTolerance},
      {L"NOMINAL(0.1,0)", err(errorvalue::num)},
      {L"FVSCHEDULE(1,{0.09,0.11,0.1})", num(1.33089), kConversionTolerance},
      // Booleans and texts in the schedule are skipped.
      {L"FVSCHEDULE(1,{0.1,TRUE,\"x\",0.2})", num(1.32), kConversionTolerance},
      {L"FVSCHEDULE(100,0.5)", num(150)},
      {L"FVSCHEDULE(1,{0.1,#DIV/0!})", err(errorvalue::div0)},
  };
  // EXPECT rather than ASSERT lets the remaining formulas run after a mismatch.
  for (const auto& c : cases) EXPECT_TRUE(test::evaluatesTo(c));
}
