#include "kelvomod/functions/statistics/ForecastFunctions.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/numeric/forecast/EtsForecast.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ValueArray.h"
#include "support/FunctionResults.h"
#include "support/RuntimeValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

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

// A row of numbers as an array Value.
void setForecastRow(Value& v, std::initializer_list<double> numbers) {
  ASSERT_TRUE(v.makeArray(1, static_cast<std::int32_t>(numbers.size())));
  std::int32_t i = 0;
  for (double x : numbers) v.array->at(0, i++).setNumber(x);
}

// The stochastic form ("qorforecast_linear", called directly: its name is
// known only to models that enable the Qor names) draws each forecast from
// the normal around it with its standard error, from the context's
// generator: the same draws as a generator seeded alike gives, one per
// target in target order; a target without a positive standard error draws
// nothing and gives #VALUE!.
TEST(ForecastFunctions, StochasticLinearForecastsDrawFromTheSeededGenerator) {
  test::RuntimeValues run;
  run.context.variateGenerator->reset(7, generator::mrg32k3a, 0, 100);
  std::vector<Value> args(4);
  for (Value& a : args) a.setContext(&run.context);
  setForecastRow(args[0], {4, 5});
  setForecastRow(args[1], {2, 4, 7});
  setForecastRow(args[2], {1, 2, 3});
  args[3].setBoolean(1);
  const Value* v = fnFORECAST_LINEAR(nullptr, 4, args.data());
  ASSERT_EQ(v->kind, kind::array);
  ASSERT_EQ(v->array->columns, 2);

  const std::vector<double> targets{4, 5}, values{2, 4, 7}, timeline{1, 2, 3};
  std::vector<double> forecasts, errors;
  ASSERT_EQ(linearForecast(targets, values, timeline, forecasts, &errors), kEtsOk);
  CVariateGenerator twin;
  twin.reset(7, generator::mrg32k3a, 0, 100);
  const double inf = std::numeric_limits<double>::infinity();
  for (std::int32_t i = 0; i < 2; ++i) {
    ASSERT_GT(errors[i], 0);
    const double expected = twin.drawNormal(forecasts[i], errors[i], -inf, inf, 0, -1, false);
    EXPECT_TRUE(test::holdsNumber(&v->array->at(0, i), expected)) << i;
    EXPECT_NE(expected, forecasts[i]);
  }

  // A series on its line leaves no error to draw from.
  args[0].setNumber(4);
  setForecastRow(args[1], {2, 4, 6});
  EXPECT_TRUE(test::holdsError(fnFORECAST_LINEAR(nullptr, 4, args.data()), errorvalue::value));
  args[3].setBoolean(0);
  EXPECT_TRUE(test::holdsNumber(fnFORECAST_LINEAR(nullptr, 4, args.data()), 8, 1e-15));
}
