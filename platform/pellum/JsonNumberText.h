#pragma once
// The number grammar of JSON (an optional minus, no leading zeros, a point
// and an exponent each followed by digits), for the readers that step
// through a JSON text without building its values.

#include <cstddef>
#include <string_view>

namespace Vexaro {

// The length of the number that starts the text, or 0 when the text does
// not start with one (also when a point or an exponent lacks its digits).
inline std::size_t jsonNumberLength(std::string_view text) {
  std::size_t at = 0;
  const auto isDigit = [&] { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
  const auto digits = [&] {
    if (!isDigit()) return false;
    while (isDigit()) ++at;
    return true;
  };
  if (at < text.size() && text[at] == '-') ++at;
  if (at < text.size() && text[at] == '0')
    ++at;
  else if (!digits())
    return 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (!digits()) return 0;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (!digits()) return 0;
  }
  return at;
}

}  // namespace Vexaro
