#include "brennix/problem/OptimizationRun.h"

#include "brennix/problem/FunctionForm.h"
#include "brennix/problem/WorkbookFunctions.h"
#include "kelvomod/numeric/linalg/EigenDecomposition.h"
#include "platform/brennix/solvers/CSolverException.h"
#include "platform/brennix/solvers/OptimumCheck.h"
#include "platform/brennix/solvers/SmoothProgram.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::DAG {
namespace {

constexpr double kNoBound = std::numeric_limits<double>::infinity();

// The distance of value to the nearest finite bound (infinity without one).
double slackOf(double value, double lower, double upper) {
  return std::min(std::isfinite(upper) ? upper - value : kNoBound,
                  std::isfinite(lower) ? value - lower : kNoBound);
}

// The element with its dual given to the bound nearer to value.
OptimizedElement boundDuals(OptimizedElement e, double value, double lower, double upper) {
  const bool upperNearer = std::isfinite(upper) &&
                           (!std::isfinite(lower) || upper - value <= value - lower);
  (upperNearer ? e.dualUpper : e.dualLower) = e.dual;
  return e;
}

struct AnalysedModel {
  DecisionVariables variables;
  std::vector<double> start;
  FunctionForm objective;
  std::vector<FunctionForm> constraints;
};

// The variables' names, in the model's order.
std::vector<std::wstring> variableNames(const OptimizationModel& model) {
  std::vector<std::wstring> names;
  names.reserve(model.variables().size());
  for (const OptimizationVariable& v : model.variables()) names.push_back(v.name);
  return names;
}

// The functions' forms at the initial values; a model text's decision
// variables too, over which its formulas are evaluated (a workbook's
// functions are its cells).
AnalysedModel analyse(const OptimizationModel& model) {
  AnalysedModel a;
  a.start.reserve(model.variables().size());
  for (const OptimizationVariable& v : model.variables()) a.start.push_back(v.initial);
  if (WorkbookFunctions* cells = model.cells()) {
    std::vector<FunctionForm> forms = cells->analyze(a.start);
    for (std::size_t k = 0; k < forms.size(); ++k)
      if (forms[k].functionClass == FunctionClass::nonSmooth)
        throw CSolverException(kSolverErrorNotSupported,
                               L"The function '" + cells->placeOf(k) +
                                   L"' is not smooth: it cannot be optimized.");
    a.objective = std::move(forms[0]);
    a.constraints.assign(std::make_move_iterator(forms.begin() + 1),
                         std::make_move_iterator(forms.end()));
    return a;
  }
  a.variables = model.decisionVariables();
  a.objective = analyzeFunction(model.objective().formula, a.variables, a.start);
  for (const OptimizationFunction& c : model.constraints())
    a.constraints.push_back(analyzeFunction(c.formula, a.variables, a.start));
  return a;
}

// The callback with the objective in the model's sense: the engines
// minimise -f for a maximum.
IterationCallback inModelSense(const IterationCallback& onIteration, double sign) {
  if (!onIteration) return {};
  return [onIteration, sign](std::int32_t iterations, double objective) {
    return onIteration(iterations, sign * objective);
  };
}

// Whether a variable of the model takes whole values only.
bool hasIntegers(const OptimizationModel& model) {
  return std::any_of(model.variables().begin(), model.variables().end(),
                     [](const OptimizationVariable& v) { return v.integer; });
}

// g·x0, the part of a function's value that its gradient accounts for.
double gradientAt(const FunctionForm& f, const std::vector<double>& x) {
  double sum = 0;
  for (std::size_t i = 0; i < x.size(); ++i) sum += f.gradient[i] * x[i];
  return sum;
}

// The program of a linear or quadratic model, onIteration called in the
// model's sense.
NamedProgram buildProgram(const OptimizationModel& model, const AnalysedModel& a,
                          const IterationCallback& onIteration) {
  const auto un = model.variables().size();
  const auto n = static_cast<std::int32_t>(un);
  NamedProgram named;
  named.variableNames = variableNames(model);
  named.objectiveName = model.objective().name;
  named.maximize = model.maximize();
  BoundedProgram& p = named.program;
  p.variables = n;
  p.lower.reserve(un);
  p.upper.reserve(un);
  p.integer.reserve(un);
  for (const OptimizationVariable& v : model.variables()) {
    p.lower.push_back(v.lower);
    p.upper.push_back(v.upper);
    p.integer.push_back(v.integer);
  }
  const FunctionForm& f = a.objective;
  // f(x) = value + g·(x - x0) + ½(x - x0)ᵀH(x - x0), minimised as ±f.
  const double sign = model.maximize() ? -1.0 : 1.0;
  std::vector<double> hx(un, 0.0);
  double xhx = 0;
  // A linear workbook function has no Hessian.
  for (std::size_t i = 0; i < un && !f.hessian.empty(); ++i) {
    for (std::size_t j = 0; j < un; ++j) hx[i] += f.hessian[i * un + j] * a.start[j];
    xhx += a.start[i] * hx[i];
  }
  p.objective.reserve(un);
  for (std::size_t i = 0; i < un; ++i) p.objective.push_back(sign * (f.gradient[i] - hx[i]));
  p.constant = sign * (f.value - gradientAt(f, a.start) + 0.5 * xhx);
  if (f.functionClass == FunctionClass::quadratic)
    for (double h : f.hessian) p.hessian.push_back(sign * h);
  p.rows.reserve(a.constraints.size() * un);
  for (std::size_t c = 0; c < a.constraints.size(); ++c) {
    const FunctionForm& g = a.constraints[c];
    const OptimizationFunction& spec = model.constraints()[c];
    const double shift = g.value - gradientAt(g, a.start);
    p.rows.insert(p.rows.end(), g.gradient.begin(), g.gradient.end());
    p.rowLower.push_back(spec.lower - shift);
    p.rowUpper.push_back(spec.upper - shift);
    named.rowNames.push_back(spec.name);
    named.rowShift.push_back(shift);
  }
  p.onIteration = inModelSense(onIteration, sign);
  return named;
}

// The feasibility tolerance of an engine's solutions: Clp's and CBC's
// primal and integer tolerances, Ipopt's (and Bonmin's) constraint
// violation.
double toleranceOf(const std::wstring& engine) {
  return engine == L"Clp" || engine == L"CBC" ? 1e-6 : 1e-4;
}

std::int32_t statusOf(ProgramOutcome outcome) {
  switch (outcome) {
    case ProgramOutcome::optimal: return DAGOptimize_Status_Optimal;
    case ProgramOutcome::infeasible: return DAGOptimize_Status_Infeasible;
    case ProgramOutcome::unbounded: return DAGOptimize_Status_Unbounded;
    case ProgramOutcome::stopped: return DAGOptimize_Status_Stopped;
    case ProgramOutcome::failed: break;
  }
  throw CSolverException(kSolverErrorBadArgument, L"The engine failed to solve the model.");
}

// The elements at the initial values, as the functions gave them.
void describeStart(OptimizationResult& r, const OptimizationModel& model, const AnalysedModel& a) {
  for (std::size_t i = 0; i < a.start.size(); ++i) {
    const OptimizationVariable& v = model.variables()[i];
    r.variables.push_back({v.name, a.start[i], 0, slackOf(a.start[i], v.lower, v.upper)});
  }
  r.objective = {model.objective().name, a.objective.value, 0, 0};
  for (std::size_t c = 0; c < a.constraints.size(); ++c) {
    const OptimizationFunction& spec = model.constraints()[c];
    const double value = a.constraints[c].value;
    r.constraints.push_back({spec.name, value, 0, slackOf(value, spec.lower, spec.upper)});
  }
}

// Whether the quadratic objective is convex in the model's sense: its
// Hessian has no negative eigenvalue (no positive one for a maximum),
// within a tolerance relative to its largest entry.
bool isConvexQuadratic(const OptimizationModel& model, const FunctionForm& f) {
  const auto n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(f.hessian.size()))));
  if (n == 0) return true;
  const double sign = model.maximize() ? -1.0 : 1.0;
  // The 1-based rows that the eigenvalue routine takes.
  std::vector<std::vector<double>> rows(static_cast<std::size_t>(n) + 1,
                                        std::vector<double>(static_cast<std::size_t>(n) + 1, 0.0));
  std::vector<double*> pointers;
  double largest = 0;
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) {
      const double h = sign * f.hessian[static_cast<std::size_t>((i - 1) * n + (j - 1))];
      rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = h;
      largest = std::max(largest, std::abs(h));
    }
  for (auto& row : rows) pointers.push_back(row.data());
  std::vector<double> eigenvalues(static_cast<std::size_t>(n) + 1, 0.0);
  if (!kelvo::jacobiEigen(pointers.data(), n, eigenvalues.data(), nullptr, nullptr)) return false;
  return std::all_of(eigenvalues.begin() + 1, eigenvalues.end(),
                     [largest](double e) { return e >= -1e-9 * std::max(1.0, largest); });
}

