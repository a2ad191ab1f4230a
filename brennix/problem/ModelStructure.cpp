/*
 * Builds one description of a model's functions and variables from either of two sources. An
 * optimization model has its formulas analysed at the variables' initial values, by its workbook
 * cells when it has them and otherwise one formula at a time. A named program already holds its
 * coefficients, so they are copied out, with the sign of a maximum's objective turned back. Both
 * ways put the objective first, then the constraints in order, and count finite bounds and integer
 * variables.
 */
#include "brennix/problem/ModelStructure.h"

#include "brennix/problem/CDAGProblem.h"
#include "brennix/problem/WorkbookFunctions.h"
#include "platform/brennix/solvers/CSolverException.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Corvane::DAG {

ModelStructure analyseStructure(const OptimizationModel& model) {
  ModelStructure structure;
  const DecisionVariables variables = model.decisionVariables();
  structure.variables = variables.names;
  std::vector<double> start;
  for (const OptimizationVariable& v : model.variables()) start.push_back(v.initial);
  if (WorkbookFunctions* cells = model.cells()) {
    // A workbook's functions are the values of its cells.
    std::vector<FunctionForm> forms = cells->analyze(start);
    // The forms come objective first, so forms[2] belongs to constraints()[1].
    for (std::size_t k = 0; k < forms.size(); ++k) {
      const OptimizationFunction& f = k == 0 ? model.objective() : model.constraints()[k - 1];
      structure.functions.push_back({f.name, f.formula, k == 0, f.lower, f.upper,
                                     forms[k].functionClass, std::move(forms[k].gradient),
                                     std::move(forms[k].hessian)});
    }
  }
  const auto add = [&](const OptimizationFunction& f, bool isObjective) {
    FunctionStructure s{f.name, f.formula, isObjective, f.lower, f.upper, FunctionClass::linear,
                        {},     {}};
    // Outside the try on purpose: an error in classifying reaches the caller, while a failure to
    // expand below only leaves the gradient and Hessian empty.
    s.functionClass = classifyFunction(f.formula, variables, start);
    try {
      FunctionForm form = expandFunction(f.formula, variables, start);
      const bool curved =
          std::any_of(form.hessian.begin(), form.hessian.end(), [](double x) { return x != 0; });
      // The linearity analysis reports quadratic functions as linear too; the Hessian tells them
      // apart. Smooth and non-smooth classes stand.
      if (s.functionClass == FunctionClass::linear && curved)
        s.functionClass = FunctionClass::quadratic;
      s.gradient = std::move(form.gradient);
      s.hessian = std::move(form.hessian);
    } catch (const CSolverException&) {
      // A non-smooth function may have no derivatives at the point.
    }
    structure.functions.push_back(std::move(s));
  };
  // With workbook cells the functions were added above, and adding them here would list each
  // twice.
  if (!model.cells()) {
    add(model.objective(), true);
    for (const OptimizationFunction& c : model.constraints()) add(c, false);
  }
  for (const OptimizationVariable& v : model.variables()) {
    // Each test counts as 0 or 1: bounds of 0 and infinity add 1, two finite bounds add 2.
    structure.finiteBounds += std::isfinite(v.lower) + std::isfinite(v.upper);
    structure.integers += v.integer;
  }
  return structure;
}

ModelStructure analyseStructure(const NamedProgram& named) {
  const BoundedProgram& program = named.program;
  const auto n = static_cast<std::size_t>(program.variables);
  ModelStructure structure;
  structure.variables = named.variableNames;
  // A maximum's program minimises the negated objective: its gradient and
  // Hessian in the model's own sense.
  std::vector<double> gradient = program.objective;
  std::vector<double> hessian = program.hessian;
  if (named.maximize) {
    for (double& g : gradient) g = -g;
    for (double& h : hessian) h = -h;
  }
  FunctionStructure objective{
      named.objectiveName, L"", true, 0, 0, FunctionClass::linear, std::move(gradient),
      std::move(hessian)};
  // Reads the program's own Hessian because the local copy has been moved from. The sign change
  // does not matter to a test for non-zero, and an empty Hessian leaves the objective linear.
  if (std::any_of(program.hessian.begin(), program.hessian.end(), [](double x) { return x != 0; }))
    objective.functionClass = FunctionClass::quadratic;
  structure.functions.push_back(std::move(objective));
  for (std::size_t i = 0; i < program.rowLower.size(); ++i) {
    // The rows lie one after another in a single vector of n coefficients each: with n = 3, row 2
    // covers indices 6 to 8.
    const auto row = program.rows.begin() + static_cast<std::ptrdiff_t>(i * n);
    // There may be fewer names than rows; a row beyond them gets an empty name.
    structure.functions.push_back({i < named.rowNames.size() ? named.rowNames[i] : L"",
                                   L"",
                                   false,
                                   program.rowLower[i],
                                   program.rowUpper[i],
                                   FunctionClass::linear,
                                   std::vector<double>(row, row + static_cast<std::ptrdiff_t>(n)),
                                   {}});
  }
  for (std::size_t j = 0; j < n; ++j) {
    structure.finiteBounds += std::isfinite(program.lower[j]) + std::isfinite(program.upper[j]);
    structure.integers += program.integer[j];
  }
  return structure;
}

ModelStructure analyseStructure(const CDAGProblem& problem) {
  // The optimization model is preferred when the problem has both.
  if (const OptimizationModel* model = problem.get_OptimizationModel())
    return analyseStructure(*model);
  if (const NamedProgram* program = problem.get_Program()) return analyseStructure(*program);
  throw CSolverException(kSolverErrorBadArgument, L"No optimization model is loaded.");
}

}  // namespace Corvane::DAG
