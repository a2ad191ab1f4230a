// Cost per argument of the NORM.S.INV and cumulative GAMMA.DIST entries,
// each called directly on 10^6 arguments (items_per_second), and of the
// same functions through the evaluator over a lifted array of 10^6
// elements built by SEQUENCE: reported beside the evaluation of the
// SEQUENCE array alone, so that the lifting's share is their difference.
//
// Peer on the same machine and arguments: one vectorised call of
// scipy.stats.norm.ppf and of scipy.stats.gamma.cdf (shape 2.5) over the
// 10^6 arguments; bench/compare-distributions-with-scipy prints their
// rates.
#include "kelvomod/formula/FormulaEvaluation.h"
#include "kelvomod/functions/statistics/DistributionFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace kelvo;

namespace {

constexpr std::int32_t kDistributionArguments = 1000000;

// The i-th of the 10^6 probabilities (i + 0.5) / 10^6.
double probabilityAt(std::int32_t i) { return (i + 0.5) / kDistributionArguments; }

struct DistributionCallContext {
  DistributionCallContext() {
    ctx.scratchValue = &scratch;
    for (Value& a : args) a.setContext(&ctx);
  }
  ~DistributionCallContext() { ctx.scratchValue = nullptr; }
  Context ctx;
  Value scratch{&ctx};
  Value args[4];
};

void BM_NormSInvEntry(benchmark::State& state) {
  DistributionCallContext c;
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t i = 0; i < kDistributionArguments; ++i) {
      c.args[0].setNumber(probabilityAt(i));
      sum += fnNORMSINV(nullptr, &c.args[0], &c.ctx)->number;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDistributionArguments);
}
BENCHMARK(BM_NormSInvEntry)->Unit(benchmark::kMillisecond);

// GAMMA.DIST(x, 2.5, 1, TRUE) at x = 20 p.
void BM_GammaDistCumulativeEntry(benchmark::State& state) {
  DistributionCallContext c;
  c.args[1].setNumber(2.5);
  c.args[2].setNumber(1);
  c.args[3].setBoolean(1);
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t i = 0; i < kDistributionArguments; ++i) {
      c.args[0].setNumber(20 * probabilityAt(i));
      sum += fnGAMMADIST(nullptr, 4, c.args, &c.ctx)->number;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDistributionArguments);
}
BENCHMARK(BM_GammaDistCumulativeEntry)->Unit(benchmark::kMillisecond);

// A formula over the 10^6 arguments, compiled and evaluated.
void runLiftedFormula(benchmark::State& state, const wchar_t* formula) {
  for (auto _ : state) {
    FormulaEvaluation f(formula);
    benchmark::DoNotOptimize(f.value().number);
  }
  state.SetItemsProcessed(state.iterations() * kDistributionArguments);
}

void BM_SequenceArrayAlone(benchmark::State& state) {
  runLiftedFormula(state, L"=SUM((SEQUENCE(1000000)-0.5)/1000000)");
}
BENCHMARK(BM_SequenceArrayAlone)->Unit(benchmark::kMillisecond);

void BM_NormSInvLifted(benchmark::State& state) {
  runLiftedFormula(state, L"=SUM(NORM.S.INV((SEQUENCE(1000000)-0.5)/1000000))");
}
BENCHMARK(BM_NormSInvLifted)->Unit(benchmark::kMillisecond);

void BM_GammaDistCumulativeLifted(benchmark::State& state) {
  runLiftedFormula(state, L"=SUM(GAMMA.DIST((SEQUENCE(1000000)-0.5)/50000,2.5,1,TRUE))");
}
BENCHMARK(BM_GammaDistCumulativeLifted)->Unit(benchmark::kMillisecond);

}  // namespace
