/*
 * Minimises a smooth function by BFGS: each step multiplies the gradient by an inverse Hessian
 * estimate, backtracks along the resulting direction and feeds the observed change of gradient
 * back into the estimate. minimizeQuasiNewton holds the current point, value and gradient, which
 * must advance together, and calls centralGradient once at the start and once per accepted trial
 * point.
 */
#include "kelvomod/numeric/solvers/QuasiNewtonMinimiser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {
namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();
// The longest step (largest component) a line search starts from.
constexpr double kMaxStep = 1.0;

// NaN and both infinities become +infinity, so a plain comparison rejects such a point.
double finiteOrInfinite(double value) { return std::isfinite(value) ? value : kInfinite; }

double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

double largestMagnitude(const std::vector<double>& v) {
  double largest = 0.0;
  for (double value : v) largest = std::max(largest, std::abs(value));
  return largest;
}

// The inverse Hessian estimate as a dense n x n matrix, row-major.
class InverseHessian {
 public:
  explicit InverseHessian(std::size_t n) : n_(n), h_(n * n) { resetTo(1.0); }

  void resetTo(double scale) {
    std::fill(h_.begin(), h_.end(), 0.0);
    for (std::size_t i = 0; i < n_; ++i) h_[i * n_ + i] = scale;
  }

  std::vector<double> descent(const std::vector<double>& gradient) const {
    std::vector<double> direction(n_, 0.0);
    for (std::size_t i = 0; i < n_; ++i)
      for (std::size_t j = 0; j < n_; ++j) direction[i] -= h_[i * n_ + j] * gradient[j];
    return direction;
  }

  // The BFGS update for step s and gradient change y (s'y > 0).
  void update(const std::vector<double>& s, const std::vector<double>& y) {
    // In one dimension with h = 1, s = 1 and y = 2, rho is 0.5 and yhy is 4, so h becomes 1 + 0.5
    // * (3 - 2 - 2) = 0.5, which is s / y.
    const double rho = 1.0 / dot(s, y);
    std::vector<double> hy(n_, 0.0);
    for (std::size_t i = 0; i < n_; ++i)
      for (std::size_t j = 0; j < n_; ++j) hy[i] += h_[i * n_ + j] * y[j];
    const double yhy = dot(y, hy);
    for (std::size_t i = 0; i < n_; ++i) {
      for (std::size_t j = 0; j < n_; ++j) {
        h_[i * n_ + j] += rho * ((1.0 + rho * yhy) * s[i] * s[j] - hy[i] * s[j] - s[i] * hy[j]);
      }
    }
  }

 private:
  std::size_t n_;
  std::vector<double> h_;
};

}  // namespace

std::vector<double> centralGradient(const SmoothObjective& f, const std::vector<double>& x) {
  std::vector<double> gradient(x.size());
  std::vector<double> moved = x;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // The step grows with |x_i| so that it is not lost in rounding: x_i = 3 gives 3e-6.
    const double step = 1e-6 * std::max(1.0, std::abs(x[i]));
    moved[i] = x[i] + step;
    const double up = f(moved);
    moved[i] = x[i] - step;
    const double down = f(moved);
    // The component is put back from x, so the next partial derivative starts from the exact
    // point.
    moved[i] = x[i];
    gradient[i] = (up - down) / (2.0 * step);
  }
  return gradient;
}

QuasiNewtonResult minimizeQuasiNewton(const SmoothObjective& f, std::vector<double> x0,
                                      int maxIterations, double gradientTolerance) {
  QuasiNewtonResult result;
  result.x = std::move(x0);
  result.value = finiteOrInfinite(f(result.x));
  if (result.value == kInfinite) return result;
  const std::size_t n = result.x.size();
  if (n == 0) {
    result.converged = true;
    return result;
  }
  InverseHessian inverse(n);
  std::vector<double> gradient = centralGradient(f, result.x);
  bool scaled = false;
  while (result.iterations < maxIterations) {
    if (largestMagnitude(gradient) <= gradientTolerance) {
      result.converged = true;
      break;
    }
    std::vector<double> direction = inverse.descent(gradient);
    double slope = dot(gradient, direction);
    // Written as a negation so that a NaN slope also falls back to steepest descent.
    if (!(slope < 0.0)) {
      inverse.resetTo(1.0);
      direction = inverse.descent(gradient);
      slope = dot(gradient, direction);
    }
    const double longest = largestMagnitude(direction);
    // A direction whose largest component is 4 starts at t = 0.25, so no component moves by more
    // than 1.
    double t = longest > kMaxStep ? kMaxStep / longest : 1.0;
    std::vector<double> next(n);
    double nextValue = kInfinite;
    for (; t > 1e-14; t *= 0.5) {
      for (std::size_t i = 0; i < n; ++i) next[i] = result.x[i] + t * direction[i];
      nextValue = finiteOrInfinite(f(next));
      // Demands a small share of the fall that the slope predicts; slope is negative, so the bound
      // lies below the current value.
      if (nextValue <= result.value + 1e-4 * t * slope) break;
    }
    if (!(nextValue < result.value)) {
      // No step lowers f: a minimum to the gradient's precision.
      result.converged = true;
      break;
    }
    std::vector<double> nextGradient = centralGradient(f, next);
    std::vector<double> s(n);
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i) {
      s[i] = next[i] - result.x[i];
      y[i] = nextGradient[i] - gradient[i];
    }
    const double sy = dot(s, y);
    // The update divides by sy, and only a positive value keeps the estimate positive definite;
    // otherwise the step is taken and the estimate left alone.
    if (sy > 1e-300) {
      if (!scaled) {
        // Gives the identity the scale of the function before the first update: s = 1 and y = 4
        // give 0.25, the inverse of the second derivative 4.
        inverse.resetTo(sy / dot(y, y));
        scaled = true;
      }
      inverse.update(s, y);
    }
    // Must be computed before the stored value is replaced below.
    const double fall = result.value - nextValue;
    result.x = std::move(next);
    result.value = nextValue;
    gradient = std::move(nextGradient);
    ++result.iterations;
    if (fall <= 1e-15 * std::max(1.0, std::abs(result.value))) {
      result.converged = true;
      break;
    }
  }
  return result;
}

}  // namespace kelvo
