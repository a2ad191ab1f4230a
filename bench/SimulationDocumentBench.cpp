// makeSimulationStageDocument of an intermediate simulation stage whose
// tables go into a result database file: 1,000 uncertain cells simulated
// over 10,000 trials, each asked for its trials, its percentiles and three
// statistics (mean, standard deviation, maximum), so 3,000 tables with
// 10.1 million rows in all. The model is loaded and simulated once before
// timing. The peer (bench/peers/sim_tables.py, best of 3) computes the same
// columns with NumPy and writes the same tables with sqlite3's executemany,
// run and timed beside it.
//
// Goal: at most 2 times the peer's time. Measured side by side pinned to one
// core (taskset -c 5) while other workers built: 9768 ms against the peer's
// 7722 ms.
#include "dagkelvo/results/StageDocuments.h"
#include "bench/PeerSeconds.h"
#include "kelvomod/engine/ModelerEnums.h"
#include "brennix/problem/CDAGProblem.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int kCells = 1000;
constexpr int kTrials = 10000;

std::wstring cellName(int i) {
  wchar_t text[16];
  std::swprintf(text, 16, L"d%04d", i);
  return text;
}

std::wstring simulationModel() {
  std::wstring text = L"{uncertainVariables: {";
  for (int i = 0; i < kCells; ++i)
    text += (i ? L", " : L"") + cellName(i) + L": {formula: \"=QorUniform(0,1)\"}";
  // The engine simulates models with at least one uncertain function.
  return text +
         L"}, uncertainFunctions: {total: {formula: \"=d0000+d0001\"}}, engineSettings: {trials: " +
         std::to_wstring(kTrials) + L", seed: 7}}";
}

Vexaro::StringVector requestedResults() {
  Vexaro::StringVector requested;
  for (int i = 0; i < kCells; ++i)
    for (const wchar_t* result : {L".trials", L".percentiles", L".mean", L".stddev", L".max"})
      requested.push_back(cellName(i) + result);
  return requested;
}

// A folder in memory-backed storage where there is one, so that the disk of
// a shared machine does not decide the time (the peer does the same).
std::filesystem::path makeFolder() {
  for (const char* base : {"/dev/shm", "/tmp"}) {
    std::string pattern = std::string(base) + "/kelvo-simulation-bench-XXXXXX";
    if (::mkdtemp(pattern.data())) return pattern;
  }
  return {};
}

void BM_SimulationStageDocumentIntoDatabase(benchmark::State& state) {
  const std::filesystem::path folder = makeFolder();
  if (folder.empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    Corvane::DAG::CDAGProblem problem;
    problem.set_Name(L"S");
    problem.Load(simulationModel(), Corvane::DAG::Load_Format_Simulation, L"");
    problem.Simulate(-1);
    Vexaro::Database::IDatabase database;
    database.open((folder / "results.db").wstring(), Vexaro::Database::OpenMode::CreateMissing);
    DAG::Kelvo::ResultIndex index;
    DAG::Kelvo::StageDocumentContext context;
    context.stageName = L"S";
    context.resultDataStorage = Vexaro::Kelvo::StorageDatabase;
    context.database = &database;
    context.resultIndex = &index;
    context.terminal = false;
    context.keep = true;
    context.standalone = false;
    context.requested = requestedResults();
    for (auto _ : state) {
      const web::json::value document = DAG::Kelvo::makeSimulationStageDocument(problem, context);
      benchmark::DoNotOptimize(document);
    }
    if (database.getTables().size() != 3 * kCells) state.SkipWithError("tables are missing");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SimulationStageDocumentIntoDatabase)->Unit(benchmark::kMillisecond);

// The peer's best-of-three time, read from its output.
void BM_NumpySqlitePeer(benchmark::State& state) {
  reportPeerTime(state, "/usr/bin/python3 " KELVO_SOURCE_DIR "/bench/peers/sim_tables.py",
                 "the NumPy and sqlite3 peer did not run");
}
BENCHMARK(BM_NumpySqlitePeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
