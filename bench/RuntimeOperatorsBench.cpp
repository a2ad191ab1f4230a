// Cost of the operators that every arithmetic step and comparison of an
// evaluation goes through, on scalar operands: the result is written into
// the thread's scratch Value and copied out once with assign, as the
// evaluator does. Scalar results allocate nothing, so these loops measure
// the dispatch alone. The concatenation builds a short text each time.
#include "kelvomod/runtime/ComparisonOperators.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <benchmark/benchmark.h>

using kelvo::Context;
using kelvo::Value;

namespace {

using Binary = const Value& (*)(const Value&, const Value&);

// Applies op to x and y and copies the result out, like the evaluator.
void operatorLoop(benchmark::State& state, Binary op, void (*setX)(Value&), void (*setY)(Value&)) {
  Context ctx;
  Value scratch(&ctx), x(&ctx), y(&ctx), target(&ctx);
  ctx.scratchValue = &scratch;
  setX(x);
  setY(y);
  for (auto _ : state) {
    target.assign(op(x, y));
    benchmark::DoNotOptimize(&target);
  }
  ctx.scratchValue = nullptr;
}

void integer(Value& v) { v.setInteger(12345); }
void number(Value& v) { v.setNumber(2.5); }
void text(Value& v) { v.setString(L"total"); }

void BM_AddIntegers(benchmark::State& state) { operatorLoop(state, kelvo::add, integer, integer); }
BENCHMARK(BM_AddIntegers);

void BM_MultiplyNumbers(benchmark::State& state) {
  operatorLoop(state, kelvo::multiply, number, integer);
}
BENCHMARK(BM_MultiplyNumbers);

void BM_DivideNumbers(benchmark::State& state) {
  operatorLoop(state, kelvo::divide, integer, number);
}
BENCHMARK(BM_DivideNumbers);

void BM_CompareNumbers(benchmark::State& state) {
  operatorLoop(state, kelvo::compareLess, number, integer);
}
BENCHMARK(BM_CompareNumbers);

void BM_CompareTexts(benchmark::State& state) {
  operatorLoop(state, kelvo::compareEqual, text, text);
}
BENCHMARK(BM_CompareTexts);

void BM_ConcatNumberAndText(benchmark::State& state) {
  operatorLoop(state, kelvo::concatValues, number, text);
}
BENCHMARK(BM_ConcatNumberAndText);

}  // namespace
