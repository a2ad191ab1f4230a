#pragma once
// What the optimizer knows of one function of the decision variables: its
// class from the linearity analysis, and its value, gradient and Hessian at
// a point from the derivative kernels.

#include "kelvomod/formula/AnalysisModeEvaluation.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo {
class Context;
}  // namespace kelvo

namespace Corvane::DAG {

enum class FunctionClass { linear, quadratic, smooth, nonSmooth };

// The variables that functions are over: their names, in order, and the
// blocks (names standing for arrays of them); and the arrays of constants
// that the functions read by name.
struct DecisionVariables {
  std::vector<std::wstring> names;
  std::vector<kelvo::DecisionVariableBlock> blocks;
  std::vector<kelvo::NamedConstants> constants;
};

struct FunctionForm {
  FunctionClass functionClass = FunctionClass::linear;
  double value = 0;
  std::vector<double> gradient;  // per variable
  std::vector<double> hessian;   // variables × variables by row
};

// The class that the linearity analysis (evaluation mode 19) recorded in
// the context's diagnostics: non-smooth for a non-smooth operation or
// function or one the analysis does not know, smooth for one beyond
// quadratic, else linear (a linear or a quadratic function).
FunctionClass recordedFunctionClass(const kelvo::Context& context);

// The class of the formula over the variables at point: non-smooth
// for a non-smooth operation or function or one the analysis does not
// know. Throws CSolverException when the formula is bad or fails there.
FunctionClass classifyFunction(const std::wstring& formula, const DecisionVariables& variables,
                               const std::vector<double>& point);

// The formula over the variables (in their order) at point. Throws
// CSolverException when the formula is bad, fails at the point, or is not
// smooth (a non-smooth operation or function, or one the analysis does not
// know).
FunctionForm analyzeFunction(const std::wstring& formula, const DecisionVariables& variables,
                             const std::vector<double>& point);

// The value, gradient and Hessian of the formula at point (the class is
// not analysed). Throws CSolverException when it fails there.
FunctionForm expandFunction(const std::wstring& formula, const DecisionVariables& variables,
                            const std::vector<double>& point);

}  // namespace Corvane::DAG
