#pragma once
// Case-insensitive handling of interpreter texts: only the letters A to Z
// fold (to a to z); every other character is compared by its code.

#include "platform/ole/TextScan.h"

#include <string>
#include <string_view>

namespace kelvo {

inline wchar_t foldAtoZ(wchar_t c) { return platform::ole::foldAscii(c); }

// a to z turned to A to Z; every other character as it is.
inline wchar_t upperAtoZ(wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; }

// A copy of the text with A to Z folded.
inline std::wstring foldAtoZ(std::wstring_view text) {
  std::wstring folded(text);
  for (wchar_t& c : folded) c = foldAtoZ(c);
  return folded;
}

// The sign of the first difference of the folded texts, or of their lengths
// when one is a prefix of the other: negative, 0 or positive.
inline int compareFoldedAtoZ(std::wstring_view a, std::wstring_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const wchar_t x = foldAtoZ(a[i]);
    const wchar_t y = foldAtoZ(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

inline bool equalsFoldedAtoZ(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() && compareFoldedAtoZ(a, b) == 0;
}

}  // namespace kelvo
