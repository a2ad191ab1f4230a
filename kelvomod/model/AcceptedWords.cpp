/*
 * Turns a refused word into a message that lists the accepted words, closest first.
 * keywordListWords supplies views of a keyword list, refusedWordDetail ranks such views with
 * foldedEditDistance, and refusedSettingDetail puts the setting's name in front. The views own no
 * characters, so the texts behind them must stay alive until the message is built.
 */
#include "kelvomod/model/AcceptedWords.h"

#include "kelvomod/runtime/AsciiCase.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace kelvo {

std::size_t foldedEditDistance(std::wstring_view a, std::wstring_view b) {
  std::vector<std::size_t> previous(b.size() + 1), current(b.size() + 1);
  std::iota(previous.begin(), previous.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = platform::ole::foldAscii(a[i - 1]) == platform::ole::foldAscii(b[j - 1]);
      // The three candidates drop a letter of a, insert one of b, or pair the two. TAGET against
      // target costs one insertion, so the distance is 1.
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
    }
    std::swap(previous, current);
  }
  return previous[b.size()];
}

std::wstring refusedWordDetail(std::wstring_view written, std::vector<std::wstring_view> accepted,
                               std::size_t shown) {
  std::vector<std::pair<std::size_t, std::wstring_view>> ranked;
  for (const std::wstring_view word : accepted)
    if (!word.empty()) ranked.emplace_back(foldedEditDistance(written, word), word);
  // Pairs sort by distance, then by word. Equal words have equal distances and so end up side by
  // side, which std::unique needs to drop the repeats.
  std::sort(ranked.begin(), ranked.end());
  ranked.erase(std::unique(ranked.begin(), ranked.end(),
                           [](const auto& x, const auto& y) { return x.second == y.second; }),
               ranked.end());
  std::wstring text(written);
  if (ranked.empty()) return text;
  text += L"; accepted: ";
  const std::size_t listed = std::min(shown, ranked.size());
  for (std::size_t i = 0; i < listed; ++i) text += (i ? L", " : L"") + std::wstring(ranked[i].second);
  if (listed < ranked.size()) text += L", and " + std::to_wstring(ranked.size() - listed) + L" more";
  return text;
}

std::wstring refusedSettingDetail(std::wstring_view setting, std::wstring_view written,
                                  std::vector<std::wstring_view> accepted) {
  return std::wstring(setting) + L": " + refusedWordDetail(written, std::move(accepted));
}

std::vector<std::wstring_view> keywordListWords(ModelKeywordList list) {
  std::vector<std::wstring_view> words;
  appendKeywordList(words, list);
  return words;
}

void appendKeywordList(std::vector<std::wstring_view>& words, ModelKeywordList list) {
  // The end mark is an empty text and not a null pointer, since **list reads the entry; a null
  // list adds nothing.
  for (; list && **list; ++list) words.emplace_back(*list);
}

}  // namespace kelvo
