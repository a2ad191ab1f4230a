#pragma once
// The statuses of the evaluator records (for example NormalMath::cdf) and the
// status-returning special functions.

#include <cstdint>

namespace kelvo {

using EvalStatus = std::int32_t;

inline constexpr EvalStatus kEvalOk = 0;
// A fitting equation without a finite value (what the root finders pass on).
inline constexpr EvalStatus kEvalFailed = -1;
// Parameters rejected (the output set to NaN), or a result that is not
// finite (the value still written).
inline constexpr EvalStatus kEvalRejected = -2;
// An argument outside what the operation accepts.
inline constexpr EvalStatus kEvalOutOfRange = -3;

}  // namespace kelvo
