// Query_GetData of a table of 10^5 rows and 5 columns through ambrell's
// pipes, side by side with the sqlite3 shell writing the same table as CSV
// (bench/compare-bridge-with-sqlite3 prints the ratio). The shell is skipped
// when it is not installed (scripts/install-reference-tools installs it).
#include "SqliteShell.h"
#include "tests/bridge/server/AmbrellProcess.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kBridgeRows = 100000;

// The database, written once per run and removed at exit; the data root
// points at its folder.
class BridgeDatabase {
 public:
  BridgeDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bridge-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    directory_ = pattern;
    setenv("FALWICK_DATA_ROOT", directory_.c_str(), 1);
    sqlite3* db = nullptr;
    sqlite3_open(path().c_str(), &db);
    sqlite3_exec(
        db,
        "CREATE TABLE rows(id INTEGER, quantity INTEGER, price REAL, region TEXT, note TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 100000) "
        "INSERT INTO rows SELECT i, (i * 7919) % 1000, (i % 1000) / 7.0, "
        "'region-' || (i % 5), 'note ' || i || ', ok' FROM n;",
        nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  ~BridgeDatabase() {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  std::string path() const { return (directory_ / "bench.db").string(); }

 private:
  std::filesystem::path directory_;
};

const BridgeDatabase& bridgeDatabase() {
  static const BridgeDatabase database;
  return database;
}

void BM_AmbrellQueryGetData(benchmark::State& state) {
  bridgeDatabase();
  const std::string requests =
      "CreateDatabase(bench.db)\nCreateQuery(1, rows)\nQuery_GetData(1)\nexit\n";
  for (auto _ : state) {
    // The replies are read through the pipe and counted; the shell's output
    // goes to /dev/null.
    const kelvo::test::AmbrellRun run =
        kelvo::test::runAmbrell(AMBRELL_PROGRAM, {"/service"}, requests,
                                kelvo::test::AmbrellInput::Pipe, kelvo::test::AmbrellOutput::Count);
    if (run.exitStatus != 0 || run.outputBytes < std::size_t(kBridgeRows) * 10)
      state.SkipWithError("ambrell failed");
  }
  state.SetItemsProcessed(state.iterations() * kBridgeRows);
}
BENCHMARK(BM_AmbrellQueryGetData)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sqlite3ShellCsv(benchmark::State& state) {
  if (runSqliteShell({"sqlite3", "-version"}) != 0) {
    state.SkipWithError("the sqlite3 shell is not installed");
    return;
  }
  const std::vector<std::string> command = {"sqlite3", "-csv", bridgeDatabase().path(),
                                            "SELECT * FROM rows"};
  for (auto _ : state)
    if (runSqliteShell(command) != 0) state.SkipWithError("the sqlite3 shell failed");
  state.SetItemsProcessed(state.iterations() * kBridgeRows);
}
BENCHMARK(BM_Sqlite3ShellCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
