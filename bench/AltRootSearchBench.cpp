// Solver calls per second for two root-searching alternate-parameter
// solvers beside Boost.Math on the same equations: the gamma fit to two
// percentiles (ours should reach at least 0.3x a loop of
// bracket_and_solve_root over gamma_p_inva), and the Weibull scale from a
// percentile and the variance (ours should reach at least half the rate of
// toms748_solve on the same residual from the same widened bracket).
#include "kelvomod/numeric/solvers/RootBracketing.h"
#include "kelvomod/numeric/special/GammaFamilyHelpers.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"
#include "kelvomod/uncertainty/alt/GammaSolvers.h"
#include "kelvomod/uncertainty/alt/RayleighStudentUniformWeibullSolvers.h"

#include <benchmark/benchmark.h>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/tools/roots.hpp>
#include <boost/math/tools/toms748_solve.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kRootSearchCases = 2000;

// Far trial scales lead Boost.Math out of its domain: NaN instead of a throw.
namespace policies = boost::math::policies;
using QuietPolicy = policies::policy<policies::domain_error<policies::ignore_error>,
                                     policies::evaluation_error<policies::ignore_error>,
                                     policies::overflow_error<policies::ignore_error>>;

// Case i: the 0.1 and 0.9 percentiles of a gamma with shape in [1, 10] and
// scale in [0.5, 3]; and the 0.3 percentile and the variance of a Weibull
// with shape in [0.8, 4] and scale 2.
struct RootSearchData {
  RootSearchData()
      : gammaX1(kRootSearchCases), gammaX2(kRootSearchCases), weibullX(kRootSearchCases),
        weibullVariance(kRootSearchCases) {
    for (std::int32_t i = 0; i < kRootSearchCases; ++i) {
      const double f = (i + 0.5) / kRootSearchCases;
      const double shape = 1 + 9 * f;
      const double scale = 0.5 + 2.5 * (i % 11) / 10.0;
      gammaX1[i] = kelvo::gammaInvScaled(shape, scale, 0.1);
      gammaX2[i] = kelvo::gammaInvScaled(shape, scale, 0.9);
      const double k = 0.8 + 3.2 * f;
      weibullX[i] = 2 * std::pow(-std::log1p(-0.3), 1 / k);
      weibullVariance[i] = 4 * (std::tgamma(1 + 2 / k) - std::pow(std::tgamma(1 + 1 / k), 2));
    }
  }
  std::vector<double> gammaX1, gammaX2, weibullX, weibullVariance;
};

const RootSearchData& rootSearchData() {
  static const RootSearchData data;
  return data;
}

template <class Solve>
void runRootSearches(benchmark::State& state, Solve solve) {
  const RootSearchData& d = rootSearchData();
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t i = 0; i < kRootSearchCases; ++i) sum += solve(d, i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRootSearchCases);
}

void BM_GammaTwoPercentiles(benchmark::State& state) {
  runRootSearches(state, [](const RootSearchData& d, std::int32_t i) {
    double shape;
    double scale;
    kelvo::fitGammaTwoPercentiles(0.1, d.gammaX1[i], 0.9, d.gammaX2[i], shape, scale);
    return shape + scale;
  });
}
BENCHMARK(BM_GammaTwoPercentiles)->Unit(benchmark::kMillisecond);

// The same equations: the shape fits the lower percentile at a trial
// scale, and the scale is searched until the upper one fits.
void BM_GammaTwoPercentilesBoost(benchmark::State& state) {
  runRootSearches(state, [](const RootSearchData& d, std::int32_t i) {
    const double x1 = d.gammaX1[i];
    const double x2 = d.gammaX2[i];
    const auto residual = [&](double s) {
      const double shape = boost::math::gamma_p_inva(x1 / s, 0.1, QuietPolicy());
      // At a far trial scale the shape underflows to 0: above the root.
      return shape > 0 ? boost::math::gamma_p(shape, x2 / s, QuietPolicy()) - 0.9 : 0.1;
    };
    const double slope = (x2 - x1) / 0.8;
    std::uintmax_t iterations = 200;
    const auto root = boost::math::tools::bracket_and_solve_root(
        residual, slope * 0.5, 2.0, false, boost::math::tools::eps_tolerance<double>(40),
        iterations);
    const double scale = (root.first + root.second) / 2;
    return boost::math::gamma_p_inva(x1 / scale, 0.1, QuietPolicy()) + scale;
  });
}
BENCHMARK(BM_GammaTwoPercentilesBoost)->Unit(benchmark::kMillisecond);

void BM_WeibullPercentileVariance(benchmark::State& state) {
  runRootSearches(state, [](const RootSearchData& d, std::int32_t i) {
    double shape;
    double scale;
    kelvo::weibullFromPercentileAndVariance(0.3, d.weibullX[i], d.weibullVariance[i], shape,
                                            scale);
    return shape + scale;
  });
}
BENCHMARK(BM_WeibullPercentileVariance)->Unit(benchmark::kMillisecond);

void BM_WeibullPercentileVarianceToms748(benchmark::State& state) {
  runRootSearches(state, [](const RootSearchData& d, std::int32_t i) {
    kelvo::PercentileMomentContext c{0.3, d.weibullX[i], d.weibullVariance[i]};
    // The same start as ours for p below 1 - 1/e, widened the same way.
    double lo = 1.05 * c.x;
    double hi = std::max(10.0, 2 * lo);
    if (!kelvo::bracketRootGolden(lo, hi, &c, kelvo::weibullPercentileVarianceResidual, 1))
      return kelvo::kAltUnsolved;
    const auto residual = [&](double s) { return kelvo::weibullPercentileVarianceResidual(&c, s); };
    std::uintmax_t iterations = 100;
    const auto root = boost::math::tools::toms748_solve(
        residual, lo, hi, boost::math::tools::eps_tolerance<double>(), iterations);
    return (root.first + root.second) / 2;
  });
}
BENCHMARK(BM_WeibullPercentileVarianceToms748)->Unit(benchmark::kMillisecond);

}  // namespace
