// Bounded programs over Clp (continuous) and CBC (integer).
#include "platform/engines/clp/ClpSolves.h"

#include <CbcModel.hpp>
#include <CbcEventHandler.hpp>
#include <ClpEventHandler.hpp>
#include <ClpSimplex.hpp>
#include <CoinMessageHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <OsiClpSolverInterface.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corvane::ClpEngine {
namespace {

// Clp marks a missing bound with COIN_DBL_MAX, so infinities are mapped to it and finite bounds
// pass unchanged.
double clpBound(double v) {
  if (v == std::numeric_limits<double>::infinity()) return COIN_DBL_MAX;
  if (v == -std::numeric_limits<double>::infinity()) return -COIN_DBL_MAX;
  return v;
}

std::vector<double> clpBounds(const std::vector<double>& bounds) {
  std::vector<double> out(bounds.size());
  std::transform(bounds.begin(), bounds.end(), out.begin(), clpBound);
  return out;
}

CoinPackedMatrix constraintMatrix(const BoundedProgram& p) {
  const auto m = static_cast<std::int32_t>(p.rowLower.size());
  std::vector<int> rowIndex, columnIndex;
  std::vector<double> elements;
  for (std::int32_t i = 0; i < m; ++i)
    for (std::int32_t j = 0; j < p.variables; ++j) {
      const double a = p.rows[static_cast<std::size_t>(i * p.variables + j)];
      // Zeros are left out of the sparse matrix, so a row or column of zeros leaves no trace in
      // the triplets.
      if (a == 0) continue;
      rowIndex.push_back(i);
      columnIndex.push_back(j);
      elements.push_back(a);
    }
  CoinPackedMatrix matrix(true, rowIndex.data(), columnIndex.data(), elements.data(),
                          static_cast<CoinBigIndex>(elements.size()));
  // The constructor infers the size from the largest indexes seen; setting it here keeps trailing
  // all-zero rows and columns, which the bound arrays given to loadProblem still count.
  matrix.setDimensions(m, p.variables);
  return matrix;
}

void loadInto(ClpSimplex& model, const BoundedProgram& p) {
  const std::vector<double> lower = clpBounds(p.lower), upper = clpBounds(p.upper);
  const std::vector<double> rowLower = clpBounds(p.rowLower), rowUpper = clpBounds(p.rowUpper);
  model.loadProblem(constraintMatrix(p), lower.data(), upper.data(), p.objective.data(),
                    rowLower.data(), rowUpper.data());
  if (p.hessian.empty()) return;
  // Clp reads the quadratic part as ½·xᵀHx from one triangle, column by
  // column, and mirrors it.
  std::vector<CoinBigIndex> starts(1, 0);
  std::vector<int> indexes;
  std::vector<double> values;
  // H = [[2, 1], [1, 4]] gives starts 0, 1, 3, indexes 0, 0, 1 and values 2, 1, 4. Only entries on
  // or above the diagonal are read, so H must be symmetric.
  for (std::int32_t j = 0; j < p.variables; ++j) {
    for (std::int32_t i = 0; i <= j; ++i) {
      const double h = p.hessian[static_cast<std::size_t>(i * p.variables + j)];
      if (h == 0) continue;
      indexes.push_back(i);
      values.push_back(h);
    }
    starts.push_back(static_cast<CoinBigIndex>(values.size()));
  }
  model.loadQuadraticObjective(p.variables, starts.data(), indexes.data(), values.data());
}

// Hands each simplex iteration to the program's callback.
class IterationEvents : public ClpEventHandler {
 public:
  IterationEvents(const IterationCallback& callback, double constant)
      : callback_(callback), constant_(constant) {}
  // Clp keeps a clone of the handler passed to it, so the callback is held by value.
  ClpEventHandler* clone() const override { return new IterationEvents(*this); }
  int event(Event which) override {
    if (which != endOfIteration || !callback_) return -1;
    // -1 lets Clp go on and 0 makes it stop with status 5, which outcomeOf reports as stopped. The
    // constant is added because loadInto does not give it to the model.
    return callback_(model_->numberIterations(), model_->objectiveValue() + constant_) ? 0 : -1;
  }

