#pragma once
// The quoted sections of a workbook formula: texts ("…") and quoted sheet
// names ('…'), each with its quote doubled inside. Rewrites of a formula's
// names and numbers copy them as they stand.

#include <cstddef>
#include <string>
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

// The sheet name a formula writes before its '!': a 'quoted' name without
// its quotes and with each doubled quote inside single; any other text as
// it stands.
inline std::wstring sheetNameOf(std::wstring_view written) {
  if (written.size() < 2 || written.front() != L'\'' || written.back() != L'\'')
    return std::wstring(written);
  std::wstring name;
  for (std::size_t k = 1; k + 1 < written.size(); ++k) {
    name.push_back(written[k]);
    if (written[k] == L'\'' && written[k + 1] == L'\'') ++k;
  }
  return name;
}

// The formula rewritten outside its quoted sections: at each position
// rewrite(formula, i, out) appends what it makes of the text at i and
// returns where to go on, or returns i itself to have the character
// copied.
template <typename Rewrite>
std::wstring rewrittenOutsideQuotes(std::wstring_view formula, Rewrite rewrite) {
  std::wstring out;
  out.reserve(formula.size());
  for (std::size_t i = 0; i < formula.size();) {
    if (formula[i] == L'"' || formula[i] == L'\'') {
      const std::size_t stop = quotedSectionEnd(formula, i);
      out.append(formula.substr(i, stop - i));
      i = stop;
    } else if (const std::size_t next = rewrite(formula, i, out); next != i) {
      i = next;
    } else {
      out.push_back(formula[i++]);
    }
  }
  return out;
}

}  // namespace kelvo
