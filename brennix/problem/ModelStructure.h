#pragma once
// The structure of an optimization model at its variables' initial values:
// each function's class and, where the derivative kernels give them, its
// gradient and Hessian. Diagnostics and the scaling report read it.

#include "brennix/problem/FunctionForm.h"
#include "brennix/problem/OptimizationModel.h"
#include "platform/brennix/solvers/NamedProgram.h"

#include <cstdint>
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
  std::int32_t finiteBounds = 0;  // the variables' bounds that are finite
  std::int32_t integers = 0;      // the variables of integer or binary type
};

class CDAGProblem;

// Throws CSolverException for a bad formula.
ModelStructure analyseStructure(const OptimizationModel& model);
// The program's rows and objective as they are: linear, the objective
// quadratic when the program has a Hessian that is not zero.
ModelStructure analyseStructure(const NamedProgram& program);
// The structure of the problem's optimization model or program; throws
// CSolverException when it has neither.
ModelStructure analyseStructure(const CDAGProblem& problem);

}  // namespace Corvane::DAG
