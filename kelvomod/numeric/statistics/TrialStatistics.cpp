/*
 * Computes moments and extremes of a trial array. Nearly all sums go through one left-to-right
 * summation helper that takes the term as a callable; the central moments add a second pass for
 * the deviations from the mean. Spread, shape and relative measures are then derived from these by
 * calling one another, which means several passes over the data for one result. Input checks sit
 * in the basic functions, and the derived ones rely on NaN passing through.
 */
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/statistics/TrialArray.h"

#include <cmath>

namespace kelvo {

namespace {

// sum over v of term(v), in array order.
template <class Term>
double sumOfTerms(std::int32_t n, const double* v, Term term) {
  // Floating-point addition depends on order, so splitting or reordering this loop could change
  // the last digits of the statistics built on it.
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) sum += term(v[i]);
  return sum;
}

// sum d^power about the mean, for power 2, 3 or 4; n >= 1 and an array.
template <int power>
double centralSum(std::int32_t n, const double* values, bool zeroBased) {
  const double* v = trialFirst(values, zeroBased);
  // Summed just as in trialMean, so the deviations refer to the same mean that function returns.
  const double m = sumOfTerms(n, v, [](double x) { return x; }) / n;
  return sumOfTerms(n, v, [m](double x) {
    const double d = x - m;
    // The power is chosen at compile time, so the loop carries no branch for it. The last branch
    // takes whatever is not 2 or 3, so a new power needs its own case.
    if constexpr (power == 2) return d * d;
    else if constexpr (power == 3) return d * d * d;
    else return (d * d) * (d * d);
  });
}

bool hasTrials(std::int32_t n, const double* values, std::int32_t least) {
  return values && n >= least;
}

}  // namespace

double trialMean(Context*, std::int32_t n, const double* values, bool zeroBased) {
  if (!hasTrials(n, values, 1)) return kNaN;
  return sumOfTerms(n, trialFirst(values, zeroBased), [](double x) { return x; }) / n;
}

double trialSum(Context*, std::int32_t n, const double* values, bool zeroBased) {
  if (!hasTrials(n, values, 1)) return kNaN;
  return sumOfTerms(n, trialFirst(values, zeroBased), [](double x) { return x; });
}

double trialVariance(Context*, std::int32_t n, const double* values, bool zeroBased) {
  if (!hasTrials(n, values, 2)) return kNaN;
  // The minimum of two trials keeps the divisor at 1 or more. {1, 2, 6} has mean 3 and deviations
  // -2, -1 and 3, giving 14 / 2 = 7.
  return centralSum<2>(n, values, zeroBased) / (n - 1);
}

double trialStdev(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  return std::sqrt(trialVariance(context, n, values, zeroBased));
}

double trialPopVariance(Context*, std::int32_t n, const double* values, bool zeroBased) {
  if (!hasTrials(n, values, 1)) return kNaN;
  // A single finite trial is enough here and gives 0, where the sample variance gives NaN.
  return centralSum<2>(n, values, zeroBased) / n;
}

double trialStdErr(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  // Built on the population variance, not the sample variance: {1, 2, 6} gives sqrt(14 / 3 / 3),
  // about 1.25. For n = 0 the variance is already NaN, so the division does no harm.
  return std::sqrt(trialPopVariance(context, n, values, zeroBased) / n);
}

double trialSkewness(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  if (!hasTrials(n, values, 2)) return kNaN;
  const double s = trialStdev(context, n, values, zeroBased);
  // Trials without spread, such as {2, 2}, give 0 / 0, NaN. {1, 2, 6} gives 18 / (3 * 7^1.5),
  // about 0.32.
  return centralSum<3>(n, values, zeroBased) / (n * (s * s * s));
}

double trialKurtosis(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  if (!hasTrials(n, values, 2)) return kNaN;
  const double s2 = trialVariance(context, n, values, zeroBased);
  // Squaring the variance gives s^4 without taking a root first. The 3 of a normal sample is not
  // subtracted: {1, 2, 6} gives 98 / (3 * 49), about 0.67.
  return centralSum<4>(n, values, zeroBased) / (n * (s2 * s2));
}

double trialVarianceToMean(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  return trialVariance(context, n, values, zeroBased) / trialMean(context, n, values, zeroBased);
}

double trialCoefVariation(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  // The sign of the mean is kept, so a negative mean gives a negative ratio. One trial gives NaN
  // through the deviation.
  return trialStdev(context, n, values, zeroBased) / trialMean(context, n, values, zeroBased);
}

double trialMeanAbsDeviation(Context* context, std::int32_t n, const double* values,
                             bool zeroBased) {
  if (!hasTrials(n, values, 1)) return kNaN;
  const double m = trialMean(context, n, values, zeroBased);
  return sumOfTerms(n, trialFirst(values, zeroBased), [m](double x) { return std::fabs(x - m); }) /
         n;
}

double trialMin(Context*, std::int32_t n, const double* values, bool zeroBased) {
  if (!hasTrials(n, values, 1)) return kNaN;
  const double* v = trialFirst(values, zeroBased);
  // Starting from infinity lets any finite trial replace it. A NaN fails the comparison and is
  // skipped, so an array of NaN alone returns the starting infinity.
  double least = kInf;
  for (std::int32_t i = 0; i < n; ++i)
    if (v[i] < least) least = v[i];
  return least;
}

double trialMax(Context*, std::int32_t n, const double* values, bool zeroBased) {
  if (!hasTrials(n, values, 1)) return kNaN;
  const double* v = trialFirst(values, zeroBased);
  // Starting from 0 instead would give a wrong maximum for an array of negative trials.
  double greatest = -kInf;
  for (std::int32_t i = 0; i < n; ++i)
    if (v[i] > greatest) greatest = v[i];
  return greatest;
}

}  // namespace kelvo
