// Reading a workflow of 2,000 stages in chains of 500 (each stage takes an
// input from the stage before it in its chain): parseModel, and getPipeline
// of a deepest stage. Goal on the same machine and the same text: within 3
// times of Python's json.loads of the text, which this program measures
// with /usr/bin/python3 and prints beside its own figures.
#include "dagkelvo/model/CDAGQor.h"
#include "kelvomod/runtime/Utf8Text.h"
#include "bench/PeerSeconds.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Has to stay a multiple of kChain, so that the last stage is the end of a full chain: stage 1999
// closes the chain 1500 to 1999.
constexpr int kStages = 2000;
// Stages whose index divides evenly by this (0, 500, 1000, 1500) start a chain and take no input.
constexpr int kChain = 500;

// Takes the reader's callbacks and discards them, so the timings hold the reader's own work and
// none of an engine's bookkeeping.
class SilentEngine : public IDAGApi {
 public:
  void reportModelError(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const wchar_t*,
                        const wchar_t*) override {}
  void addStage(const std::wstring&, const std::wstring&, const std::wstring&, const TextList&,
                const TextRows&, const TextRows&, std::vector<StringProperties>, const TextList&,
                const TextList&, std::int32_t, std::int32_t, std::int32_t) override {}
  void setStageModelInfo(const std::wstring&, const std::wstring&, const std::wstring&,
                         const std::wstring&, const std::wstring&, const std::wstring&,
                         double) override {}
  void setFlowName(const std::wstring&, const std::wstring&, const std::wstring&,
                   const std::wstring&) override {}
  void addInputParameter(const std::wstring&, const std::wstring&, const std::wstring&,
                         const Vexaro::InlineRows&, const StringProperties&) override {}
  void setInputParameterDetails(const std::wstring&, const std::wstring&, bool,
                                const StringProperties&, const NumberProperties&,
                                const Vexaro::InlineRows&, const TextList&, const TextList&,
                                const TextList&, const TextList&, const TextList&) override {}
};

// Built on the first call and kept for the process, so both benchmarks and the Python peer read
// the same text. Python's json.loads has to accept it too, hence the quoted keys and no trailing
// comma.
const std::wstring& workflowText() {
  static const std::wstring text = [] {
    std::wstring t = L"{\n  \"flowName\": \"chains\",\n";
    for (int i = 0; i < kStages; ++i) {
      t += L"  \"s" + std::to_wstring(i) +
           L"\": {\n    \"formulas\": {\"y\": {\"formula\": \"=1\"}},\n";
      t += L"    \"outputResults\": {\"y\": {\"mean\": [], \"max\": []}}";
      // For example, s501 reads s500.y.mean, while s500 gets no inputParameters and so begins a
      // new chain.
      if (i % kChain != 0)
        t += L",\n    \"inputParameters\": {\"x\": {\"value\": \"s" + std::to_wstring(i - 1) +
             L".y.mean\", \"comment\": \"from the stage before\"}}";
      t += i + 1 < kStages ? L"\n  },\n" : L"\n  }\n";
    }
    return t + L"}\n";
  }();
  return text;
}

// Seconds per json.loads of the text in Python, or 0 when it cannot be run.
double pythonLoadSeconds() {
  // The process ID in the name keeps benchmark processes running at the same time from overwriting
  // each other's file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("workflow-bench-" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // closed before Python opens the file.
  std::ofstream(file) << kelvo::toUtf8(workflowText());
  // The file is read before timeit starts, so only json.loads is measured; the printed figure is
  // the mean of 50 loads, in seconds.
  const std::string command =
      "/usr/bin/python3 -c \"import json,sys,timeit; t=open(sys.argv[1]).read(); "
      "n=50; print(timeit.timeit(lambda: json.loads(t), number=n)/n)\" '" +
      file.string() + "'";
  const double seconds = peerSeconds(command);
  std::filesystem::remove(file);
  return seconds;
}

void BM_ParseModel(benchmark::State& state) {
  SilentEngine engine;
  const std::wstring& text = workflowText();
  for (auto _ : state) {
    // A new reader for each pass keeps one parse from building on the last; its construction and
    // destruction are part of the measured time.
    CDAGQor reader(engine);
    benchmark::DoNotOptimize(reader.parseModel(nullptr, text.c_str()));
  }
  // The library may call this function several times while it settles the iteration count; the
  // static runs Python only once, and after the timed loop.
  static const double python = pythonLoadSeconds();
  state.counters["python_json_loads_ms"] = python * 1e3;
}
BENCHMARK(BM_ParseModel)->Unit(benchmark::kMillisecond);

void BM_PipelineOfDeepestStage(benchmark::State& state) {
  SilentEngine engine;
  CDAGQor reader(engine);
  // After SkipWithError the loop below runs no iteration, so a failed parse gives an error and not
  // a time.
  if (!reader.parseModel(nullptr, workflowText().c_str())) state.SkipWithError("parse failed");
  const std::wstring deepest = L"s" + std::to_wstring(kStages - 1);
  std::vector<std::wstring> names;
  for (auto _ : state) benchmark::DoNotOptimize(reader.getPipeline(deepest, names));
  state.counters["stages"] = static_cast<double>(names.size());
}
BENCHMARK(BM_PipelineOfDeepestStage)->Unit(benchmark::kMicrosecond);

}  // namespace
