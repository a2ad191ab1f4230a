#include "kelvomod/uncertainty/theoretical/TheoreticalFunctions.h"

#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/uncertainty/continuous/ContinuousDistributionFunctions.h"

#include "support/UncertaintyContext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvo {
namespace {

using test::UncertaintyContext;
using TheoFn = Value* (*)(Value*, std::int32_t, Value*, Context*);

ErrorValueCode errorOfTheoreticalValue(const Value& v) {
  return v.kind == kind::error ? errorValueFromNumber(v.number) : 0;
}

// Variable 1 (defined at A1 of sheet 1) drawn once by its distribution
// function, which keeps its distribution; then the simulation settings are
// present.
class TheoreticalFunctionsTest : public ::testing::Test {
 protected:
  void define(UncertaintyContext::MemberEntry f, const std::vector<double>& parameters) {
    u.singleTrial(1);
    u.run({f, parameters});
    ASSERT_TRUE(u.variable(1).keptDist);
  }
  // The call with the variable's defining cell (rows x columns cells from A1)
  // and, when given, the number x.
  const Value& ask(TheoFn f, std::vector<double> x = {}, std::int32_t rows = 1) {
    std::vector<Value>& args = u.arguments(1 + x.size());
    args[0].setNumber(0);
    args[0].location = std::make_unique<CellLocation>();
    args[0].location->set(1, 1, 1, rows, 1, 0);
    if (!x.empty()) args[1].setNumber(x[0]);
    return *f(nullptr, static_cast<std::int32_t>(args.size()), args.data(), &u.context);
  }

  UncertaintyContext u;
};

// Reference values of the normal with mean 10 and standard deviation 2:
// z(0.9) = 1.2815515655446004, 1 - Phi(1) = 0.15865525393145707, the
// density at the mean 1 / (2 sqrt(2 pi)) = 0.19947114020071635.
TEST_F(TheoreticalFunctionsTest, NormalVariable) {
  define(QorNormal, {10, 2});
  struct Case {
    TheoFn f;
    std::vector<double> x;
    double expected;  // NaN: #N/A
  };
  const double na = std::nan("");
  const Case cases[] = {
      {QorTheoMean, {}, 10},
      {QorTheoStdDev, {}, 2},
      {QorTheoVariance, {}, 4},
      {QorTheoSkewness, {}, 0},
      {QorTheoKurtosis, {}, 3},
      {QorTheoMedian, {}, 10},
      {QorTheoMode, {}, 10},
      {QorTheoPercentile, {0.5}, 10},
      {QorTheoPtoX, {0.9}, 10 + 2 * 1.2815515655446004},
      {QorTheoPercentileD, {0.1}, 10 + 2 * 1.2815515655446004},
      {QorTheoQtoX, {0.1}, 10 + 2 * 1.2815515655446004},
      {QorTheoTarget, {10}, 0.5},
      {QorTheoXtoP, {12}, 1 - 0.15865525393145707},
      {QorTheoXtoQ, {12}, 0.15865525393145707},
      {QorTheoTargetD, {12}, 0.15865525393145707},
      {QorTheoXtoY, {10}, 0.19947114020071635},
      {QorTheoMin, {}, na},
      {QorTheoMax, {}, na},
      {QorTheoRange, {}, na},
      {QorTheoPercentile, {1.5}, na},
  };
  for (const Case& c : cases) {
    const Value& v = ask(c.f, c.x);
    if (std::isnan(c.expected))
      EXPECT_EQ(errorOfTheoreticalValue(v), errorvalue::na);
    else
      EXPECT_NEAR(v.number, c.expected, 1e-9);
  }
}

TEST_F(TheoreticalFunctionsTest, UniformSupport) {
  define(QorUniform, {2, 5});
  EXPECT_EQ(ask(QorTheoMin).number, 2);
  EXPECT_EQ(ask(QorTheoMax).number, 5);
  EXPECT_EQ(ask(QorTheoRange).number, 3);
}

TEST_F(TheoreticalFunctionsTest, WhatDesignatesNoVariable) {
  define(QorNormal, {10, 2});
  EXPECT_EQ(errorOfTheoreticalValue(ask(QorTheoMean, {}, 2)), errorvalue::na);  // two cells

  // By name, without regard to case.
  u.variable(1).name = L"Demand";
  std::vector<Value>& named = u.arguments(1);
  named[0].setString(L"dEMAND");
  EXPECT_EQ(QorTheoMean(nullptr, 1, named.data(), &u.context)->number, 10);
  named[0].setString(L"Price");
  EXPECT_EQ(errorOfTheoreticalValue(*QorTheoMean(nullptr, 1, named.data(), &u.context)),
            errorvalue::na);

  // A text second argument is refused before the variable is looked up.
  std::vector<Value>& text = u.arguments(2);
  text[0].setString(L"Price");
  text[1].setString(L"a");
  EXPECT_EQ(errorOfTheoreticalValue(*QorTheoPercentile(nullptr, 2, text.data(), &u.context)),
            errorvalue::value);

  // Without simulation settings every member is #N/A.
  u.context.simulation.reset();
  EXPECT_EQ(errorOfTheoreticalValue(ask(QorTheoMean)), errorvalue::na);
  EXPECT_EQ(errorOfTheoreticalValue(*QorTheoPercentile(nullptr, 2, text.data(), &u.context)),
            errorvalue::na);
}

TEST_F(TheoreticalFunctionsTest, VariableWithoutKeptDistribution) {
  u.singleTrial(1);
  EXPECT_EQ(errorOfTheoreticalValue(ask(QorTheoMean)), errorvalue::na);
}

}  // namespace
}  // namespace kelvo
