// Solver calls per second over 10^6 (p, x) pairs: the normal, maximum
// extreme-value and Laplace solvers from two percentiles, and the log-normal
// mean from one percentile and the standard deviation beside a loop of
// Boost.Math's toms748_solve on the same residual from the same bracket
// (ours should reach at least half its rate).
// bench/compare-alt-closed-forms-with-numpy gives NumPy's vectorised rate
// for the same two-percentile formulas (ours should reach it).
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"
#include "kelvomod/uncertainty/alt/ExtremeValueSolvers.h"
#include "kelvomod/uncertainty/alt/LocationScaleSolvers.h"
#include "kelvomod/uncertainty/alt/NormalLogNormalSolvers.h"

#include <benchmark/benchmark.h>
#include <boost/math/tools/toms748_solve.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kPairs = 1000000;

// Pair i: p1 in [0.01, 0.49], p2 = p1 + 0.5, x1 = i / 1000 and x2 = x1 + 1
// + (i mod 7); the first pair alone with a standard deviation of 1 for the
// log-normal, whose x is the p1 percentile of a mean in [0.5, 9.5].
struct PairData {
  PairData() : p1(kPairs), x1(kPairs), p2(kPairs), x2(kPairs), logNormalX(kPairs) {
    for (std::int32_t i = 0; i < kPairs; ++i) {
      p1[i] = 0.01 + 0.48 * (i + 0.5) / kPairs;
      p2[i] = p1[i] + 0.5;
      x1[i] = i / 1000.0;
      x2[i] = x1[i] + 1 + i % 7;
      const double mean = 0.5 + 9.0 * (i + 0.5) / kPairs;
      const double s = std::sqrt(std::log1p(1 / (mean * mean)));
      logNormalX[i] = std::exp(std::log(mean) - s * s / 2 + s * kelvo::normalInvStd(p1[i]));
    }
  }
  std::vector<double> p1, x1, p2, x2, logNormalX;
};

const PairData& pairData() {
  static const PairData data;
  return data;
}

template <class Solve>
void runPairs(benchmark::State& state, Solve solve) {
  const PairData& d = pairData();
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t i = 0; i < kPairs; ++i) sum += solve(d, i);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPairs);
}

void BM_NormalTwoPercentiles(benchmark::State& state) {
  runPairs(state, [](const PairData& d, std::int32_t i) {
    double mean = kelvo::kAltAbsent;
    double stdev = kelvo::kAltAbsent;
    kelvo::solveNormalAlt(d.p1[i], d.x1[i], d.p2[i], d.x2[i], mean, stdev);
    return mean + stdev;
  });
}
BENCHMARK(BM_NormalTwoPercentiles)->Unit(benchmark::kMillisecond);

void BM_MaxExtremeTwoPercentiles(benchmark::State& state) {
  runPairs(state, [](const PairData& d, std::int32_t i) {
    double mode = kelvo::kAltAbsent;
    double scale = kelvo::kAltAbsent;
    kelvo::solveMaxExtremeAlt(d.p1[i], d.x1[i], d.p2[i], d.x2[i], kelvo::kAltAbsent,
                              kelvo::kAltAbsent, mode, scale);
    return mode + scale;
  });
}
BENCHMARK(BM_MaxExtremeTwoPercentiles)->Unit(benchmark::kMillisecond);

void BM_LaplaceTwoPercentiles(benchmark::State& state) {
  runPairs(state, [](const PairData& d, std::int32_t i) {
    double mean = kelvo::kAltAbsent;
    double scale = kelvo::kAltAbsent;
    kelvo::solveLaplaceAlt(d.p1[i], d.x1[i], d.p2[i], d.x2[i], kelvo::kAltAbsent, mean, scale);
    return mean + scale;
  });
}
BENCHMARK(BM_LaplaceTwoPercentiles)->Unit(benchmark::kMillisecond);

void BM_LogNormalMeanFromPercentile(benchmark::State& state) {
  runPairs(state, [](const PairData& d, std::int32_t i) {
    return kelvo::logNormalMeanFromPercentile(d.p1[i], d.logNormalX[i], 1);
  });
}
BENCHMARK(BM_LogNormalMeanFromPercentile)->Unit(benchmark::kMillisecond);

// The same residual, solved by Boost.Math from the same bracket [0.1, 10]
// to full double precision.
void BM_LogNormalMeanToms748(benchmark::State& state) {
  runPairs(state, [](const PairData& d, std::int32_t i) {
    const double z = kelvo::normalInvStd(d.p1[i]);
    const double logX = std::log(d.logNormalX[i]);
    const auto residual = [&](double mean) {
      const double logVariance = kelvo::log1pSafe(1 / (mean * mean));
      return (2 * (logX - std::log(mean)) + logVariance) / (2 * std::sqrt(logVariance)) - z;
    };
    std::uintmax_t iterations = 100;
    const auto root = boost::math::tools::toms748_solve(
        residual, 0.1, 10.0, boost::math::tools::eps_tolerance<double>(), iterations);
    return (root.first + root.second) / 2;
  });
}
BENCHMARK(BM_LogNormalMeanToms748)->Unit(benchmark::kMillisecond);

}  // namespace
