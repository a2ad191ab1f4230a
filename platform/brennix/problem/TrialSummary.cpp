/*
 * Condenses a list of trial results into count, mean, standard deviation, extremes and
 * percentiles, taken over the results that are numbers.
 */
#include "platform/brennix/problem/TrialSummary.h"

#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialStatisticDispatch.h"

#include <cmath>
#include <limits>

namespace Corvane::DAG {

TrialSummary summarizeTrials(const std::vector<double>& trials, const std::vector<double>& levels) {
  std::vector<double> numbers;
  numbers.reserve(trials.size());
  // NaN trials are left out of every figure: of 1000 trials with 3 NaN, count is 997 and the mean
  // is over those 997.
  for (double x : trials)
    if (!std::isnan(x)) numbers.push_back(x);
  TrialSummary s;
  s.count = static_cast<std::int32_t>(numbers.size());
  const double* values = numbers.data();
  auto statistic = [&](kelvo::TrialStatistic code) {
    return kelvo::trialStatistic(nullptr, code, s.count, values, 0, 0, 0, true);
  };
  s.mean = statistic(kelvo::trialstat::mean);
  s.stdDev = statistic(kelvo::trialstat::stdev);
  s.min = statistic(kelvo::trialstat::minimum);
  s.max = statistic(kelvo::trialstat::maximum);
  // One slot per level, in the order given; with no numbers left they stay NaN.
  s.percentiles.assign(levels.size(), std::numeric_limits<double>::quiet_NaN());
  if (s.count > 0)
    kelvo::trialPercentiles(nullptr, s.count, values, static_cast<std::int32_t>(levels.size()),
                            levels.data(), s.percentiles.data(), true);
  return s;
}

}  // namespace Corvane::DAG
