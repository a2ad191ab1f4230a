#include "brennix/problem/TrialSummary.h"

#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialStatisticDispatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace Corvane::DAG {

TrialSummary summarizeTrials(std::span<const double> trials, const std::vector<double>& levels) {
  // The trials that gave a number: all of them, read in place, or a copy
  // without the others.
  const auto isNumber = [](double x) { return !std::isnan(x); };
  const bool allNumbers = std::all_of(trials.begin(), trials.end(), isNumber);
  std::vector<double> numbers;
  if (!allNumbers)
    std::copy_if(trials.begin(), trials.end(), std::back_inserter(numbers), isNumber);
  const std::span<const double> kept = allNumbers ? trials : std::span<const double>(numbers);
  TrialSummary s;
  s.count = static_cast<std::int32_t>(kept.size());
  const double* values = kept.data();
  auto statistic = [&](kelvo::TrialStatistic code) {
    return kelvo::trialStatistic(nullptr, code, s.count, values, 0, 0, 0, true);
  };
  s.mean = statistic(kelvo::trialstat::mean);
  s.stdDev = statistic(kelvo::trialstat::stdev);
  s.min = statistic(kelvo::trialstat::minimum);
  s.max = statistic(kelvo::trialstat::maximum);
  s.percentiles.assign(levels.size(), std::numeric_limits<double>::quiet_NaN());
  // The percentiles select on one sorted copy of the trials, made only when
  // some are asked for.
  if (s.count > 0 && !levels.empty())
    kelvo::trialPercentiles(nullptr, s.count, values, static_cast<std::int32_t>(levels.size()),
                            levels.data(), s.percentiles.data(), true);
  return s;
}

}  // namespace Corvane::DAG
