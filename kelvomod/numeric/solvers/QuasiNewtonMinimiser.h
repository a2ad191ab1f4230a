#pragma once
// A quasi-Newton (BFGS) minimiser of a smooth function of a few variables,
// with central-difference gradients and a backtracking line search. A
// function value that is not finite counts as infinitely large, so the
// search backs away from where the function is undefined.

#include <functional>
#include <vector>

namespace kelvo {

using SmoothObjective = std::function<double(const std::vector<double>& x)>;

struct QuasiNewtonResult {
  std::vector<double> x;
  double value = 0.0;
  // Completed BFGS steps.
  int iterations = 0;
  // The gradient fell below the tolerance or the function stopped falling.
  bool converged = false;
};

// Minimises f from x0 in at most maxIterations steps; ends early when every
// gradient component is within gradientTolerance of 0. A start where f is
// not finite gives that start back, unconverged.
QuasiNewtonResult minimizeQuasiNewton(const SmoothObjective& f, std::vector<double> x0,
                                      int maxIterations, double gradientTolerance);

// The central-difference gradient of f at x, step
// 1e-6 max(1, |x_i|) per component.
std::vector<double> centralGradient(const SmoothObjective& f, const std::vector<double>& x);

}  // namespace kelvo
