// Cost of the trial statistics over 10^6 and 10^7 normal trial values:
// trialMean, trialVariance, trialPercentile(0.95) and trialMedian, in bytes
// of trial values processed per second. EightAccumulatorSum is the
// reference pass: a sum with eight independent partial sums, which the
// processor can overlap (the statistics sum strictly left to right, as
// their results must equal plain summation).
//
// Peer on the same machine and array: NumPy's np.mean(a), np.var(a,
// ddof=1), np.percentile(a, 95) and np.median(a) (or R's mean, var,
// quantile(a, 0.95) and median where NumPy is not installed). On the
// shared 8-core development machine at 10^7 values: trialMean 6.9 ms
// (np.mean 5.3 ms), trialVariance 14.7 ms (np.var 49 ms), trialPercentile
// 60 ms (np.percentile 156 ms), trialMedian 128 ms (np.median 151 ms); each
// pass of the mean and the variance runs at about 11 GB/s, a third of the
// eight-accumulator sum (31 GB/s): one running sum waits for the previous
// addition.
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

using namespace kelvo;

namespace {

const std::vector<double>& trialValues(std::int64_t n) {
  static std::vector<double> values;
  if (static_cast<std::int64_t>(values.size()) != n) {
    values.resize(static_cast<std::size_t>(n));
    std::mt19937_64 draw(7);
    std::normal_distribution<double> normal(100.0, 15.0);
    for (double& v : values) v = normal(draw);
  }
  return values;
}

template <class Statistic>
void runStatistic(benchmark::State& state, Statistic statistic) {
  const auto& v = trialValues(state.range(0));
  const auto n = static_cast<std::int32_t>(v.size());
  for (auto _ : state) benchmark::DoNotOptimize(statistic(n, v.data()));
  state.SetBytesProcessed(state.iterations() * state.range(0) *
                          static_cast<std::int64_t>(sizeof(double)));
}

void EightAccumulatorSum(benchmark::State& state) {
  runStatistic(state, [](std::int32_t n, const double* v) {
    std::array<double, 8> partial{};
    std::int32_t i = 0;
    for (; i + 8 <= n; i += 8)
      for (int k = 0; k < 8; ++k) partial[static_cast<std::size_t>(k)] += v[i + k];
    double sum = 0.0;
    for (; i < n; ++i) sum += v[i];
    for (double p : partial) sum += p;
    return sum;
  });
}

void TrialMean(benchmark::State& state) {
  runStatistic(state,
               [](std::int32_t n, const double* v) { return trialMean(nullptr, n, v, true); });
}

void TrialVariance(benchmark::State& state) {
  runStatistic(state,
               [](std::int32_t n, const double* v) { return trialVariance(nullptr, n, v, true); });
}

void TrialPercentile95(benchmark::State& state) {
  runStatistic(state, [](std::int32_t n, const double* v) {
    return trialPercentile(nullptr, n, v, 0.95, true);
  });
}

void TrialMedian(benchmark::State& state) {
  runStatistic(state,
               [](std::int32_t n, const double* v) { return trialMedian(nullptr, n, v, true); });
}

}  // namespace

BENCHMARK(EightAccumulatorSum)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(TrialMean)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(TrialVariance)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(TrialPercentile95)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(TrialMedian)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
