#pragma once
// Small character tests shared by the text conversions. Only ASCII white
// space counts as blank and only A to Z fold to lower case, so the results
// do not depend on the C library's locale.

#include <string_view>

namespace platform::ole {

inline bool isBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\v' || c == L'\f';
}

inline bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

inline bool isAsciiLetter(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

inline wchar_t foldAscii(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c;
}

// The text without leading and trailing blanks.
inline std::wstring_view trimBlanks(std::wstring_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// True when text equals lowerWord with A to Z folded; lowerWord is lower case.
inline bool equalsFolded(std::wstring_view text, std::wstring_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (foldAscii(text[i]) != lowerWord[i]) return false;
  return true;
}

}  // namespace platform::ole
