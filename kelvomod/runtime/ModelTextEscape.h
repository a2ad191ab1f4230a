#pragma once
// The escape of a character in the quoted texts of model text (besides the
// escaped quote), as in JSON: "\u" and four hexadecimal digits (either
// letter case) give that character of the Basic Multilingual Plane; an
// escaped high surrogate followed by an escaped low one gives the character
// the pair encodes. A surrogate without its partner, "\u0000" (no text
// holds a null), fewer than four digits and every other backslash stand
// for themselves.

#include <cstdint>

namespace kelvo {

// An escaped character and how many bytes of text it takes; size 0 when
// the text holds no such escape there.
struct EscapedCharacter {
  wchar_t value;
  std::uint8_t size;
};

// The escaped character that begins at p, a null-terminated text.
EscapedCharacter decodeUnicodeEscape(const char* p);

}  // namespace kelvo
