#pragma once
// The lexer of Kelvo model text: JSON with relaxations. Names need no
// quotes and may hold blanks, strings may be single-quoted (both kinds
// take an escaped quote and the "\u" escapes of ModelTextEscape.h), a line
// that begins with "# " before a token is a comment. The lexer reads UTF-8 model
// text (see ModelTextUtf8.h) and delivers wide token texts. It keeps one
// current token, counts lines for error reports, lets its reader save and
// restore the read position (a byte position), and copies whole bracketed
// values as text. Lengths of names and strings count characters. Errors are
// recorded in the context at the current line; the lexer always delivers a
// token and leaves the decision to its reader.

#include "kelvomod/formula/JsonSource.h"
#include "kelvomod/formula/JsonToken.h"
#include "kelvomod/runtime/ModelTextEscape.h"

#include <cstdint>
#include <string>

namespace kelvo {

class Context;

class CJsonLexer {
 public:
  // Longest name and single-quoted string, and longest double-quoted string,
  // in characters.
  static constexpr std::size_t kMaxNameLength = 255;
  static constexpr std::size_t kMaxStringLength = 32767;
  // Most digits of the integer and fraction parts together, and of the
  // exponent.
  static constexpr std::int32_t kMaxDigits = 21;

  explicit CJsonLexer(Context* context);
  CJsonLexer(const CJsonLexer&) = delete;
  CJsonLexer& operator=(const CJsonLexer&) = delete;

  // Reads from the start of text, which must outlive the reading; a
  // null-terminated UTF-8 text of any length.
  bool setText(const char* text);
  // Reads the next token into the token record. With unquote set, a
  // double-quoted string that is one text in single quotes loses them.
  const JsonToken& nextToken(bool unquote) {
    advance(unquote);
    return token();
  }
  // The same, giving only the kind: the raw text of a number or of
  // punctuation is written only when the token is asked for.
  JsonTokenKind advance(bool unquote);
  const JsonToken& token() const {
    if (rawPending_) writePendingRaw();
    return token_;
  }
  // The kind of the current token and the number of a number token,
  // without writing its raw text (for a reader of many numbers that does
  // not show them).
  JsonTokenKind tokenKind() const { return token_.kind; }
  double tokenNumber() const { return token_.value.number; }

  // Where the current token begins in the text.
  const char* tokenStart() const { return tokenStart_; }

  // The read position; the line number and the token are not part of it.
  const char* position() const { return source_.position(); }
  void setPosition(const char* p) { source_.setPosition(p); }

  // With the opening "[" (or "{") as the current token: out becomes prefix
  // followed by the bracketed value as written (model text, as the lexer
  // reads it), and the read position moves past its closing bracket.
  // Brackets inside quoted strings do not count. False when the brackets do
  // not balance before the end of the text.
  bool captureArray(const char* prefix, std::string& out) {
    return capture('[', ']', prefix, out, true);
  }
  bool captureObject(const char* prefix, std::string& out) {
    return capture('{', '}', prefix, out, true);
  }
  // The same copies; the read position and the line number stay as they were.
  bool peekArray(const char* prefix, std::string& out) {
    return capture('[', ']', prefix, out, false);
  }
  bool peekObject(const char* prefix, std::string& out) {
    return capture('{', '}', prefix, out, false);
  }

  // With the opening bracket `open` as the current token: moves the read
  // position and the line number past the value, exactly where reading it
  // token by token (counting only `open` and `close`) would leave them, and
  // returns true. False, nothing moved, for a value whose token-by-token
  // reading would record an error or that the quick scan does not follow
  // (comments, signs, exponents); its reader then reads it token by token.
  bool passOverValue(char open, char close);

  std::int32_t lineNumber = 1;

 private:
  void skipBlanks();
  // Makes the current character (or the escaped character that begins at
  // the read position) an invalid token and reads on after it.
  void reject(std::int32_t code, EscapedCharacter escaped = {0, 0});
  void readPunctuation();
  void readName();
  void readNumber();
  // The raw text of a number (its standard text) or of punctuation (its
  // character).
  void writePendingRaw() const;
  // The characters of a number as read: sign, digits, point, exponent.
  struct NumberDigits {
    void push(char c) { text[size++] = c; }
    char text[2 * kMaxDigits + 8];
    std::size_t size = 0;
  };
  // Appends the digits at the read position; false (error recorded) when
  // there is no digit or too many.
  bool readDigits(NumberDigits& digits, std::int32_t errorCode, std::int32_t& count);
  void readString(bool unquote);
  void readSingleQuoted();
  // Reads the characters of a quoted string up to the closing quote into
  // the raw text; false (error recorded) when it is too long or unclosed.
  bool readQuoted(char quote, std::size_t limit);
  void recordError(std::int32_t code, const wchar_t* text);
  bool capture(char open, char close, const char* prefix, std::string& out, bool move);

  JsonSource source_;
  mutable JsonToken token_;
  mutable bool rawPending_ = false;
  wchar_t punctuation_ = 0;  // the character of a punctuation token
  const char* tokenStart_ = nullptr;
  Context* context_;
};

}  // namespace kelvo
