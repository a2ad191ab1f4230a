/*
 * Counts executed runs by selecting each run in turn on the live calculator or problem and reading
 * its status. One template holds the walk, and the three public functions hand it their run count
 * and their member functions for index and status.
 */
#include "dagkelvo/results/RunCounts.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/CJSONCalculator.h"

namespace DAG::Kelvo {
namespace {

constexpr std::int32_t kNotRun = -10;

// Runs 0 .. runs - 1 whose status is not -10, with the index put back.
template <typename Object, typename GetIndex, typename SetIndex, typename GetStatus>
std::int32_t countExecuted(Object& object, std::int32_t runs, GetIndex getIndex,
                           SetIndex setIndex, GetStatus getStatus) {
  // The status getter answers for the selected run, so the walk has to move the caller's index; it
  // is saved here and set again after the loop. Statuses 0, -10 and 100 give a count of 2, and no
  // runs give 0.
  const std::int32_t current = (object.*getIndex)();
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < runs; ++i) {
    (object.*setIndex)(i);
    if ((object.*getStatus)() != kNotRun) ++count;
  }
  (object.*setIndex)(current);
  return count;
}

}  // namespace

std::int32_t countExecutedCalculations(Corvane::DAG::CJSONCalculator& calculator) {
  using C = Corvane::DAG::CJSONCalculator;
  return countExecuted(calculator, calculator.get_NumCalculations(), &C::get_CalculationIndex,
                       &C::set_CalculationIndex, &C::get_Status);
}

std::int32_t countExecutedOptimizations(Corvane::DAG::CDAGProblem& problem) {
  using P = Corvane::DAG::CDAGProblem;
  return countExecuted(problem, problem.get_NumOptimizations(), &P::get_OptimizationIndex,
                       &P::set_OptimizationIndex, &P::get_OptimizeStatus);
}

std::int32_t countExecutedSimulations(Corvane::DAG::CDAGProblem& problem) {
  using P = Corvane::DAG::CDAGProblem;
  return countExecuted(problem, problem.get_NumSimulations(), &P::get_SimulationIndex,
                       &P::set_SimulationIndex, &P::get_SimulateStatus);
}

}  // namespace DAG::Kelvo
