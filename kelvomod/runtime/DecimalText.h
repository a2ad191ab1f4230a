#pragma once
// The decimal digits of an integer, appended to a wide text as
// std::to_wstring writes them, but without the C library's wide formatting
// and without a text made on the way (appending narrow characters to a wide
// text makes one): a cost on every reference compiled and every cell keyed.

#include <charconv>
#include <cstdint>
#include <string>

namespace kelvo {

inline void appendDecimal(std::int32_t n, std::wstring& out) {
  char digits[12];
  const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  wchar_t wide[sizeof digits];
  std::size_t count = 0;
  for (const char* digit = digits; digit != end; ++digit) wide[count++] = *digit;
  out.append(wide, count);
}

}  // namespace kelvo
