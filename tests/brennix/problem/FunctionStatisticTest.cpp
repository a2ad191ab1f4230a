#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CFunctionStatistic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <span>

namespace Corvane::DAG {
namespace {

TEST(FunctionStatistic, StatisticsOfTheTrialsByText) {
  CDAGProblem problem;
  problem.Load(LR"M({"uncertainVariables": {"u": {"formula": "=QorUniform(0,10)"}},
                     "uncertainFunctions": {"out": {"formula": "=u*2"}},
                     "engineSettings": {"trials": 200, "simulations": 2, "seed": 3}})M",
               Load_Format_Simulation, L"");
  problem.Simulate(-1);
  const CDAGElement out = problem.get_Function(Element_Type_Uncertain, 0);
  const std::span<const double> all = out.get_AllTrials();
  const std::span<const double> second = out.get_SimulationTrials(1);
  const auto mean = [](std::span<const double> v) {
    return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
  };
  struct Case {
    const wchar_t* text;
    double expected;
    std::int32_t simulation;
  };
  const Case cases[] = {
      {L"mean", mean(all), -1},
      {L"MIN", *std::min_element(all.begin(), all.end()), -1},
      {L"max", *std::max_element(all.begin(), all.end()), -1},
      {L"count", static_cast<double>(all.size()), -1},
      {L"mean[2]", mean(second), 1},
      {L"max[2]", *std::max_element(second.begin(), second.end()), 1},
  };
  CFunctionStatistic statistic;
  for (const Case& c : cases) {
    statistic.Parse(c.text);
    EXPECT_EQ(statistic.get_SimOptIndex(), c.simulation) << c.text;
    statistic.Calculate(out);
    ASSERT_NE(statistic.get_Result(), nullptr) << c.text;
    ASSERT_EQ(statistic.get_Result()->size(), 1u);
    EXPECT_NEAR(statistic.get_Result()->at(0), c.expected, 1e-9) << c.text;
  }
  statistic.Parse(L"percentile(0.5)");
  statistic.Calculate(out);
  const double median = statistic.get_Result()->at(0);
  statistic.Parse(L"median");
  statistic.Calculate(out);
  EXPECT_EQ(statistic.get_Result()->at(0), median);
  for (const wchar_t* unknown : {L"modus", L"percentile(2)", L"mean[0]", L"mean[x]", L""}) {
    statistic.Parse(unknown);
    statistic.Calculate(out);
    EXPECT_EQ(statistic.get_Result(), nullptr) << unknown;
  }
}

}  // namespace
}  // namespace Corvane::DAG
