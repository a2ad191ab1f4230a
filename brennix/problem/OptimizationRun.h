#pragma once
// One optimization of a loaded model: each function analysed at the
// variables' initial values, the program built from the coefficients and
// handed to its engine (Clp for linear programs and convex quadratic
// objectives, CBC with integer variables, Ipopt for smooth nonlinear
// functions and quadratic objectives that are not convex, whose optimum is
// a local one), and the outcome as the problem's results. An optimum is
// checked against its bounds, constraints and optimality conditions before
// it is reported (platform/brennix/solvers/OptimumCheck.h).

#include "brennix/problem/OptimizationModel.h"
#include "platform/brennix/solvers/NamedProgram.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane::DAG {

// Outcomes of an optimization.
enum _DAGOptimize_Status : std::int32_t {
  DAGOptimize_Status_Optimal = 0,
  DAGOptimize_Status_LocalOptimum = 1,
  DAGOptimize_Status_Stopped = 4,
  DAGOptimize_Status_Infeasible = 7,
  DAGOptimize_Status_Unbounded = 9,
  DAGOptimize_Status_Loaded = 12,
  DAGOptimize_Status_NotRun = -10,
};

// The text of an outcome.
std::wstring optimizeStatusText(std::int32_t status);

// A variable, constraint or the objective after the run.
struct OptimizedElement {
  std::wstring name;
  double finalValue = 0;
  // Constraints: the dual value and the distance to the nearest bound;
  // variables: the reduced cost and the distance to the nearest bound.
  double dual = 0;
  double slack = 0;
  // The dual value split by the bound it belongs to: the nearer one takes
  // it, the other is 0.
  double dualLower = 0;
  double dualUpper = 0;
  // Variables: the loaded value; functions: the value at the variables'
  // loaded values (see OptimizationResult::hasInitialValues).
  double initialValue = 0;
};

struct OptimizationResult {
  std::int32_t status = DAGOptimize_Status_NotRun;
  std::wstring engine;
  std::vector<OptimizedElement> variables;
  std::vector<OptimizedElement> constraints;
  OptimizedElement objective;
  std::int32_t iterations = 0;
  std::int32_t subproblems = 0;
  double integerGap = 0;
  bool isInteger = false;
  // The elements' initial values are known: those of a model, not of a
  // program, which has no initial values.
  bool hasInitialValues = false;
  std::vector<std::vector<double>> savedSolutions;  // integer solutions found
  std::vector<std::wstring> warnings;
};

// Solves the program; onIteration as for runOptimization.
OptimizationResult runProgram(const NamedProgram& program,
                              const IterationCallback& onIteration);

// The result of a solved program: its variables, rows and objective under
// their names, and the engine's statistics. Throws CSolverException for an
// optimum that fails its check.
OptimizationResult describeSolution(const NamedProgram& program, const ProgramSolution& solution);

// Solves the model (evaluateOnly: only evaluates its functions at the
// initial values). onIteration is called while the engine works, with the
// iterations so far and the objective in the model's sense; true stops it.
// Throws CSolverException for a bad or non-smooth function and for a model
// this engine cannot solve.
OptimizationResult runOptimization(const OptimizationModel& model, bool evaluateOnly,
                                   const IterationCallback& onIteration);

}  // namespace Corvane::DAG
