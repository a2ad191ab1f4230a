#pragma once
// A golden-ratio bracket expander and an Illinois regula-falsi root finder for
// one variable, and the inverse of ln Gamma above its minimum built on them.

#include "kelvomod/numeric/solvers/SolverCallbacks.h"

namespace kelvo {

// Widens [lo, hi] until f changes sign or an end is within 1e-4 of a root;
// 1 on success, 0 when the ends coincide or 50 widenings fail. With
// keepPositive = 1 the lower end is kept above 0. lo and hi hold the last ends.
int bracketRootGolden(double& lo, double& hi, void* context, ResidualFunction f, int keepPositive);

// The root of f between a and b (at most 500 evaluations); always a value.
double solveIllinois(double a, double b, void* context, ResidualFunction f);

// ln Gamma(x) - *target for x >= 1.462, the largest double below that.
double logGammaResidual(void* target, double x);

// The x >= 1.462 with ln Gamma(x) = y, or the largest double when none is found.
double logGammaInverse(double y);

}  // namespace kelvo
