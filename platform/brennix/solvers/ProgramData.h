#pragma once

#include "platform/brennix/solvers/SolverEnums.h"

#include <cstddef>
#include <vector>

namespace Corvane {

// What a problem's model, functions, parameters and solver share: the
// program min c·x + xᵀQx subject to A·x ≤ r over unbounded variables, its
// settings and its outcome.
struct ProgramData {
  int variables = 0;
  int constraints = 0;
  std::vector<double> linear;     // c, one per variable
  std::vector<double> quadratic;  // Q, row after row
  std::vector<double> rows;       // A, row after row
  std::vector<double> rightHandSides;
  double iterationLimit = 1e4;
  _Optimize_Status status = Optimize_Status_NotRun;
  std::vector<double> finalValues;
};

}  // namespace Corvane
