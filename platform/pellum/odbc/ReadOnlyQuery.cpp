#include "platform/pellum/odbc/ReadOnlyQuery.h"

#include "platform/pellum/Exception.h"
#include "platform/pellum/Utf8.h"

#include <array>
#include <optional>
#include <string_view>

namespace Vexaro::Odbc {
namespace {

constexpr std::array<std::wstring_view, 17> writingWords = {
    L"INSERT",  L"UPDATE", L"DELETE",   L"MERGE",  L"INTO",   L"CREATE",
    L"DROP",    L"ALTER",  L"TRUNCATE", L"GRANT",  L"REVOKE", L"EXEC",
    L"EXECUTE", L"CALL",   L"ATTACH",   L"DETACH", L"PRAGMA"};

bool isBlank(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f' || c == L'\v';
}
bool isWordCharacter(wchar_t c) {
  return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
         c == L'_' || c == L'$' || c > 0x7F;
}

std::wstring upper(std::wstring_view word) {
  std::wstring text(word);
  for (wchar_t& c : text)
    if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
  return text;
}

// Functions that databases offer beside SQL which write files, read files
// or load code (the SQLite ODBC driver's blob_export and blob_import,
// SQLite's load_extension, the SQLite shell's writefile, readfile and edit).
constexpr std::array<std::wstring_view, 6> fileFunctions = {
    L"blob_export", L"blob_import", L"load_extension", L"writefile", L"readfile", L"edit"};

// A token of a SQL text: a word (upper-cased), a quoted name (its content
// upper-cased, a doubled closing character standing for itself), a
// literal, or one other character.
struct Token {
  enum Kind { Word, QuotedName, Literal, Mark } kind;
  std::wstring text;
};

// Reads a SQL text token by token; comments are no tokens.
class Scanner {
 public:
  explicit Scanner(std::wstring_view text) : text_(text) {}

  // The next token, or nothing at the end of the text.
  std::optional<Token> next() {
    while (at_ < text_.size()) {
      const wchar_t c = text_[at_];
      if (isBlank(c)) {
        ++at_;
      } else if (startsWith(L"--")) {
        const std::size_t end = text_.find(L'\n', at_);
        at_ = end == std::wstring_view::npos ? text_.size() : end + 1;
      } else if (startsWith(L"/*")) {
        const std::size_t end = text_.find(L"*/", at_ + 2);
        if (end == std::wstring_view::npos)
          throw Exception("The query has a comment that is not closed.", InvalidData);
        at_ = end + 2;
      } else if (c == L'\'') {
        skipQuoted(c);
        return token(Token::Literal, std::wstring());
      } else if (c == L'"' || c == L'`' || c == L'[') {
        return token(Token::QuotedName, upper(skipQuoted(c == L'[' ? L']' : c)));
      } else if (startsWith(L"::")) {
        at_ += 2;
        return token(Token::Mark, L"::");
      } else if (startsWith(L"@@") && wordFollows(at_ + 2)) {
        return word(at_ + 2);
      } else if (std::wstring_view(L"$@:#").find(c) != std::wstring_view::npos &&
                 wordFollows(at_ + 1)) {
        const std::size_t start = at_;
        for (++at_; at_ < text_.size() && isWordCharacter(text_[at_]);) ++at_;
        throw Exception("A query may not name a parameter (" +
                            toUtf8(text_.substr(start, at_ - start)) + "): mark each with ?.",
                        InvalidData);
      } else if (isWordCharacter(c)) {
        return word(at_);
      } else {
        ++at_;
        return token(Token::Mark, std::wstring(1, c));
      }
    }
    return std::nullopt;
  }
  // Where the last token ends.
  std::size_t tokenEnd() const { return tokenEnd_; }

 private:
  Token token(Token::Kind kind, std::wstring text) {
    tokenEnd_ = at_;
    return {kind, std::move(text)};
  }
  bool wordFollows(std::size_t at) const { return at < text_.size() && isWordCharacter(text_[at]); }
  // The word that begins here, its name characters from nameStart on (after
  // the "@@" of a system value).
  Token word(std::size_t nameStart) {
    const std::size_t start = at_;
    for (at_ = nameStart; at_ < text_.size() && isWordCharacter(text_[at_]);) ++at_;
    return token(Token::Word, upper(text_.substr(start, at_ - start)));
  }
  bool startsWith(std::wstring_view prefix) const {
    return text_.substr(at_, prefix.size()) == prefix;
  }
  // Skips a quoted text, in which the closing character written twice
  // stands for itself; gives its content.
  std::wstring skipQuoted(wchar_t close) {
    std::wstring content;
    for (std::size_t i = at_ + 1; i < text_.size(); ++i) {
      if (text_[i] != close) {
        content += text_[i];
      } else if (i + 1 < text_.size() && text_[i + 1] == close) {
        content += close;
        ++i;
      } else {
        at_ = i + 1;
        return content;
      }
    }
    throw Exception("The query has a quote that is not closed.", InvalidData);
  }

  std::wstring_view text_;
  std::size_t at_ = 0;
  std::size_t tokenEnd_ = 0;
};

bool isMark(const std::optional<Token>& token, wchar_t mark) {
  return token && token->kind == Token::Mark && token->text.size() == 1 && token->text[0] == mark;
}

// The file function that a name followed by "(" calls (SQLite takes a
// quoted name for a function's too), else empty.
std::wstring_view calledFileFunction(const Token& name, const std::optional<Token>& after) {
  if ((name.kind != Token::Word && name.kind != Token::QuotedName) || !isMark(after, L'('))
    return std::wstring_view();
  for (std::wstring_view function : fileFunctions)
    if (name.text == upper(function)) return function;
  return std::wstring_view();
}

}  // namespace

std::wstring selectedTable(const std::wstring& selection) {
  for (wchar_t c : selection)
    if (isBlank(c) || std::wstring_view(L";()'\"`[]").find(c) != std::wstring_view::npos)
      return std::wstring();
  if (selection.find(L"--") != std::wstring::npos || selection.find(L"/*") != std::wstring::npos)
    return std::wstring();
  return selection;
}

std::wstring readOnlyQuery(const std::wstring& selection) {
  Scanner scanner(selection);
  std::optional<Token> token = scanner.next();
  if (!token) throw Exception("The selection names no table and holds no query.", InvalidData);
  if (token->kind != Token::Word || (token->text != L"SELECT" && token->text != L"WITH"))
    throw Exception("A query may only read.", InvalidData);
  for (;;) {
    const std::size_t end = scanner.tokenEnd();
    const std::optional<Token> after = scanner.next();
    if (token->kind == Token::Word)
      for (std::wstring_view writing : writingWords)
        if (token->text == writing) throw Exception("A query may only read.", InvalidData);
    const std::wstring_view function = calledFileFunction(*token, after);
    if (!function.empty())
      throw Exception("A query may not call " + toUtf8(function) +
                          ": it writes files, reads files or loads code.",
                      InvalidData);
    if (!after) return selection.substr(0, end);
    if (isMark(after, L';')) {
      if (scanner.next())
        throw Exception("A query is one statement; nothing may follow it.", InvalidData);
      return selection.substr(0, end);
    }
    token = after;
  }
}

}  // namespace Vexaro::Odbc
