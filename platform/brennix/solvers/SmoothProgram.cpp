/*
 * Solves a smooth program with Ipopt, which drives the run by calling back into an adapter object.
 * It asks for sizes, bounds and a start point, then repeatedly for values and derivatives, which
 * are served from one cache of function values that is refilled when the point changes. At the end
 * the adapter stores the final point, and solveSmoothProgram adds the outcome and the engine's
 * name. An exception thrown during an evaluation is held in the adapter while Ipopt winds up, and
 * is rethrown after the run.
 */
#include "platform/brennix/solvers/SmoothProgram.h"

#include <IpIpoptApplication.hpp>
#include <IpTNLP.hpp>

#include <exception>
#include <limits>

namespace Corvane {
namespace {

using Ipopt::Index;
using Ipopt::Number;

// The program as Ipopt's TNLP: a dense Jacobian and the lower triangle of
// a dense Hessian of the Lagrangian; the functions are evaluated once per
// new point.
class SmoothTNLP : public Ipopt::TNLP {
 public:
  explicit SmoothTNLP(const SmoothProgram& p) : p_(p), n_(p.variables), m_(static_cast<Index>(p.rowLower.size())) {}

  ProgramSolution solution;
  std::exception_ptr failure;

  bool get_nlp_info(Index& n, Index& m, Index& nnzJac, Index& nnzHess,
                    IndexStyleEnum& style) override {
    n = n_;
    m = m_;
    // With 3 variables and 2 rows this gives 6 Jacobian and 6 Hessian entries; eval_jac_g and
    // eval_h must fill exactly these counts.
    nnzJac = n_ * m_;
    nnzHess = n_ * (n_ + 1) / 2;
    style = C_STYLE;
    return true;
  }

  bool get_bounds_info(Index, Number* xL, Number* xU, Index, Number* gL, Number* gU) override {
    for (Index j = 0; j < n_; ++j) {
      xL[j] = bound(p_.lower[j]);
      xU[j] = bound(p_.upper[j]);
    }
    for (Index i = 0; i < m_; ++i) {
      gL[i] = bound(p_.rowLower[i]);
      gU[i] = bound(p_.rowUpper[i]);
    }
    return true;
  }

  bool get_starting_point(Index, bool initX, Number* x, bool, Number*, Number*, Index, bool,
                          Number*) override {
    if (initX)
      for (Index j = 0; j < n_; ++j) x[j] = p_.start[j];
    return true;
  }

  bool eval_f(Index, const Number* x, bool newX, Number& f) override {
    if (!at(x, newX)) return false;
    f = values_[0].value;
    return true;
  }

  bool eval_grad_f(Index, const Number* x, bool newX, Number* grad) override {
    if (!at(x, newX)) return false;
    for (Index j = 0; j < n_; ++j) grad[j] = values_[0].gradient[j];
    return true;
  }

  bool eval_g(Index, const Number* x, bool newX, Index, Number* g) override {
    if (!at(x, newX)) return false;
    // Slot 0 of values_ is the objective, so row i is found at i + 1.
    for (Index i = 0; i < m_; ++i) g[i] = values_[i + 1].value;
    return true;
  }

  bool eval_jac_g(Index, const Number* x, bool newX, Index, Index, Index* rows, Index* cols,
                  Number* values) override {
    // Ipopt passes null values when it wants the positions and not the numbers; x is not to be
    // read then, so this branch comes before at().
    if (!values) {
      for (Index i = 0, k = 0; i < m_; ++i)
        for (Index j = 0; j < n_; ++j, ++k) {
          rows[k] = i;
          cols[k] = j;
        }
      return true;
    }
    if (!at(x, newX)) return false;
    for (Index i = 0, k = 0; i < m_; ++i)
      for (Index j = 0; j < n_; ++j, ++k) values[k] = values_[i + 1].gradient[j];
    return true;
  }

  bool eval_h(Index, const Number* x, bool newX, Number objFactor, Index, const Number* lambda,
              bool, Index, Index* rows, Index* cols, Number* values) override {
    if (!values) {
      for (Index i = 0, k = 0; i < n_; ++i)
        for (Index j = 0; j <= i; ++j, ++k) {
          rows[k] = i;
          cols[k] = j;
        }
      return true;
    }
    if (!at(x, newX)) return false;
    // Entries run (0,0), (1,0), (1,1), (2,0), (2,1), so (2,1) is entry 4, in the same order as the
    // positions above. Each is objFactor times the objective's second derivative plus each row's,
    // weighted by its multiplier.
    for (Index i = 0, k = 0; i < n_; ++i)
      for (Index j = 0; j <= i; ++j, ++k) {
        double h = objFactor * values_[0].hessian[i * n_ + j];
        for (Index c = 0; c < m_; ++c) h += lambda[c] * values_[c + 1].hessian[i * n_ + j];
        values[k] = h;
      }
    return true;
  }

