// The least-squares metalog fit of 10^3 data without probabilities, for each
// term count: plotting positions, design matrix, normal equations and the
// density check at the n + 300 probabilities.
// bench/compare-metalog-fit-with-numpy times the same work in NumPy.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/numeric/NonFinite.h"

namespace {

constexpr int kMetalogFitData = 1000;

const std::vector<double> &metalogFitData() {
  static const std::vector<double> data = [] {
    std::mt19937 generator(42);
    std::normal_distribution<double> normal(10.0, 2.0);
    std::vector<double> x(kMetalogFitData);
    for (double &v : x) v = normal(generator);
    return x;
  }();
  return data;
}

void BM_MetalogFit(benchmark::State &state) {
  const int k = static_cast<int>(state.range(0));
  const std::vector<double> &x = metalogFitData();
  int accepted = 0;
  for (auto _ : state) {
    kelvo::CMetalog m;
    const bool ok = m.fit(k, kMetalogFitData, nullptr, x.data(), kelvo::kNaN, kelvo::kNaN, 0);
    accepted += ok ? 1 : 0;
    benchmark::DoNotOptimize(ok);
  }
  state.counters["fits"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["accepted"] =
      static_cast<double>(accepted) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MetalogFit)->DenseRange(2, 16);

}  // namespace
