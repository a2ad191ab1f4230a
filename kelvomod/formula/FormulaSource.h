#pragma once
// The text of the formula being lexed and the lexer's cursor in it. Moving
// the cursor to a neighbouring character passes over line feeds and
// carriage returns, forwards and backwards alike, so that line breaks are
// invisible to the token rules.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

class FormulaSource {
 public:
  // Longest formula text the source takes.
  static constexpr std::size_t kMaxTextLength = 16385;

  // Takes a copy of the text, which the caller has cut before its first 0
  // character and kept within kMaxTextLength, and puts the cursor on its
  // first character.
  void assign(std::wstring_view text);

  // The character at the cursor; 0 at the end of the text.
  wchar_t current() const { return at(cursor); }
  // The character at a position; 0 at and past the end of the text.
  wchar_t at(std::size_t position) const { return position < text.size() ? text[position] : L'\0'; }

  // Moves to the next character, then on past line breaks; no move at the
  // end of the text. Called for every character read: kept inline.
  void advance() {
    if (cursor >= text.size()) return;
    ++cursor;
    while (cursor < text.size() && isLineBreak(text[cursor])) ++cursor;
  }
  // Moves to the previous character, then back past line breaks; no move
  // at the start of the text.
  void back();
  // Moves back n characters.
  void back(std::size_t n);

  // Whether c is a line feed or a carriage return.
  static bool isLineBreak(wchar_t c) { return c == L'\n' || c == L'\r'; }

  std::wstring text;
  std::size_t cursor = 0;  // at most text.size(), which stands for the terminating 0
};

}  // namespace kelvo
