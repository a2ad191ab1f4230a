// Reading a frame document of 10^6 numbers (100 real columns of 10^4 rows):
// from its text, to set against Python's json.loads plus list(map(float, c))
// per column of the same document (bench/peers/frame_from_json.py, run
// here); the library parse and its conversion are timed apart.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "PeerSeconds.h"
#include "kelvomod/engine/input/FrameFromJson.h"
#include "kelvomod/engine/input/FrameFromJsonText.h"
#include "kelvomod/engine/input/ParentStageData.h"
#include "platform/pellum/TypeTrait.h"
#include "platform/pellum/Utf8.h"

namespace {

std::string matrixFrameDocument(int columns, int rows) {
  std::string types, data;
  for (int c = 0; c < columns; ++c) {
    types += c ? ",\"" : "\"";
    types += Vexaro::toUtf8(Vexaro::TypeTrait<double>::name) + "\"";
    data += c ? ",[" : "[";
    for (int r = 0; r < rows; ++r) {
      data += r ? "," : "";
      data += std::to_string(r * 0.25 + c);
    }
    data += "]";
  }
  return R"({"objectType":"dataFrame","colTypes":[)" + types + R"(],"data":[)" + data + "]}";
}

void BM_FrameFromJsonText(benchmark::State& state) {
  const std::string document = matrixFrameDocument(100, 10000);
  for (auto _ : state) {
    const Vexaro::DataFrame frame = Vexaro::Kelvo::frameFromJsonText(document);
    benchmark::DoNotOptimize(frame.getNumRows());
  }
}
BENCHMARK(BM_FrameFromJsonText)->Unit(benchmark::kMillisecond);

// The same document through the JSON library's parse.
void BM_FrameFromParsedText(benchmark::State& state) {
  const std::string document = matrixFrameDocument(100, 10000);
  for (auto _ : state) {
    const Vexaro::DataFrame frame = Vexaro::Kelvo::frameFromJson(web::json::value::parse(document));
    benchmark::DoNotOptimize(frame.getNumRows());
  }
}
BENCHMARK(BM_FrameFromParsedText)->Unit(benchmark::kMillisecond);

// The conversion alone, of a parsed document.
void BM_FrameFromParsedJsonMatrix(benchmark::State& state) {
  const web::json::value document = web::json::value::parse(matrixFrameDocument(100, 10000));
  for (auto _ : state) {
    const Vexaro::DataFrame frame = Vexaro::Kelvo::frameFromJson(document);
    benchmark::DoNotOptimize(frame.getNumRows());
  }
}
BENCHMARK(BM_FrameFromParsedJsonMatrix)->Unit(benchmark::kMillisecond);

// A parent stage's result file holding the document as one of its results,
// among other members, read as a workflow stage reads its parent's result.
// "library" adds a comment after the document, which leaves the whole file
// to the JSON library's parse: the reading without the direct scan.
void BM_ParentStageResultFile(benchmark::State& state, bool library) {
  const std::string text =
      R"({"Stage1":{"status":{"code":200,"codeText":"OK"},"statistics":{"Rmse":)" +
      matrixFrameDocument(100, 10000) + R"(,"n":10000}}})" +
      (library ? "/* read by the library */" : "");
  char pattern[] = "/tmp/parent-stage-bench-XXXXXX";
  const int descriptor = ::mkstemp(pattern);
  if (descriptor < 0 || ::write(descriptor, text.data(), text.size()) != ssize_t(text.size())) {
    state.SkipWithError("no result file");
    return;
  }
  ::close(descriptor);
  for (auto _ : state) {
    Vexaro::Kelvo::ModelDescription engine;
    engine.settings.parentOutputFiles[L"Stage1"] =
        Vexaro::WString(std::filesystem::path(pattern).wstring());
    Vexaro::DataFrame* frame = nullptr;
    Vexaro::Kelvo::getParentStageData(engine, L"Stage1", L"Rmse", &frame);
    benchmark::DoNotOptimize(frame);
  }
  ::unlink(pattern);
}
BENCHMARK_CAPTURE(BM_ParentStageResultFile, direct, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParentStageResultFile, library, true)->Unit(benchmark::kMillisecond);

// The Python peer's best time on the same document.
void BM_PythonJsonLoadsPeer(benchmark::State& state) {
  reportPeerTime(state, "/usr/bin/python3 " KELVO_SOURCE_DIR "/bench/peers/frame_from_json.py",
                 "the Python peer did not run");
}
BENCHMARK(BM_PythonJsonLoadsPeer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
