// Taking each column out of a 10^6-row, 20-column frame through the C#
// binding's column_i export (a new heap column, freed again), against the
// frame's own column access copied into a column value, as the by-value
// member hands it out. The export path is meant to stay within 3 times the
// direct one in the same run.
#include "bindings/csharp/generated/DataFramesExports.h"
#include "platform/pellum/DataFrame.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kFrameRows = 1'000'000;
constexpr std::int32_t kFrameCols = 20;

const Vexaro::DataFrame& benchFrame() {
  static const Vexaro::DataFrame frame = [] {
    Vexaro::DataFrame built;
    for (std::int32_t col = 0; col < kFrameCols; ++col)
      built.append(Vexaro::Vector(kFrameRows, col + 0.5));
    return built;
  }();
  return frame;
}

void BM_BindingFrameColumnExport(benchmark::State& state) {
  const Vexaro::DataFrame& frame = benchFrame();
  for (auto _ : state) {
    for (std::int32_t col = 0; col < kFrameCols; ++col) {
      Vexaro::DataFrameColumn* column = CSharp_Vexaro_DataFrame_column_i(&frame, 0, col);
      benchmark::DoNotOptimize(column);
      CSharp_delete_Vexaro_DataFrameColumn(column);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrameCols);
}
BENCHMARK(BM_BindingFrameColumnExport)->Unit(benchmark::kMillisecond);

void BM_BindingFrameColumnDirect(benchmark::State& state) {
  const Vexaro::DataFrame& frame = benchFrame();
  for (auto _ : state) {
    for (std::int32_t col = 0; col < kFrameCols; ++col) {
      Vexaro::DataFrameColumn column = frame(Vexaro::Util::all, static_cast<std::size_t>(col));
      benchmark::DoNotOptimize(column);
    }
  }
  state.SetItemsProcessed(state.iterations() * kFrameCols);
}
BENCHMARK(BM_BindingFrameColumnDirect)->Unit(benchmark::kMillisecond);

}  // namespace
