/*
 * Adds searching, trimming and a cached UTF-16 form to the standard wide string.
 */
#include "platform/pellum/WString.h"

#include "platform/pellum/SizeLimit.h"
#include "platform/pellum/Utf16.h"

#include <algorithm>

namespace Vexaro {

namespace {

wchar_t foldAsciiLetter(wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; }

bool isTrimmedBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

}  // namespace

WString::WString(std::size_t count, wchar_t ch) : std::wstring(checkedCount(count), ch) {}

bool WString::contains(const WString& text, bool caseSensitive) const {
  if (caseSensitive) return find(text) != npos;
  // For an empty text in an empty string std::search returns end(), which looks like a miss; the
  // last test makes it a match.
  return std::search(begin(), end(), text.begin(), text.end(),
                     [](wchar_t a, wchar_t b) {
                       return foldAsciiLetter(a) == foldAsciiLetter(b);
                     }) != end() ||
         text.empty();
}

void WString::trim() {
  const auto first = std::find_if_not(begin(), end(), isTrimmedBlank);
  erase(begin(), first);
  // If all was blank, the string is empty by now and this erases nothing.
  const auto last = std::find_if_not(rbegin(), rend(), isTrimmedBlank);
  erase(last.base(), end());
}

const char16_t* WString::utf16() const {
  std::u16string current = toUtf16(*this);
  // The text can change through any inherited std::wstring member without notice here, so the
  // buffer is checked by comparing contents. Replacing it invalidates the earlier pointer.
  if (!utf16_.units || *utf16_.units != current) {
    utf16_.units = std::make_unique<std::u16string>(std::move(current));
  }
  return utf16_.units->c_str();
}

}  // namespace Vexaro
