#pragma once
// The formula lexer: splits the text of one formula into tokens for the
// formula compilers, which pull one token at a time. Besides splitting it
// turns literals into values (numbers, false and true, error literals and
// array constants {a,b;c,d}) and resolves function names through the
// context's function table as soon as they are read.
//
// Two dialects are chosen at construction: spreadsheet formulas, and model
// formulas (model mode), in which names may hold blanks and dots, "[" and
// "]" are operators, the word in is an operator and single quotes delimit
// texts as well. While the compiler works inside a scope of the bracket kind,
// spreadsheet formulas follow the model-mode name rules too.
//
// The lexer never stops on an error: it records the error code in the
// context and goes on producing tokens; a refused token has kind Invalid.

#include "kelvomod/formula/FormulaCharClass.h"
#include "kelvomod/formula/FormulaSource.h"
#include "kelvomod/formula/FormulaToken.h"
#include "kelvomod/runtime/ErrorCode.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

class Context;
class FunctionFrame;
class Value;

class CFormulaLexer {
 public:
  // Scopes of this kind apply the model-mode name and bracket rules to
  // spreadsheet formulas.
  static constexpr std::int32_t kBracketScopeKind = 7;
  // Longest text captureBalanced hands out.
  static constexpr std::size_t kMaxCaptureLength = 8192;

  // Stores the version number (from 16 on "@" is an operator) and the
  // model-mode flag into the context, which the lexer reads them from. The
  // context's function table resolves the function names.
  CFormulaLexer(Context* context, double version, bool modelMode);
  CFormulaLexer(const CFormulaLexer&) = delete;
  CFormulaLexer& operator=(const CFormulaLexer&) = delete;
  // Brings the lexer back to the state of a new one made with the same
  // arguments (its context stored anew), keeping its buffers.
  void reset(double version, bool modelMode);

  // A lexer comes and goes with its compiler's context: its block is the
  // thread's spare one (see ThreadSpareBlock).
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size);

  // Starts a formula: false, with error 21 recorded and the previous text
  // kept, for a text longer than 16,385 characters.
  bool setText(std::wstring_view text);
  // Reads the next token in the scope (or none) and returns it; the
  // compiler calls it until it meets End.
  const FormulaToken& nextToken(FunctionFrame* scope);
  // Skips blanks; true at the end of the text.
  bool atEnd();
  // The first character from the cursor on that is no blank; 0 at the end
  // of the text. The cursor stays.
  wchar_t upcomingChar() const;
  // Copies the text from the cursor up to, not including, the ")" that
  // closes the current parenthesis level (parentheses inside double-quoted
  // texts do not count), and leaves the cursor on that ")". False when the text ends with parentheses still open, and when the
  // text is longer than kMaxCaptureLength (out then holds its start).
  bool captureBalanced(std::wstring& out);
  // Stores the cursor in start and copies the text up to the next "]" or
  // the end of the text, which stays current; trailing blanks are cut. More
  // than 255 characters refuse the token with error 4. Returns the current
  // character.
  wchar_t readBracketed(std::wstring& out, std::size_t& start);
  // Moves the cursor to a position of the text (its end at most).
  void setPosition(std::size_t position);
  // While on, a plain name comes as a Text token.
  void setNamesAsText(bool on) { namesAsText_ = on; }
  bool namesAsText() const { return namesAsText_; }

  const FormulaToken& token() const { return token_; }

 private:
  FormulaCharClass classOf(wchar_t c, bool bracketScope) const;
  FormulaCharClass classOf(wchar_t c) const { return classOf(c, bracketScope_); }
  bool modelMode() const;
  // Passes over blanks and line breaks; called around every token: kept
  // inline.
  void skipBlanks() {
    while (isSpacing(source_.current())) source_.advance();
  }
  // Refuses the token: kind Invalid with the current character as text; the
  // cursor passes that character and the blanks after it; the error is
  // recorded at the context's current symbol.
  void rejectToken(ErrorCode code, const wchar_t* detail = nullptr);
  // Records an error without a location.
  void recordError(ErrorCode code) const;
  // Appends c to the token text; false, with the token refused, when the
  // text is full.
  bool takeChar(wchar_t c);

  void readName();
  // A name of ASCII letters and digits that an operator or the end of the
  // text ends, taken into the token text at once; false, with nothing
  // taken, for any other name.
  bool takePlainName();
  // The characters of any other name, taken one by one; blankAt receives
  // the position of its first blank outside quotes and brackets, colonMark
  // the source position of its latest colon. False when a character was
  // refused.
  bool readNameCharacters(std::size_t& blankAt, std::size_t& colonMark);
  void readModelName();
  void readNumber(Value& target);
  void readText();
  void readOperator();
  void readArray();
  // Reads a false, true or error word of an array constant into target;
  // false when the word is none of them or was refused.
  bool readArrayWord(Value& target);

  // Whether the name, lower-cased, is a member of the scope or a symbol of
  // the context's symbol table.
  bool isKnownName(const std::wstring& name);
  // Fills the token's function info for the name and makes the token a
  // function name. A name of the enclosing LET or LAMBDA scopes is left
  // without info (code 0) for the compiler, which calls a LET name bound to
  // a LAMBDA as that LAMBDA and looks any other up itself.
  void lookupFunction();
  // Ends a plain name: a literal name becomes a constant, and so does
  // sheet!#REF! when refAfterSheet is set; a trailing "#" is removed and
  // sets the spill flag.
  void finishName(bool refAfterSheet);

  Context* context_;  // not owned
  FormulaSource source_;
  FormulaToken token_;
  FunctionFrame* scope_ = nullptr;  // the scope of the latest request, not owned
  bool bracketScope_ = false;       // model mode off and a scope of the bracket kind
  bool namesAsText_ = false;
  std::wstring lowered_;  // work text of isKnownName
};

}  // namespace kelvo
