// Smooth programs with integer variables: Bonmin's branch and bound over
// Ipopt's continuous relaxations (exact for convex programs, a heuristic
// otherwise).
#include "platform/engines/ipopt/IpoptSolves.h"

#include "platform/engines/ipopt/SmoothEvaluation.h"

#include <BonBonminSetup.hpp>
#include <BonCbc.hpp>
#include <BonTMINLP.hpp>

#include <exception>

namespace Corvane::IpoptEngine {
namespace {

using Ipopt::Index;
using Ipopt::Number;

// Adds to the inherited callbacks what Bonmin asks about integrality, linearity and the final
// point. It refers to the program without copying it, so the program must outlive it.
class SmoothTMINLP : public SmoothCallbacks<Bonmin::TMINLP> {
 public:
  explicit SmoothTMINLP(const SmoothProgram& p) : SmoothCallbacks(p), program_(p) {}

  // Starts as an error, so that a run which never reaches finalize_solution comes out as failed.
  SolverReturn status = MINLP_ERROR;

  bool get_variables_types(Index n, VariableType* types) override {
    for (Index j = 0; j < n; ++j)
      types[j] = program_.integer[static_cast<std::size_t>(j)] ? INTEGER : CONTINUOUS;
    return true;
  }
  bool get_variables_linearity(Index n, Ipopt::TNLP::LinearityType* types) override {
    // Calling a linear variable nonlinear costs at most a shortcut; the reverse would be a false
    // promise to the solver.
    for (Index j = 0; j < n; ++j) types[j] = Ipopt::TNLP::NON_LINEAR;
    return true;
  }
  bool get_constraints_linearity(Index m, Ipopt::TNLP::LinearityType* types) override {
    for (Index i = 0; i < m; ++i) types[i] = Ipopt::TNLP::NON_LINEAR;
    return true;
  }
  void finalize_solution(SolverReturn result, Index, const Number* x, Number objective) override {
    status = result;
    // With no row values passed, finish evaluates the rows itself at x; with no multipliers, the
    // duals end up as NaN.
    if (x) e.finish(x, nullptr, nullptr, objective);
  }
  const BranchingInfo* branchingInfo() const override { return nullptr; }
  const SosInfo* sosConstraints() const override { return nullptr; }

 private:
  const SmoothProgram& program_;
};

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
  SmoothTMINLP* raw = new SmoothTMINLP(program);
  // The smart pointer owns the object; raw stays beside it to reach e and status, and is valid
  // only while problem holds it.
  Ipopt::SmartPtr<Bonmin::TMINLP> problem = raw;
  Bonmin::BonminSetup bonmin;
  // This makes the options that the next lines set, and initialize reads them, so the settings
  // belong between the two calls.
  bonmin.initializeOptionsAndJournalist();
  bonmin.options()->SetStringValue("bonmin.algorithm", "B-BB");
  bonmin.options()->SetIntegerValue("bonmin.bb_log_level", 0);
  bonmin.options()->SetIntegerValue("bonmin.nlp_log_level", 0);
  bonmin.options()->SetIntegerValue("print_level", 0);
  bonmin.options()->SetStringValue("sb", "yes");
  bonmin.options()->SetIntegerValue("max_iter", static_cast<Index>(program.iterationLimit));
  bonmin.initialize(problem);
  Bonmin::Bab branchAndBound;
  branchAndBound(bonmin);
  // An exception from evaluating the program was held back while the solver ran and goes on to the
  // caller here, before any result is built.
  if (raw->e.failure) std::rethrow_exception(raw->e.failure);
  ProgramSolution s = raw->e.result(outcomeOf(raw->status), L"Bonmin");
  s.nodes = branchAndBound.numNodes();
  s.iterations = branchAndBound.iterationCount();
  return s;
}

}  // namespace Corvane::IpoptEngine
