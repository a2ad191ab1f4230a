// solveToString of a linear regression model (a fit reporting its rmse) on
// a CSV file of 10^6 rows and 4 columns: reading the file, fitting, the
// predictions and the rmse, the work that NumPy does with loadtxt, lstsq, a
// product and a sum (bench/peers/solve_regression.py, run here on the same
// file, with OPENBLAS_NUM_THREADS=1 as this program should be).
#include "PeerSeconds.h"
#include "kelvomod/engine/Modeler.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSolveRows = 1000000;

// x1, x2, x3 and y = 1 + x1 + 2 x2 + 3 x3 + a small deterministic noise; the
// NumPy peer reads the same file.
const std::filesystem::path& regressionFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path made =
        std::filesystem::temp_directory_path() / "kelvo-solve-regression-bench";
    std::filesystem::create_directories(made);
    std::ofstream file(made / "data.csv");
    file << "x1,x2,x3,y\n";
    char line[128];
    for (long i = 0; i < kSolveRows; ++i) {
      const double x1 = static_cast<double>(i * 3 % 1000) / 10;
      const double x2 = static_cast<double>(i * 7 % 1000) / 10;
      const double x3 = static_cast<double>(i * 11 % 997) / 10;
      const double y = 1 + x1 + 2 * x2 + 3 * x3 + static_cast<double>(i * 7 % 13 - 6) / 100;
      std::snprintf(line, sizeof line, "%.1f,%.1f,%.1f,%.2f\n", x1, x2, x3, y);
      file << line;
    }
    return made;
  }();
  return folder;
}

const wchar_t* const kRegressionModel =
    L"{dataSources: {src: {type: \"csv\", connection: \"data.csv\"}},\n"
    L" datasets: {d1: {binding: \"src\", targetCol: \"y\"}},\n"
    L" estimator: {line: {type: \"regression\", algorithm: "
    L"\"linearRegression\"}},\n"
    L" actions: {fit1: {action: \"fit\", data: \"d1\", estimator: \"line\","
    L" evaluations: [\"rmse\"]}}}";

void BM_SolveLinearRegression(benchmark::State& state) {
  Vexaro::Kelvo::Modeler modeler;
  modeler.setDataPath(regressionFolder().wstring()).setResourceID(L"bench");
  for (auto _ : state) {
    const Vexaro::WString document = modeler.solveToString(kRegressionModel);
    if (modeler.getStatusCode() != Vexaro::Kelvo::StatusSuccess) {
      state.SkipWithError("the model did not solve");
      break;
    }
    benchmark::DoNotOptimize(document);
  }
}
// The best of the repetitions, as the peer reports its own: the machine's
// other work only ever adds time.
double bestOf(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
BENCHMARK(BM_SolveLinearRegression)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ComputeStatistics("best", bestOf);

// The NumPy peer's best time on the same file.
void BM_NumPyPeer(benchmark::State& state) {
  reportPeerTime(state,
                 "/usr/bin/python3 " KELVO_SOURCE_DIR "/bench/peers/solve_regression.py " +
                     (regressionFolder() / "data.csv").string(),
                 "the NumPy peer did not run");
}
BENCHMARK(BM_NumPyPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
