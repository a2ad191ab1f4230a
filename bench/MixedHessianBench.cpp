// Mixed-Hessian kernels (kind 9) over blocks of n = 500 decision variables
// (both groups the same block, so the mixed block is the full Hessian): the
// product X·Y and EXP of seeded values, each updating the n² entries of
// the thread's scratch row by row in parallel and copying the result out;
// reported as mixed-block entries per second, with 1 and 8 workers.
//
// Peer: the NumPy hand-written updates of the Hessian benchmark
// (HessianBench.cpp), 430 million entries per second for the product and
// 1,080 million for EXP. The goal is twice those rates with 8 workers.
#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/MixedHessianForm.h"
#include "kelvomod/derivatives/MixedHessianKernels.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/runtime/Context.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <string>

using namespace kelvo;

namespace {

enum class MixedBenchOperation { product, exp };

void runMixedHessianBench(benchmark::State& state, MixedBenchOperation op) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  tbb::global_control workers(tbb::global_control::max_allowed_parallelism,
                              static_cast<std::size_t>(state.range(1)));
  AnalysisModeSettings settings;
  settings.mode = kind::mixedHessian;
  for (std::int32_t i = 1; i <= n; ++i)
    settings.variables.push_back({L"v" + std::to_wstring(i), 1.5, 1.5});
  // Sets the thread up in the mode with its scratch sized for the block.
  AnalysisModeEvaluation setUp(L"=0", settings);
  Context* c = &setUp.evaluation().context();
  Value x(c), y(c), r(c);
  x.setKindSized(kind::mixedHessian, n);
  y.setKindSized(kind::mixedHessian, n);
  mixedHessianOf(x).seedVariable(1, 0, 1.5);
  mixedHessianOf(y).seedVariable(2, 0, 2.5);
  for (auto _ : state) {
    if (op == MixedBenchOperation::product)
      payloadArithmetic(KernelOperation::product, x, y, r);
    else
      payloadFunction(ElementaryFunction::exp, x, r);
    benchmark::DoNotOptimize(mixedHessianOf(r).mixedAt(1, 1));
  }
  if (c->errorCount > 0) state.SkipWithError("the mixed Hessian was not computed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n) * n);
}

void BM_MixedHessianProduct(benchmark::State& state) {
  runMixedHessianBench(state, MixedBenchOperation::product);
}
void BM_MixedHessianExp(benchmark::State& state) {
  runMixedHessianBench(state, MixedBenchOperation::exp);
}

BENCHMARK(BM_MixedHessianProduct)->Args({500, 1})->Args({500, 8})->UseRealTime();
BENCHMARK(BM_MixedHessianExp)->Args({500, 1})->Args({500, 8})->UseRealTime();

}  // namespace
