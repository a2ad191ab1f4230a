// Cost of a 16-operation mix (arithmetic, EXP, LN, SQRT, SIN, POWER, MAX,
// MIN and a comparison) over trial vectors of 10^6 trials, each operation
// one kernel call; and of the sum along the middle dimension of a
// 100 x 100 x 100 dimensioned array.
//
// Peer on the same machine and numbers: NumPy (the same expression over a
// float64 array of 10^6 elements; numpy.sum(a, axis=1) of a 100^3 array).
// Measured side by side on this project's shared machine (under load, so
// as a ratio): the mix 61 to 85 ms against NumPy's 236 to 240 ms; the sum
// 0.26 to 0.35 ms against NumPy's 0.26 ms.
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>

using namespace kelvo;

namespace {

constexpr std::int32_t kTrials = 1000000;

void BM_TrialVectorMix(benchmark::State& state) {
  Context ctx;
  Value x(&ctx);
  x.setKindSized(kind::trialVector, kTrials);
  std::mt19937_64 draw(7);
  std::uniform_real_distribution<double> uniform(0, 2);
  auto& samples = static_cast<VectorValue&>(*x.payload);
  for (std::int32_t i = 1; i <= kTrials; ++i) samples.setElement(uniform(draw), i);
  Value limit(&ctx);
  limit.setNumber(0.3);
  std::array<Value, 16> t;
  for (Value& v : t) v.setContext(&ctx);
  using Op = KernelOperation;
  using F = ElementaryFunction;
  for (auto _ : state) {
    payloadConstantArithmetic(Op::product, x, 0.5, true, t[0]);
    payloadFunction(F::exp, t[0], t[1]);
    payloadConstantArithmetic(Op::sum, x, 1, true, t[2]);
    payloadFunction(F::ln, t[2], t[3]);
    payloadArithmetic(Op::sum, t[1], t[3], t[4]);
    payloadFunction(F::sqrt, t[4], t[5]);
    payloadFunction(F::sin, x, t[6]);
    payloadArithmetic(Op::product, t[5], t[6], t[7]);
    payloadPowerConstant(x, 2, t[8]);
    payloadConstantArithmetic(Op::sum, x, 2, true, t[9]);
    payloadArithmetic(Op::quotient, t[8], t[9], t[10]);
    payloadArithmetic(Op::difference, t[7], t[10], t[11]);
    payloadExtreme(false, x, limit, t[12]);
    payloadExtreme(true, t[11], t[12], t[13]);
    compareTrialVectorWithNumber(t[13], 0.1, operatorcode::greater, t[14]);
    payloadArithmetic(Op::product, t[14], t[13], t[15]);
    benchmark::DoNotOptimize(t[15].payload.get());
  }
}
BENCHMARK(BM_TrialVectorMix)->Unit(benchmark::kMillisecond);

void BM_DimArraySumAlongMiddle(benchmark::State& state) {
  Context ctx;
  Dimension a(11, dimensionkind::structural, 100), b(12, dimensionkind::structural, 100),
      c(13, dimensionkind::structural, 100);
  DimensionList list;
  list.dimensions = {&a, &b, &c};
  constexpr std::int32_t n = 100 * 100 * 100;
  std::mt19937_64 draw(9);
  std::uniform_real_distribution<double> uniform(-1, 1);
  for (auto _ : state) {
    state.PauseTiming();
    DimArrayValue x(&ctx);
    auto data = std::make_unique<double[]>(n);
    for (std::int32_t i = 0; i < n; ++i) data[i] = uniform(draw);
    x.setData(list, n, data);
    state.ResumeTiming();
    x.reduceDimension(&b, dimstat::sum, -1);
    benchmark::DoNotOptimize(x.data.get());
  }
}
BENCHMARK(BM_DimArraySumAlongMiddle)->Unit(benchmark::kMillisecond);

}  // namespace
