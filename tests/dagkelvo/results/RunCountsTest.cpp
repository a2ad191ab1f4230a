/*
 * Checks that counting executed runs gives 0 before a run and the number of runs afterwards, for
 * optimizations, simulations and calculations, and that the run index selected on the object
 * survives the count.
 */
#include "dagkelvo/results/RunCounts.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"

#include <gtest/gtest.h>

namespace DAG::Kelvo {
namespace {

using namespace Corvane::DAG;

TEST(RunCounts, ExecutedRunsAreCountedAndTheIndexKept) {
  CDAGProblem problem;
  EXPECT_EQ(countExecutedOptimizations(problem), 0);
  problem.Load(LR"M({"variables": {"x": {"value": 0, "lower": 0, "upper": 2}},
                    "objective": {"formula": "=x", "sense": "max"}})M",
               Load_Format_Optimization, L"");
  problem.Optimize(DAGSolve_Type_Default, 0);
  // An index beyond the single run: a count that moved the index without restoring it would show
  // below.
  problem.set_OptimizationIndex(5);
  EXPECT_EQ(countExecutedOptimizations(problem), 1);
  EXPECT_EQ(problem.get_OptimizationIndex(), 5);

  CDAGProblem simulation;
  EXPECT_EQ(countExecutedSimulations(simulation), 0);
  simulation.Load(LR"M({"uncertainVariables": {"u": {"formula": "=QorUniform(0,1)"}},
                       "uncertainFunctions": {"out": {"formula": "=u*2"}},
                       "engineSettings": {"trials": 10, "simulations": 3}})M",
                  Load_Format_Simulation, L"");
  simulation.Simulate(-1);
  // Simulations are counted, not trials: three runs of 10 trials give 3.
  EXPECT_EQ(countExecutedSimulations(simulation), 3);

  CJSONCalculator calculator;
  EXPECT_EQ(countExecutedCalculations(calculator), 0);
  calculator.Execute(LR"M({"formulas": {"a": {"formula": "=1"}}})M", L"");
  EXPECT_EQ(countExecutedCalculations(calculator), 1);
  EXPECT_EQ(calculator.get_CalculationIndex(), 0);
}

}  // namespace
}  // namespace DAG::Kelvo
