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

// The two texts are equal when A to Z are folded.
inline bool equalsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
  return std::ranges::equal(a, b, [](wchar_t x, wchar_t y) {
    return platform::ole::foldAscii(x) == platform::ole::foldAscii(y);
  });
}

}  // namespace kelvo
