#pragma once
// The character classes of formula text, by which the formula lexer decides
// what token a character starts or whether it continues one.

#include <cstdint>

namespace kelvo {

enum class FormulaCharClass : std::int32_t {
  Invalid = 0,    // starts no token
  NameChar = 1,
  Digit = 2,
  Operator = 3,
  Quote = 4,
  ArrayOpen = 5,  // "{"
  Blank = 6,      // space, tab
  LineFeed = 7,
  Return = 8,
  Stop = 9,       // 127
  EndOfText = 10,
};

// The class of a character. In model mode or with the bracket-scope flag
// "[" and "]" are operators; in model mode the single quote quotes text;
// from version 16 on "@" is an operator; characters above 127 are name
// characters.
FormulaCharClass charClass(wchar_t c, double version, bool modelMode, bool bracketScope);

}  // namespace kelvo
