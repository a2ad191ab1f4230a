#pragma once
// A smooth nonlinear program: minimise f(x) subject to
// rowLower ≤ g(x) ≤ rowUpper and lower ≤ x ≤ upper, with the value,
// gradient and Hessian of each function given by the caller at any point.
// Solved by Ipopt from the start point; its optimum is a local one.

#include "platform/brennix/solvers/BoundedProgram.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Corvane {

struct SmoothFunctionValue {
  double value = 0;
  std::vector<double> gradient;  // per variable
  std::vector<double> hessian;   // variables × variables by row
};

struct SmoothProgram {
  std::int32_t variables = 0;
  std::vector<double> lower, upper, start;
  std::vector<bool> integer;  // per variable (solveMixedSmoothProgram only)
  std::vector<double> rowLower, rowUpper;  // one per constraint
  // Function 0 is the objective, functions 1 .. constraints the
  // constraints; each at x. May throw: the run then fails with that
  // exception.
  std::function<SmoothFunctionValue(std::int32_t function, const std::vector<double>& x)> evaluate;
  double iterationLimit = 3000;
  IterationCallback onIteration;
};

// Values, row activities (g(x)), duals and the iterations of the run; the
// outcome is optimal for a local optimum.
ProgramSolution solveSmoothProgram(const SmoothProgram& program);
// The same with the integer variables kept integer, by Bonmin's branch and
// bound (optimal for a convex program, a good point otherwise).
ProgramSolution solveMixedSmoothProgram(const SmoothProgram& program);

}  // namespace Corvane
