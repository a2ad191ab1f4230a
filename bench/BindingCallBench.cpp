// Element reads and writes of a Vector through the C# binding's exports,
// against the data library's own operator[] called through function
// pointers that the compiler cannot inline. Each benchmark makes 10^7
// read-and-write pairs per iteration; the export path is meant to stay
// within 1.5 times the direct one in the same run.
#include "bindings/csharp/generated/StringsAndVectorsExports.h"
#include "platform/pellum/Vector.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kBindingCalls = 10'000'000;
constexpr std::size_t kBindingVectorSize = 1024;

[[gnu::noinline]] double readElement(const Vexaro::Vector& vector, std::size_t index) {
  return vector[index];
}
[[gnu::noinline]] void writeElement(Vexaro::Vector& vector, std::size_t index, double value) {
  vector[index] = value;
}

// Volatile, so that every call goes through the pointer.
double (*volatile readThroughPointer)(const Vexaro::Vector&, std::size_t) = readElement;
void (*volatile writeThroughPointer)(Vexaro::Vector&, std::size_t, double) = writeElement;

void BM_BindingExportsElementAndAssign(benchmark::State& state) {
  Vexaro::Vector vector(kBindingVectorSize, 1.0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBindingCalls; ++i) {
      const auto index = static_cast<std::uint32_t>(i % kBindingVectorSize);
      CSharp_Vexaro_Vector_assign_element(&vector, index,
                                          CSharp_Vexaro_Vector_element(&vector, index) + 1.0);
    }
    benchmark::DoNotOptimize(vector[0]);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBindingCalls));
}
BENCHMARK(BM_BindingExportsElementAndAssign)->Unit(benchmark::kMillisecond);

void BM_BindingDirectOperatorThroughPointer(benchmark::State& state) {
  Vexaro::Vector vector(kBindingVectorSize, 1.0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBindingCalls; ++i) {
      const std::size_t index = i % kBindingVectorSize;
      writeThroughPointer(vector, index, readThroughPointer(vector, index) + 1.0);
    }
    benchmark::DoNotOptimize(vector[0]);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBindingCalls));
}
BENCHMARK(BM_BindingDirectOperatorThroughPointer)->Unit(benchmark::kMillisecond);

}  // namespace
