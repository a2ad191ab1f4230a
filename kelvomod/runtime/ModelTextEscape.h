#pragma once
// The escape of a character in the quoted texts of model text (besides the
// escaped quote), as in JSON: "\u" and four hexadecimal digits (either
// letter case) give that character of the Basic Multilingual Plane; an
// escaped high surrogate followed by an escaped low one gives the character
// the pair encodes. A surrogate without its partner, "\u0000" (no text
// holds a null), fewer than four digits and every other backslash stand
// for themselves.
//
// The formula lexer passes over every line break of a formula's text, so a
// line break that a quoted text inside a formula of model text names by its
// escape keeps the escape as written there; the formula lexer of model text
// reads it as the line break (see CFormulaLexer::readText).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// An escaped character and how many bytes of text it takes; size 0 when
// the text holds no such escape there.
struct EscapedCharacter {
  wchar_t value;
  std::uint8_t size;
};

// The escaped character that begins at p, a null-terminated text.
EscapedCharacter decodeUnicodeEscape(const char* p);

// The line feed or carriage return named by the escape "\u000a" or
// "\u000d" (either letter case) that begins text, with the escape's length
// 6; size 0 for any other text.
EscapedCharacter escapedLineBreak(std::wstring_view text);
// The formula text with the line breaks at the given positions (increasing)
// that stand inside its double-quoted texts written as their escapes
// "\u000a" and "\u000d"; the others stay, to be passed over as any line break.
std::wstring formulaWithEscapedLineBreaks(const std::wstring& formula,
                                          const std::vector<std::size_t>& positions);

}  // namespace kelvo
