/*
 * Derives the whole diagnosis in one pass over the functions that analyseStructure returns, so the
 * getters only read stored results. For each function it finds the curved variables, adds to the
 * counts of functions and dependences, raises the highest class seen and records a departure from
 * the intended type. The model type, sparsity and engine choice follow after the loop, as they
 * need the totals.
 */
#include "brennix/problem/CSolverDiagnostics.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/ModelStructure.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Corvane::DAG {
namespace {

// The variables that enter the function other than linearly: rows of its
// Hessian that are not zero; all it depends on when it has no derivatives.
std::vector<bool> curvedVariables(const FunctionStructure& f, std::size_t n) {
  std::vector<bool> curved(n, f.gradient.empty() && f.functionClass != FunctionClass::linear);
  // Without a full n by n Hessian there are no rows to test, so the starting value stands.
  if (f.hessian.size() != n * n) return curved;
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = 0; j < n; ++j)
      if (f.hessian[i * n + j] != 0) curved[i] = true;
  return curved;
}

// The highest class the intended model type allows for the function.
FunctionClass allowedClass(double desired, bool isObjective) {
  if (desired == 1) return FunctionClass::linear;
  if (desired == 2) return isObjective ? FunctionClass::quadratic : FunctionClass::linear;
  if (desired == 3) return FunctionClass::smooth;
  return FunctionClass::nonSmooth;
}

// The right-hand side: the upper bound, else the lower one; empty for none.
std::wstring boundText(const FunctionStructure& f) {
  // When both bounds are finite the upper one is shown: a function between 2 and 8 gives "8".
  const double bound = std::isfinite(f.upper) ? f.upper : f.lower;
  if (!std::isfinite(bound)) return L"";
  std::wostringstream text;
  text.imbue(std::locale::classic());
  text.precision(15);
  text << bound;
  return text.str();
}

}  // namespace

CSolverDiagnostics::CSolverDiagnostics(CDAGProblem& problem) {
  const ModelStructure structure = analyseStructure(problem);
  const std::size_t n = structure.variables.size();
  allVars_ = static_cast<std::int32_t>(n);
  allFcns_ = static_cast<std::int32_t>(structure.functions.size());
  bounds_ = structure.finiteBounds;
  integers_ = structure.integers;
  const double desired = problem.get_ModelParams()[L"DesiredModel"].get_Value();
  std::vector<bool> smooth(n, false);
  FunctionClass highest = FunctionClass::linear;
  bool quadraticConstraint = false;
  for (const FunctionStructure& f : structure.functions) {
    const std::vector<bool> curved = curvedVariables(f, n);
    for (std::size_t i = 0; i < n; ++i) smooth[i] = smooth[i] || curved[i];
    // Counts whatever is not linear, non-smooth functions included, as get_LinearFcns takes the
    // remainder.
    if (f.functionClass != FunctionClass::linear) ++smoothFcns_;
    highest = std::max(highest, f.functionClass);
    quadraticConstraint =
        quadraticConstraint || (!f.isObjective && f.functionClass == FunctionClass::quadratic);
    if (!f.isObjective) {
      for (std::size_t i = 0; i < n; ++i) {
        const bool depends = f.gradient.empty() ? curved[i] : f.gradient[i] != 0;
        allDpns_ += depends;
        smoothDpns_ += depends && curved[i];
      }
    } else {
      // A zero gradient alone is not enough: x^2 at x = 0 has one too, hence the class test. The
      // test for an empty gradient is needed because all_of is true over no elements.
      dummyObjective_ =
          !f.gradient.empty() &&
          std::all_of(f.gradient.begin(), f.gradient.end(), [](double g) { return g == 0; }) &&
          f.functionClass == FunctionClass::linear;
    }
    // This comparison and the std::max above need the classes declared in rising order, linear to
    // nonSmooth. With a desired model of 2, a quadratic objective passes and a quadratic
    // constraint is recorded.
    if (f.functionClass > allowedClass(desired, f.isObjective)) {
      std::vector<CDiagnosticsException::Occurrence> occurrences;
      for (std::size_t i = 0; i < n; ++i)
        if (curved[i]) occurrences.push_back({f.name, structure.variables[i]});
      modelExceptions_.Add({f.formula, f.name, boundText(f), false, std::move(occurrences)});
    }
  }
  smoothVars_ = static_cast<std::int32_t>(std::count(smooth.begin(), smooth.end(), true));
  // One function is taken off for the objective, so the list must hold exactly one.
  const std::size_t constraints = structure.functions.size() - 1;
  // With 2 constraints, 3 variables and 3 non-zero derivatives this is 100 * 3 / 6 = 50; an empty
  // matrix gives 0 instead of a division by zero.
  sparsity_ = constraints && n ? 100.0 * allDpns_ / static_cast<double>(constraints * n) : 0.0;
  const bool integer = integers_ > 0;
  switch (highest) {
    case FunctionClass::linear: modelType_ = integer ? L"MILP" : L"LP"; break;
    case FunctionClass::quadratic:
      modelType_ = quadraticConstraint ? L"QCP" : integer ? L"MIQP" : L"QP";
      break;
    case FunctionClass::smooth: modelType_ = integer ? L"MINLP" : L"NLP"; break;
    case FunctionClass::nonSmooth: modelType_ = L"NSP"; break;
  }
  linearEngine_ = highest == FunctionClass::linear;
}

}  // namespace Corvane::DAG
