// Speed of the incomplete beta and gamma inverses over a grid of shapes and
// probabilities, the inner loops of the distribution quantiles.

#include <benchmark/benchmark.h>

#include <iterator>

#include "kelvomod/numeric/special/IncompleteBeta.h"
#include "kelvomod/numeric/special/IncompleteGamma.h"

namespace {

constexpr double kShapes[] = {0.3, 0.9, 2.5, 12.0, 150.0, 5000.0};
constexpr double kProbabilities[] = {1e-8, 0.01, 0.3, 0.5, 0.7, 0.99, 0.9999999};

void BM_BetaIncInvGrid(benchmark::State& state) {
  for (auto _ : state) {
    for (double a : kShapes)
      for (double b : kShapes)
        for (double p : kProbabilities) benchmark::DoNotOptimize(kelvo::betaIncInv(a, b, p));
  }
  state.SetItemsProcessed(state.iterations() * std::size(kShapes) * std::size(kShapes) *
                          std::size(kProbabilities));
}
BENCHMARK(BM_BetaIncInvGrid);

void BM_GammaInvGrid(benchmark::State& state) {
  const int upper = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (double a : kShapes)
      for (double p : kProbabilities) benchmark::DoNotOptimize(kelvo::gammaInv(a, p, -1.0, upper));
  }
  state.SetItemsProcessed(state.iterations() * std::size(kShapes) * std::size(kProbabilities));
}
BENCHMARK(BM_GammaInvGrid)->Arg(0)->Arg(1);

}  // namespace
