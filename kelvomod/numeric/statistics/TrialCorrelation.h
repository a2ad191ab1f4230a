#pragma once
// Correlation of two samples of n values each (values[1..n], or
// values[0..n-1] when zeroBased is set) and midranks with their tie
// correction. Too few values or no arrays give NaN.

#include <cstdint>

namespace kelvo {

class Context;

// Pearson's r; no guard against a zero spread; NaN for n <= 1.
double trialCorrelation(Context* context, std::int32_t n, const double* x, const double* y,
                        bool zeroBased);
// Kendall's tau-b over all pairs (counted by a merge sort: values compare
// as numbers, equal infinities tie; a pair with a NaN differs in x and in y
// and is discordant), its normal score z = tau / sqrt((4n + 10)
// / (9n(n - 1))) and the two-sided p = erfc(|z| / sqrt 2) (either out may
// be null). NaN when the work arrays cannot be had.
double trialKendallTau(Context* context, std::int32_t n, const double* x, const double* y,
                       double* z, double* p, bool zeroBased);
// Spearman's r_s from midranks with the tie corrections, and the
// rank-difference test: D = sum of squared rank differences, its normal
// score zD and two-sided pD, and the t-test significance pRs of r_s (any
// out may be null). When the copies or sorts cannot be had the result is
// NaN and the outs are untouched.
double trialSpearmanRho(Context* context, std::int32_t n, const double* x, const double* y,
                        double* d, double* zD, double* pD, double* pRs, bool zeroBased);
// Replaces values[1..n], sorted ascending, by their ranks; a run of t equal
// values takes the mean of its ranks and adds t^3 - t to tieSum (NaN
// values equal nothing).
void rankWithTies(std::int32_t n, double* values, double& tieSum);

}  // namespace kelvo
