#pragma once
// The tokens of FEEL text, for the test compiler of FEEL: numbers, strings
// (escapes resolved), names, operators and the end of the text. Blanks and
// comments between tokens are skipped. A text that no token can be read
// from gives an invalid token that carries its error.

#include "kelvomod/runtime/ErrorCode.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo::test {

enum class FeelTokenKind { end, number, string, name, symbol, invalid };

struct FeelToken {
  FeelTokenKind kind = FeelTokenKind::end;
  std::size_t start = 0;  // offset of the token's first character in the text
  std::wstring text;      // a name, an operator, or a string's content
  double number = 0;
  ErrorCode error = kNoError;  // of an invalid token: 13, or 11 for a number out of range

  bool is(FeelTokenKind k, std::wstring_view t) const { return kind == k && text == t; }
  bool isSymbol(std::wstring_view t) const { return is(FeelTokenKind::symbol, t); }
  bool isName(std::wstring_view t) const { return is(FeelTokenKind::name, t); }
};

class FeelLexer {
 public:
  explicit FeelLexer(std::wstring_view text) : text_(text) {}

  // The token at the position; the position moves past it.
  FeelToken next();
  std::size_t position() const { return position_; }
  void seek(std::size_t position) { position_ = position; }
  std::wstring_view text() const { return text_; }

  // The end of the words (names separated by blanks, as in "date and
  // time") when they stand at start as whole names; 0 otherwise.
  std::size_t wordsAt(std::size_t start, std::wstring_view words) const;
  // The offset of the first character after blanks and comments from start.
  std::size_t skipBlanks(std::size_t start) const;
  // The type name of 'instance of' from the position (blanks and comments
  // skipped): one of the multiword type names, or a name with an optional
  // <...> part, blanks inside the brackets reduced to single spaces. Empty
  // when there is none; the position moves past it.
  std::wstring typeName();

  static bool startsName(wchar_t c);
  static bool continuesName(wchar_t c);

 private:
  FeelToken number(std::size_t start);
  FeelToken string(std::size_t start);
  FeelToken invalid(std::size_t start, ErrorCode error = kErrorInvalidExpression);
  // Skips blanks and comments; false at a comment that is not closed.
  bool skipSpace(std::size_t& at) const;

  std::wstring_view text_;
  std::size_t position_ = 0;
};

}  // namespace kelvo::test
