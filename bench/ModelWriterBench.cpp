// A model writer's Exp group: 10^6 writeExpLine calls, flushed to the
// group's temporary file every 32 lines and into its companion text, against
// a buffered std::ofstream that writes the same lines to a file. Goal: the
// writer within 2 times of the stream, in the same run.
#include "dagkelvo/writers/CWriter.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 1'000'000;

// "x(17) = 0.5 * y(17) + tmp17", one per number.
const std::vector<std::wstring>& wideLines() {
  static const std::vector<std::wstring> lines = [] {
    std::vector<std::wstring> made;
    made.reserve(kLines);
    for (int i = 0; i < kLines; ++i) {
      const std::wstring n = std::to_wstring(i % 1000);
      made.push_back(L"x(" + n + L") = 0.5 * y(" + n + L") + tmp" + n);
    }
    return made;
  }();
  return lines;
}

const std::vector<std::string>& narrowLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> made;
    made.reserve(kLines);
    for (const std::wstring& line : wideLines()) made.emplace_back(line.begin(), line.end());
    return made;
  }();
  return lines;
}

struct Folder {
  std::string path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "writer-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

void BM_WriterExpLines(benchmark::State& state) {
  const auto& lines = wideLines();
  Folder folder;
  for (auto _ : state) {
    CWriter writer(nullptr, folder.path, 3, 6);
    for (const std::wstring& line : lines) writer.writeExpLine(line);
    writer.flushAll();
    benchmark::DoNotOptimize(writer);
    writer.resetFiles();
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_WriterExpLines)->Unit(benchmark::kMillisecond);

void BM_BufferedStreamLines(benchmark::State& state) {
  const auto& lines = narrowLines();
  Folder folder;
  const std::string file = folder.path + "/lines.txt";
  for (auto _ : state) {
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      for (const std::string& line : lines) out << line << '\n';
    }
    std::filesystem::remove(file);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_BufferedStreamLines)->Unit(benchmark::kMillisecond);

}  // namespace
