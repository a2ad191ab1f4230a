#pragma once
// A mathematical program over bounded variables: minimise
// constant + c·x + ½·xᵀHx subject to rowLower ≤ A·x ≤ rowUpper and
// lower ≤ x ≤ upper, some variables integer. Linear programs and convex
// quadratic objectives go to Clp, programs with integer variables (linear
// only) to CBC.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane {

// Called while an engine works, with the iterations so far and the
// program's objective at its current point (constant included); true stops
// the run.
using IterationCallback = std::function<bool(std::int32_t iterations, double objective)>;

struct BoundedProgram {
  std::int32_t variables = 0;
  std::vector<double> lower, upper;  // per variable (±infinity: unbounded)
  std::vector<bool> integer;         // per variable
  std::vector<double> objective;     // c
  double constant = 0;
  std::vector<double> hessian;       // H, variables × variables by row; empty: none
  std::vector<double> rows;          // A, one row per constraint
  std::vector<double> rowLower, rowUpper;
  double iterationLimit = 1e6;
  double timeLimitSeconds = 1e6;
  // Called after each simplex iteration (continuous programs) or each
  // integer solution found.
  IterationCallback onIteration;
};

enum class ProgramOutcome { optimal, infeasible, unbounded, stopped, failed };

struct ProgramSolution {
  ProgramOutcome outcome = ProgramOutcome::failed;
  std::vector<double> values;        // per variable
  std::vector<double> rowActivities; // A·x
  std::vector<double> duals;         // per constraint (continuous programs)
  std::vector<double> reducedCosts;  // per variable (continuous programs)
  double objective = 0;              // with the constant
  std::int32_t iterations = 0;
  std::int32_t nodes = 0;            // branch-and-bound nodes
  double integerGap = 0;             // relative gap of an integer program
  std::vector<std::vector<double>> savedSolutions;  // integer solutions found
  std::wstring engine;               // "Clp" or "CBC"
};

ProgramSolution solveBoundedProgram(const BoundedProgram& program);

}  // namespace Corvane
