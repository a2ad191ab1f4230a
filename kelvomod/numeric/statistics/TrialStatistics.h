#pragma once
// Moments and extremes of a trial array: values[1..n], or values[0..n-1]
// when zeroBased is set. Too few values or no array give NaN. The context
// is passed through by the callers and not read. Sums run once through the
// array in order (the result of plain left-to-right summation); the
// variance-type statistics take the mean first, then the deviations d from
// it; s^2 is the sample variance sum d^2 / (n - 1). NaN and infinite values
// flow through the sums and never win an extreme.

#include <cstdint>

namespace kelvo {

class Context;

// The arithmetic mean m; n >= 1.
double trialMean(Context* context, std::int32_t n, const double* values, bool zeroBased);
// The sum; n >= 1.
double trialSum(Context* context, std::int32_t n, const double* values, bool zeroBased);
// s^2; n >= 2.
double trialVariance(Context* context, std::int32_t n, const double* values, bool zeroBased);
// s; n >= 2.
double trialStdev(Context* context, std::int32_t n, const double* values, bool zeroBased);
// sum d^2 / n; n >= 1.
double trialPopVariance(Context* context, std::int32_t n, const double* values, bool zeroBased);
// sqrt(sum d^2 / n / n); n >= 1.
double trialStdErr(Context* context, std::int32_t n, const double* values, bool zeroBased);
// sum d^3 / (n s^3); n >= 2.
double trialSkewness(Context* context, std::int32_t n, const double* values, bool zeroBased);
// sum d^4 / (n s^4), about 3 for a normal sample; n >= 2.
double trialKurtosis(Context* context, std::int32_t n, const double* values, bool zeroBased);
// s^2 / m and s / m; n >= 2 (a zero mean is not guarded).
double trialVarianceToMean(Context* context, std::int32_t n, const double* values, bool zeroBased);
double trialCoefVariation(Context* context, std::int32_t n, const double* values, bool zeroBased);
// sum |d| / n; n >= 1.
double trialMeanAbsDeviation(Context* context, std::int32_t n, const double* values,
                             bool zeroBased);
// The smallest (largest) value; n >= 1.
double trialMin(Context* context, std::int32_t n, const double* values, bool zeroBased);
double trialMax(Context* context, std::int32_t n, const double* values, bool zeroBased);

}  // namespace kelvo
