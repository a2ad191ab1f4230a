#pragma once
// CUMIPMT and CUMPRINC: the interest or the principal paid over a span of
// periods of an annuity with no future value. Returns the Value that holds
// its result, normally the calling thread's scratch Value; result is not
// written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// The sum on doubles over the periods start to end (whole numbers, start
// at least 1, end at most nper); interest selects CUMIPMT.
double cumulativeAnnuitySum(double rate, double nper, double pv, double start, double end, int type,
                            bool interest);

// (rate, nper, pv, start_period, end_period, type); interest set for CUMIPMT.
Value* fnCUMIPMT(Value* result, std::int32_t count, Value* args, std::int32_t interest,
                 Context* context);

}  // namespace kelvo
