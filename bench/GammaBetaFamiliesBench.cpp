// Quantiles and draws per second of the gamma, beta, Pearson V, F and Student
// distributions: inverseCdf over 10^6 fixed probabilities and 10^6
// sample(-1), beside a plain loop over Boost.Math's quantile with the
// double-precision policy on the same probabilities. SciPy's vectorised ppf
// and rvs on the same sizes: bench/compare-gamma-beta-with-scipy.

#include <benchmark/benchmark.h>

#include <boost/math/distributions/beta.hpp>
#include <boost/math/distributions/fisher_f.hpp>
#include <boost/math/distributions/gamma.hpp>
#include <boost/math/distributions/inverse_gamma.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <boost/math/policies/policy.hpp>

#include <memory>
#include <vector>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/families/CBetaDist.h"
#include "kelvomod/distributions/families/CFDist.h"
#include "kelvomod/distributions/families/CGammaDist.h"
#include "kelvomod/distributions/families/CPearson5Dist.h"
#include "kelvomod/distributions/families/CStudentDist.h"

namespace {

// Values per pass, for quantiles and draws alike; at the three iterations set below, each
// benchmark handles 3,000,000.
constexpr int kBenchValues = 1000000;

// Midpoints of equal steps, from 0.0000005 up to 0.9999995, so 0 and 1, where a quantile can be
// infinite, never occur. The vector is built on the first call and shared by the library and Boost
// loops, which therefore see the same inputs in the same ascending order.
const std::vector<double>& fixedProbabilities() {
  static const std::vector<double> p = [] {
    std::vector<double> v(kBenchValues);
    for (int i = 0; i < kBenchValues; ++i) v[i] = (i + 0.5) / kBenchValues;
    return v;
  }();
  return p;
}

// The distribution and the probabilities are made ready before the loop, so neither is timed. The
// factory may return a pointer to any class derived from CDist.
template <typename Make>
void quantiles(benchmark::State& state, Make make) {
  const std::unique_ptr<kelvo::CDist> d = make();
  const std::vector<double>& p = fixedProbabilities();
  for (auto _ : state)
    for (double q : p) benchmark::DoNotOptimize(d->inverseCdf(q));
  state.SetItemsProcessed(state.iterations() * kBenchValues);
}

template <typename Make>
void draws(benchmark::State& state, Make make) {
  const std::unique_ptr<kelvo::CDist> d = make();
  // Reset once, ahead of the timed loop, with the same arguments for each family. Later passes
  // carry on from where the generator stands instead of repeating the first million draws.
  d->generator->reset(12345, kelvo::generator::mrg32k3a, 0, 100);
  for (auto _ : state)
    for (int i = 0; i < kBenchValues; ++i) benchmark::DoNotOptimize(d->sample(-1.0));
  state.SetItemsProcessed(state.iterations() * kBenchValues);
}

using DoublePolicy = boost::math::policies::policy<boost::math::policies::promote_double<false>>;

// The counterpart of quantiles() for a Boost distribution object. DoublePolicy turns off Boost's
// default promotion of double to long double, so its internal work stays in double precision.
template <typename Dist>
void boostQuantiles(benchmark::State& state, const Dist& dist) {
  const std::vector<double>& p = fixedProbabilities();
  for (auto _ : state)
    for (double q : p) benchmark::DoNotOptimize(boost::math::quantile(dist, q));
  state.SetItemsProcessed(state.iterations() * kBenchValues);
}

// Defines and registers three benchmarks for a family. The name is pasted into the function names,
// so it must be a unique identifier. The factory text is expanded twice, so quantiles and draws
// each build their own distribution. The fixed iteration count replaces the library's own choice
// of how long to run.
#define KELVO_FAMILY_BENCH(name, make, boostDist)                                      \
  void BM_Quantile_##name(benchmark::State& s) { quantiles(s, make); }                \
  BENCHMARK(BM_Quantile_##name)->Unit(benchmark::kMillisecond)->Iterations(3);        \
  void BM_Draw_##name(benchmark::State& s) { draws(s, make); }                        \
  BENCHMARK(BM_Draw_##name)->Unit(benchmark::kMillisecond)->Iterations(3);            \
  void BM_BoostQuantile_##name(benchmark::State& s) { boostQuantiles(s, boostDist); } \
  BENCHMARK(BM_BoostQuantile_##name)->Unit(benchmark::kMillisecond)->Iterations(3);

// The outer parentheses around the Boost type are needed: the preprocessor would otherwise split
// the macro argument at the comma between the template arguments. Commas inside the factory's call
// parentheses are already protected. The parameters are written once for each side, so change both
// together or the two quantile timings no longer describe the same distribution.
KELVO_FAMILY_BENCH(GammaHalf, [] { return std::make_unique<kelvo::CGammaDist>(0.5, 1.0); },
                   (boost::math::gamma_distribution<double, DoublePolicy>(0.5, 1.0)))
KELVO_FAMILY_BENCH(GammaFour, [] { return std::make_unique<kelvo::CGammaDist>(4.0, 1.0); },
                   (boost::math::gamma_distribution<double, DoublePolicy>(4.0, 1.0)))
KELVO_FAMILY_BENCH(BetaHalfHalf, [] { return std::make_unique<kelvo::CBetaDist>(0.5, 0.5); },
                   (boost::math::beta_distribution<double, DoublePolicy>(0.5, 0.5)))
KELVO_FAMILY_BENCH(BetaTwoFive, [] { return std::make_unique<kelvo::CBetaDist>(2.0, 5.0); },
                   (boost::math::beta_distribution<double, DoublePolicy>(2.0, 5.0)))
KELVO_FAMILY_BENCH(PearsonFive, [] { return std::make_unique<kelvo::CPearson5Dist>(10.0, 100.0); },
                   (boost::math::inverse_gamma_distribution<double, DoublePolicy>(10.0, 100.0)))
KELVO_FAMILY_BENCH(FFiveTen, [] { return std::make_unique<kelvo::CFDist>(5.0, 10.0); },
                   (boost::math::fisher_f_distribution<double, DoublePolicy>(5.0, 10.0)))
KELVO_FAMILY_BENCH(StudentFive, [] { return std::make_unique<kelvo::CStudentDist>(5.0); },
                   (boost::math::students_t_distribution<double, DoublePolicy>(5.0)))

}  // namespace
