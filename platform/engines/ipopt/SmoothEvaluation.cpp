/*
 * Answers a solver's calls for sizes, bounds, values and derivatives from one cache. In values_,
 * index 0 is the objective and i + 1 is row i; at fills it for a point, and the callbacks copy out
 * of it. When an evaluation throws, the exception is kept in failure and the callback returns
 * false. finish stores the solver's last point in solution, and result then completes a copy of
 * it.
 */
#include "platform/engines/ipopt/SmoothEvaluation.h"

#include <algorithm>
#include <limits>

namespace Corvane::IpoptEngine {
namespace {

// Ipopt by default takes bounds of magnitude 1e19 and more as absent, so 2e19 stands for infinity.
Ipopt::Number bound(double v) {
  return v == std::numeric_limits<double>::infinity()    ? 2e19
         : v == -std::numeric_limits<double>::infinity() ? -2e19
                                                         : v;
}

}  // namespace

void SmoothEvaluation::info(Index& n, Index& m, Index& nnzJac, Index& nnzHess) const {
  n = n_;
  m = m_;
  // Both matrices are dense: 3 variables and 2 rows give 6 Jacobian entries and 3 * 4 / 2 = 6 for
  // the Hessian's lower triangle. The loops of jacobian and hessian must fill exactly these
  // counts.
  nnzJac = n_ * m_;
  nnzHess = n_ * (n_ + 1) / 2;
}

void SmoothEvaluation::bounds(Number* xL, Number* xU, Number* gL, Number* gU) const {
  for (Index j = 0; j < n_; ++j) {
    xL[j] = bound(p_.lower[j]);
    xU[j] = bound(p_.upper[j]);
  }
  for (Index i = 0; i < m_; ++i) {
    gL[i] = bound(p_.rowLower[i]);
    gU[i] = bound(p_.rowUpper[i]);
  }
}

void SmoothEvaluation::start(bool initX, Number* x) const {
  if (initX)
    for (Index j = 0; j < n_; ++j) x[j] = p_.start[j];
}

bool SmoothEvaluation::f(const Number* x, bool newX, Number& value) {
  if (!at(x, newX)) return false;
  value = values_[0].value;
  return true;
}

bool SmoothEvaluation::gradient(const Number* x, bool newX, Number* grad) {
  if (!at(x, newX)) return false;
  for (Index j = 0; j < n_; ++j) grad[j] = values_[0].gradient[j];
  return true;
}

bool SmoothEvaluation::g(const Number* x, bool newX, Number* values) {
  if (!at(x, newX)) return false;
  for (Index i = 0; i < m_; ++i) values[i] = values_[i + 1].value;
  return true;
}

bool SmoothEvaluation::jacobian(const Number* x, bool newX, Index* rows, Index* cols,
                                Number* values) {
  // Null values ask for the positions alone; the numbers must later come in the same row-by-row
  // order.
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

bool SmoothEvaluation::hessian(const Number* x, bool newX, Number objFactor, const Number* lambda,
                               Index* rows, Index* cols, Number* values) {
  if (!values) {
    // Lower triangle by rows: (0,0), (1,0), (1,1), (2,0) and so on.
    for (Index i = 0, k = 0; i < n_; ++i)
      for (Index j = 0; j <= i; ++j, ++k) {
        rows[k] = i;
        cols[k] = j;
      }
    return true;
  }
  if (!at(x, newX)) return false;
  for (Index i = 0, k = 0; i < n_; ++i)
    for (Index j = 0; j <= i; ++j, ++k) {
      // The Hessian of the Lagrangian: the scaled objective's plus each row's times its
      // multiplier, read from full n_ by n_ matrices stored by rows.
      double h = objFactor * values_[0].hessian[i * n_ + j];
      for (Index c = 0; c < m_; ++c) h += lambda[c] * values_[c + 1].hessian[i * n_ + j];
      values[k] = h;
    }
  return true;
}

void SmoothEvaluation::finish(const Number* x, const Number* g, const Number* lambda,
                              Number objective) {
  // Ipopt searches within bounds relaxed by a little and hands back its
  // point moved onto the bounds, but the functions' values of the relaxed
  // point: a point on a bound has them taken again there, as a user reads
  // them (x = 0 beside f(0), not f(-1e-8)); where that fails the engine's
  // own stay.
  solution.values.assign(x, x + n_);
  bool onBound = false;
  for (Index j = 0; j < n_; ++j) {
    double& v = solution.values[static_cast<std::size_t>(j)];
    // std::clamp requires lower <= upper; crossed bounds leave the value as it is.
    if (p_.lower[j] <= p_.upper[j]) v = std::clamp(v, p_.lower[j], p_.upper[j]);
    onBound = onBound || v == p_.lower[j] || v == p_.upper[j];
  }
  solution.rowActivities.clear();
  solution.objective = objective;
  const std::exception_ptr earlier = failure;
  if ((onBound || !g) && at(solution.values.data(), true)) {
    solution.objective = values_[0].value;
    for (Index i = 0; i < m_; ++i) solution.rowActivities.push_back(values_[i + 1].value);
  } else if (g) {
    // The engine's row values stand in, so the failed evaluation at the moved point must not count
    // as a failure of the solve.
    failure = earlier;
    solution.rowActivities.assign(g, g + m_);
  }
  solution.duals.clear();
  // Ipopt adds lambda times g to the objective, so the negated multiplier is the objective's
  // change per unit of the row's bound: minimising x with x >= 1 has lambda -1 and dual 1.
  if (lambda)
    for (Index i = 0; i < m_; ++i) solution.duals.push_back(-lambda[i]);
  solution.reducedCosts.assign(static_cast<std::size_t>(n_),
                               std::numeric_limits<double>::quiet_NaN());
}

ProgramSolution SmoothEvaluation::result(ProgramOutcome outcome, const wchar_t* engine) const {
  ProgramSolution s = solution;
  s.outcome = outcome;
  s.engine = engine;
  // Without a final point the start is given; resize fills only what is absent with NaN and keeps
  // the entries already there.
  if (s.values.empty()) s.values = p_.start;
  const auto nan = std::numeric_limits<double>::quiet_NaN();
  s.rowActivities.resize(p_.rowLower.size(), nan);
  s.duals.resize(p_.rowLower.size(), nan);
  s.reducedCosts.resize(static_cast<std::size_t>(p_.variables), nan);
  return s;
}

bool SmoothEvaluation::at(const Number* x, bool newX) {
  // The cache serves while the solver says x is unchanged; it is empty before the first evaluation
  // and after a failed one, which forces a new one.
  if (!newX && !values_.empty()) return true;
  values_.clear();
  try {
    const std::vector<double> point(x, x + n_);
    for (Index f = 0; f <= m_; ++f) values_.push_back(p_.evaluate(f, point));
  } catch (...) {
    failure = std::current_exception();
    values_.clear();
    return false;
  }
  return true;
}

}  // namespace Corvane::IpoptEngine
