/*
 * Covers the one-sample statistics at three levels. Most tests evaluate formula text and compare
 * the value, one calls the function entry points with hand-built trial vectors, and one calls the
 * list helpers that report too few values through a flag. Much of the formula tables is about
 * which arguments count, since a value typed directly and the same value inside an array are
 * treated differently.
 */
#include "kelvomod/functions/statistics/DescriptiveStatistics.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/functions/arguments/ValueCollectors.h"
#include "kelvomod/functions/statistics/ValueListMoments.h"
#include "support/FunctionArguments.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>

using namespace kelvo;
using test::err;
using test::num;

namespace {

struct StatisticCase {
  const wchar_t* formula;
  test::Outcome expected;
  // Cases that leave this out are held to a few units in the last place. Those with rounded
  // references or roots widen it themselves.
  double tolerance = test::kFewUlps;
};

void expectStatistics(std::initializer_list<StatisticCase> cases) {
  for (const StatisticCase& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::matches(&f.value(), c.expected, c.tolerance))
        << std::string(c.formula, c.formula + std::wcslen(c.formula));
  }
}

// Excel's documented sample: KURT -0.151799637, SKEW 0.359543071,
// SKEW.P 0.303193339.
constexpr const wchar_t* kShapeSample = L"3,4,5,2,3,4,5,6,4,7";

}  // namespace

// An empty argument counts as 0, so AVERAGE(1,) is 1 / 2. A typed TRUE counts as 1, while texts,
// and booleans in arrays, are left out. AVERAGEA takes an array's text as 0 and TRUE as 1. With no
// values the error depends on the function: #DIV/0! for AVERAGE, #NUM! for DEVSQ, #N/A for
// HARMEAN. Of two errors AVERAGE returns the first, GEOMEAN the second.
TEST(DescriptiveStatistics, MeansAndDeviations) {
  expectStatistics({
      {L"AVERAGE(1,)", num(0.5)},
      {L"AVERAGE(TRUE,3)", num(2)},
      {L"AVERAGE(\"3\",1)", num(1)},
      {L"AVERAGE()", err(errorvalue::div0)},
      {L"AVERAGE({\"a\",TRUE})", err(errorvalue::div0)},
      {L"AVERAGE(#N/A,#DIV/0!)", err(errorvalue::na)},
      {L"AVERAGEA({\"t\",3})", num(1.5)},
      {L"AVERAGEA({TRUE,2})", num(1.5)},
      {L"AVEDEV(1,2,3,4)", num(1)},
      {L"AVEDEV()", err(errorvalue::div0)},
      {L"DEVSQ(1,2,3)", num(2)},
      {L"DEVSQ()", err(errorvalue::num)},
      {L"DEVSQ(\"x\")", err(errorvalue::num)},
      {L"GEOMEAN(4,9)", num(6), 1e-15},
      {L"GEOMEAN(4,0)", err(errorvalue::num)},
      {L"GEOMEAN(#N/A,#DIV/0!)", err(errorvalue::div0)},
      {L"HARMEAN(1,2,4)", num(3 / 1.75)},
      {L"HARMEAN(1,0)", err(errorvalue::num)},
      {L"HARMEAN(1,-1)", err(errorvalue::num)},
      {L"HARMEAN()", err(errorvalue::na)},
  });
}

// VAR divides by n - 1, so one value is #DIV/0!, whereas VARP divides by n and gives 0. The values
// near 1E+9 have squares near 1E+18, beyond the exact integers of a double. Only deviations from
// the mean (-1, 0, 1) keep the result at 1. VARA reads "t" as 0, so 0 and 2 give 2 / 1.
TEST(DescriptiveStatistics, VariancesFromTheSquaredDeviations) {
  expectStatistics({
      {L"VAR(5)", err(errorvalue::div0)},
      {L"VARP(5)", num(0)},
      {L"VAR(2,4)", num(2)},
      {L"STDEVP(2,4)", num(1)},
      {L"STDEV(2,4,4,4,5,5,7,9)", num(std::sqrt(32.0 / 7))},
      {L"VAR(1000000001,1000000002,1000000003)", num(1)},
      {L"VARA({\"t\",2})", num(2)},
      {L"VARPA({\"t\",2})", num(1)},
      {L"STDEVA(TRUE,3)", num(std::sqrt(2.0))},
      {L"STDEVPA()", err(errorvalue::div0)},
      {L"VAR(1,#NUM!,#N/A)", err(errorvalue::num)},
  });
  // The mean of three 0.1s may be rounded, so a tiny remainder is accepted instead of an exact 0.
  // The kind is asserted first because the number means nothing for an error value.
  FormulaEvaluation equal(L"STDEV(0.1,0.1,0.1)");
  ASSERT_EQ(equal.value().kind, kind::number);
  EXPECT_LT(equal.value().number, 1e-16);
}

