#pragma once
// Statistics over a trial array: values[1..n], or values[0..n-1] when
// zeroBased is set. Too few values or no array give NaN. The context is
// passed through by the callers and not read.

#include <cstdint>

namespace kelvo {

class Context;

// The arithmetic mean; n >= 1.
double trialMean(Context* context, std::int32_t n, const double* values, bool zeroBased);
// The sample variance about the mean, sum (v - m)^2 / (n - 1); n >= 2.
double trialVariance(Context* context, std::int32_t n, const double* values, bool zeroBased);
// The smallest (largest) value; n >= 1. NaN values never win.
double trialMin(Context* context, std::int32_t n, const double* values, bool zeroBased);
double trialMax(Context* context, std::int32_t n, const double* values, bool zeroBased);

}  // namespace kelvo