  bool intermediate_callback(Ipopt::AlgorithmMode, Index iteration, Number objective, Number, Number,
                             Number, Number, Number, Number, Number, Index,
                             const Ipopt::IpoptData*, Ipopt::IpoptCalculatedQuantities*) override {
    solution.iterations = iteration;
    // Ipopt stops when this returns false, so a callback that returns true ends the run with
    // User_Requested_Stop, which outcomeOf maps to stopped.
    return !(p_.onIteration && p_.onIteration(iteration, objective));
  }

  void finalize_solution(Ipopt::SolverReturn, Index, const Number* x, const Number*,
                         const Number*, Index, const Number* g, const Number* lambda,
                         Number objective, const Ipopt::IpoptData*,
                         Ipopt::IpoptCalculatedQuantities*) override {
    solution.values.assign(x, x + n_);
    solution.rowActivities.assign(g, g + m_);
    // Ipopt's multipliers are those of min f + λ·g; the duals of the rows
    // are their negatives.
    solution.duals.clear();
    for (Index i = 0; i < m_; ++i) solution.duals.push_back(-lambda[i]);
    // NaN marks the reduced costs as not supplied by this run; the bound multipliers Ipopt passes
    // are not used.
    solution.reducedCosts.assign(static_cast<std::size_t>(n_), std::numeric_limits<double>::quiet_NaN());
    solution.objective = objective;
  }

 private:
  // Ipopt by default treats a bound of size 1e19 or more as absent, so an infinite one becomes
  // 2e19, beyond that threshold.
  static Number bound(double v) {
    return v == std::numeric_limits<double>::infinity()    ? 2e19
           : v == -std::numeric_limits<double>::infinity() ? -2e19
                                                           : v;
  }

  // The functions at x, evaluated when the point is new; false (and the
  // failure kept) when an evaluation throws or is not finite.
  bool at(const Number* x, bool newX) {
    // An empty cache forces an evaluation even when Ipopt reports an old point, as after a failed
    // one.
    if (!newX && !values_.empty()) return true;
    values_.clear();
    try {
      const std::vector<double> point(x, x + n_);
      for (Index f = 0; f <= m_; ++f) values_.push_back(p_.evaluate(f, point));
    } catch (...) {
      // Clearing the cache drops a partly filled set of functions. The failure is not reset later,
      // so the run ends with this exception even if Ipopt recovers by trying another point.
      failure = std::current_exception();
      values_.clear();
      return false;
    }
    return true;
  }

  const SmoothProgram& p_;
  Index n_;
  Index m_;
  std::vector<SmoothFunctionValue> values_;
};

ProgramOutcome outcomeOf(Ipopt::ApplicationReturnStatus status) {
  switch (status) {
    case Ipopt::Solve_Succeeded:
    case Ipopt::Solved_To_Acceptable_Level:
      return ProgramOutcome::optimal;
    case Ipopt::Infeasible_Problem_Detected:
      return ProgramOutcome::infeasible;
    case Ipopt::Diverging_Iterates:
      return ProgramOutcome::unbounded;
    case Ipopt::User_Requested_Stop:
    case Ipopt::Maximum_Iterations_Exceeded:
    case Ipopt::Maximum_CpuTime_Exceeded:
      return ProgramOutcome::stopped;
    default:
      return ProgramOutcome::failed;
  }
}

}  // namespace

ProgramSolution solveSmoothProgram(const SmoothProgram& program) {
  // The smart pointer keeps the adapter alive past OptimizeTNLP, since its failure and solution
  // are read afterwards.
  Ipopt::SmartPtr<SmoothTNLP> problem = new SmoothTNLP(program);
  Ipopt::SmartPtr<Ipopt::IpoptApplication> app = IpoptApplicationFactory();
  app->Options()->SetIntegerValue("print_level", 0);
  app->Options()->SetStringValue("sb", "yes");
  app->Options()->SetIntegerValue("max_iter", static_cast<Index>(program.iterationLimit));
  if (app->Initialize() != Ipopt::Solve_Succeeded)
    return ProgramSolution{};
  const Ipopt::ApplicationReturnStatus status = app->OptimizeTNLP(Ipopt::GetRawPtr(problem));
  if (problem->failure) std::rethrow_exception(problem->failure);
  ProgramSolution s = problem->solution;
  s.outcome = outcomeOf(status);
  s.engine = L"Ipopt";
  // If Ipopt ended without calling finalize_solution, the result falls back to the start point;
  // the resizes then fill activities, duals and reduced costs with NaN, and change nothing when
  // the vectors are already full.
  if (s.values.empty()) s.values = program.start;
  s.rowActivities.resize(program.rowLower.size(), std::numeric_limits<double>::quiet_NaN());
  s.duals.resize(program.rowLower.size(), std::numeric_limits<double>::quiet_NaN());
  s.reducedCosts.resize(static_cast<std::size_t>(program.variables), std::numeric_limits<double>::quiet_NaN());
  return s;
}

}  // namespace Corvane
