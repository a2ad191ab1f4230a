// Dense Hessian kernels (kind 10) over n = 500 decision variables: the
// product X·Y and the functions EXP and LN of seeded Hessian Values, each
// updating the n² Hessian entries of the thread's scratch row by row in
// parallel and copying the result out; reported as Hessian entries per
// second, with 1 and 8 workers.
//
// Peer: NumPy making the same updates by hand on 500 × 500 arrays with
// np.outer (for the product: H = np.outer(gy, gx) + hx * b +
// np.outer(gx, gy) + hy * a), 430 million entries per second for the
// product and 1,080 million for EXP. The goal is twice those rates with 8
// workers and 0.7 times with 1.
#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/HessianKernels.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/runtime/Context.h"

#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <string>

using namespace kelvo;

namespace {

enum class HessianBenchOperation { product, exp, ln };

void runHessianBench(benchmark::State& state, HessianBenchOperation op) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  tbb::global_control workers(tbb::global_control::max_allowed_parallelism,
                              static_cast<std::size_t>(state.range(1)));
  AnalysisModeSettings settings;
  settings.mode = kind::hessian;
  for (std::int32_t i = 1; i <= n; ++i)
    settings.variables.push_back({L"v" + std::to_wstring(i), 1.5, 1.5});
  // Sets the thread up in the mode with its scratch sized for n variables.
  AnalysisModeEvaluation setUp(L"=0", settings);
  Context* c = &setUp.evaluation().context();
  Value x(c), y(c), r(c);
  x.setKindSized(kind::hessian, n);
  y.setKindSized(kind::hessian, n);
  hessianOf(x).seedVariable(1, 1.5);
  hessianOf(y).seedVariable(2, 2.5);
  for (auto _ : state) {
    switch (op) {
      case HessianBenchOperation::product:
        payloadArithmetic(KernelOperation::product, x, y, r);
        break;
      case HessianBenchOperation::exp:
        payloadFunction(ElementaryFunction::exp, x, r);
        break;
      case HessianBenchOperation::ln:
        payloadFunction(ElementaryFunction::ln, x, r);
        break;
    }
    benchmark::DoNotOptimize(hessianOf(r).hess[1][1]);
  }
  if (c->errorCount > 0) state.SkipWithError("the Hessian was not computed");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(n) * n);
}

void BM_HessianProduct(benchmark::State& state) {
  runHessianBench(state, HessianBenchOperation::product);
}
void BM_HessianExp(benchmark::State& state) { runHessianBench(state, HessianBenchOperation::exp); }
void BM_HessianLn(benchmark::State& state) { runHessianBench(state, HessianBenchOperation::ln); }

BENCHMARK(BM_HessianProduct)->Args({500, 1})->Args({500, 8})->UseRealTime();
BENCHMARK(BM_HessianExp)->Args({500, 1})->Args({500, 8})->UseRealTime();
BENCHMARK(BM_HessianLn)->Args({500, 1})->Args({500, 8})->UseRealTime();

}  // namespace
