/*
 * Cuts, joins and searches plain strings for the substring functions, without knowing about Value
 * or error kinds. Failure is reported by false or NaN, which the callers turn into an error value.
 * Positions come in counted from 1 and are checked before they are turned into unsigned offsets
 * from 0.
 */
#include "kelvomod/functions/text/SubstringWorkers.h"

#include "kelvomod/functions/arguments/WildcardPattern.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/TextEdit.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

bool fitsWorkBuffer(const std::wstring& text) { return text.size() < kWorkBufferLength; }

}  // namespace

bool leftText(std::wstring& text, std::int32_t n) {
  // Has to precede the cast: -1 as std::size_t would be huge and keep the whole text.
  if (n < 0) return false;
  if (static_cast<std::size_t>(n) < text.size()) text.resize(static_cast<std::size_t>(n));
  return true;
}

bool rightText(std::wstring& text, std::int32_t n) {
  if (n < 0) return false;
  // "abcde" with n = 2 loses its first 5 - 2 = 3 characters and leaves "de".
  if (static_cast<std::size_t>(n) < text.size()) text.erase(0, text.size() - n);
  return true;
}

bool midText(std::wstring& text, std::int32_t start, std::int32_t n) {
  if (start < 1 || n < 0) return false;
  const std::size_t from = static_cast<std::size_t>(start) - 1;
  // substr throws when its offset lies beyond the size, hence the test; a count that is too large
  // is simply cut off at the end.
  text = from < text.size() ? text.substr(from, static_cast<std::size_t>(n)) : std::wstring();
  return true;
}

bool replaceText(const std::wstring& old, std::int32_t start, std::int32_t n,
                 const std::wstring& replacement, std::wstring& out) {
  if (n < 0 || start < 1) return false;
  const std::size_t from = std::min(static_cast<std::size_t>(start) - 1, old.size());
  // Both ends are clamped so that substr stays in range: for "abc", start 2 and n 100, from is 1
  // and to is 3.
  const std::size_t to = std::min(from + static_cast<std::size_t>(n), old.size());
  out = old.substr(0, from) + replacement + old.substr(to);
  return fitsWorkBuffer(out);
}

double findText(const std::wstring& find, const std::wstring& within, std::int32_t start) {
  // An empty within always fails here, even for an empty find, because start is at least 1.
  if (start < 1 || static_cast<std::size_t>(start) > within.size()) return std::nan("");
  const std::size_t at = within.find(find, static_cast<std::size_t>(start) - 1);
  return at == std::wstring::npos ? std::nan("") : static_cast<double>(at + 1);
}

double searchText(const std::wstring& find, const std::wstring& within, std::int32_t start) {
  // Without "*" or "?" a "~" is an ordinary character, so "a~b" is searched for literally.
  if (find.find_first_of(L"*?") == std::wstring::npos)
    return findText(foldAtoZ(find), foldAtoZ(within), start);
  if (start < 1 || static_cast<std::size_t>(start) > within.size()) return std::nan("");
  const std::size_t at = wildcardFind(within, find, static_cast<std::size_t>(start) - 1);
  return at == std::wstring::npos ? std::nan("") : static_cast<double>(at + 1);
}

bool substituteText(const std::wstring& text, const std::wstring& old,
                    const std::wstring& replacement, std::optional<std::int32_t> instance,
                    std::wstring& out) {
  if (instance && *instance < 1) return false;
  // An empty old would match at from again and again without moving on, so it must not reach the
  // loop.
  if (old.empty()) {
    out = instance ? replacement + text : text;
    return fitsWorkBuffer(out);
  }
  out.clear();
  std::size_t from = 0;
  std::int32_t seen = 0;
  // "aaa" with old "aa" and replacement "b": the match at 0 writes "b" and sets from to 2, no
  // further match follows, and the tail "a" makes "ba".
  for (std::size_t at = text.find(old); at != std::wstring::npos; at = text.find(old, from)) {
    ++seen;
    out.append(text, from, at - from);
    // Occurrences other than the wanted instance are written back unchanged.
    out += !instance || seen == *instance ? replacement : old;
    from = at + old.size();
    // Tested in each round, so that a long replacement cannot build a huge text first.
    if (!fitsWorkBuffer(out)) return false;
  }
  out.append(text, from);
  return fitsWorkBuffer(out);
}

}  // namespace kelvo
