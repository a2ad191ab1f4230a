#pragma once
// Lower-casing of names and keys, where only the letters A to Z fold.

#include "platform/ole/TextScan.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace kelvo {

inline std::wstring lowerAscii(std::wstring_view text) {
  std::wstring lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), platform::ole::foldAscii);
  return lower;
}

// text with A to Z folded, written into out, which keeps its buffer.
inline void assignLowerAscii(std::wstring_view text, std::wstring& out) {
  out.assign(text);
  std::transform(out.begin(), out.end(), out.begin(), platform::ole::foldAscii);
}

// text with A to Z folded: text itself when it holds none of them (no copy
// made), else a folded copy kept in spare.
inline const std::wstring& lowerAscii(const std::wstring& text, std::wstring& spare) {
  if (std::none_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'A' && c <= L'Z'; }))
    return text;
  assignLowerAscii(text, spare);
  return spare;
}

// The two texts are equal when A to Z are folded.
inline bool equalsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
  return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) {
    return platform::ole::foldAscii(x) == platform::ole::foldAscii(y);
  });
}

// Whether text holds the lower-case needle when A to Z of text are folded.
inline bool containsIgnoringAsciiCase(std::wstring_view text, std::wstring_view lowerNeedle) {
  return std::search(text.begin(), text.end(), lowerNeedle.begin(), lowerNeedle.end(),
                     [](wchar_t x, wchar_t y) { return platform::ole::foldAscii(x) == y; }) !=
             text.end() ||
         lowerNeedle.empty();
}

}  // namespace kelvo
