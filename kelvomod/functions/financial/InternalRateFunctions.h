#pragma once
// IRR and XIRR: the rate at which a series of cash flows, periodic or
// dated, has a present value of zero, found by widening a bracket around
// the guess and the enclosing root finder. Each worksheet function returns
// the Value that holds its result, normally the calling thread's scratch
// Value; result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// What the solvers return when they find no rate: the most negative
// finite double.
inline constexpr double kNoInternalRate = -1.7976931348623157e308;

// The present value at the rate x of the n flows: periodic (flow i
// discounted over i periods) when periodic is set, else at the dates
// (the first date is the start; whole days over 365-day years, as XNPV
// counts them).
double cashFlowValue(double x, std::int32_t n, const double* flows, const double* dates,
                     std::int32_t periodic);
// The rate of zero present value near the guess, or kNoInternalRate.
double irrSolve(std::int32_t n, const double* flows, double guess);
double xirrSolve(std::int32_t n, const double* flows, const double* dates, double guess);

// (values, [guess = 0.1]).
Value* fnIRR(Value* result, std::int32_t count, Value* args, Context* context);
// (values, dates, [guess = 0.1]).
Value* fnXIRR(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
