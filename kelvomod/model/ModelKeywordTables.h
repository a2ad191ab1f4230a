#pragma once
// The reader's keyword lists as constant arrays, for the vocabularies that
// are built from them (the data-mining library's keywords, the engine's
// words), and the compile-time pick of one listed word: a word that is not
// in its list stops the build, so no vocabulary can drift from the reader.

#include "kelvomod/model/ModelKeywordLists.h"

#include <cstddef>
#include <string_view>

namespace kelvo::keywordtables {

struct ParameterEnumeration {
  const wchar_t* parameter;
  ModelKeywordList values;
};

#include "kelvomod/model/ModelKeywordLists.inc"

// The member of a reader list spelled exactly as word.
template <std::size_t N>
consteval const wchar_t* listedWord(const wchar_t* const (&list)[N], std::wstring_view word) {
  for (const wchar_t* member : list) {
    if (std::wstring_view(member) == word && !word.empty()) return member;
  }
  throw "not in the reader's keyword list";
}

}  // namespace kelvo::keywordtables