// Programs for the smooth engines: nonlinear ones, quadratic objectives
// that are not convex (whose optimum is then a local one), and quadratic
// objectives over integers (which CBC's linear branch and bound cannot
// take).
bool needsSmoothEngine(const OptimizationModel& model, const AnalysedModel& a) {
  if (a.objective.functionClass == FunctionClass::quadratic &&
      (hasIntegers(model) || !isConvexQuadratic(model, a.objective)))
    return true;
  return a.objective.functionClass == FunctionClass::smooth ||
         std::any_of(a.constraints.begin(), a.constraints.end(), [](const FunctionForm& g) {
           return g.functionClass != FunctionClass::linear;
         });
}

// The model as a program of the smooth engines, which evaluate its
// formulas at each point they try.
SmoothProgram smoothProgramOf(const OptimizationModel& model, const AnalysedModel& a,
                              const IterationCallback& onIteration) {
  const double sign = model.maximize() ? -1.0 : 1.0;
  SmoothProgram p;
  p.variables = static_cast<std::int32_t>(model.variables().size());
  p.start = a.start;
  for (const OptimizationVariable& v : model.variables()) {
    p.lower.push_back(v.lower);
    p.upper.push_back(v.upper);
    p.integer.push_back(v.integer);
  }
  for (const OptimizationFunction& c : model.constraints()) {
    p.rowLower.push_back(c.lower);
    p.rowUpper.push_back(c.upper);
  }
  p.evaluate = [&model, &a, sign](std::int32_t function, const std::vector<double>& x) {
    const std::wstring& formula =
        function == 0 ? model.objective().formula
                      : model.constraints()[static_cast<std::size_t>(function - 1)].formula;
    FunctionForm form = model.cells() ? model.cells()->expand(function, x)
                                      : expandFunction(formula, a.variables, x);
    const double scale = function == 0 ? sign : 1.0;
    SmoothFunctionValue value{scale * form.value, std::move(form.gradient),
                              std::move(form.hessian)};
    if (scale != 1.0) {
      for (double& d : value.gradient) d *= scale;
      for (double& h : value.hessian) h *= scale;
    }
    return value;
  };
  p.onIteration = inModelSense(onIteration, sign);
  return p;
}

