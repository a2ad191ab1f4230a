/*
 * Evaluates formulas whose names stand for decision variables and checks the extra information
 * each mode carries: bounds in interval mode, first derivatives in gradient mode, and second
 * derivatives too in hessian mode. Settings give each variable a name and a range, and a range of
 * one point serves as its value. The constructor does the evaluation, and the tests then read an
 * error, a kind and a payload from the result. The payload must be cast to the type that matches
 * the kind, so error and kind matter before the cast.
 */
#include "kelvomod/formula/AnalysisModeEvaluation.h"

#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "platform/os/RoundingDirection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

// Also the starting point for the other modes, whose tests overwrite the mode afterwards. A
// variable's number is its position in this list, counted from 1.
AnalysisModeSettings intervalSettings(std::vector<DecisionVariableSetting> variables) {
  AnalysisModeSettings settings;
  settings.mode = kind::interval;
  settings.variables = std::move(variables);
  return settings;
}

// The cast is unchecked, so call this only for an evaluation that succeeded in interval mode. The
// reference points into the evaluation's payload and must not outlive it.
const Interval& resultInterval(const AnalysisModeEvaluation& e) {
  return static_cast<const Interval&>(*e.evaluation().value().payload);
}

TEST(AnalysisModeEvaluation, NamesStandForIntervalsAndTheThreadEndsRoundingToNearest) {
  // Starts from a direction other than the default, so that finding toNearest afterwards shows the
  // evaluation set it rather than left it alone.
  platform::os::setRoundingDirection(platform::os::RoundingDirection::upward);
  const AnalysisModeEvaluation e(L"=x/y", intervalSettings({{L"x", 1, 1}, {L"y", 3, 3}}));
  EXPECT_EQ(platform::os::roundingDirection(), platform::os::RoundingDirection::toNearest);
  ASSERT_EQ(e.evaluation().error(), kNoError);
  ASSERT_EQ(e.evaluation().value().kind, kind::interval);
  // One third has no exact double, so the bounds are the two neighbouring doubles on either side
  // of it: the lower one rounded down, the upper one rounded up.
  EXPECT_EQ(resultInterval(e).lo, 0.3333333333333333);
  EXPECT_EQ(resultInterval(e).hi, 0.33333333333333337);
}

TEST(AnalysisModeEvaluation, DomainFailuresRecordTheirErrors) {
  const struct {
    const wchar_t* formula;
    double low, high;
    ErrorCode error;
  } cases[] = {
      {L"=1/x", -1, 2, kErrorDivisionByZero},
      {L"=LN(x)", -2, 0, kErrorInfeasibleArgument},
  };
  // The first range, -1 to 2, contains zero as a divisor. The second, -2 to 0, has no point at
  // which a logarithm exists, so there is nothing to narrow it to.
  for (const auto& c : cases) {
    const AnalysisModeEvaluation e(c.formula, intervalSettings({{L"x", c.low, c.high}}));
    EXPECT_EQ(e.evaluation().error(), c.error) << c.formula;
  }
}

TEST(AnalysisModeEvaluation, RangesNarrowAndNonSmoothFunctionsAnswer) {
  // The range is cut to the part where the root exists: -4 to 9 becomes 0 to 9, with roots 0 to 3.
  // No error is recorded for the part dropped.
  const AnalysisModeEvaluation root(L"=SQRT(x)", intervalSettings({{L"x", -4, 9}}));
  EXPECT_EQ(resultInterval(root).lo, 0);
  EXPECT_EQ(resultInterval(root).hi, 3);
  // Over -2 to 3 the sign spans -1 to 1 and the maximum with 1 spans 1 to 3, so the sum runs from
  // 0 to 4.
  const AnalysisModeEvaluation sign(L"=SIGN(x)+MAX(x,1)", intervalSettings({{L"x", -2, 3}}));
  ASSERT_EQ(sign.evaluation().error(), kNoError);
  EXPECT_EQ(resultInterval(sign).lo, 0);
  EXPECT_EQ(resultInterval(sign).hi, 4);
}

TEST(AnalysisModeEvaluation, TheHessianModeCarriesTheSecondDerivatives) {
  AnalysisModeSettings hessian = intervalSettings({{L"x", 3, 3}});
  hessian.mode = kind::hessian;
  const AnalysisModeEvaluation e(L"=x*x*2", hessian);
  ASSERT_EQ(e.evaluation().error(), kNoError);
  const auto& h = static_cast<const HessianValue&>(*e.evaluation().value().payload);
  // The formula is 2x², so at x = 3 the value is 18, the first derivative 4x is 12 and the second
  // is 4.
  EXPECT_EQ(h.value, 18);
  EXPECT_EQ(h.partial(1), 12);
  EXPECT_EQ(h.second(1, 1), 4);
  EXPECT_FALSE(isEntryAnalysisMode(kind::degreeMap));
}

TEST(AnalysisModeEvaluation, TheModesScratchIsSizedInTheAskedStorage) {
  // Storage must not affect the numbers: both runs expect 12 with partials 4 and 3, and differ
  // only in what isDense reports.
  for (bool sparse : {false, true}) {
    AnalysisModeSettings gradient = intervalSettings({{L"x", 3, 3}, {L"y", 4, 4}});
    gradient.mode = kind::gradient;
    gradient.sparse = sparse;
    const AnalysisModeEvaluation e(L"=x*y", gradient);
    ASSERT_EQ(e.evaluation().error(), kNoError);
    const auto& g = static_cast<const GradientValue&>(*e.evaluation().value().payload);
    EXPECT_EQ(g.isDense(), !sparse);
    EXPECT_EQ(g.value, 12);
    EXPECT_EQ(g.partial(1), 4);
    EXPECT_EQ(g.partial(2), 3);
  }
}

