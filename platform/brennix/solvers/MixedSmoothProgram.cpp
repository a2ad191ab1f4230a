// Smooth programs with integer variables: Bonmin's branch and bound over
// Ipopt's continuous relaxations (exact for convex programs, a heuristic
// otherwise).
#include "platform/brennix/solvers/SmoothProgram.h"

#include "platform/brennix/solvers/SmoothEvaluation.h"

#include <BonBonminSetup.hpp>
#include <BonCbc.hpp>
#include <BonTMINLP.hpp>

#include <exception>

namespace Corvane {
namespace {

using Ipopt::Index;
using Ipopt::Number;

// Presents a smooth program to Bonmin through its callback interface. Function values,
// derivatives, bounds and the starting point come from the shared evaluation object; this class
// adds the variable types, the linearity answers and the final status.
class SmoothTMINLP : public Bonmin::TMINLP {
 public:
  explicit SmoothTMINLP(const SmoothProgram& p) : e(p), program_(p) {}

  SmoothEvaluation e;
  // Starts as an error, so a run that never reaches finalize_solution is reported as failed.
  SolverReturn status = MINLP_ERROR;

  bool get_variables_types(Index n, VariableType* types) override {
    for (Index j = 0; j < n; ++j) types[j] = program_.integer[static_cast<std::size_t>(j)] ? INTEGER : CONTINUOUS;
    return true;
  }
  bool get_variables_linearity(Index n, Ipopt::TNLP::LinearityType* types) override {
    // The functions are not inspected for linearity, and NON_LINEAR is the answer that claims
    // nothing about them.
    for (Index j = 0; j < n; ++j) types[j] = Ipopt::TNLP::NON_LINEAR;
    return true;
  }
  bool get_constraints_linearity(Index m, Ipopt::TNLP::LinearityType* types) override {
    for (Index i = 0; i < m; ++i) types[i] = Ipopt::TNLP::NON_LINEAR;
    return true;
  }
  bool get_nlp_info(Index& n, Index& m, Index& nnzJac, Index& nnzHess,
                    Ipopt::TNLP::IndexStyleEnum& style) override {
    e.info(n, m, nnzJac, nnzHess);
    // C_STYLE tells the solver that row and column indices of the derivative entries count from 0.
    style = Ipopt::TNLP::C_STYLE;
    return true;
  }
  bool get_bounds_info(Index, Number* xL, Number* xU, Index, Number* gL, Number* gU) override {
    e.bounds(xL, xU, gL, gU);
    return true;
  }
  bool get_starting_point(Index, bool initX, Number* x, bool, Number*, Number*, Index, bool,
                          Number*) override {
    // Only the point x is filled; the multiplier arrays are left alone.
    e.start(initX, x);
    return true;
  }
  bool eval_f(Index, const Number* x, bool newX, Number& f) override { return e.f(x, newX, f); }
  bool eval_grad_f(Index, const Number* x, bool newX, Number* grad) override {
    return e.gradient(x, newX, grad);
  }
  bool eval_g(Index, const Number* x, bool newX, Index, Number* g) override {
    return e.g(x, newX, g);
  }
  // By Ipopt's convention a null values array asks for the sparsity pattern, otherwise for the
  // numbers; both kinds of call are forwarded, here and in eval_h.
  bool eval_jac_g(Index, const Number* x, bool newX, Index, Index, Index* rows, Index* cols,
                  Number* values) override {
    return e.jacobian(x, newX, rows, cols, values);
  }
  bool eval_h(Index, const Number* x, bool newX, Number objFactor, Index, const Number* lambda,
              bool, Index, Index* rows, Index* cols, Number* values) override {
    return e.hessian(x, newX, objFactor, lambda, rows, cols, values);
  }
  void finalize_solution(SolverReturn result, Index, const Number* x, Number objective) override {
    status = result;
    // x can be null when there is no solution, and then only the status is kept. Bonmin hands over
    // just the point and its objective, hence the two null arguments.
    if (x) e.finish(x, nullptr, nullptr, objective);
  }
  // Null means that no branching priorities are given, and below, no special ordered sets.
  const BranchingInfo* branchingInfo() const override { return nullptr; }
  const SosInfo* sosConstraints() const override { return nullptr; }

 private:
  // Held by reference, so the program must outlive this object.
  const SmoothProgram& program_;
};

// Reaching a limit and a user interrupt both count as stopped; statuses not listed, MINLP_ERROR
// among them, become failed.
ProgramOutcome outcomeOf(Bonmin::TMINLP::SolverReturn status) {
  switch (status) {
    case Bonmin::TMINLP::SUCCESS: return ProgramOutcome::optimal;
    case Bonmin::TMINLP::INFEASIBLE: return ProgramOutcome::infeasible;
    case Bonmin::TMINLP::CONTINUOUS_UNBOUNDED: return ProgramOutcome::unbounded;
    case Bonmin::TMINLP::LIMIT_EXCEEDED:
    case Bonmin::TMINLP::USER_INTERRUPT: return ProgramOutcome::stopped;
    default: return ProgramOutcome::failed;
  }
}

}  // namespace

ProgramSolution solveMixedSmoothProgram(const SmoothProgram& program) {
  // The smart pointer owns the object by reference count, so raw must not be deleted. It is kept
  // to read the evaluation and status, which the base type does not offer.
  SmoothTMINLP* raw = new SmoothTMINLP(program);
  Ipopt::SmartPtr<Bonmin::TMINLP> problem = raw;
  Bonmin::BonminSetup bonmin;
  bonmin.initializeOptionsAndJournalist();
  // B-BB selects branch and bound on nonlinear relaxations. The options are set before initialize,
  // which reads them to build the algorithm.
  bonmin.options()->SetStringValue("bonmin.algorithm", "B-BB");
  bonmin.options()->SetIntegerValue("bonmin.bb_log_level", 0);
  bonmin.options()->SetIntegerValue("bonmin.nlp_log_level", 0);
  bonmin.options()->SetIntegerValue("print_level", 0);
  bonmin.options()->SetStringValue("sb", "yes");
  // This is Ipopt's limit for each continuous solve, not for the sum over the tree.
  bonmin.options()->SetIntegerValue("max_iter", static_cast<Index>(program.iterationLimit));
  bonmin.initialize(problem);
  Bonmin::Bab branchAndBound;
  branchAndBound(bonmin);
  // An exception kept during evaluation is thrown again once Bonmin has returned, ahead of
  // building a result, so it is not reported as an ordinary outcome.
  if (raw->e.failure) std::rethrow_exception(raw->e.failure);
  ProgramSolution s = raw->e.result(outcomeOf(raw->status), L"Bonmin");
  // Both counts belong to the tree search, so they are added after the result is built.
  s.nodes = branchAndBound.numNodes();
  s.iterations = branchAndBound.iterationCount();
  return s;
}

}  // namespace Corvane
