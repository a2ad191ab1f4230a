/*
 * Edits wide strings in place. removeBlanks cuts a text over the length limit and replaceInText
 * refuses it, while the edits at the two ends have no limit.
 */
#include "kelvomod/runtime/TextEdit.h"

#include "kelvomod/runtime/TextCase.h"

#include <algorithm>

namespace kelvo {
namespace {

constexpr std::size_t kLongestText = kWorkBufferLength - 1;

bool isQuote(wchar_t c, bool doubleOnly) { return c == L'"' || (!doubleOnly && c == L'\''); }

bool isTrimmedBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

}  // namespace

void removeBlanks(std::wstring& text) {
  // The cut comes first, so blanks use up the limit: 40,000 characters with 10 spaces among the
  // first 32,767 leave 32,757.
  if (text.size() > kLongestText) text.resize(kLongestText);
  text.erase(std::remove(text.begin(), text.end(), L' '), text.end());
}

bool replaceInText(std::wstring& text, std::wstring_view find, std::wstring_view replacement,
                   std::int32_t* position) {
  if (text.size() > kLongestText || find.size() > kLongestText) return false;
  const std::int32_t start = position ? *position : 0;
  if (start < 0 || static_cast<std::size_t>(start) > text.size()) return false;
  // Folding replaces characters one for one, so an index into the folded copy also holds for text.
  const std::size_t match = foldAtoZ(text).find(foldAtoZ(find), static_cast<std::size_t>(start));
  if (match == std::wstring::npos) return false;
  // A match means find is no longer than text, so the subtraction cannot wrap.
  if (text.size() - find.size() + replacement.size() >= kWorkBufferLength) return false;
  if (position) *position = static_cast<std::int32_t>(match + replacement.size());
  text.replace(match, find.size(), replacement);
  return true;
}

bool stripQuotes(std::wstring& text, bool doubleOnly) {
  if (text.empty()) return false;
  bool removed = false;
  if (isQuote(text.back(), doubleOnly)) {
    text.pop_back();
    removed = true;
  }
  // A text of one quote is empty by now, and front needs a character.
  if (!text.empty() && isQuote(text.front(), doubleOnly)) {
    text.erase(0, 1);
    removed = true;
  }
  return removed;
}

void trimWhitespace(std::wstring& text) {
  std::size_t end = text.size();
  while (end > 0 && isTrimmedBlank(text[end - 1])) --end;
  text.resize(end);
  std::size_t begin = 0;
  while (begin < text.size() && isTrimmedBlank(text[begin])) ++begin;
  text.erase(0, begin);
}

}  // namespace kelvo
