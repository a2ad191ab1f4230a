// The trials table of one element: the index frame of an element of 1,000
// cells over 10^4 trials ("Trial" and "Dimension", 10^7 rows) with the
// element's value column appended. The peer builds the same three columns
// with NumPy's repeat and tile (bench/peers/index_frame.py, best of 5),
// run and timed beside it.
//
// Goal: at most 1.5 times the NumPy time. Measured side by side pinned to
// one core (taskset -c 7) on the shared machine: 38 to 69 ms against the
// peer's 46 to 49 ms over three runs (0.8 to 1.4 times). Most of the time is
// the kernel's page faults of the 160 MB of new columns; like NumPy, the
// columns ask for transparent huge pages.
#include "bench/PeerSeconds.h"
#include "dagkelvo/results/IndexFrames.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <vector>

namespace {

constexpr std::int32_t kCells = 1000;
constexpr std::int32_t kTrials = 10000;

void BM_TrialsFrameWithValues(benchmark::State& state) {
  std::vector<double> values(static_cast<std::size_t>(kCells) * kTrials);
  std::iota(values.begin(), values.end(), 0.0);
  DAG::Kelvo::IndexShape shape;
  shape.size = kCells;
  for (auto _ : state) {
    Vexaro::DataFrame table =
        DAG::Kelvo::simulationIndexFrame(shape, DAG::Kelvo::IndexFrameKind_Trials, kTrials);
    DAG::Kelvo::ResultIndex resultIndex;
    DAG::Kelvo::appendStatisticColumn(table, values, L"value", resultIndex, L"S.x.trials");
    benchmark::DoNotOptimize(table.getNumRows());
  }
}
BENCHMARK(BM_TrialsFrameWithValues)->Unit(benchmark::kMillisecond)->Iterations(5);

// The NumPy peer's best-of-five time, read from its output.
void BM_NumPyPeer(benchmark::State& state) {
  reportPeerTime(state, "/usr/bin/python3 " KELVO_SOURCE_DIR "/bench/peers/index_frame.py",
                 "the NumPy peer did not run");
}
BENCHMARK(BM_NumPyPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
