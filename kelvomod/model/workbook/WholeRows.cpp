/*
 * Rewrites whole-row references in a formula as ranges from column A to XFD. The callback looks at
 * one position at a time: it appends the range and returns the position after the reference, or
 * returns the position unchanged when none starts there.
 */
#include "kelvomod/model/workbook/WholeRows.h"

#include "kelvomod/model/workbook/FormulaQuotes.h"

#include <cwctype>

namespace kelvo {
namespace {

bool continuesRowName(wchar_t c) { return std::iswalnum(c) || c == L'_' || c == L'.' || c == L'\\'; }

// The end of "$12" at i (the "$" optional); i itself when there is none.
std::size_t rowNumberEnd(std::wstring_view text, std::size_t i) {
  std::size_t k = i < text.size() && text[i] == L'$' ? i + 1 : i;
  const std::size_t digits = k;
  while (k < text.size() && std::iswdigit(text[k])) ++k;
  return k > digits ? k : i;
}

}  // namespace

std::wstring withWholeRowsAsRanges(std::wstring_view formula) {
  if (formula.find(L':') == std::wstring_view::npos) return std::wstring(formula);
  return rewrittenOutsideQuotes(
      formula, [](std::wstring_view text, std::size_t i, std::wstring& out) {
        // Digits that continue a name or cell reference start no row: the 2 of A2:B3 follows an A
        // already written.
        if (!out.empty() && (continuesRowName(out.back()) || out.back() == L'$')) return i;
        const std::size_t first = rowNumberEnd(text, i);
        if (first == i || first >= text.size() || text[first] != L':') return i;
        const std::size_t last = rowNumberEnd(text, first + 1);
        // 2:B3 has no second row number, and in 2:3.5 the text runs on past it.
        if (last == first + 1 || (last < text.size() && (continuesRowName(text[last]) ||
                                                         text[last] == L'(' || text[last] == L'!')))
          return i;
        // The column goes before the row's own "$" and takes one too: $3:5 becomes $A$3:XFD5.
        const auto corner = [&](std::size_t from, std::size_t to, const wchar_t* column) {
          const bool absolute = text[from] == L'$';
          return std::wstring(absolute ? L"$" : L"") + column +
                 std::wstring(text.substr(from, to - from));
        };
        out += corner(i, first, L"A") + L":" + corner(first + 1, last, L"XFD");
        return last;
      });
}

}  // namespace kelvo
