#pragma once
// The standard normal distribution as the statistics use it.

namespace Vexaro {

// Phi(x) = erfc(-x / sqrt 2) / 2.
double normalProbability(double x);
// Phi^-1(p) for p in (0, 1); NaN elsewhere.
double normalQuantile(double p);

}  // namespace Vexaro
