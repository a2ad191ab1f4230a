#pragma once
// Order statistics of a trial array (values[1..n], or values[0..n-1] when
// zeroBased is set): median, interpolated percentiles and modes. Each works
// on its own copy, so the caller's array is never reordered; a copy that
// cannot be had, too few values, no array or a level outside [0, 1] give
// NaN.

#include <cstdint>

namespace kelvo {

class Context;

// v_(h+1) for odd n, (v_(h) + v_(h+1)) / 2 for even n, with h = n / 2.
double trialMedian(Context* context, std::int32_t n, const double* values, bool zeroBased);
// The order statistic at (n - 1) p, interpolated linearly between its two
// neighbours; p = 0 and p = 1 give the extremes.
double trialPercentile(Context* context, std::int32_t n, const double* values, double p,
                       bool zeroBased);
// trialPercentile at each of levels[0..count-1] into out[0..count-1], the
// levels served by one copy in which the order statistics they read are
// selected together when no value is NaN (else, or when that copy cannot
// be had, selected one by one). False for no values (every
// level NaN).
bool trialPercentiles(Context* context, std::int32_t n, const double* values, std::int32_t count,
                      const double* levels, double* out, bool zeroBased);
// trialPercentile at 1 - p.
double trialPercentileDescending(Context* context, std::int32_t n, const double* values, double p,
                                 bool zeroBased);
// The most frequent value (on equal counts the smallest); when no value
// occurs twice, the half-sample mode. NaN when no value is finite.
double trialMode(Context* context, std::int32_t n, const double* values, bool zeroBased);
// The half-sample mode of values[0..n-1]: the middle of the narrowest half
// of the sorted values, halved again until at most three remain.
double trialHalfSampleMode(std::int32_t n, const double* values);

}  // namespace kelvo
