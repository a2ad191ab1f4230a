#pragma once
// The functions of a smooth program as Ipopt's interfaces ask for them: a
// dense Jacobian and the lower triangle of a dense Hessian of the
// Lagrangian, the functions evaluated once per new point. Shared by the
// continuous (Ipopt) and the mixed-integer (Bonmin) solves.

#include "platform/brennix/solvers/SmoothProgram.h"

#include <IpTNLP.hpp>

#include <exception>
#include <vector>

namespace Corvane {

class SmoothEvaluation {
 public:
  using Index = Ipopt::Index;
  using Number = Ipopt::Number;

  explicit SmoothEvaluation(const SmoothProgram& p)
      : p_(p), n_(p.variables), m_(static_cast<Index>(p.rowLower.size())) {}

  ProgramSolution solution;
  std::exception_ptr failure;

  void info(Index& n, Index& m, Index& nnzJac, Index& nnzHess) const;
  void bounds(Number* xL, Number* xU, Number* gL, Number* gU) const;
  void start(bool initX, Number* x) const;
  bool f(const Number* x, bool newX, Number& value);
  bool gradient(const Number* x, bool newX, Number* grad);
  bool g(const Number* x, bool newX, Number* values);
  bool jacobian(const Number* x, bool newX, Index* rows, Index* cols, Number* values);
  bool hessian(const Number* x, bool newX, Number objFactor, const Number* lambda, Index* rows,
               Index* cols, Number* values);
  // The point, its row activities (evaluated here when g is null), the
  // rows' duals (the negatives of the multipliers of min f + λ·g; none
  // without multipliers) and objective.
  void finish(const Number* x, const Number* g, const Number* lambda, Number objective);
  // The solution of a run that ended with that outcome by engine.
  ProgramSolution result(ProgramOutcome outcome, const wchar_t* engine) const;
  const IterationCallback& onIteration() const { return p_.onIteration; }

 private:
  bool at(const Number* x, bool newX);

  const SmoothProgram& p_;
  Index n_;
  Index m_;
  std::vector<SmoothFunctionValue> values_;
};

}  // namespace Corvane
