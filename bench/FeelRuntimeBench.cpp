// Cost of running the assembled FEEL code of `for i in 1..100000 return
// i * 2`: one result Value per iteration, the operator itself allocating
// nothing, the stack made once for all runs.
#include "kelvomod/decision/feel/FeelOperator.h"
#include "kelvomod/decision/feel/FeelRuntime.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/SymbolTable.h"
#include "tests/support/FeelAssembler.h"

#include <benchmark/benchmark.h>

using namespace kelvo;

namespace {

void feelForLoop(benchmark::State& state) {
  Context ctx;
  Value scratch(&ctx);
  ctx.scratchValue = &scratch;
  SymbolTable symbols(&ctx);
  FeelRuntime runtime(&ctx, &symbols);
  test::FeelAssembler code(ctx, symbols);
  code.symbol(L"i").value.setContext(&ctx);
  code.variable(L"i").number(1).number(100000);
  code.loop(feelcode::forLoop, 1);
  code.variable(L"i").number(2).op(feelop::multiply).op(feelcode::end);
  const FeelExpression expression = code.finish(L"for i in 1..100000 return i * 2");
  for (auto _ : state) {
    const Value* result = runtime.run(expression, nullptr);
    benchmark::DoNotOptimize(result);
  }
  ctx.scratchValue = nullptr;
}
BENCHMARK(feelForLoop)->Unit(benchmark::kMillisecond);

}  // namespace
