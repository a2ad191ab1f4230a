// Draws per second of the uniform generators of every kind, and of the normal
// and triangular variate generators, the inner loop of every simulation
// trial, with and without truncation bounds.

#include <benchmark/benchmark.h>

#include <limits>

#include "kelvomod/distributions/base/CVariateGenerator.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

kelvo::CVariateGenerator& seeded() {
  static kelvo::CVariateGenerator generator;
  generator.reset(12345, kelvo::generator::mrg32k3a, 0, 100);
  return generator;
}

// The argument is the generator kind.
void BM_NextUniform(benchmark::State& state) {
  kelvo::CRandomGenerator g;
  g.reset(0, 12345, static_cast<kelvo::GeneratorKind>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(g.nextUniform());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextUniform)->DenseRange(kelvo::generator::parkMiller, kelvo::generator::hdr);

void BM_DrawNormal(benchmark::State& state) {
  kelvo::CVariateGenerator& g = seeded();
  for (auto _ : state)
    benchmark::DoNotOptimize(g.drawNormal(10.0, 3.0, -kInf, kInf, 0.0, -1.0, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawNormal);

void BM_DrawNormalTruncated(benchmark::State& state) {
  kelvo::CVariateGenerator& g = seeded();
  for (auto _ : state)
    benchmark::DoNotOptimize(g.drawNormal(10.0, 3.0, 8.0, 15.0, 0.0, -1.0, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawNormalTruncated);

void BM_DrawTriangular(benchmark::State& state) {
  kelvo::CVariateGenerator& g = seeded();
  for (auto _ : state)
    benchmark::DoNotOptimize(g.drawTriangular(2.0, 3.0, 7.0, -kInf, kInf, 0.0, -1.0, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTriangular);

void BM_DrawTriangularTruncated(benchmark::State& state) {
  kelvo::CVariateGenerator& g = seeded();
  for (auto _ : state)
    benchmark::DoNotOptimize(g.drawTriangular(2.0, 3.0, 7.0, 2.5, 6.0, 0.0, -1.0, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTriangularTruncated);

// The general triangular draw solves its ends for every draw.
void BM_DrawTriangGen(benchmark::State& state) {
  kelvo::CVariateGenerator& g = seeded();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        g.drawTriangGen(10.0, 20.0, 30.0, 0.1, 0.9, -kInf, kInf, 0.0, -1.0, false));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DrawTriangGen);

}  // namespace
