#pragma once
// A Powell-style direction-set minimiser for a few variables, with pattern
// search, parabolic bracketing and Brent line minimisation, driving a
// non-negative residual measure towards 0.

#include <cstdint>

#include "kelvomod/numeric/solvers/SolverCallbacks.h"

namespace kelvo {

// Minimises f from x0 into x (n doubles each). Stagnating runs restart from x0
// with the next of six fixed direction sets; success (|f| <= 2^-52) ends at
// once. Runs that exhaust their 999 iterations are repeated at most
// kPowellRunLimit times in all.
inline constexpr int kPowellRunLimit = 20;
void minimizePowell(std::uint32_t n, const double* x0, void* context, double* x,
                    ObjectiveFunction f);

// Moves x along dir by steps 2, 1, 1/2, ... down to 0.001, accepting a step
// when |f| falls; returns f at the final x.
double patternSearch(std::uint32_t n, void* context, const double* dir, double* x, int budget,
                     ObjectiveFunction f);

// Moves x to the minimum of f along dir; returns f at the moved point.
double lineMinimise(std::uint32_t n, void* context, const double* dir, double* x, int budget,
                    ObjectiveFunction f);

// Step lengths lower < middle < upper along dir around a minimum of f.
void bracketMinimum(std::uint32_t n, void* context, const double* dir, const double* x,
                    double& lower, double& middle, double& upper, ObjectiveFunction f);

// The step length of the minimum of f along dir within [lower, upper], by
// Brent's method started at middle (at most budget + 1 iterations).
double brentMinimise(std::uint32_t n, void* context, const double* dir, const double* x,
                     double lower, double middle, double upper, int budget, ObjectiveFunction f);

// The 0-based n x n direction matrix becomes the identity (reset = 1) or the
// left singular vectors of itself; unchanged when work storage is unavailable.
void orthonormaliseDirections(std::uint32_t n, double** directions, int reset);

}  // namespace kelvo
