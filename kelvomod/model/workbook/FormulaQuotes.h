#pragma once
// The quoted sections of a workbook formula: texts ("…") and quoted sheet
// names ('…'), each with its quote doubled inside. Rewrites of a formula's
// names and numbers copy them as they stand.

#include <cstddef>
#include <string_view>

namespace kelvo {

// Where the quoted section that opens at formula[start] (a " or a ') ends:
// the index past its closing quote, or the formula's length when it is
// never closed.
inline std::size_t quotedSectionEnd(std::wstring_view formula, std::size_t start) {
  const wchar_t quote = formula[start];
  std::size_t end = start + 1;
  while (end < formula.size() &&
         !(formula[end] == quote && (end + 1 >= formula.size() || formula[end + 1] != quote)))
    end += formula[end] == quote ? 2 : 1;
  return end < formula.size() ? end + 1 : formula.size();
}

}  // namespace kelvo