OptimizationResult runSmooth(const OptimizationModel& model, const AnalysedModel& a,
                             const IterationCallback& onIteration) {
  const SmoothProgram p = smoothProgramOf(model, a, onIteration);
  const ProgramSolution s = hasIntegers(model) ? solveMixedSmoothProgram(p) : solveSmoothProgram(p);
  NamedProgram named;
  named.variableNames = variableNames(model);
  named.objectiveName = model.objective().name;
  named.maximize = model.maximize();
  for (const OptimizationFunction& c : model.constraints()) named.rowNames.push_back(c.name);
  named.program.lower = p.lower;
  named.program.upper = p.upper;
  named.program.rowLower = p.rowLower;
  named.program.rowUpper = p.rowUpper;
  OptimizationResult r = describeSolution(named, s);
  // A solution of the smooth engines is a local optimum.
  if (r.status == DAGOptimize_Status_Optimal) r.status = DAGOptimize_Status_LocalOptimum;
  return r;
}

// A convex quadratic program on Clp. Its quadratic simplex can still stop
// at a bound that a variable should leave (and call the point optimal);
// such a solution, which fails its check, is replaced by Ipopt's, which is
// the optimum of a convex program and is checked in the same way.
OptimizationResult runConvexQuadratic(const OptimizationModel& model, const AnalysedModel& a,
                                      const IterationCallback& onIteration) {
  const NamedProgram named = buildProgram(model, a, onIteration);
  ProgramSolution s = solveBoundedProgram(named.program);
  if (s.outcome == ProgramOutcome::optimal &&
      !optimumFault(named, s, toleranceOf(s.engine)).empty()) {
    s = solveSmoothProgram(smoothProgramOf(model, a, onIteration));
    // Ipopt gives the constraint functions' values; the program's rows are
    // the functions less their shifts.
    for (std::size_t c = 0; c < s.rowActivities.size() && c < named.rowShift.size(); ++c)
      s.rowActivities[c] -= named.rowShift[c];
    // Ipopt gives no reduced costs; those of the program follow from its
    // duals.
    if (s.outcome == ProgramOutcome::optimal) s.reducedCosts = reducedCostsAt(named, s);
  }
  return describeSolution(named, s);
}

