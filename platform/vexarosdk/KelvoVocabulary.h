#pragma once
// The vocabulary of the model language's data-science sections as constant
// arrays: which property names are parameters of which kind, the families,
// algorithms, actions and source types, and the words of each enumerated
// parameter. The model reader checks model text against these lists, and
// the data-mining library picks its keywords and setting words from them at
// compile time (listedWord): a word that is not in its list stops the build,
// so the library and the reader speak one vocabulary. The lists live here,
// beneath both, because the library sits below the interpreter.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelvo {

// A constant list of texts ended by the empty text.
using ModelKeywordList = const wchar_t* const*;

// The scalar values a list parameter takes besides a list: the constant
// null (whenever it takes any scalar), a text, a number.
struct ListParameterForms {
  bool null;
  bool text;
  bool number;
};

namespace keywordtables {

struct ParameterEnumeration {
  const wchar_t* parameter;
  ModelKeywordList values;
};

#include "platform/vexarosdk/KelvoVocabulary.inc"

// The member of a list spelled exactly as word.
template <std::size_t N>
consteval const wchar_t* listedWord(const wchar_t* const (&list)[N], std::wstring_view word) {
  for (const wchar_t* member : list) {
    if (std::wstring_view(member) == word && !word.empty()) return member;
  }
  throw "not in the reader's keyword list";
}

}  // namespace keywordtables
}  // namespace kelvo
