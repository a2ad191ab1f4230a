// Fitting distributions to 10^4 draws of gamma(2.5, 1.5), as fits per
// second: one family without the shift search (fit and the four tests),
// one family with it, and the whole data fit of an uncertain variable
// (22 families with shift searches, with and without the metalog stage).
// bench/compare-distribution-fit-with-scipy times SciPy's fits and
// Kolmogorov-Smirnov tests over the same draws.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "kelvomod/distributions/families/CGammaDist.h"
#include "kelvomod/distributions/fit/CFitDist.h"
#include "kelvomod/distributions/fit/DataFitCache.h"

namespace {

constexpr std::int32_t kFitDraws = 10000;

// splitmix64: the peer script draws the same uniforms.
double nextUniform(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
}

// The draws: gamma(2.5, 1.5) quantiles of the uniforms.
const std::vector<double>& gammaDraws() {
  static const std::vector<double> draws = [] {
    kelvo::CGammaDist gamma(2.5, 1.5);
    std::uint64_t state = 67;
    std::vector<double> x(kFitDraws);
    for (double& v : x) v = gamma.inverseCdf(nextUniform(state));
    return x;
  }();
  return draws;
}

void countFits(benchmark::State& state) {
  state.counters["fits"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FitCandidate(benchmark::State& state, kelvo::DistKind kind, bool shiftSearch) {
  kelvo::CFitDist fitter;
  fitter.setData(kFitDraws, gammaDraws().data(), nullptr, true, false);
  for (auto _ : state) {
    fitter.removeShift();
    auto candidate = fitter.fitCandidate(kind, 0.9, kelvo::fit_criterion::chiSquare, shiftSearch);
    benchmark::DoNotOptimize(candidate.get());
  }
  countFits(state);
}
BENCHMARK_CAPTURE(BM_FitCandidate, normal, kelvo::dist_kind::normal, false);
BENCHMARK_CAPTURE(BM_FitCandidate, logNormal, kelvo::dist_kind::logNormal, false);
BENCHMARK_CAPTURE(BM_FitCandidate, gamma, kelvo::dist_kind::gamma, false);
BENCHMARK_CAPTURE(BM_FitCandidate, weibull, kelvo::dist_kind::weibull, false);
BENCHMARK_CAPTURE(BM_FitCandidate, exponential, kelvo::dist_kind::expo, false);
BENCHMARK_CAPTURE(BM_FitCandidate, gammaShifted, kelvo::dist_kind::gamma, true);
BENCHMARK_CAPTURE(BM_FitCandidate, logNormalShifted, kelvo::dist_kind::logNormal, true);
BENCHMARK_CAPTURE(BM_FitCandidate, weibullShifted, kelvo::dist_kind::weibull, true);

void BM_DataFitCache(benchmark::State& state, bool skipMetalog) {
  for (auto _ : state) {
    kelvo::DataFitCache cache;
    const bool fitted = cache.fit(kFitDraws, gammaDraws().data(), true,
                                  kelvo::fit_criterion::chiSquare, skipMetalog);
    benchmark::DoNotOptimize(fitted);
  }
  countFits(state);
}
BENCHMARK_CAPTURE(BM_DataFitCache, families, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DataFitCache, withMetalogs, false)->Unit(benchmark::kMillisecond);

}  // namespace
