// The seasonal ARIMA (1,1,1)(0,1,1)12 fit of 10^4 points: conditional sum
// of squares start, exact likelihood by the Kalman filter, standard errors.
// bench/compare-arima-fit-with-statsmodels builds the same series and times
// statsmodels' SARIMAX fit of it beside this benchmark.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/vexarosdk/Smoothing/SeasonalArima.h"

namespace {

// Uniforms from a 64-bit linear congruential generator, normals by
// Box-Muller: the comparison script builds the same numbers.
class SeriesNoise {
 public:
  double uniform() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return (static_cast<double>(state_ >> 11) + 0.5) / 9007199254740992.0;
  }
  double normal() {
    const double u = uniform();
    const double v = uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
  }

 private:
  std::uint64_t state_ = 42;
};

// w_t = 0.5 w_t-1 + e_t - 0.3 e_t-1 - 0.6 e_t-12, integrated at lag 12 and
// then at lag 1.
std::vector<double> airlineSeries(std::size_t n) {
  SeriesNoise noise;
  std::vector<double> e(n);
  std::vector<double> w(n, 0.0);
  for (std::size_t t = 0; t < n; ++t) {
    e[t] = noise.normal();
    w[t] = e[t] + (t >= 1 ? 0.5 * w[t - 1] - 0.3 * e[t - 1] : 0.0) +
           (t >= 12 ? -0.6 * e[t - 12] : 0.0);
  }
  std::vector<double> seasonal(n);
  for (std::size_t t = 0; t < n; ++t) seasonal[t] = w[t] + (t >= 12 ? seasonal[t - 12] : 0.0);
  std::vector<double> y(n);
  for (std::size_t t = 0; t < n; ++t) y[t] = seasonal[t] + (t >= 1 ? y[t - 1] : 0.0);
  return y;
}

void BM_SeasonalArimaFit(benchmark::State& state) {
  const std::vector<double> y = airlineSeries(static_cast<std::size_t>(state.range(0)));
  const Vexaro::TimeSeries::ArimaOrders orders{1, 1, 1, 0, 1, 1, 12};
  for (auto _ : state) {
    const Vexaro::TimeSeries::ArimaFit fit = Vexaro::TimeSeries::fitSeasonalArima(y, orders, 100);
    benchmark::DoNotOptimize(fit.logLikelihood);
  }
  state.counters["fits"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SeasonalArimaFit)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
