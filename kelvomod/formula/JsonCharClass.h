#pragma once
// Character classes of the model-text lexer: what a character can begin or
// continue. Every character above 127 is a name character.

#include <cstdint>

namespace kelvo {

enum class JsonCharClass : std::uint8_t {
  Other = 0,
  NameChar = 1,
  Digit = 2,
  Minus = 3,
  DoubleQuote = 4,
  SingleQuote = 5,
  Punct = 6,
  Blank = 7,
  LineFeed = 8,
  Return = 9,
  Stop = 10,
  EndOfText = 11,
};

JsonCharClass jsonCharClass(wchar_t c);

}  // namespace kelvo
