/*
 * Converts counts to 32 bits and condenses fit data into the figures that the likelihood searches
 * read repeatedly.
 */
#include "kelvomod/distributions/families/DiscreteCountRules.h"

#include "kelvomod/numeric/statistics/TrialStatistics.h"

namespace kelvo {

std::int32_t countToInt32(double x) {
  const double whole = std::trunc(x);
  // NaN fails both comparisons and so gives 0 as well.
  if (!(whole >= INT32_MIN && whole <= INT32_MAX)) return 0;
  return static_cast<std::int32_t>(whole);
}

// Data start at values[1], hence the offset in the copy.
CountFitSummary::CountFitSummary(std::int32_t n, const double* values)
    : count(n),
      mean(trialMean(nullptr, n, values, false)),
      popVariance((n - 1.0) * trialVariance(nullptr, n, values, false) / n),
      largest(std::trunc(trialMax(nullptr, n, values, false))),
      ascending(values + 1, values + 1 + n) {
  // survivorLogSum depends on this order.
  std::sort(ascending.begin(), ascending.end());
}

// One pass suffices, as below only grows with i. Data {1, 3} give 2 ln(base + step) + ln(base + 2
// step) + ln(base + 3 step); a largest datum below 1 gives 0.
double CountFitSummary::survivorLogSum(double base, double step) const {
  double sum = 0.0;
  std::size_t below = 0;  // data below i
  for (double i = 1.0; i <= largest; i += 1.0) {
    while (below < ascending.size() && ascending[below] < i) ++below;
    sum += static_cast<double>(ascending.size() - below) * std::log(base + step * i);
  }
  return sum;
}

}  // namespace kelvo
