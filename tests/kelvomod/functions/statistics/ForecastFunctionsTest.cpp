#include "kelvomod/functions/statistics/ForecastFunctions.h"

#include "kelvomod/formula/FormulaEvaluation.h"
#include "support/FunctionResults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <string>

using namespace kelvo;
using test::err;
using test::num;

namespace {

std::string narrowForecastFormula(const wchar_t* s) { return std::string(s, s + std::wcslen(s)); }

struct ForecastCase {
  const wchar_t* formula;
  test::Outcome expected;
};

void expectForecastCases(std::initializer_list<ForecastCase> cases) {
  for (const ForecastCase& c : cases) {
    FormulaEvaluation f(c.formula);
    EXPECT_TRUE(test::matches(&f.value(), c.expected, 1e-12)) << narrowForecastFormula(c.formula);
  }
}

// The shape of an array result and its elements (NaN for a #VALUE! cell).
void expectForecastArray(const wchar_t* formula, std::int32_t rows, std::int32_t columns,
                         std::initializer_list<double> elements) {
  FormulaEvaluation f(formula);
  const Value& v = f.value();
  ASSERT_EQ(v.kind, kind::array) << narrowForecastFormula(formula);
  ASSERT_EQ(v.array->rows, rows);
  ASSERT_EQ(v.array->columns, columns);
  std::int32_t i = 0;
  for (double x : elements) {
    const Value& cell = v.array->at(rows == 1 ? 0 : i, rows == 1 ? i : 0);
    if (std::isnan(x))
      EXPECT_TRUE(test::holdsError(&cell, errorvalue::value)) << i;
    else
      EXPECT_TRUE(test::holdsNumber(&cell, x, 1e-12)) << i;
    ++i;
  }
}

}  // namespace

// The least-squares line of the values on the timeline.
TEST(ForecastFunctions, LinearForecastFollowsTheLeastSquaresLine) {
  expectForecastCases({
      {L"=FORECAST.LINEAR(0,{2,4,6},{1,2,3})", num(0)},
      {L"=FORECAST.LINEAR(10,{2,4,6},{1,2,3})", num(20)},
      // Slope 7 / 10 and intercept 4.4 - 2.1 over (1,3), (2,4), (3,4), (4,5),
      // (5,6).
      {L"=FORECAST.LINEAR(6,{3,4,4,5,6},{1,2,3,4,5})", num(6.5)},
      {L"=FORECAST.LINEAR(1,2,3)", err(errorvalue::div0)},
      {L"=FORECAST.LINEAR(1,{2,3},{1,2,3})", err(errorvalue::na)},
      {L"=FORECAST.LINEAR(1,{2,3},{1,#DIV/0!})", err(errorvalue::div0)},
      {L"=FORECAST.LINEAR(\"a\",{2,3},{1,2})", err(errorvalue::value)},
  });
}

TEST(ForecastFunctions, TargetArraysKeepTheirOrientation) {
  expectForecastArray(L"=FORECAST.LINEAR({4,5,6},{2,4,6},{1,2,3})", 1, 3, {8, 10, 12});
  expectForecastArray(L"=FORECAST.LINEAR({4;5;6},{2,4,6},{1,2,3})", 3, 1, {8, 10, 12});
  expectForecastArray(L"=FORECAST.LINEAR({4,\"a\",6},{2,4,6},{1,2,3})", 1, 3, {8, NAN, 12});
}

// The smoothing forecasts start at the earliest timeline point.
TEST(ForecastFunctions, SmoothingTargetsBeforeTheTimelineAreRefused) {
  expectForecastCases({
      {L"=FORECAST.ETS(0,{2,4,6},{1,2,3})", err(errorvalue::num)},
      {L"=FORECAST.ETS.CONFINT(0,{2,4,6},{1,2,3})", err(errorvalue::num)},
      {L"=FORECAST.ETS({4,0},{2,4,6},{1,2,3})", err(errorvalue::num)},
  });
  FormulaEvaluation f(L"=FORECAST.ETS(4,{2,4,6,8,10,12},{1,2,3,4,5,6})");
  ASSERT_EQ(f.value().kind, kind::number);
  EXPECT_NEAR(f.value().number, 8, 1e-6);
}

TEST(ForecastFunctions, ArgumentRanges) {
  expectForecastCases({
      {L"=FORECAST.ETS(4,{4,6,7,8},{1,1,2,3},1,1,7)", err(errorvalue::num)},
      {L"=FORECAST.ETS(4,{4,6,7,8},{1,1,2,3},8761)", err(errorvalue::num)},
      {L"=FORECAST.ETS(4,{4,6,7,8},{1,1,2,3},1,2)", err(errorvalue::num)},
      {L"=FORECAST.ETS(4,{4,6,7,8},{1,1,2,3},1,\"a\")", err(errorvalue::value)},
      {L"=FORECAST.ETS.CONFINT(4,{2,4,6},{1,2,3},1)", err(errorvalue::num)},
      {L"=FORECAST.ETS.STAT({2,4,6},{1,2,3},9)", err(errorvalue::num)},
      {L"=FORECAST.ETS.STAT({2,4,6},{1,2,3},8)", num(1)},
      {L"=FORECAST.ETS.STAT({2,4,6},{1,3,5},8)", num(2)},
      {L"=FORECAST.ETS.SEASONALITY({3,4},{1,1})", err(errorvalue::na)},
      {L"=FORECAST.ETS.SEASONALITY(1,2)", err(errorvalue::div0)},
      {L"=FORECAST.ETS.SEASONALITY({1,2,3,4,5},{1,2,3,4})", err(errorvalue::na)},
      // The first error, also inside an array, wins over everything else.
      {L"=FORECAST.ETS.STAT({2,#N/A,6},{1,2,3},9)", err(errorvalue::na)},
  });
}

// An aggregation given after a missing completion is used.
TEST(ForecastFunctions, AggregationAfterAMissingCompletion) {
  FormulaEvaluation summed(L"=FORECAST.ETS.STAT({4,6,7,8,9},{1,1,2,3,4},8,1,,1)");
  EXPECT_TRUE(test::holdsNumber(&summed.value(), 1));
  FormulaEvaluation refused(L"=FORECAST.ETS.STAT({4,6,7,8,9},{1,1,2,3,4},8,1,,9)");
  EXPECT_TRUE(test::holdsError(&refused.value(), errorvalue::num));
}
