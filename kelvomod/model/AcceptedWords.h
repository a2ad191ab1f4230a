#pragma once
// What a refusal of a word of the model text says besides the word: the
// words accepted in its place, the closest first, so that a misspelling
// shows its correction ("target; accepted: targetCol, tagCol, ...").

#include "platform/vexarosdk/KelvoVocabulary.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// The edit distance (insertions, deletions, substitutions) between the two
// texts, letters A to Z compared without regard to case.
std::size_t foldedEditDistance(std::wstring_view a, std::wstring_view b);

// "WRITTEN; accepted: W1, W2, ..." with the accepted words ordered by their
// edit distance to written (then alphabetically, duplicates dropped); at
// most shown of them, then "and N more".
std::wstring refusedWordDetail(std::wstring_view written, std::vector<std::wstring_view> accepted,
                               std::size_t shown = 12);

// The refusal of a word of an enumerated setting: "SETTING: WRITTEN;
// accepted: W1, W2, ..." as refusedWordDetail orders them.
std::wstring refusedSettingDetail(std::wstring_view setting, std::wstring_view written,
                                  std::vector<std::wstring_view> accepted);

// The words of a keyword list (ended by the empty text).
std::vector<std::wstring_view> keywordListWords(ModelKeywordList list);

// Appends the words of a keyword list (ended by the empty text).
void appendKeywordList(std::vector<std::wstring_view>& words, ModelKeywordList list);

}  // namespace kelvo
