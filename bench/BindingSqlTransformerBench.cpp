// A SQL transformation of 10^6 rows (an integer, a text and two real
// columns) through the C# binding's SQLTransformer export, beside the
// sqlite3 shell importing the same rows from a CSV file into a database in
// memory and running the same query. The export is meant to stay within
// 1.5 times the shell. The shell is skipped when it is not installed.
#include "SqliteShell.h"
#include "bindings/csharp/generated/PartitionersSqlExports.h"
#include "platform/pellum/DataFrameVector.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

namespace {

constexpr int kRows = 1000000;
constexpr const char* kQuery =
    "SELECT region, count(*) AS n, avg(price) AS meanPrice, sum(weight) AS totalWeight FROM t "
    "WHERE id % 3 <> 0 "
    "GROUP BY region ORDER BY region";

// The rows as a frame named "t" and as a CSV file, made once per run; the
// file is removed at exit.
class Rows {
 public:
  Rows() {
    static const wchar_t* const regions[] = {L"North", L"South", L"East", L"West", L"Central"};
    std::mt19937 random(20240102);
    std::uniform_int_distribution<int> pick(0, 4);
    std::uniform_real_distribution<double> real(-1000.0, 1000.0);
    Vexaro::IntVector ids;
    Vexaro::StringVector names;
    Vexaro::Vector prices, weights;
    for (int row = 0; row < kRows; ++row) {
      ids.push_back(row);
      names.push_back(regions[pick(random)]);
      prices.push_back(real(random));
      weights.push_back(real(random) / 7);
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sql-transformer-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) {
      directory_ = pattern;
      std::ofstream out(directory_ / "t.csv", std::ios::binary);
      out << "id,region,price,weight\n";
      char line[128];
      for (int row = 0; row < kRows; ++row) {
        const std::string region(names[static_cast<std::size_t>(row)].begin(),
                                 names[static_cast<std::size_t>(row)].end());
        out.write(line, std::snprintf(line, sizeof line, "%d,%s,%.17g,%.17g\n", row, region.c_str(),
                                      prices[static_cast<std::size_t>(row)],
                                      weights[static_cast<std::size_t>(row)]));
      }
    }
    Vexaro::DataFrame frame;
    frame.append(Vexaro::DataFrameColumn(L"id", std::move(ids)));
    frame.append(Vexaro::DataFrameColumn(L"region", std::move(names)));
    frame.append(Vexaro::DataFrameColumn(L"price", std::move(prices)));
    frame.append(Vexaro::DataFrameColumn(L"weight", std::move(weights)));
    frame.setName(L"t");
    frames_.push_back(std::move(frame));
  }
  ~Rows() {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  const Vexaro::DataFrameVector& frames() const { return frames_; }
  std::filesystem::path csv() const { return directory_ / "t.csv"; }

 private:
  Vexaro::DataFrameVector frames_;
  std::filesystem::path directory_;
};

const Rows& rows() {
  static const Rows made;
  return made;
}

void BM_SqlTransformerExport(benchmark::State& state) {
  const Vexaro::DataFrameVector& frames = rows().frames();
  Vexaro::SQLTransformer* transformer = CSharp_new_Vexaro_SQLTransformer__SWIG_0();
  const std::string query(kQuery);
  const Vexaro::WString text(std::wstring(query.begin(), query.end()));
  CSharp_Vexaro_SQLTransformer_setQuery(transformer, &text);
  for (auto _ : state) {
    std::unique_ptr<Vexaro::DataFrame> result(
        CSharp_Vexaro_SQLTransformer_transform__SWIG_1(transformer, &frames));
    if (!result || result->getNumRows() != 5) state.SkipWithError("the transformation failed");
    benchmark::DoNotOptimize(result);
  }
  CSharp_delete_Vexaro_SQLTransformer(transformer);
}
BENCHMARK(BM_SqlTransformerExport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sqlite3ShellImportAndQuery(benchmark::State& state) {
  if (runSqliteShell({"sqlite3", "-version"}) != 0) {
    state.SkipWithError("the sqlite3 shell is not installed");
    return;
  }
  const std::vector<std::string> command = {
      "sqlite3", ":memory:", ".import --csv " + rows().csv().string() + " t", kQuery};
  for (auto _ : state)
    if (runSqliteShell(command) != 0) state.SkipWithError("the sqlite3 shell failed");
}
BENCHMARK(BM_Sqlite3ShellImportAndQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
