#pragma once
// Bracket expansion and the enclosing root finder of Alefeld, Potra and Shi
// (ACM TOMS Algorithm 748) over plain objectives, as the cash-flow functions
// use them.

#include <cstdint>

#include "kelvomod/numeric/solvers/SolverCallbacks.h"

namespace kelvo {

// Widens [lo, hi] by the golden ratio until f(lo) f(hi) <= 0: 1 bracketed,
// 0 for equal ends or after 50 unsuccessful widenings.
std::int32_t expandRootBracket(double& lo, double& hi, PlainObjective f, std::int32_t n,
                               const double* p, const double* q, std::int32_t flag);

// A root inside a bracket [a, b] with f(a) f(b) <= 0 (an end where f is 0 is
// itself returned); always a number, the midpoint of the last bracket after
// 10000 iterations.
double solveEnclosingRoot(double a, double b, PlainObjective f, std::int32_t n, const double* p,
                          const double* q, std::int32_t flag);

}  // namespace kelvo
