#include "platform/pellum/odbc/ReadOnlyQuery.h"

#include "platform/pellum/Exception.h"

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

// Reads a SQL text token by token: words, quoted names and literals,
// comments and single characters.
class Scanner {
 public:
  explicit Scanner(std::wstring_view text) : text_(text) {}

  // The next word outside quotes and comments (upper-cased), or ";" at the
  // end of the statement, or nothing at the end of the text.
  std::optional<std::wstring> next() {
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
      } else if (c == L'\'' || c == L'"' || c == L'`' || c == L'[') {
        skipQuoted(c == L'[' ? L']' : c);
        tokenEnd_ = at_;
      } else if (c == L';') {
        ++at_;
        return std::wstring(L";");
      } else if (isWordCharacter(c)) {
        const std::size_t start = at_;
        while (at_ < text_.size() && isWordCharacter(text_[at_])) ++at_;
        tokenEnd_ = at_;
        return upper(text_.substr(start, at_ - start));
      } else {
        tokenEnd_ = ++at_;
      }
    }
    return std::nullopt;
  }
  std::size_t position() const { return at_; }
  // Where the last token before position() ends (comments are no tokens).
  std::size_t tokenEnd() const { return tokenEnd_; }

 private:
  bool startsWith(std::wstring_view prefix) const {
    return text_.substr(at_, prefix.size()) == prefix;
  }
  // Skips a quoted text, in which the closing character written twice stands for itself.
  void skipQuoted(wchar_t close) {
    for (std::size_t i = at_ + 1; i < text_.size(); ++i) {
      if (text_[i] != close) continue;
      if (i + 1 < text_.size() && text_[i + 1] == close) {
        ++i;
        continue;
      }
      at_ = i + 1;
      return;
    }
    throw Exception("The query has a quote that is not closed.", InvalidData);
  }

  std::wstring_view text_;
  std::size_t at_ = 0;
  std::size_t tokenEnd_ = 0;
};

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
  const std::optional<std::wstring> first = scanner.next();
  if (!first) throw Exception("The selection names no table and holds no query.", InvalidData);
  if (*first != L"SELECT" && *first != L"WITH")
    throw Exception("A query may only read.", InvalidData);
  for (std::optional<std::wstring> word = scanner.next(); word; word = scanner.next()) {
    if (*word == L";") {
      const std::size_t end = scanner.tokenEnd();
      if (scanner.next())
        throw Exception("A query is one statement; nothing may follow it.", InvalidData);
      return selection.substr(0, end);
    }
    for (std::wstring_view writing : writingWords)
      if (*word == writing) throw Exception("A query may only read.", InvalidData);
  }
  return selection.substr(0, scanner.tokenEnd());
}

}  // namespace Vexaro::Odbc
