#pragma once
// The pro-rata depreciation schedules of AMORLINC (linear) and AMORDEGRC
// (degressive with coefficients by the life), with a partial first period
// from the purchase to the end of the first period. Each returns the Value
// that holds its result, normally the calling thread's scratch Value;
// result is not written.

#include <cstdint>

namespace kelvo {

class Context;
class Value;

// (cost, date_purchased, first_period, salvage, period, rate, [basis = 0]).
Value* fnAMORLINC(Value* result, std::int32_t count, Value* args, Context* context);
Value* fnAMORDEGRC(Value* result, std::int32_t count, Value* args, Context* context);

}  // namespace kelvo
