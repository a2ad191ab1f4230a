// Reading a CSV file of 10^6 rows and 10 columns (integers, reals, texts)
// into a typed frame, side by side with the sqlite3 shell importing the same
// file into a database in memory. The shell is skipped when it is not
// installed (scripts/install-reference-tools installs it).
#include "SqliteShell.h"
#include "platform/pellum/Reader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times two ways of loading one generated CSV file, and both take it from csvFile() so that they
// read the same bytes. The first call writes the file, and each benchmark makes that call before
// its timed loop, which keeps the generation out of the measurement. The in-process reader is
// checked by the shape of its frame, the shell only by its return code.
constexpr int kRows = 1000000;
constexpr int kColumns = 10;

// The test file, written once per run and removed at exit.
class CsvFile {
 public:
  CsvFile() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pellum-csv-bench-XXXXXX").string();
    // Without a temporary folder both paths stay empty, and the destructor then removes nothing.
    if (!::mkdtemp(pattern.data())) return;
    directory_ = pattern;
    path_ = directory_ / "rows.csv";
    // The stream closes as the constructor ends, so the last buffered rows are in the file before
    // path() or bytes() is used.
    std::ofstream out(path_, std::ios::binary);
    static const char* const regions[] = {"North", "South", "East", "West", "Central"};
    std::mt19937 random(20240101);
    std::uniform_int_distribution<int> smallInt(0, 999), bigInt(-2000000000, 2000000000),
        pick(0, 4);
    std::uniform_real_distribution<double> real(-1000.0, 1000.0);
    out << "id,quantity,code,price,weight,ratio,region,product,note,stock\n";
    char line[256];
    for (int row = 0; row < kRows; ++row) {
      // The quoted note holds a comma, so splitting without regard to quotes would give 11 fields
      // instead of 10. Product numbers are multiples of 37 up to 36963, padded to five digits: a
      // draw of 3 gives item-00111.
      const int length = std::snprintf(
          line, sizeof line, "%d,%d,%d,%.6f,%.3f,%.9g,%s,item-%05d,\"note %d, ok\",%d\n", row,
          smallInt(random), bigInt(random), real(random), real(random) / 7, real(random) / 3,
          regions[pick(random)], smallInt(random) * 37, row % 97, smallInt(random));
      out.write(line, length);
    }
  }
  ~CsvFile() {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::size_t bytes() const { return std::filesystem::file_size(path_); }

 private:
  std::filesystem::path directory_, path_;
};

const CsvFile& csvFile() {
  static const CsvFile file;
  return file;
}

void BM_PellumTextFileQuery(benchmark::State& state) {
  const Vexaro::WString path(csvFile().path().wstring());
  for (auto _ : state) {
    Vexaro::DataFrame frame = Vexaro::Reader::textFileQuery(path, true, L"", L"", L"");
    // The header line does not count as a row: 1,000,000 are expected, not 1,000,001.
    if (frame.getNumRows() != kRows || frame.getNumCols() != kColumns)
      state.SkipWithError("wrong shape");
    benchmark::DoNotOptimize(frame);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(csvFile().bytes()));
}
BENCHMARK(BM_PellumTextFileQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sqlite3ShellImport(benchmark::State& state) {
  // Probed before csvFile() is called, so a missing shell does not cost writing the file.
  if (runSqliteShell({"sqlite3", "-version"}) != 0) {
    state.SkipWithError("the sqlite3 shell is not installed");
    return;
  }
  // Each run opens a new in-memory database, so table t never exists beforehand and .import
  // creates it from the header line.
  const std::vector<std::string> command = {
      "sqlite3", ":memory:", ".import --csv " + csvFile().path().string() + " t"};
  for (auto _ : state)
    if (runSqliteShell(command) != 0) state.SkipWithError("the sqlite3 shell failed");
  state.SetItemsProcessed(state.iterations() * kRows);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(csvFile().bytes()));
}
BENCHMARK(BM_Sqlite3ShellImport)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
