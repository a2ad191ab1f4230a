/*
 * Checks the tables that list parameter values per run, with a one-based run number in the first
 * column and a column for each parameter that has values. Calculations take their parameters from
 * the calculator, while a problem keeps separate sets for optimization and simulation. The tests
 * set a current index beforehand, because building a table must leave it as it was.
 */
#include "dagkelvo/results/ParametersTables.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace DAG::Kelvo {
namespace {

using Corvane::DAG::CDFVariant;

std::vector<std::wstring> cellTexts(const Vexaro::DataFrame& table, std::size_t col) {
  std::vector<std::wstring> cells;
  for (std::size_t r = 0; r < table.getNumRows(); ++r) cells.push_back(table(r, col).toString());
  return cells;
}

TEST(ParametersTables, CalculationParametersByKind) {
  Corvane::DAG::CJSONCalculator calculator;
  // Without parameters not even the run column is made, though three runs are asked for; the table
  // still gets its name.
  Vexaro::DataFrame none = makeCalculationParametersTable(calculator, 3);
  EXPECT_EQ(none.getName(), L"Parameters");
  EXPECT_EQ(none.getNumCols(), 0u);

  auto& parameters = calculator.get_Parameters();
  parameters.Add(L"rate",
                 {CDFVariant::number(0.5), CDFVariant::number(1.5), CDFVariant::number(2.5)});
  parameters.Add(L"units",
                 {CDFVariant::integer(1), CDFVariant::integer(2), CDFVariant::integer(3)});
  // A parameter without values gets no column, so label follows units directly.
  parameters.Add(L"empty", {});
  parameters.Add(L"label",
                 {CDFVariant::text(L"a"), CDFVariant::text(L"b"), CDFVariant::text(L"c")});
  calculator.set_CalculationIndex(2);
  const Vexaro::DataFrame table = makeCalculationParametersTable(calculator, 3);
  EXPECT_EQ(calculator.get_CalculationIndex(), 2);
  EXPECT_EQ(table.getColNames(),
            (Vexaro::StringVector{L"calculationIndex", L"rate", L"units", L"label"}));
  EXPECT_EQ(table.getIndexedColNames(), (Vexaro::StringVector{L"calculationIndex"}));
  EXPECT_EQ(cellTexts(table, 0), (std::vector<std::wstring>{L"1", L"2", L"3"}));
  // The column type follows the kind of the values: code 2 for the numbers here, code 1 for the
  // integers.
  EXPECT_EQ(table.getTypeCode(1), 2);
  EXPECT_EQ(table(2, 1).toDouble(), 2.5);
  EXPECT_EQ(table.getTypeCode(2), 1);
  EXPECT_EQ(cellTexts(table, 3), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST(ParametersTables, ProblemParametersPerRunKind) {
  Corvane::DAG::CDAGProblem problem;
  EXPECT_EQ(makeProblemParametersTable(problem, 2, L"optimization").getNumCols(), 0u);
  problem.get_OptimizationParameters().Add(L"price",
                                           {CDFVariant::number(3), CDFVariant::number(4)});
  problem.get_SimulationParameters().Add(L"seed", {CDFVariant::integer(7)});
  // Set to a value other than the default position of the runs walked, so the last check can tell
  // that it was kept.
  problem.set_SimulationIndex(1);
  const Vexaro::DataFrame optimizations = makeProblemParametersTable(problem, 2, L"optimization");
  EXPECT_EQ(optimizations.getColNames(), (Vexaro::StringVector{L"optimizationIndex", L"price"}));
  EXPECT_EQ(optimizations(1, 1).toDouble(), 4);
  // The run kind is compared with regard to case: the capital O does not match, and the simulation
  // parameters are used.
  const Vexaro::DataFrame simulations = makeProblemParametersTable(problem, 2, L"Optimization");
  EXPECT_EQ(simulations.getColNames(), (Vexaro::StringVector{L"simulationIndex", L"seed"}));
  EXPECT_EQ(simulations(0, 1).toDouble(), 7);
  EXPECT_TRUE(std::isnan(simulations(1, 1).toDouble()));  // no value in run 2
  EXPECT_EQ(problem.get_SimulationIndex(), 1);
}

}  // namespace
}  // namespace DAG::Kelvo
