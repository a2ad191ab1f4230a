#include "platform/brennix/solvers/OptimumCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Corvane {
namespace {

// The tolerance for a bound or a value of that size.
double scaled(double tolerance, double size) {
  return tolerance * std::max(1.0, std::isfinite(size) ? std::abs(size) : 1.0);
}

bool below(double value, double lower, double tolerance) {
  return value < lower - scaled(tolerance, lower);
}

bool above(double value, double upper, double tolerance) {
  return value > upper + scaled(tolerance, upper);
}

bool atBound(double value, double bound, double tolerance) {
  return std::isfinite(bound) && std::abs(value - bound) <= scaled(tolerance, bound);
}

std::wstring number(double value) {
  wchar_t text[32];
  std::swprintf(text, 32, L"%.9g", value);
  return text;
}

// Whether a multiplier of a variable or row at value within [lower, upper]
// has the sign that optimality asks for (the program minimises).
bool multiplierFits(double multiplier, double value, double lower, double upper,
                    double valueTolerance, double multiplierTolerance) {
  const bool atLower = atBound(value, lower, valueTolerance);
  const bool atUpper = atBound(value, upper, valueTolerance);
  if (atLower && atUpper) return true;
  if (atLower) return multiplier >= -multiplierTolerance;
  if (atUpper) return multiplier <= multiplierTolerance;
  return std::abs(multiplier) <= multiplierTolerance;
}

// The activity of row i at the solution: A·x where the program has its
// rows, else the engine's (the smooth engines' constraint values).
double rowActivity(const NamedProgram& named, const ProgramSolution& s, std::size_t i) {
  const BoundedProgram& p = named.program;
  const std::size_t n = named.variableNames.size();
  if (p.rows.size() != n * named.rowNames.size()) return s.rowActivities[i];
  double activity = 0;
  for (std::size_t j = 0; j < n; ++j) activity += p.rows[i * n + j] * s.values[j];
  return activity;
}

std::wstring feasibilityFault(const NamedProgram& named, const ProgramSolution& s,
                              double tolerance) {
  const BoundedProgram& p = named.program;
  for (std::size_t j = 0; j < named.variableNames.size(); ++j) {
    const double x = s.values[j];
    if (!std::isfinite(x) || below(x, p.lower[j], tolerance) || above(x, p.upper[j], tolerance))
      return L"the variable " + named.variableNames[j] + L" at " + number(x) +
             L" is outside its bounds";
    if (j < p.integer.size() && p.integer[j] && std::abs(x - std::round(x)) > tolerance)
      return L"the integer variable " + named.variableNames[j] + L" is " + number(x);
  }
  for (std::size_t i = 0; i < named.rowNames.size(); ++i) {
    const double activity = rowActivity(named, s, i);
    if (!std::isfinite(activity) || below(activity, p.rowLower[i], tolerance) ||
        above(activity, p.rowUpper[i], tolerance))
      return L"the constraint " + named.rowNames[i] + L" is not met";
  }
  return {};
}

// The optimality conditions of a continuous program with its objective.
std::wstring stationarityFault(const NamedProgram& named, const ProgramSolution& s,
                               double tolerance) {
  const BoundedProgram& p = named.program;
  const std::size_t n = named.variableNames.size(), m = named.rowNames.size();
  // The tolerance of the multipliers is relative to the largest of them and
  // of the terms that make up a reduced cost.
  const std::vector<double> reduced = reducedCostsAt(named, s);
  double size = 0;
  for (std::size_t j = 0; j < n; ++j) {
    double terms = std::abs(reduced[j]);
    for (std::size_t i = 0; i < m; ++i) terms += std::abs(p.rows[i * n + j] * s.duals[i]);
    size = std::max(size, terms);
  }
  for (std::size_t i = 0; i < m; ++i) size = std::max(size, std::abs(s.duals[i]));
  const double multiplierTolerance = scaled(tolerance, size);
  for (std::size_t j = 0; j < n; ++j)
    if (!multiplierFits(reduced[j], s.values[j], p.lower[j], p.upper[j], tolerance,
                        multiplierTolerance))
      return L"the objective still falls along the variable " + named.variableNames[j] +
             L" (reduced cost " + number(reduced[j]) + L")";
  for (std::size_t i = 0; i < m; ++i)
    if (!multiplierFits(s.duals[i], rowActivity(named, s, i), p.rowLower[i], p.rowUpper[i],
                        tolerance, multiplierTolerance))
      return L"the dual value " + number(s.duals[i]) + L" of the constraint " +
             named.rowNames[i] + L" has the wrong sign";
  return {};
}

bool allFinite(const std::vector<double>& values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

std::vector<double> reducedCostsAt(const NamedProgram& named, const ProgramSolution& solution) {
  const BoundedProgram& p = named.program;
  const std::size_t n = named.variableNames.size(), m = named.rowNames.size();
  std::vector<double> reduced(p.objective.begin(), p.objective.end());
  for (std::size_t j = 0; j < n; ++j) {
    if (!p.hessian.empty())
      for (std::size_t k = 0; k < n; ++k) reduced[j] += p.hessian[j * n + k] * solution.values[k];
    for (std::size_t i = 0; i < m; ++i) reduced[j] -= p.rows[i * n + j] * solution.duals[i];
  }
  return reduced;
}

std::wstring optimumFault(const NamedProgram& named, const ProgramSolution& solution,
                          double tolerance) {
  std::wstring fault = feasibilityFault(named, solution, tolerance);
  const BoundedProgram& p = named.program;
  const bool objectiveKnown = p.objective.size() == named.variableNames.size() &&
                              p.rows.size() == named.variableNames.size() * named.rowNames.size();
  // The reduced costs come from the gradient, so the rows' duals are all
  // that the engine must give (CBC gives none).
  if (fault.empty() && objectiveKnown && solution.duals.size() == named.rowNames.size() &&
      allFinite(solution.duals))
    fault = stationarityFault(named, solution, tolerance);
  return fault;
}

}  // namespace Corvane
