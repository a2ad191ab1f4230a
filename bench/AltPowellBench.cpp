// Least-squares fits per second of two alternate-parameter solvers that
// run the Powell minimiser: the PERT triple and the Frechet loc, scale and
// shape from three percentiles each, over 200 distributions. The goal: at
// least 1x (PERT) and 3x (Frechet) the rate of SciPy's least_squares called
// in a loop on the same residuals from the same start points, which
// bench/compare-alt-powell-with-scipy measures on the same cases.
//
// Measured on the shared development machine (one core, under load, SciPy
// 1.10, both in the same run): SciPy fits 877-910 PERT (191 of 200 solved)
// and 493-532 Frechet (197 of 200) per second; ours 1130-1160 PERT (1.3x,
// every case solved: each fit takes about 1600 objective evaluations of
// three incomplete beta functions, the minimiser reusing the values at
// points it revisits) and 3100 Frechet (5.9x).
#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/uncertainty/alt/AltSolverChecks.h"
#include "kelvomod/uncertainty/alt/FrechetSolvers.h"
#include "kelvomod/uncertainty/alt/PertSolvers.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int32_t kPowellFitCases = 200;
constexpr std::array<double, 3> kPowellFitProbabilities = {0.1, 0.5, 0.9};

// Case i: the PERT (m, m + 1 + (i mod 7) / 2, likely + 2 + (i mod 11))
// with m = i mod 5, and the Frechet (loc (i mod 5) / 2, scale
// 1 + (i mod 7) / 4, shape 1.5 + 0.3 (i mod 11)); their 0.1, 0.5 and 0.9
// percentiles.
struct PowellFitData {
  PowellFitData() : pert(kPowellFitCases), frechet(kPowellFitCases) {
    for (std::int32_t i = 0; i < kPowellFitCases; ++i) {
      const double min = i % 5;
      const double likely = min + 1 + (i % 7) * 0.5;
      const double max = likely + 2 + i % 11;
      const double a1 = kelvo::pertShape1(min, likely, max);
      const double a2 = kelvo::pertShape2(min, likely, max);
      const double loc = (i % 5) * 0.5;
      const double scale = 1 + (i % 7) * 0.25;
      const double shape = 1.5 + (i % 11) * 0.3;
      for (int k = 0; k < 3; ++k) {
        const double p = kPowellFitProbabilities[k];
        pert[i][k] = min + (max - min) * kelvo::betaIncInv(a1, a2, p);
        frechet[i][k] = loc + scale * std::pow(-std::log(p), -1 / shape);
      }
    }
  }
  std::vector<std::array<double, 3>> pert, frechet;
};

const PowellFitData& powellFitData() {
  static const PowellFitData data;
  return data;
}

template <class Fit>
void runPowellFits(benchmark::State& state, const std::vector<std::array<double, 3>>& xs,
                   Fit fit) {
  const auto& p = kPowellFitProbabilities;
  std::int64_t solved = 0;
  for (auto _ : state) {
    for (const auto& x : xs) {
      double a = kelvo::kAltAbsent, b = kelvo::kAltAbsent, c = kelvo::kAltAbsent;
      solved += fit(p[0], x[0], p[1], x[1], p[2], x[2], a, b, c) == kelvo::AltSolverStatus::solved;
      benchmark::DoNotOptimize(a + b + c);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(xs.size()));
  state.counters["solved"] = static_cast<double>(solved) / static_cast<double>(state.iterations());
}

void BM_PertThreePercentiles(benchmark::State& state) {
  runPowellFits(state, powellFitData().pert,
                [](double p1, double x1, double p2, double x2, double p3, double x3, double& min,
                   double& likely, double& max) {
                  return kelvo::solvePertAlt(p1, x1, p2, x2, p3, x3, kelvo::kAltAbsent,
                                             kelvo::kAltAbsent, min, likely, max);
                });
}
BENCHMARK(BM_PertThreePercentiles)->Unit(benchmark::kMillisecond);

void BM_FrechetThreePercentiles(benchmark::State& state) {
  runPowellFits(state, powellFitData().frechet, kelvo::solveFrechetAlt);
}
BENCHMARK(BM_FrechetThreePercentiles)->Unit(benchmark::kMillisecond);

}  // namespace
