// The tf-idf fit and transform of 10^4 short documents drawn from a
// 2000-word vocabulary (8 to 20 words each, default settings).
// bench/compare-tfidf-with-sklearn builds the same documents and times
// scikit-learn's TfidfVectorizer fit_transform of them beside this benchmark.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vexarosdk/TextMining.h"

namespace {

// The comparison script builds the same numbers: a 64-bit linear
// congruential generator.
class WordDraws {
 public:
  std::uint64_t next(std::uint64_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return (state_ >> 33) % bound;
  }

 private:
  std::uint64_t state_ = 7;
};

// Word k is "w" followed by k in base 26 letters.
std::wstring word(std::uint64_t k) {
  std::wstring text = L"w";
  do {
    text += static_cast<wchar_t>(L'a' + k % 26);
    k /= 26;
  } while (k > 0);
  return text;
}

Vexaro::DataFrame corpus(std::size_t documents) {
  WordDraws draws;
  Vexaro::StringVector texts;
  for (std::size_t d = 0; d < documents; ++d) {
    const std::uint64_t length = 8 + draws.next(13);
    std::wstring text;
    for (std::uint64_t w = 0; w < length; ++w) text += (w ? L" " : L"") + word(draws.next(2000));
    texts.push_back(text);
  }
  Vexaro::DataFrame frame;
  frame.append(Vexaro::DataFrameColumn(L"text", texts));
  return frame;
}

void BM_TfIdfFitTransform(benchmark::State& state) {
  const Vexaro::DataFrame documents = corpus(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    Vexaro::TextMining::TfIdf::Estimator estimator;
    const Vexaro::DataFrame weights = estimator.fit(documents).transform(documents);
    benchmark::DoNotOptimize(weights.getNumCols());
  }
}
BENCHMARK(BM_TfIdfFitTransform)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