// A decision variable read inside a LET or LAMBDA carries its derivative
// through the operators there as in the formula itself: at x = 3, y = 4
// each formula is x*y (gradient 4, 3) or, for -x, (-1, 0).
TEST(AnalysisModeEvaluation, VariablesInsideLetAndLambdaKeepTheirDerivatives) {
  const struct {
    const wchar_t* formula;
    double value, dx, dy;
  } cases[] = {
      {L"=x*y", 12, 4, 3},
      {L"=LET(s,x,s*y)", 12, 4, 3},
      {L"=LET(s,1,x*y*s)", 12, 4, 3},
      {L"=LET(s,x*y,s)", 12, 4, 3},
      {L"=LET(s,x,t,y,s*t)", 12, 4, 3},
      {L"=LAMBDA(a,a*y)(x)", 12, 4, 3},
      {L"=LET(s,1,-x)", -3, -1, 0},
  };
  for (const auto& c : cases) {
    AnalysisModeSettings gradient = intervalSettings({{L"x", 3, 3}, {L"y", 4, 4}});
    gradient.mode = kind::gradient;
    const AnalysisModeEvaluation e(c.formula, gradient);
    ASSERT_EQ(e.evaluation().error(), kNoError) << c.formula;
    // Guards the cast below, which would misread the payload if a formula lost its derivatives and
    // came back as another kind.
    ASSERT_EQ(e.evaluation().value().kind, kind::gradient) << c.formula;
    const auto& g = static_cast<const GradientValue&>(*e.evaluation().value().payload);
    EXPECT_EQ(g.value, c.value) << c.formula;
    EXPECT_EQ(g.partial(1), c.dx) << c.formula;
    EXPECT_EQ(g.partial(2), c.dy) << c.formula;
  }
}

// A block name stands for an array whose cells are variables of their own:
// functions over the array, and operators between it and other arrays or
// scalars, see one derivative position per cell.
TEST(AnalysisModeEvaluation, ABlockSeedsEachCellAsItsOwnVariable) {
  // Cells are numbered row by row, so INDEX(b,2,1) is variable 3. At 3 times y = 5 the value is
  // 15, with partial 5 for that cell and 3 for y. In SUM(b+y) the scalar is added to four cells,
  // which gives 10 + 20 = 30 and a partial of 4 for y.
  const struct {
    const wchar_t* formula;
    double value;
    std::vector<double> gradient;
    std::vector<double> diagonal;  // second derivatives d2f/dxk2
  } cases[] = {
      // Cells 1..4 of a 2x2 block at 1, 2, 3, 4 and a scalar y at 5.
      {L"=SUM(b)", 10, {1, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
      {L"=SUMPRODUCT(b,b)+y", 35, {2, 4, 6, 8, 1}, {2, 2, 2, 2, 0}},
      {L"=INDEX(b,2,1)*y", 15, {0, 0, 5, 0, 3}, {0, 0, 0, 0, 0}},
      {L"=SUM(b*2)", 20, {2, 2, 2, 2, 0}, {0, 0, 0, 0, 0}},
      {L"=SUM(b+y)", 30, {1, 1, 1, 1, 4}, {0, 0, 0, 0, 0}},
      {L"=SUM(b*b*b)", 100, {3, 12, 27, 48, 0}, {6, 12, 18, 24, 0}},
      {L"=SUM(-b)", -10, {-1, -1, -1, -1, 0}, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    AnalysisModeSettings settings = intervalSettings(
        {{L"b[1]", 1, 1}, {L"b[2]", 2, 2}, {L"b[3]", 3, 3}, {L"b[4]", 4, 4}, {L"y", 5, 5}});
    settings.mode = kind::hessian;
    // The block begins at variable 1 and has 2 rows and 2 columns, so it covers variables 1 to 4
    // and leaves y as the fifth.
    settings.blocks.push_back({L"b", 1, 2, 2});
    const AnalysisModeEvaluation e(c.formula, settings);
    ASSERT_EQ(e.evaluation().error(), kNoError) << c.formula;
    ASSERT_EQ(e.evaluation().value().kind, kind::hessian) << c.formula;
    const auto& h = static_cast<const HessianValue&>(*e.evaluation().value().payload);
    EXPECT_EQ(h.value, c.value) << c.formula;
    // Variables count from 1 and the expected vectors from 0, hence k - 1. Only the diagonal of
    // the second derivatives is compared.
    for (std::int32_t k = 1; k <= 5; ++k) {
      EXPECT_EQ(h.partial(k), c.gradient[k - 1]) << c.formula << " variable " << k;
      EXPECT_EQ(h.second(k, k), c.diagonal[k - 1]) << c.formula << " variable " << k;
    }
  }
  // A block reaching past the variables is refused.
  AnalysisModeSettings outside = intervalSettings({{L"b[1]", 1, 1}});
  outside.mode = kind::hessian;
  // One row of two cells needs variables 1 and 2, but only one is declared.
  outside.blocks.push_back({L"b", 1, 1, 2});
  EXPECT_NE(AnalysisModeEvaluation(L"=SUM(b)", outside).evaluation().error(), kNoError);
}

}  // namespace
}  // namespace kelvo
