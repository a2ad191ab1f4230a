// The dense gradient of f(x) = sum over i of (x_i x_(i+1) + exp(x_i)),
// cyclic, over n = 1000 decision variables, in the gradient mode (kind 7)
// through the Value layer: the runtime operators and the EXP kernel on
// seeded gradient Values; reported as gradients per second.
//
// Peer on the same machine: a NumPy forward difference of the same f, one
// vectorised evaluation per coordinate,
//   f = lambda x: np.sum(x * np.roll(x, -1) + np.exp(x))
//   g = [(f(x + h * e_i) - f0) / h for i in range(n)]
// 6.9 ms per gradient on a quiet machine (24 ms under load, taskset -c 5,
// best of 5). The goal is at least 1.5 times that rate (4.6 ms per
// gradient or less); measured under the same load: 2.6 ms per gradient.
#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/GradientKernels.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/formula/AnalysisModeEvaluation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/RuntimeOperators.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace kelvo;

namespace {

void BM_CyclicGradient(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  AnalysisModeSettings settings;
  settings.mode = kind::gradient;
  for (std::int32_t i = 1; i <= n; ++i)
    settings.variables.push_back({L"v" + std::to_wstring(i), 0.5, 0.5});
  // Sets the thread up in the mode with its scratch sized for n variables.
  AnalysisModeEvaluation setUp(L"=0", settings);
  Context* c = &setUp.evaluation().context();
  std::vector<Value> x(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) {
    x[i].setContext(c);
    x[i].setKindSized(kind::gradient, n);
    gradientOf(x[i]).seedVariable(i + 1, 0.001 * i, i + 1);
  }
  Value sum(c), term(c), e(c);
  for (auto _ : state) {
    sum.setKindSized(kind::gradient, n);
    gradientOf(sum).setConstant(0);
    for (std::int32_t i = 0; i < n; ++i) {
      term.assign(multiply(x[i], x[(i + 1) % n]));
      payloadFunction(ElementaryFunction::exp, x[i], e);
      term.assign(add(term, e));
      sum.assign(add(sum, term));
    }
    benchmark::DoNotOptimize(gradientOf(sum).grad[1]);
  }
  if (c->errorCount > 0) state.SkipWithError("the gradient was not computed");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CyclicGradient)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
