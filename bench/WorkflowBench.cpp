// solve() of a workflow of 1,000 data-mining stages in a chain whose first
// stage fails (its data file is missing): every later stage finds the failed
// stage among its parents and is skipped, and the run document, growing by
// one stage member each time, is written to the result file after every
// stage and once at the end. The model is read once before timing. The
// peer does the same with Python's graphlib and json.dump
// (bench/peers/workflow_chain.py, best of 5), run and timed beside it.
//
// Goal: at most 3 times the peer's time. Measured side by side pinned to one
// core (taskset -c 5) while other cores built: 1224 ms against the peer's
// 3395 ms.
//
// solve() of a chain of calculation stages, each reading the previous
// stage's result from the run's result database: the run document grows by
// one stage member per stage and is written after every stage. Goal: the
// time per stage ("per_stage") of 10^4 stages within 2 times that of 10^2
// (the median of three runs each).
#include "dagkelvo/engine/IModeler.h"
#include "bench/PeerSeconds.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kStages = 1000;

std::wstring stageName(int i) {
  wchar_t text[16];
  std::swprintf(text, 16, L"S%04d", i);
  return text;
}

// Each stage fits y on its data source: a missing file for the first, the
// previous stage's r2 for every other.
std::wstring chainModel() {
  const std::wstring body =
      L"datasets: {d1: {binding: \"d\", targetCol: \"y\"}}, estimator: {line: {type: "
      L"\"regression\", algorithm: \"linearRegression\"}}, actions: {fit1: {action: \"fit\", "
      L"data: \"d1\", estimator: \"line\", evaluations: [\"r2\"]}}";
  std::wstring text = L"{\n  flowName: \"chain\",\n";
  for (int i = 0; i < kStages; ++i) {
    const std::wstring source =
        i == 0 ? L"d: {type: \"csv\", connection: \"missing.csv\"}"
               : L"d: {type: \"stage\", connection: \"" + stageName(i - 1) +
                     L"\", selection: \"fit1.r2\"}";
    text += L"  " + stageName(i) + L": {dataSources: {" + source + L"}, " + body + L"}";
    text += i + 1 < kStages ? L",\n" : L"\n}\n";
  }
  return text;
}

// Reads the model once, in a temporary folder of its own that holds the
// result file, and times solve(); every run must end with status.
void timeSolve(benchmark::State& state, const std::wstring& model,
               Vexaro::Kelvo::DataStorageType storage, Vexaro::Kelvo::StatusCodeType status,
               const char* otherStatus) {
  char pattern[] = "/tmp/kelvo-workflow-bench-XXXXXX";
  if (!::mkdtemp(pattern)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::filesystem::path folder(pattern);
  {
    DAG::Kelvo::IModeler engine;
    engine.modelSource = Vexaro::Kelvo::ModelText;
    engine.model = model;
    engine.dataPath = folder.wstring();
    engine.resultJSONFile = (folder / "chain.json").wstring();
    engine.resultDataStorage = storage;
    engine.resourceID = L"chain";
    if (!engine.ensureParsed()) state.SkipWithError("the chain was not read");
    for (auto _ : state) {
      engine.solve();
      if (engine.statusCode != status) state.SkipWithError(otherStatus);
    }
  }
  std::filesystem::remove_all(folder);
}

void BM_SolveChainWithAFailingFirstStage(benchmark::State& state) {
  timeSolve(state, chainModel(), Vexaro::Kelvo::StorageNone, Vexaro::Kelvo::StatusException,
            "no failure");
}
BENCHMARK(BM_SolveChainWithAFailingFirstStage)->Unit(benchmark::kMillisecond);

// x counts the stages: the first sets it to 1, every other adds one to its
// parent's. Unchained, every stage sets it to 1 and has no parent.
std::wstring calculationChainModel(int stages, bool chained) {
  std::wstring text = L"{\n  flowName: \"calculations\",\n";
  for (int i = 0; i < stages; ++i) {
    const std::wstring input =
        i == 0 || !chained
            ? L"data: {made: {value: 0}}"
            : L"inputParameters: {made: {value: \"" + stageName(i - 1) + L".x.finalValue\"}}";
    text += L"  " + stageName(i) + L": {modelType: \"calculation\", " + input +
            L", outputResults: {x: {finalValue: []}}, formulas: {x: {formula: \"=made+1\"}}}";
    text += i + 1 < stages ? L",\n" : L"\n}\n";
  }
  return text;
}

void timeCalculations(benchmark::State& state, bool chained,
                      Vexaro::Kelvo::DataStorageType storage) {
  const int stages = static_cast<int>(state.range(0));
  timeSolve(state, calculationChainModel(stages, chained), storage, Vexaro::Kelvo::StatusSuccess,
            "a stage failed");
  state.counters["per_stage"] = benchmark::Counter(
      stages, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The results go to the run's in-memory result database (storage 3), where
// each child reads its parent's.
void BM_SolveCalculationChain(benchmark::State& state) {
  timeCalculations(state, true, Vexaro::Kelvo::DataStorageType{3});
}
// The engine's own work per stage: no parents, no result database.
void BM_SolveUnchainedCalculations(benchmark::State& state) {
  timeCalculations(state, false, Vexaro::Kelvo::StorageNone);
}
// 10^2 and 10^4 stages, one solve a run, the median of three runs.
void stageCounts(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
  b->ReportAggregatesOnly(true);
}
BENCHMARK(BM_SolveCalculationChain)->Apply(stageCounts);
BENCHMARK(BM_SolveUnchainedCalculations)->Apply(stageCounts);

// The peer's best-of-five time, read from its output.
void BM_GraphlibJsonPeer(benchmark::State& state) {
  reportPeerTime(state, "/usr/bin/python3 " KELVO_SOURCE_DIR "/bench/peers/workflow_chain.py",
                 "the graphlib and json peer did not run");
}
BENCHMARK(BM_GraphlibJsonPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