// The result with each element's value at the initial values.
OptimizationResult withInitialValues(OptimizationResult r, const AnalysedModel& a) {
  for (std::size_t i = 0; i < r.variables.size() && i < a.start.size(); ++i)
    r.variables[i].initialValue = a.start[i];
  for (std::size_t c = 0; c < r.constraints.size() && c < a.constraints.size(); ++c)
    r.constraints[c].initialValue = a.constraints[c].value;
  r.objective.initialValue = a.objective.value;
  r.hasInitialValues = true;
  return r;
}

}  // namespace

std::wstring optimizeStatusText(std::int32_t status) {
  switch (status) {
    case DAGOptimize_Status_Optimal: return L"Optimal solution found.";
    case DAGOptimize_Status_LocalOptimum: return L"Locally optimal solution found.";
    case DAGOptimize_Status_Stopped: return L"Stopped by request.";
    case DAGOptimize_Status_Infeasible: return L"No feasible solution found.";
    case DAGOptimize_Status_Unbounded: return L"The objective is unbounded.";
    case DAGOptimize_Status_Loaded: return L"Model loaded.";
    case DAGOptimize_Status_NotRun: return L"Not run.";
    default: return L"Unknown status.";
  }
}

OptimizationResult runProgram(const NamedProgram& named,
                              const IterationCallback& onIteration) {
  BoundedProgram program = named.program;
  program.onIteration = inModelSense(onIteration, named.maximize ? -1.0 : 1.0);
  return describeSolution(named, solveBoundedProgram(program));
}

OptimizationResult describeSolution(const NamedProgram& named, const ProgramSolution& s) {
  const BoundedProgram& program = named.program;
  OptimizationResult r;
  r.status = statusOf(s.outcome);
  r.engine = s.engine;
  r.iterations = s.iterations;
  r.subproblems = s.nodes;
  r.integerGap = s.integerGap;
  r.isInteger = s.engine == L"CBC" || s.engine == L"Bonmin";
  r.savedSolutions = s.savedSolutions;
  // The engines minimise -f for a maximum: the objective and the duals
  // change sign.
  const double sign = named.maximize ? -1.0 : 1.0;
  r.variables.reserve(named.variableNames.size());
  r.constraints.reserve(named.rowNames.size());
  for (std::size_t i = 0; i < named.variableNames.size(); ++i)
    r.variables.push_back(boundDuals({named.variableNames[i], s.values[i],
                                      sign * s.reducedCosts[i],
                                      slackOf(s.values[i], program.lower[i], program.upper[i])},
                                     s.values[i], program.lower[i], program.upper[i]));
  for (std::size_t c = 0; c < named.rowNames.size(); ++c) {
    const double shift = named.rowShift.empty() ? 0.0 : named.rowShift[c];
    const double activity = s.rowActivities[c];
    r.constraints.push_back(boundDuals(
        {named.rowNames[c], activity + shift, sign * s.duals[c],
         slackOf(activity, program.rowLower[c], program.rowUpper[c])},
        activity, program.rowLower[c], program.rowUpper[c]));
  }
  r.objective = {named.objectiveName, sign * s.objective, 0, 0};
  if (r.status == DAGOptimize_Status_Optimal) {
    const std::wstring fault = optimumFault(named, s, toleranceOf(s.engine));
    if (!fault.empty())
      throw CSolverException(kSolverErrorBadArgument, L"The engine " + s.engine +
                                                          L" reported an optimum that is none: " +
                                                          fault + L".");
  }
  if (r.status != DAGOptimize_Status_Optimal && r.status != DAGOptimize_Status_Stopped)
    r.warnings.push_back(optimizeStatusText(r.status));
  return r;
}

OptimizationResult runOptimization(const OptimizationModel& model, bool evaluateOnly,
                                   const IterationCallback& onIteration) {
  const AnalysedModel a = analyse(model);
  if (!evaluateOnly && needsSmoothEngine(model, a))
    return withInitialValues(runSmooth(model, a, onIteration), a);
  if (!evaluateOnly && a.objective.functionClass == FunctionClass::quadratic)
    return withInitialValues(runConvexQuadratic(model, a, onIteration), a);
  if (!evaluateOnly) {
    const NamedProgram named = buildProgram(model, a, onIteration);
    return withInitialValues(describeSolution(named, solveBoundedProgram(named.program)), a);
  }
  OptimizationResult r;
  r.status = DAGOptimize_Status_Optimal;
  r.engine = L"Evaluation";
  describeStart(r, model, a);
  return withInitialValues(std::move(r), a);
}

}  // namespace Corvane::DAG