 private:
  IterationCallback callback_;
  double constant_;
};

// Hands each integer solution to the program's callback.
class SolutionEvents : public CbcEventHandler {
 public:
  SolutionEvents(const IterationCallback& callback, double constant)
      : callback_(callback), constant_(constant) {}
  CbcEventHandler* clone() const override { return new SolutionEvents(*this); }
  CbcAction event(CbcEvent which) override {
    // Solutions found by heuristics count as much as those found in the tree; other events pass
    // without a call.
    if ((which != solution && which != heuristicSolution) || !callback_) return noAction;
    return callback_(model_->getIterationCount(), model_->getObjValue() + constant_) ? stop
                                                                                    : noAction;
  }

 private:
  IterationCallback callback_;
  double constant_;
};

// Clp's status 3 is a run cut short by its iteration or time limit, 5 one ended by the event
// handler.
ProgramOutcome outcomeOf(int status) {
  switch (status) {
    case 0: return ProgramOutcome::optimal;
    case 1: return ProgramOutcome::infeasible;
    case 2: return ProgramOutcome::unbounded;
    case 3:
    case 5: return ProgramOutcome::stopped;
    default: return ProgramOutcome::failed;
  }
}

// Null becomes n zeros, so callers can index the result; without an integer solution the reported
// values are all 0, and only the outcome tells.
std::vector<double> copyOf(const double* values, std::int32_t n) {
  return values ? std::vector<double>(values, values + n)
                : std::vector<double>(static_cast<std::size_t>(n), 0.0);
}

// A value strictly inside the bounds where they leave room: 0 when it is,
// else the middle of two bounds or one step in from the only one.
double insideBounds(double lower, double upper) {
  // Bounds [-1, 5] give 0, [2, 6] give 4, [3, ∞) gives 6 and (-∞, -4] gives -8.
  if (lower < 0 && 0 < upper) return 0;
  if (std::isfinite(lower) && std::isfinite(upper)) return 0.5 * (lower + upper);
  if (std::isfinite(lower)) return lower + std::max(1.0, std::abs(lower));
  return upper - std::max(1.0, std::abs(upper));
}

// Clp's quadratic simplex, started with every column at a bound, stays
// there when no constraint row gives it a basis to move (it even reports
// the bound as optimal). Started from inside the bounds, each column
// superbasic, it moves to the optimum.
void startInsideBounds(ClpSimplex& model, const BoundedProgram& p) {
  double* values = model.primalColumnSolution();
  for (std::int32_t j = 0; j < p.variables; ++j) {
    const auto uj = static_cast<std::size_t>(j);
    // A fixed column has no inside, so it keeps its status.
    if (!(p.lower[uj] < p.upper[uj])) continue;
    values[j] = insideBounds(p.lower[uj], p.upper[uj]);
    model.setColumnStatus(j, ClpSimplex::superBasic);
  }
}

ProgramSolution solveContinuous(const BoundedProgram& p) {
  ClpSimplex model;
  model.setLogLevel(0);
  loadInto(model, p);
  const bool quadratic = !p.hessian.empty();
  // Runs after loadInto, since it writes into the model's own column array.
  if (quadratic) startInsideBounds(model, p);
  // Capped before the cast because a double beyond the int range has no defined conversion.
  model.setMaximumIterations(static_cast<int>(std::min(p.iterationLimit, 2e9)));
  model.setMaximumSeconds(p.timeLimitSeconds);
  IterationEvents events(p.onIteration, p.constant);
  model.passInEventHandler(&events);
  // A values pass (1) starts from the values set above.
  if (quadratic) model.primal(1);
  else model.dual();
  ProgramSolution s;
  s.engine = L"Clp";
  s.outcome = outcomeOf(model.status());
  const auto m = static_cast<std::int32_t>(p.rowLower.size());
  s.values = copyOf(model.primalColumnSolution(), p.variables);
  s.rowActivities = copyOf(model.primalRowSolution(), m);
  s.duals = copyOf(model.dualRowSolution(), m);
  s.reducedCosts = copyOf(model.dualColumnSolution(), p.variables);
  s.iterations = model.numberIterations();
  return s;
}

ProgramSolution solveInteger(const BoundedProgram& p) {
  OsiClpSolverInterface solver;
  solver.messageHandler()->setLogLevel(0);
  ClpSimplex& clp = *solver.getModelPtr();
  clp.setLogLevel(0);
  // clp is the solver's own model, so loading into it fills the solver that CbcModel is then built
  // from; the integer marks must be set before that too.
  loadInto(clp, p);
  for (std::int32_t j = 0; j < p.variables; ++j)
    if (p.integer[static_cast<std::size_t>(j)]) solver.setInteger(j);
  CbcModel model(solver);
  model.setLogLevel(0);
  model.messageHandler()->setLogLevel(0);
  model.setMaximumSeconds(p.timeLimitSeconds);
  model.setMaximumSavedSolutions(10);
  SolutionEvents events(p.onIteration, p.constant);
  model.passInEventHandler(&events);
  model.branchAndBound();
  ProgramSolution s;
  s.engine = L"CBC";
  // Proven results are tested first; an unproven run counts as stopped when it has a solution or
  // CBC reports a limit, and otherwise the outcome keeps its default.
  if (model.isProvenOptimal()) s.outcome = ProgramOutcome::optimal;
  else if (model.isProvenInfeasible()) s.outcome = ProgramOutcome::infeasible;
  else if (model.isContinuousUnbounded()) s.outcome = ProgramOutcome::unbounded;
  else if (model.bestSolution() || model.status() == 1) s.outcome = ProgramOutcome::stopped;
  const auto m = static_cast<std::int32_t>(p.rowLower.size());
  s.values = copyOf(model.bestSolution(), p.variables);
  s.rowActivities = copyOf(model.bestSolution() ? model.solver()->getRowActivity() : nullptr, m);
  // An integer optimum has no row duals or reduced costs of the kind a linear one has, so NaN
  // marks them as absent.
  s.duals.assign(static_cast<std::size_t>(m), std::numeric_limits<double>::quiet_NaN());
  s.reducedCosts.assign(static_cast<std::size_t>(p.variables),
                        std::numeric_limits<double>::quiet_NaN());
  s.iterations = model.getIterationCount();
  s.nodes = model.getNodeCount();
  const double best = model.getObjValue(), bound = model.getBestPossibleObjValue();
  // A best objective of 100 with a bound of 98 gives 0.02; the floor of 1e-10 avoids dividing by
  // zero when best is 0.
  s.integerGap = std::abs(best - bound) / std::max(1e-10, std::abs(best));
  for (int k = 0; k < model.numberSavedSolutions(); ++k)
    s.savedSolutions.push_back(copyOf(model.savedSolution(k), p.variables));
  return s;
}

double objectiveAt(const BoundedProgram& p, const std::vector<double>& x) {
  // Uses the whole of H where Clp was given one triangle: for x = (1, 2) and H = [[2, 1], [1, 4]]
  // the quadratic part is ½·(2 + 2 + 2 + 16) = 11.
  double value = p.constant;
  for (std::int32_t j = 0; j < p.variables; ++j) {
    const auto uj = static_cast<std::size_t>(j);
    value += p.objective[uj] * x[uj];
    if (p.hessian.empty()) continue;
    for (std::int32_t i = 0; i < p.variables; ++i)
      value += 0.5 * x[static_cast<std::size_t>(i)] *
               p.hessian[static_cast<std::size_t>(i * p.variables + j)] * x[uj];
  }
  return value;
}

}  // namespace

// One integer variable is enough to send the program to CBC. The objective is recomputed from the
// returned values so that it includes the constant, which loadInto leaves out of the model.
ProgramSolution solveBoundedProgram(const BoundedProgram& p) {
  const bool anyInteger = std::find(p.integer.begin(), p.integer.end(), true) != p.integer.end();
  ProgramSolution s = anyInteger ? solveInteger(p) : solveContinuous(p);
  s.objective = objectiveAt(p, s.values);
  return s;
}

}  // namespace Corvane::ClpEngine
