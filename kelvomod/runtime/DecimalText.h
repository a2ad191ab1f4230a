#pragma once
// The decimal digits of an integer, written to wide characters as
// std::to_wstring writes them, but without the C library's wide formatting
// and without a text made on the way (appending narrow characters to a wide
// text makes one): a cost on every reference compiled and every cell keyed.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvo {

// Room for the digits of any std::uint64_t.
inline constexpr std::size_t kMaxDecimalDigits = 20;

// Writes the digits of n at out, which has room for them (at most
// kMaxDecimalDigits); returns the end of what it wrote.
inline wchar_t* writeDecimal(std::uint64_t n, wchar_t* out) {
  char digits[kMaxDecimalDigits];
  const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  for (const char* digit = digits; digit != end; ++digit) *out++ = *digit;
  return out;
}

inline void appendDecimal(std::int64_t n, std::wstring& out) {
  wchar_t wide[kMaxDecimalDigits + 1];
  wchar_t* at = wide;
  if (n < 0) *at++ = L'-';
  // The magnitude, which for the least number has no positive twin.
  const std::uint64_t magnitude = n < 0 ? 0 - static_cast<std::uint64_t>(n)
                                        : static_cast<std::uint64_t>(n);
  at = writeDecimal(magnitude, at);
  out.append(wide, static_cast<std::size_t>(at - wide));
}

}  // namespace kelvo
