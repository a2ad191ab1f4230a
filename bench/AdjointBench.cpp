// The gradient of f(x) = sum over i of (x_i x_(i+1) + exp(x_i)), cyclic,
// over n = 1000 decision variables, by recording the evaluation in the
// adjoint mode (kind 8: one node per operation, through the runtime
// operators and the EXP kernel) and sweeping the nodes back once; reported
// as gradients per second. The node counter starts again at 0 for each
// gradient, as for each evaluation of a model.
//
// Peer on the same machine: a NumPy forward difference of the same f, one
// vectorised evaluation per coordinate,
//   f = lambda x: np.sum(x * np.roll(x, -1) + np.exp(x))
//   g = [(f(x + h * e_i) - f0) / h for i in range(n)]
// 6.9 ms per gradient on a quiet machine. The goal is at least 10 times that
// rate (0.69 ms per gradient or less); measured on a loaded machine
// (taskset -c 5): 0.21 ms CPU time per gradient (0.69 ms wall time).
#include "kelvomod/derivatives/AdjointSweep.h"
#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/NodePayloads.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/RuntimeOperators.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace kelvo;

namespace {

void BM_AdjointCyclicGradient(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  AnalysisModeSettings settings;
  settings.mode = kind::adjointNode;
  settings.nodeLimit = 4 * n + 1;
  for (std::int32_t i = 1; i <= n; ++i)
    settings.variables.push_back({L"v" + std::to_wstring(i), 0.5, 0.5});
  // Sets the thread up in the mode with its node buffer.
  AnalysisModeEvaluation setUp(L"=0", settings);
  Context* c = &setUp.evaluation().context();
  std::vector<Value> x(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    x[i].setContext(c);
    x[i].setKind(kind::adjointNode);
    static_cast<AdjointNodeValue&>(*x[i].payload).seedVariable(i + 1, 0.001 * i, c);
  }
  Value sum(c), term(c), e(c);
  for (auto _ : state) {
    c->operationCount = 0;
    sum.setNumber(0);
    for (std::int32_t i = 0; i < n; ++i) {
      term.assign(multiply(x[i], x[(i + 1) % n]));
      payloadFunction(ElementaryFunction::exp, x[i], e);
      term.assign(add(term, e));
      sum.assign(add(sum, term));
    }
    const std::vector<double> g =
        adjointGradient(static_cast<const AdjointNodeValue&>(*sum.payload), n);
    benchmark::DoNotOptimize(g[1]);
  }
  if (c->errorCount > 0) state.SkipWithError("the gradient was not computed");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdjointCyclicGradient)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
