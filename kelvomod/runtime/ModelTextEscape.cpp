#include "kelvomod/runtime/ModelTextEscape.h"

#include <optional>

namespace kelvo {
namespace {

constexpr char32_t kHighSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kSurrogateEnd = 0xE000;

std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// The code unit of "\uXXXX" at p; none for any other text. The digits are
// read one by one, so that reading stops at a terminating null.
std::optional<char32_t> escapedUnit(const char* p) {
  if (p[0] != '\\' || p[1] != 'u') return std::nullopt;
  char32_t unit = 0;
  for (int i = 2; i < 6; ++i) {
    const std::optional<int> digit = hexDigit(p[i]);
    if (!digit) return std::nullopt;
    unit = unit * 16 + static_cast<char32_t>(*digit);
  }
  return unit;
}

}  // namespace

EscapedCharacter decodeUnicodeEscape(const char* p) {
  const std::optional<char32_t> unit = escapedUnit(p);
  if (!unit || *unit == 0 || (*unit >= kLowSurrogateFirst && *unit < kSurrogateEnd)) return {0, 0};
  if (*unit < kHighSurrogateFirst || *unit >= kSurrogateEnd)
    return {static_cast<wchar_t>(*unit), 6};
  const std::optional<char32_t> low = escapedUnit(p + 6);
  if (!low || *low < kLowSurrogateFirst || *low >= kSurrogateEnd) return {0, 0};
  const char32_t value =
      0x10000 + ((*unit - kHighSurrogateFirst) << 10) + (*low - kLowSurrogateFirst);
  return {static_cast<wchar_t>(value), 12};
}

}  // namespace kelvo
