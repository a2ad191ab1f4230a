/*
 * Reads workbook formulas as text, without building a syntax tree: it finds function names, splits
 * a call into its arguments and turns reference text into a sheet and cell range. One scan goes
 * through a whole formula and reports each name that stands before a "(". The other readers ask
 * whether a single call makes up the entire formula, and share one bracket matcher to find where
 * that call ends. Quoted stretches are skipped in both scans, so brackets, commas and names inside
 * them don't count. Nothing is kept between calls.
 */
#include "brennix/problem/WorkbookFormulaCalls.h"

#include "kelvomod/model/workbook/FormulaQuotes.h"
#include "kelvomod/model/workbook/FunctionPrefixes.h"
#include "kelvomod/runtime/AsciiCase.h"

#include <cwctype>

namespace Corvane::DAG {
namespace {

bool isAsciiLetter(wchar_t c) { return (c | 0x20) >= L'a' && (c | 0x20) <= L'z'; }
bool isNameStart(wchar_t c) {
  if (c < 0x80) return isAsciiLetter(c) || c == L'_' || c == L'\\' || c == L'$';
  return std::iswalpha(c);
}
bool isNameChar(wchar_t c) {
  if (c < 0x80)
    return isAsciiLetter(c) || (c >= L'0' && c <= L'9') || c == L'_' || c == L'.' ||
           c == L'\\' || c == L'$';
  return std::iswalnum(c);
}

std::wstring_view trimmed(std::wstring_view text) {
  while (!text.empty() && std::iswspace(text.front())) text.remove_prefix(1);
  while (!text.empty() && std::iswspace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Only the name is consumed before take is called, so the scan goes on inside the brackets and
// nested calls follow their outer one: IF(SUM(A1),2) gives IF, then SUM. The name is a view into
// formula, with its prefix still on.
void forEachCalledFunction(std::wstring_view formula,
                           const std::function<void(std::wstring_view name)>& take) {
  for (std::size_t i = 0; i < formula.size();) {
    const wchar_t c = formula[i];
    if (c == L'"' || c == L'\'') {
      const std::size_t close = formula.find(c, i + 1);
      // A doubled quote inside a string needs no case of its own: "a""b" is read as two strings
      // side by side. An unclosed quote ends the scan.
      i = close == std::wstring_view::npos ? formula.size() : close + 1;
    } else if (isNameStart(c)) {
      const std::size_t start = i;
      while (i < formula.size() && isNameChar(formula[i])) ++i;
      std::size_t after = i;
      while (after < formula.size() && formula[after] == L' ') ++after;
      if (after < formula.size() && formula[after] == L'(') take(formula.substr(start, i - start));
    } else {
      ++i;
    }
  }
}

// Names come in order of appearance, and a function called twice is listed twice.
std::vector<std::wstring> calledFunctionNames(std::wstring_view formula) {
  std::vector<std::wstring> names;
  forEachCalledFunction(formula, [&names](std::wstring_view name) {
    names.push_back(kelvo::lowerAscii(kelvo::withoutFunctionPrefix(name)));
  });
  return names;
}

// The sheet passed in counts only when the text names none; an unknown sheet name gives nothing
// rather than falling back to it.
std::optional<WorkbookReference> parseWorkbookReference(std::wstring_view text, std::int32_t sheet,
                                                        const WorkbookSheetNames& sheets) {
  text = trimmed(text);
  // The last "!" is the separator, since a quoted sheet name may hold one itself, as in 'a!b'!C3.
  const std::size_t bang = text.rfind(L'!');
  if (bang != std::wstring_view::npos) {
    sheet = sheets.sheetNamed(kelvo::sheetNameOf(text.substr(0, bang)));
    if (sheet < 0) return std::nullopt;
    text.remove_prefix(bang + 1);
  }
  const auto range = Vexaro::Xlsx::parseCellRange(text);
  if (!range) return std::nullopt;
  return WorkbookReference{sheet, *range};
}

namespace {

// The place of the ")" that closes the call whose "(" is at open, with the
// trimmed text of each argument in texts when asked (none for "()");
// nothing when the call is not closed.
std::optional<std::size_t> callClose(std::wstring_view text, std::size_t open,
                                     std::vector<std::wstring>* texts) {
  // The character at open must be the "(" itself, which takes the depth to 1. In F(A1,{1,2}) the
  // comma after A1 splits at depth 1, while the one in braces is at depth 2 and stays in its
  // argument.
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t k = open; k < text.size(); ++k) {
    const wchar_t c = text[k];
    if (c == L'"' || c == L'\'') {
      const std::size_t close = text.find(c, k + 1);
      if (close == std::wstring_view::npos) return std::nullopt;
      k = close;
    } else if (c == L'(' || c == L'{') {
      ++depth;
    } else if (c == L')' || c == L'}') {
      if (--depth > 0) continue;
      if (texts) {
        texts->emplace_back(trimmed(text.substr(start, k - start)));
        // A lone empty text means "()", so it is dropped; F(,) keeps its two empty arguments.
        if (texts->size() == 1 && texts->front().empty()) texts->clear();
      }
      return k;
    } else if (c == L',' && depth == 1 && texts) {
      texts->emplace_back(trimmed(text.substr(start, k - start)));
      start = k + 1;
    }
  }
  return std::nullopt;
}

// The end of the name of the call that is the whole (trimmed) formula, and
// the place of its "("; nothing when no call is the whole formula.
struct WholeCall {
  std::size_t nameEnd = 0;
  std::size_t open = 0;
};
// A leading "=" or "$" stops the name at length 0 and gives nothing, so formulas must come without
// their "=".
std::optional<WholeCall> wholeCallAt(std::wstring_view formula) {
  std::size_t i = 0;
  while (i < formula.size() && isNameChar(formula[i]) && formula[i] != L'$') ++i;
  if (i == 0) return std::nullopt;
  const std::size_t nameEnd = i;
  while (i < formula.size() && formula[i] == L' ') ++i;
  if (i >= formula.size() || formula[i] != L'(') return std::nullopt;
  return WholeCall{nameEnd, i};
}

}  // namespace

std::optional<WorkbookCallArguments> callArguments(std::wstring_view text, std::size_t open) {
  WorkbookCallArguments call;
  const std::optional<std::size_t> close = callClose(text, open, &call.texts);
  // Arguments gathered before the end of an unclosed call are discarded with it.
  if (!close) return std::nullopt;
  call.close = *close;
  return call;
}

std::optional<WorkbookCall> wholeFormulaCall(std::wstring_view formula) {
  formula = trimmed(formula);
  const std::optional<WholeCall> at = wholeCallAt(formula);
  if (!at) return std::nullopt;
  std::optional<WorkbookCallArguments> call = callArguments(formula, at->open);
  // The closing bracket must be the last character: SUM(A1)+1 closes at 6 but has 9 characters, so
  // it is refused.
  if (!call || call->close + 1 != formula.size()) return std::nullopt;
  return WorkbookCall{kelvo::withoutFunctionPrefix(formula.substr(0, at->nameEnd)),
                      std::move(call->texts)};
}

// Unlike wholeFormulaCall, this keeps the function prefix and collects no argument texts. The
// result points into the caller's text, which must outlive it.
std::optional<std::wstring_view> wholeFormulaCallName(std::wstring_view formula) {
  formula = trimmed(formula);
  const std::optional<WholeCall> at = wholeCallAt(formula);
  if (!at) return std::nullopt;
  const std::optional<std::size_t> close = callClose(formula, at->open, nullptr);
  if (!close || *close + 1 != formula.size()) return std::nullopt;
  return formula.substr(0, at->nameEnd);
}

}  // namespace Corvane::DAG
