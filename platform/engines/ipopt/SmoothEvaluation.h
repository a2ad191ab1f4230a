#pragma once
// The functions of a smooth program as Ipopt's interfaces ask for them: a
// dense Jacobian and the lower triangle of a dense Hessian of the
// Lagrangian, the functions evaluated once per new point. Shared by the
// continuous (Ipopt) and the mixed-integer (Bonmin) solves.

#include "platform/brennix/solvers/SmoothProgram.h"

#include <IpTNLP.hpp>

#include <exception>
#include <vector>

namespace Corvane::IpoptEngine {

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

// The function callbacks of Ipopt's TNLP and of Bonmin's TMINLP (whose
// signatures are the same) over one evaluation.
template <class Interface>
class SmoothCallbacks : public Interface {
 public:
  using Index = Ipopt::Index;
  using Number = Ipopt::Number;

  explicit SmoothCallbacks(const SmoothProgram& p) : e(p) {}

  SmoothEvaluation e;

  bool get_nlp_info(Index& n, Index& m, Index& nnzJac, Index& nnzHess,
                    Ipopt::TNLP::IndexStyleEnum& style) override {
    e.info(n, m, nnzJac, nnzHess);
    style = Ipopt::TNLP::C_STYLE;
    return true;
  }
  bool get_bounds_info(Index, Number* xL, Number* xU, Index, Number* gL, Number* gU) override {
    e.bounds(xL, xU, gL, gU);
    return true;
  }
  bool get_starting_point(Index, bool initX, Number* x, bool, Number*, Number*, Index, bool,
                          Number*) override {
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
  bool eval_jac_g(Index, const Number* x, bool newX, Index, Index, Index* rows, Index* cols,
                  Number* values) override {
    return e.jacobian(x, newX, rows, cols, values);
  }
  bool eval_h(Index, const Number* x, bool newX, Number objFactor, Index, const Number* lambda,
              bool, Index, Index* rows, Index* cols, Number* values) override {
    return e.hessian(x, newX, objFactor, lambda, rows, cols, values);
  }
};

}  // namespace Corvane::IpoptEngine
