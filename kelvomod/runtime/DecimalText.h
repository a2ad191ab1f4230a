#pragma once
// The decimal digits of an integer, appended to a wide text as
// std::to_wstring writes them, but without the C library's wide formatting:
// a cost on every reference compiled and every cell keyed.

#include <charconv>
#include <cstdint>
#include <string>

namespace kelvo {

inline void appendDecimal(std::int32_t n, std::wstring& out) {
  char digits[12];
  const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(static_cast<const char*>(digits), end);
}

}  // namespace kelvo
