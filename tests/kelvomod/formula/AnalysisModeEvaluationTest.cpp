#include "kelvomod/formula/AnalysisModeEvaluation.h"

#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "platform/os/RoundingDirection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo {
namespace {

AnalysisModeSettings intervalSettings(std::vector<DecisionVariableSetting> variables) {
  AnalysisModeSettings settings;
  settings.mode = kind::interval;
  settings.variables = std::move(variables);
  return settings;
}

const Interval& resultInterval(const AnalysisModeEvaluation& e) {
  return static_cast<const Interval&>(*e.evaluation().value().payload);
}

TEST(AnalysisModeEvaluation, NamesStandForIntervalsAndTheThreadEndsRoundingToNearest) {
  platform::os::setRoundingDirection(platform::os::RoundingDirection::upward);
  const AnalysisModeEvaluation e(L"=x/y", intervalSettings({{L"x", 1, 1}, {L"y", 3, 3}}));
  EXPECT_EQ(platform::os::roundingDirection(), platform::os::RoundingDirection::toNearest);
  ASSERT_EQ(e.evaluation().error(), kNoError);
  ASSERT_EQ(e.evaluation().value().kind, kind::interval);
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
  for (const auto& c : cases) {
    const AnalysisModeEvaluation e(c.formula, intervalSettings({{L"x", c.low, c.high}}));
    EXPECT_EQ(e.evaluation().error(), c.error) << c.formula;
  }
}

TEST(AnalysisModeEvaluation, RangesNarrowAndNonSmoothFunctionsAnswer) {
  const AnalysisModeEvaluation root(L"=SQRT(x)", intervalSettings({{L"x", -4, 9}}));
  EXPECT_EQ(resultInterval(root).lo, 0);
  EXPECT_EQ(resultInterval(root).hi, 3);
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
  EXPECT_EQ(h.value, 18);
  EXPECT_EQ(h.partial(1), 12);
  EXPECT_EQ(h.second(1, 1), 4);
  EXPECT_FALSE(isEntryAnalysisMode(kind::degreeMap));
}

TEST(AnalysisModeEvaluation, TheModesScratchIsSizedInTheAskedStorage) {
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

}  // namespace
}  // namespace kelvo
