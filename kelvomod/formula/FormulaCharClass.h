#pragma once
// The character classes of formula text, by which the formula lexer decides
// what token a character starts or whether it continues one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

namespace charclass {

// The classes of the characters 0 to 127 that hold in every mode.
constexpr std::array<FormulaCharClass, 128> makeTable() {
  using enum FormulaCharClass;
  std::array<FormulaCharClass, 128> table{};
  table.fill(Invalid);  // control characters, ";" "@" "`" "|" "}" "~"
  table[0] = EndOfText;
  table[L'\t'] = Blank;
  table[L' '] = Blank;
  table[10] = LineFeed;
  table[13] = Return;
  table[127] = Stop;
  for (wchar_t c = L'A'; c <= L'Z'; ++c) table[static_cast<std::size_t>(c)] = NameChar;
  for (wchar_t c = L'a'; c <= L'z'; ++c) table[static_cast<std::size_t>(c)] = NameChar;
  for (wchar_t c : std::wstring_view(L"!#$'.:?[\\]_"))
    table[static_cast<std::size_t>(c)] = NameChar;
  for (wchar_t c = L'0'; c <= L'9'; ++c) table[static_cast<std::size_t>(c)] = Digit;
  for (wchar_t c : std::wstring_view(L"%&()*+,-/<=>^"))
    table[static_cast<std::size_t>(c)] = Operator;
  table[L'"'] = Quote;
  table[L'{'] = ArrayOpen;
  return table;
}

inline constexpr std::array<FormulaCharClass, 128> kTable = makeTable();

}  // namespace charclass

// The class of a character. In model mode or with the bracket-scope flag
// "[" and "]" are operators; in model mode the single quote quotes text;
// from version 16 on "@" is an operator; characters above 127 are name
// characters. The lexer asks for every character it reads: kept inline.
inline FormulaCharClass charClass(wchar_t c, double version, bool modelMode, bool bracketScope) {
  using enum FormulaCharClass;
  if ((modelMode || bracketScope) && (c == L'[' || c == L']')) return Operator;
  if (modelMode && c == L'\'') return Quote;
  if (version >= 16 && c == L'@') return Operator;
  if (c > 127) return NameChar;
  if (c < 0) return Invalid;  // no character at all
  return charclass::kTable[static_cast<std::size_t>(c)];
}

// Whether the character is a blank, a line feed or a carriage return, the
// classes passed over between tokens, which no mode changes.
inline bool isSpacing(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }

}  // namespace kelvo
