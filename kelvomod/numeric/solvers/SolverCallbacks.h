#pragma once
// The callback types of the one-dimensional solvers and the minimiser. The
// context pointer belongs to the caller and is handed through unread.

#include <cstdint>

namespace kelvo {

// A residual whose root is sought: f(context, x).
using ResidualFunction = double (*)(void* context, double x);

// An objective of n variables, driven towards 0: f(n, context, x[0..n-1]).
using ObjectiveFunction = double (*)(std::uint32_t n, void* context, const double* x);

// A status objective: the value through y; 0 success, any other status a
// failure that the solvers return unchanged.
using StatusObjective = std::int32_t (*)(void* context, double x, double* y);

// A plain objective with pass-through arguments, as the cash-flow functions
// use it: f(x, n, p, q, flag).
using PlainObjective = double (*)(double x, std::int32_t n, const double* p, const double* q,
                                  std::int32_t flag);

}  // namespace kelvo
