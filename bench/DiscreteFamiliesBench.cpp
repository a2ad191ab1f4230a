// Quantiles and draws per second of the discrete count families and of a
// weighted value list, beside Boost.Math's quantiles of the same families
// (double precision, integer quantiles rounded up). The SciPy and NumPy
// rates of the same work come from bench/compare-discrete-with-scipy.

#include <benchmark/benchmark.h>

#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/negative_binomial.hpp>
#include <boost/math/distributions/poisson.hpp>

#include <memory>
#include <vector>

#include "kelvomod/distributions/families/CBinomialDist.h"
#include "kelvomod/distributions/families/CDiscreteDist.h"
#include "kelvomod/distributions/families/CHyperGeoDist.h"
#include "kelvomod/distributions/families/CLogarithmicDist.h"
#include "kelvomod/distributions/families/CNegBinomialDist.h"
#include "kelvomod/distributions/families/CPoissonDist.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"

namespace {

// Measures how fast discrete distributions turn probabilities into counts and produce random
// samples. A small factory builds each distribution inside the benchmark function, ahead of the
// timed loop, and the templates call it through its concrete type. The library's quantiles and
// Boost's read the same shared probability vector, and a family carries the same benchmark name in
// each group, so their rates can be paired by name. One iteration handles kValues items in every
// group.
constexpr int kValues = 1000000;

// 10^6 fixed probabilities spread over (0, 1).
const std::vector<double>& probabilities() {
  static const std::vector<double> p = [] {
    std::vector<double> v(kValues);
    // Midpoints keep 0 and 1 out: the first value is 0.0000005 and the last 0.9999995. They
    // ascend, so successive quantiles never decrease.
    for (int i = 0; i < kValues; ++i) v[i] = (i + 0.5) / kValues;
    return v;
  }();
  return p;
}

template <typename Make>
void quantiles(benchmark::State& state, Make make) {
  const auto d = make();
  // Fetched before the loop because the first call in the process fills the vector, which must not
  // be timed.
  const std::vector<double>& p = probabilities();
  for (auto _ : state)
    for (double u : p) benchmark::DoNotOptimize(d->inverseCdf(u));
  state.SetItemsProcessed(state.iterations() * kValues);
}

template <typename Make>
void draws(benchmark::State& state, Make make) {
  const auto d = make();
  // Fixed arguments make each call of this function start from the same generator state. The reset
  // stands outside the loop, so later iterations carry on the sequence instead of repeating the
  // first 10^6 draws.
  d->generator->reset(12345, kelvo::generator::mrg32k3a, 0, 100);
  for (auto _ : state)
    for (int i = 0; i < kValues; ++i) benchmark::DoNotOptimize(d->sample(-1.0));
  state.SetItemsProcessed(state.iterations() * kValues);
}

// The weighted list of 10^4 values 1..10^4 with weights 1..10^4.
std::unique_ptr<kelvo::CDiscreteDist> makeList() {
  std::vector<double> values(10000), weights(10000);
  // The weights are not normalised: they sum to 50,005,000. As shares of that sum they put the
  // median at 7071, the first k for which k(k + 1) / 2 reaches half of it.
  for (int i = 0; i < 10000; ++i) values[i] = weights[i] = i + 1.0;
  return std::make_unique<kelvo::CDiscreteDist>(10000, values.data(), weights.data());
}

// These parameters are repeated in the Boost registrations below and in the benchmark names, so
// all three have to change together.
const auto binomial = [] { return std::make_unique<kelvo::CBinomialDist>(100, 0.3); };
const auto poisson10 = [] { return std::make_unique<kelvo::CPoissonDist>(10.0); };
const auto poisson1e4 = [] { return std::make_unique<kelvo::CPoissonDist>(1e4); };
const auto negBinomial = [] { return std::make_unique<kelvo::CNegBinomialDist>(5, 0.5); };
const auto hyperGeo = [] { return std::make_unique<kelvo::CHyperGeoDist>(5, 10, 50); };
const auto logarithmic = [] { return std::make_unique<kelvo::CLogarithmicDist>(0.9); };

BENCHMARK_CAPTURE(quantiles, Binomial_100_0_3, binomial)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quantiles, Poisson_10, poisson10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quantiles, Poisson_1e4, poisson1e4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quantiles, NegBinomial_5_0_5, negBinomial)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quantiles, HyperGeo_5_10_50, hyperGeo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quantiles, Logarithmic_0_9, logarithmic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(quantiles, DiscreteList_1e4, makeList)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(draws, Binomial_100_0_3, binomial)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(draws, Poisson_10, poisson10)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(draws, Poisson_1e4, poisson1e4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(draws, NegBinomial_5_0_5, negBinomial)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(draws, HyperGeo_5_10_50, hyperGeo)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(draws, Logarithmic_0_9, logarithmic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(draws, DiscreteList_1e4, makeList)->Unit(benchmark::kMillisecond);

// Boost.Math peers: the same quantiles, double policy, rounded up.
using RoundUp = boost::math::policies::policy<
    boost::math::policies::discrete_quantile<boost::math::policies::integer_round_up>>;

// By default Boost rounds a discrete quantile below 0.5 down and one above it up. RoundUp gives
// the smallest count whose cumulative probability reaches u on both sides. For the hypergeometric
// case below, P(0) is about 0.311 and P(X <= 1) about 0.742, so u = 0.4 yields 1.
template <typename Dist>
void boostQuantiles(benchmark::State& state, Dist d) {
  const std::vector<double>& p = probabilities();
  for (auto _ : state)
    for (double u : p) benchmark::DoNotOptimize(boost::math::quantile(d, u));
  state.SetItemsProcessed(state.iterations() * kValues);
}

// The logarithmic family and the value list have no counterpart in this group.
BENCHMARK_CAPTURE(boostQuantiles, Binomial_100_0_3,
                  boost::math::binomial_distribution<double, RoundUp>(100, 0.3))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boostQuantiles, Poisson_10,
                  boost::math::poisson_distribution<double, RoundUp>(10))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boostQuantiles, Poisson_1e4,
                  boost::math::poisson_distribution<double, RoundUp>(1e4))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(boostQuantiles, NegBinomial_5_0_5,
                  boost::math::negative_binomial_distribution<double, RoundUp>(5, 0.5))
    ->Unit(benchmark::kMillisecond);
// Boost takes the marked items, the sample size and the population, here 10, 5 and 50. Swapping
// the first two leaves the distribution unchanged, so the order 5, 10 used for CHyperGeoDist above
// describes the same case.
BENCHMARK_CAPTURE(boostQuantiles, HyperGeo_5_10_50,
                  boost::math::hypergeometric_distribution<double, RoundUp>(10, 5, 50))
    ->Unit(benchmark::kMillisecond);

}  // namespace
