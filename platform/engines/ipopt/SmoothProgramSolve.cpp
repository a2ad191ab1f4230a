/*
 * Runs Ipopt on a smooth program. The solve wraps the program in a TNLP adapter whose function
 * callbacks come from the shared template, to which this code adds the per-iteration hook and the
 * hand-over of the final point. Both write into the adapter's evaluation object, and the solution
 * is taken from there once the run has ended and Ipopt's status has been mapped to an outcome.
 */
#include "platform/engines/ipopt/IpoptSolves.h"

#include "platform/engines/ipopt/SmoothEvaluation.h"

#include <IpIpoptApplication.hpp>
#include <IpTNLP.hpp>

#include <exception>

namespace Corvane::IpoptEngine {
namespace {

using Ipopt::Index;
using Ipopt::Number;

// The program as Ipopt's TNLP.
class SmoothTNLP : public SmoothCallbacks<Ipopt::TNLP> {
 public:
  explicit SmoothTNLP(const SmoothProgram& p) : SmoothCallbacks(p) {}

  bool intermediate_callback(Ipopt::AlgorithmMode, Index iteration, Number objective, Number,
                             Number, Number, Number, Number, Number, Number, Index,
                             const Ipopt::IpoptData*, Ipopt::IpoptCalculatedQuantities*) override {
    e.solution.iterations = iteration;
    // The program's callback answers true to stop. The negation turns that into the false on which
    // Ipopt ends with User_Requested_Stop, mapped below to stopped; without a callback the run
    // goes on.
    return !(e.onIteration() && e.onIteration()(iteration, objective));
  }
  void finalize_solution(Ipopt::SolverReturn, Index, const Number* x, const Number*,
                         const Number*, Index, const Number* g, const Number* lambda,
                         Number objective, const Ipopt::IpoptData*,
                         Ipopt::IpoptCalculatedQuantities*) override {
    e.finish(x, g, lambda, objective);
  }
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
  // The counted pointer keeps the adapter alive after OptimizeTNLP drops its own reference, since
  // the evaluation inside is still read below.
  Ipopt::SmartPtr<SmoothTNLP> problem = new SmoothTNLP(program);
  Ipopt::SmartPtr<Ipopt::IpoptApplication> app = IpoptApplicationFactory();
  app->Options()->SetIntegerValue("print_level", 0);
  app->Options()->SetStringValue("sb", "yes");
  app->Options()->SetIntegerValue("max_iter", static_cast<Index>(program.iterationLimit));
  if (app->Initialize() != Ipopt::Solve_Succeeded)
    return ProgramSolution{};
  const Ipopt::ApplicationReturnStatus status = app->OptimizeTNLP(Ipopt::GetRawPtr(problem));
  // Comes before the status is used, so that a kept exception reaches the caller in place of an
  // outcome.
  if (problem->e.failure) std::rethrow_exception(problem->e.failure);
  return problem->e.result(outcomeOf(status), L"Ipopt");
}

}  // namespace Corvane::IpoptEngine