TEST(DescriptiveStatistics, ShapeMeasures) {
  // The strings are named variables because the cases keep only the c_str() pointers, which must
  // stay valid until the helper returns. SKEW.P gets the sample as an array, the other two as
  // separate arguments.
  const std::wstring kurt = L"KURT(" + std::wstring(kShapeSample) + L")";
  const std::wstring skew = L"SKEW(" + std::wstring(kShapeSample) + L")";
  const std::wstring skewP = L"SKEW.P({" + std::wstring(kShapeSample) + L"})";
  // KURT needs four values and a nonzero spread, SKEW and SKEW.P three values. A typed text is
  // #VALUE! for KURT, unlike a text in an array. The 1e-8 tolerance matches references given to
  // nine decimals.
  expectStatistics({
      {kurt.c_str(), num(-0.151799637), 1e-8},
      {skew.c_str(), num(0.359543071), 1e-8},
      {skewP.c_str(), num(0.303193339), 1e-8},
      {L"KURT(1,2,3)", err(errorvalue::div0)},
      {L"KURT(2,2,2,2)", err(errorvalue::div0)},
      {L"KURT(\"a\")", err(errorvalue::value)},
      {L"KURT(1,2,3,#N/A)", err(errorvalue::na)},
      {L"SKEW(1,2)", err(errorvalue::div0)},
      {L"SKEW.P(1,2)", err(errorvalue::div0)},
      {L"SKEW.P()", err(errorvalue::div0)},
      // Texts, booleans and empty elements of arrays are left out
      // (SciPy: kurtosis and skew of 1, 2, 3, 5, 8, bias-corrected).
      {L"KURT({1,2,3,\"a\",5,8})", num(0.129870129870), 1e-11},
      {L"SKEW({1,2,3,TRUE,5,8})", num(0.926678533058), 1e-11},
      {L"SKEW.P({1,2,3,TRUE,5,8,\"x\"})", num(0.621634857962), 1e-11},
      {L"SKEW({1,2,3,#N/A})", err(errorvalue::na)},
  });
}

// Errors are neither counted nor passed on by COUNT, but COUNTA counts them. TRUE counts for COUNT
// when typed, not inside an array, and an empty argument counts too. The results must have the
// integer kind, not merely the right number.
TEST(DescriptiveStatistics, CountsByKind) {
  const struct {
    const wchar_t* formula;
    double count;
  } cases[] = {
      {L"COUNT({1,\"t\",TRUE,#N/A})", 1},
      {L"COUNTA({1,\"t\",TRUE,#N/A})", 4},
      {L"COUNT(1,)", 2},
      {L"COUNT(\"1\",1)", 1},
      {L"COUNT(TRUE,#N/A)", 1},
      {L"COUNTA(\"\",#N/A)", 2},
      {L"COUNT()", 0},
  };
  for (const auto& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::holds(&f.value(), kind::integer, c.count))
        << std::string(c.formula, c.formula + std::wcslen(c.formula));
  }
}

// The means of trial vectors go to the payload kernels, trial by trial;
// one trial vector is one value.
TEST(DescriptiveStatistics, TrialVectorsGoToThePayloadKernels) {
  test::RuntimeValues values;
  Context* ctx = &values.context;
  std::vector<Value> args(2);
  for (Value& a : args) a.setContext(ctx);
  test::makeTrialVector(args[0], {1, 2});
  test::makeTrialVector(args[1], {3, 6});
  Value result(ctx);
  // Trial 1 averages 1 and 3 to 2, trial 2 averages 2 and 6 to 4. Elements are numbered from 1.
  const Value* mean = fnAVERAGE(&result, 2, args.data(), ctx, 0);
  ASSERT_EQ(mean->kind, kind::trialVector);
  const auto& means = static_cast<const VectorValue&>(*mean->payload);
  ASSERT_EQ(means.count, 2);
  EXPECT_EQ(means.element(1), 2);
  EXPECT_EQ(means.element(2), 4);
  // Two trials still make a single argument value, so the sample variance lacks a second one. The
  // call reuses result, so the means are checked before it.
  EXPECT_TRUE(test::holdsError(fnVAR(&result, 1, args.data(), ctx, 0), errorvalue::div0));
}

TEST(DescriptiveStatistics, ValueListMomentsFlagShortLists) {
  test::RuntimeValues values;
  Context* ctx = &values.context;
  ValueList list;
  // This first element is never set and does not enter the results: after 3 and 5 are added the
  // mean is 4, not 8 / 3.
  list.emplace_back(ctx);
  std::int32_t flag = 0;
  EXPECT_TRUE(test::holds(meanOfValues(list, flag, ctx), kind::number, 0));
  EXPECT_EQ(flag, 1);
  list.emplace_back(ctx).setNumber(3);
  // One value is too few for the sample deviation, so the flag is 1 and the result 0. The
  // population deviation of the same list is a genuine 0, and the call puts the flag back to 0.
  EXPECT_TRUE(test::holds(stdevSOfValues(list, flag, ctx), kind::number, 0));
  EXPECT_EQ(flag, 1);
  EXPECT_TRUE(test::holds(stdevPOfValues(list, flag, ctx), kind::number, 0));
  EXPECT_EQ(flag, 0);
  list.emplace_back(ctx).setNumber(5);
  EXPECT_TRUE(test::holds(meanOfValues(list, flag, ctx), kind::number, 4));
  EXPECT_TRUE(test::holds(stdevPOfValues(list, flag, ctx), kind::number, 1));
}
