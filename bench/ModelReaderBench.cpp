// Speed of reading Kelvo model text: a generated model of about 20 MB
// (10,000 dataset entries, each with a 200-number array) through the
// model-text lexer alone, through the three reading passes, and through the
// property reader of every entry; and the check that a text is well formed
// over a model of 1.2 MB on one line (300,000 inner arrays), beside the same
// model with a line for each. Bytes processed count the text's characters
// (all ASCII here, so equal to its UTF-8 size).
#include "kelvomod/formula/CJsonLexer.h"
#include "kelvomod/model/CModelReader.h"
#include "kelvomod/model/ModelTextSyntax.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ModelTextUtf8.h"
#include "kelvomod/runtime/SymbolTable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kEntries = 10000;
constexpr int kNumbers = 200;

// Entry i, number j: a fixed pseudo-random fraction with six decimals.
double numberAt(int i, int j) {
  const long long k = static_cast<long long>(i) * kNumbers + j;
  return static_cast<double>(k * 7919 % 1000003) / 1000003.0;
}

// The model in Kelvo's relaxed notation: unquoted keys, a comment line.
const std::wstring& modelText() {
  static const std::wstring text = [] {
    std::wstring t = L"{\n# generated model\nmodelName: \"bench\",\ndatasets: {\n";
    t.reserve(21'000'000);
    wchar_t number[32];
    for (int i = 0; i < kEntries; ++i) {
      t += L"  d" + std::to_wstring(i) + L": {value: [";
      for (int j = 0; j < kNumbers; ++j) {
        std::swprintf(number, 32, j == 0 ? L"%.6f" : L", %.6f", numberAt(i, j));
        t += number;
      }
      t += i + 1 < kEntries ? L"]},\n" : L"]}\n";
    }
    t += L"}\n}\n";
    return t;
  }();
  return text;
}

void BM_LexModelText(benchmark::State& state) {
  static const std::string text = kelvo::encodeModelText(modelText());
  kelvo::Context context;
  kelvo::CJsonLexer lexer(&context);
  std::int64_t tokens = 0;
  for (auto _ : state) {
    lexer.setText(text.c_str());
    while (lexer.advance(true) != kelvo::JsonTokenKind::End) ++tokens;
  }
  state.SetItemsProcessed(tokens);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_LexModelText)->Unit(benchmark::kMillisecond);

// Reads every entry of the datasets section through the property reader,
// as pass 2 reads them (values, arrays, the strict JSON of each array);
// the number of entries read.
std::int64_t readAllEntries(kelvo::Context& context, kelvo::CModelReader& reader) {
  using K = kelvo::JsonTokenKind;
  std::int64_t entries = 0;
  reader.startPass();
  // {, modelName, :, "bench", ",", datasets, :, {
  for (int i = 0; i < 7; ++i) reader.nextToken();
  while (reader.nextToken() == K::Name) {
    reader.nextToken();  // :
    reader.nextToken();  // {
    kelvo::EntryRecord entry(&context);
    reader.nextToken();  // value
    if (!reader.readEntryProperty(kelvo::section::datasets, entry)) break;
    benchmark::DoNotOptimize(entry.valueText.size());
    ++entries;
    if (reader.nextToken() != K::Comma) break;  // after the entry's }
  }
  return entries;
}

// The whole read of a run: the reader made over the caller's text, passes
// 1 and 3 as the run driver calls them (both pass over the datasets section
// token by token), and pass 2's reading of every entry. Pass 2 itself is
// not called: while entries are not yet completed into symbols it stops at
// the first entry.
void BM_ReadModelThreePasses(benchmark::State& state) {
  const std::wstring& text = modelText();
  for (auto _ : state) {
    kelvo::Context context;
    kelvo::CModelReader reader(&context, nullptr, nullptr, text.c_str());
    benchmark::DoNotOptimize(reader.readInputs());
    benchmark::DoNotOptimize(readAllEntries(context, reader));
    benchmark::DoNotOptimize(reader.readModels());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadModelThreePasses)->Unit(benchmark::kMillisecond);

// Pass 2's reading of every entry alone, the reader made beforehand.
void BM_ReadEntryProperties(benchmark::State& state) {
  const std::wstring& text = modelText();
  kelvo::Context context;
  kelvo::CModelReader reader(&context, nullptr, nullptr, text.c_str());
  std::int64_t entries = 0;
  for (auto _ : state) entries += readAllEntries(context, reader);
  state.SetItemsProcessed(entries);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadEntryProperties)->Unit(benchmark::kMillisecond);

// x: [[1],[1],…] with 300,000 inner arrays, on one line (argument 0) or a
// line for each (argument 1): the well-formedness check of every read, as
// the reader makes it before the model's kind is decided.
void BM_CheckModelTextSyntax(benchmark::State& state) {
  constexpr int kInnerArrays = 300000;
  const char* separator = state.range(0) == 0 ? "," : ",\n";
  std::string text = "{x: [[1]";
  text.reserve(1'300'000);
  for (int i = 1; i < kInnerArrays; ++i) (text += separator) += "[1]";
  text += "]}\n";
  for (auto _ : state) {
    kelvo::Context context;
    if (!kelvo::checkModelTextSyntax(context, text)) state.SkipWithError("not well formed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CheckModelTextSyntax)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
