#pragma once
// Summary statistics of an element's trials, the trials without a number
// left out: their count, mean, standard deviation, minimum, maximum and
// percentiles, computed by the model engine's trial statistics.
#include <cstdint>
#include <span>
#include <vector>

namespace Corvane::DAG {

struct TrialSummary {
  std::int32_t count = 0;
  double mean = 0;
  double stdDev = 0;
  double min = 0;
  double max = 0;
  std::vector<double> percentiles;  // at the levels asked for, in their order
};

TrialSummary summarizeTrials(std::span<const double> trials, const std::vector<double>& levels);

}  // namespace Corvane::DAG
