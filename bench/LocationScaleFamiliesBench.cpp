// Quantiles per second (inverseCdf over 10^6 fixed probabilities) and draws
// per second (10^6 sample(-1)) of the lognormal, inverse Gaussian, Johnson
// SU, Weibull, logistic, Burr XII, Pareto and Myerson classes, with a plain
// loop over Boost.Math's quantile (double-precision policy) as the peer where
// it has the family. SciPy's vectorised ppf and rvs on the same sizes:
// bench/compare-families-with-scipy.

#include <benchmark/benchmark.h>

#include <boost/math/distributions/inverse_gaussian.hpp>
#include <boost/math/distributions/logistic.hpp>
#include <boost/math/distributions/lognormal.hpp>
#include <boost/math/distributions/pareto.hpp>
#include <boost/math/distributions/weibull.hpp>

#include <cmath>
#include <memory>
#include <vector>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/CBurrDist.h"
#include "kelvomod/distributions/families/CInvGaussDist.h"
#include "kelvomod/distributions/families/CJohnsonSUDist.h"
#include "kelvomod/distributions/families/CLogNormalDist.h"
#include "kelvomod/distributions/families/CLogisticDist.h"
#include "kelvomod/distributions/families/CMyersonDist.h"
#include "kelvomod/distributions/families/CParetoDist.h"
#include "kelvomod/distributions/families/CWeibullDist.h"

namespace {

// Times one million quantiles or draws per benchmark iteration for eight distribution families,
// and the same quantiles in Boost.Math for five of them. The family macro passes a factory to the
// quantile or draw loop, which builds its distribution before timing starts. Both quantile loops,
// the library's and Boost's, read one shared table of probabilities, so their times compare
// directly. Draws instead take their numbers from the distribution's own generator, which has to
// be reset before the first sample.
constexpr int kValues = 1000000;

// 10^6 probabilities spread evenly over (0, 1).
const std::vector<double>& probabilities() {
  // Built on the first call and then shared; callers fetch it before their timed loop, so filling
  // it is not measured.
  static const std::vector<double> p = [] {
    std::vector<double> v(kValues);
    // The half step keeps both ends out: the first value is 0.0000005 and the last 0.9999995, so
    // no quantile is asked for at exactly 0 or 1, where an unbounded family has an infinite one.
    for (int i = 0; i < kValues; ++i) v[i] = (i + 0.5) / kValues;
    return v;
  }();
  return p;
}

template <typename Make>
void quantiles(benchmark::State& state, Make make) {
  const std::unique_ptr<kelvo::CDist> d = make();
  const std::vector<double>& p = probabilities();
  for (auto _ : state)
    for (double q : p) benchmark::DoNotOptimize(d->inverseCdf(q));
  // Counting values rather than passes makes the reported rate quantiles per second; a pass of 50
  // ms would be 20 million per second, or 50 ns each.
  state.SetItemsProcessed(state.iterations() * kValues);
}

template <typename Make>
void draws(benchmark::State& state, Make make) {
  const std::unique_ptr<kelvo::CDist> d = make();
  // The fixed seed makes runs repeatable. The reset stands outside the loop, so its cost is not
  // timed and later iterations carry on the stream instead of repeating it.
  d->generator->reset(12345, kelvo::generator::mrg32k3a, 0, 100);
  for (auto _ : state)
    for (int i = 0; i < kValues; ++i) benchmark::DoNotOptimize(d->sample(-1.0));
  state.SetItemsProcessed(state.iterations() * kValues);
}

using DoublePolicy = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

// Takes a finished distribution, so the caller's construction stays outside the timing, as in the
// library's loop.
template <typename Distribution>
void boostQuantiles(benchmark::State& state, const Distribution& d) {
  const std::vector<double>& p = probabilities();
  for (auto _ : state)
    for (double q : p) benchmark::DoNotOptimize(boost::math::quantile(d, q));
  state.SetItemsProcessed(state.iterations() * kValues);
}

// The lambdas capture nothing, so expr can use only constants and globals. It is evaluated anew
// for each run, giving every run its own object. Its commas must sit inside parentheses, or the
// preprocessor would split the argument.
#define FAMILY_BENCH(name, expr)                                      \
  void BM_Quantile_##name(benchmark::State& s) {                      \
    quantiles(s, [] { return std::unique_ptr<kelvo::CDist>(expr); }); \
  }                                                                   \
  BENCHMARK(BM_Quantile_##name)->Unit(benchmark::kMillisecond);       \
  void BM_Draw_##name(benchmark::State& s) {                          \
    draws(s, [] { return std::unique_ptr<kelvo::CDist>(expr); });     \
  }                                                                   \
  BENCHMARK(BM_Draw_##name)->Unit(benchmark::kMillisecond);

FAMILY_BENCH(LogNormal, new kelvo::CLogNormalDist(10.0, 5.0))
FAMILY_BENCH(InvGauss, new kelvo::CInvGaussDist(2.0, 5.0))
FAMILY_BENCH(JohnsonSU, new kelvo::CJohnsonSUDist(0.5, 1.5, 2.0, 3.0))
FAMILY_BENCH(Weibull, new kelvo::CWeibullDist(1.7, 3.0))
FAMILY_BENCH(Logistic, new kelvo::CLogisticDist(1.0, 2.0))
FAMILY_BENCH(Burr12, new kelvo::CBurrDist(1.0, 2.0, 3.0, 2.0))
FAMILY_BENCH(Pareto, new kelvo::CParetoDist(6.0, 2.0))
FAMILY_BENCH(Myerson, new kelvo::CMyersonDist(10.0, 20.0, 40.0, 0.1))

// The same parameters in Boost.Math's forms.
void BM_BoostQuantile_LogNormal(benchmark::State& s) {
  // Boost wants the mean and standard deviation of the logarithm, so the object's mu and sigma are
  // passed on, not 10 and 5.
  const kelvo::CLogNormalDist d(10.0, 5.0);
  boostQuantiles(s, boost::math::lognormal_distribution<double, DoublePolicy>(d.mu, d.sigma));
}
BENCHMARK(BM_BoostQuantile_LogNormal)->Unit(benchmark::kMillisecond);

void BM_BoostQuantile_InvGauss(benchmark::State& s) {
  boostQuantiles(s, boost::math::inverse_gaussian_distribution<double, DoublePolicy>(2.0, 5.0));
}
BENCHMARK(BM_BoostQuantile_InvGauss)->Unit(benchmark::kMillisecond);

void BM_BoostQuantile_Weibull(benchmark::State& s) {
  boostQuantiles(s, boost::math::weibull_distribution<double, DoublePolicy>(1.7, 3.0));
}
BENCHMARK(BM_BoostQuantile_Weibull)->Unit(benchmark::kMillisecond);

void BM_BoostQuantile_Logistic(benchmark::State& s) {
  boostQuantiles(s, boost::math::logistic_distribution<double, DoublePolicy>(1.0, 2.0));
}
BENCHMARK(BM_BoostQuantile_Logistic)->Unit(benchmark::kMillisecond);

void BM_BoostQuantile_Pareto(benchmark::State& s) {
  // Boost takes the scale before the shape, the reverse of the 6.0, 2.0 given to CParetoDist.
  boostQuantiles(s, boost::math::pareto_distribution<double, DoublePolicy>(2.0, 6.0));
}
BENCHMARK(BM_BoostQuantile_Pareto)->Unit(benchmark::kMillisecond);

}  // namespace
