#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include "kelvomod/runtime/NonFinite.h"

#include <limits>

namespace kelvo {

namespace {

// The first value of the array as the flag reads it.
const double* firstValue(const double* values, bool zeroBased) {
  return zeroBased ? values : values + 1;
}

}  // namespace

double trialMean(Context*, std::int32_t n, const double* values, bool zeroBased) {
  if (n < 1 || !values) return kNaN;
  const double* v = firstValue(values, zeroBased);
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) sum += v[i];
  return sum / n;
}

double trialVariance(Context* context, std::int32_t n, const double* values, bool zeroBased) {
  if (n < 2 || !values) return kNaN;
  const double mean = trialMean(context, n, values, zeroBased);
  const double* v = firstValue(values, zeroBased);
  double sum = 0.0;
  for (std::int32_t i = 0; i < n; ++i) sum += (v[i] - mean) * (v[i] - mean);
  return sum / (n - 1);
}

double trialMin(Context*, std::int32_t n, const double* values, bool zeroBased) {
  if (n < 1 || !values) return kNaN;
  const double* v = firstValue(values, zeroBased);
  double least = kInf;
  for (std::int32_t i = 0; i < n; ++i)
    if (v[i] < least) least = v[i];
  return least;
}

double trialMax(Context*, std::int32_t n, const double* values, bool zeroBased) {
  if (n < 1 || !values) return kNaN;
  const double* v = firstValue(values, zeroBased);
  double greatest = -kInf;
  for (std::int32_t i = 0; i < n; ++i)
    if (v[i] > greatest) greatest = v[i];
  return greatest;
}

}  // namespace kelvo
