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
  // The second character is read only after a backslash, so a null at p ends the test.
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
  // Six non-null characters were matched, so p + 6 is at most the terminating null.
  const std::optional<char32_t> low = escapedUnit(p + 6);
  if (!low || *low < kLowSurrogateFirst || *low >= kSurrogateEnd) return {0, 0};
  // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
  const char32_t value =
      0x10000 + ((*unit - kHighSurrogateFirst) << 10) + (*low - kLowSurrogateFirst);
  return {static_cast<wchar_t>(value), 12};
}

EscapedCharacter escapedLineBreak(std::wstring_view text) {
  if (text.size() < 6 || text.substr(0, 5) != L"\\u000") return {0, 0};
  const wchar_t letter = text[5] | 0x20;  // either letter case
  if (letter == L'a') return {L'\n', 6};
  if (letter == L'd') return {L'\r', 6};
  return {0, 0};
}

std::wstring formulaWithEscapedLineBreaks(const std::wstring& formula,
                                          const std::vector<std::size_t>& positions) {
  std::wstring out;
  // An escape takes six characters in place of one, hence at most five more per position.
  out.reserve(formula.size() + 5 * positions.size());
  bool inText = false;  // inside a double-quoted text: a doubled quote toggles twice
  std::size_t from = 0;
  for (const std::size_t at : positions) {
    // The quote state carries over from one position to the next, which is why the positions must
    // increase.
    for (std::size_t i = from; i < at; ++i)
      if (formula[i] == L'"') inText = !inText;
    out.append(formula, from, at - from);
    if (inText)
      out += formula[at] == L'\n' ? L"\\u000a" : L"\\u000d";
    else
      out += formula[at];
    from = at + 1;
  }
  out.append(formula, from, std::wstring::npos);
  return out;
}

}  // namespace kelvo
