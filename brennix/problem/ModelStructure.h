#pragma once
// The structure of an optimization model at its variables' initial values:
// each function's class and, where the derivative kernels give them, its
// gradient and Hessian. Diagnostics and the scaling report read it.

#include "brennix/problem/FunctionForm.h"
#include "brennix/problem/OptimizationModel.h"

#include <string>
#include <vector>

namespace Corvane::DAG {

struct FunctionStructure {
  std::wstring name;
  std::wstring formula;
  bool isObjective = false;
  double lower = 0, upper = 0;  // constraints' bounds
  FunctionClass functionClass = FunctionClass::linear;
  // Empty where the function has no derivatives at the point.
  std::vector<double> gradient;
  std::vector<double> hessian;
};

struct ModelStructure {
  std::vector<std::wstring> variables;
  std::vector<FunctionStructure> functions;  // the objective first
};

// Throws CSolverException for a bad formula.
ModelStructure analyseStructure(const OptimizationModel& model);

}  // namespace Corvane::DAG
