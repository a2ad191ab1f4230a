// Cost of the elementary worksheet functions on scalar arguments, copied
// out once with assign as the dispatcher does. The frame allocates nothing
// for scalars, so the one-argument functions measure the frame's order and
// the library call; the composites (COT, ACOSH) add their local Values and
// operator calls, the rounding functions their argument handling.
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/functions/rounding/RoundingFunctions.h"
#include "kelvomod/functions/trig/TrigFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <benchmark/benchmark.h>

using kelvo::Context;
using kelvo::Value;

namespace {

struct Arguments {
  Arguments() {
    ctx.scratchValue = &scratch;
    x.setNumber(0.75);
    y.setInteger(2);
  }
  ~Arguments() { ctx.scratchValue = nullptr; }
  Context ctx;
  Value scratch{&ctx}, x{&ctx}, y{&ctx}, target{&ctx};
};

void unaryLoop(benchmark::State& state, Value* (*f)(Value*, Value*)) {
  Arguments a;
  for (auto _ : state) {
    a.target.assign(*f(&a.target, &a.x));
    benchmark::DoNotOptimize(&a.target);
  }
}

void binaryLoop(benchmark::State& state, Value* (*f)(Value*, Value*, Value*)) {
  Arguments a;
  for (auto _ : state) {
    a.target.assign(*f(&a.target, &a.x, &a.y));
    benchmark::DoNotOptimize(&a.target);
  }
}

void BM_Sin(benchmark::State& state) { unaryLoop(state, kelvo::fnSIN); }
BENCHMARK(BM_Sin);

void BM_Ln(benchmark::State& state) { unaryLoop(state, kelvo::fnLN); }
BENCHMARK(BM_Ln);

void BM_Cot(benchmark::State& state) { unaryLoop(state, kelvo::fnCOT); }
BENCHMARK(BM_Cot);

void BM_Atanh(benchmark::State& state) { unaryLoop(state, kelvo::fnATANH); }
BENCHMARK(BM_Atanh);

void BM_Power(benchmark::State& state) { binaryLoop(state, kelvo::fnPOWER); }
BENCHMARK(BM_Power);

void BM_Round(benchmark::State& state) { binaryLoop(state, kelvo::fnROUND); }
BENCHMARK(BM_Round);

void BM_Mod(benchmark::State& state) { binaryLoop(state, kelvo::fnMOD); }
BENCHMARK(BM_Mod);

}  // namespace
