/*
 * Cuts FEEL text into tokens on demand. next() skips blanks and comments, then picks a reader by
 * the first character: number, string, name or operator. The readers share the viewed text, which
 * must outlive the lexer, and one position, which moves past a token once it is read; a failure
 * moves it to the end of the text. typeName() reads from the same position by its own rules, so it
 * must be called before next() has consumed the type's words. wordsAt() and skipBlanks() only look
 * ahead and leave the position alone.
 */
#include "support/FeelLexer.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cwctype>
#include <string>

namespace kelvo::test {
namespace {

// Operators of two characters, tried before the single ones.
constexpr std::array<std::wstring_view, 5> kFeelTwoCharacterOperators = {L"**", L"<=", L">=", L"!=",
                                                                         L".."};
constexpr std::wstring_view kFeelOneCharacterOperators = L"+-*/=<>()[],.@";

// Type names of 'instance of' that are written in several words.
constexpr std::array<std::wstring_view, 3> kFeelMultiwordTypeNames = {
    L"years and months duration", L"days and time duration", L"date and time"};

// ASCII digits only, which keeps the text that number() hands to strtod plain ASCII.
bool isFeelDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool isFeelBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

int feelHexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// The four hex digits at i as a code unit; -1 when they are not there.
long feelHexUnit(std::wstring_view text, std::size_t i) {
  if (i + 4 > text.size()) return -1;
  long unit = 0;
  for (std::size_t k = i; k < i + 4; ++k) {
    const int d = feelHexDigit(text[k]);
    if (d < 0) return -1;
    unit = unit * 16 + d;
  }
  return unit;
}

}  // namespace

// Every character from 0x80 up counts as part of a name, so accented letters need no table; a
// no-break space counts too.
bool FeelLexer::startsName(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c == L'?' ||
         c >= 0x80;
}

bool FeelLexer::continuesName(wchar_t c) { return startsName(c) || isFeelDigit(c); }

// Moves at in place. A line comment stops before its newline, which the next round takes as a
// blank; at an unclosed block comment, at stays on the opening characters.
bool FeelLexer::skipSpace(std::size_t& at) const {
  while (at < text_.size()) {
    if (isFeelBlank(text_[at])) {
      ++at;
    } else if (text_.substr(at, 2) == L"//") {
      while (at < text_.size() && text_[at] != L'\n') ++at;
    } else if (text_.substr(at, 2) == L"/*") {
      const std::size_t close = text_.find(L"*/", at + 2);
      if (close == std::wstring_view::npos) return false;
      at = close + 2;
    } else {
      break;
    }
  }
  return true;
}

std::size_t FeelLexer::skipBlanks(std::size_t start) const {
  skipSpace(start);
  return start;
}

FeelToken FeelLexer::invalid(std::size_t start, ErrorCode error) {
  FeelToken t;
  t.kind = FeelTokenKind::invalid;
  t.start = start;
  t.error = error;
  // With the position at the end, the following next() gives an end token, so a caller that loops
  // cannot meet the same error forever.
  position_ = text_.size();
  return t;
}

FeelToken FeelLexer::next() {
  std::size_t at = position_;
  if (!skipSpace(at)) return invalid(at);
  FeelToken t;
  t.start = at;
  if (at >= text_.size()) {
    position_ = at;
    return t;
  }
  const wchar_t c = text_[at];
  // Tested before the operators, so .5 is a number, while the points of .. and of a.b fall through
  // to them.
  if (isFeelDigit(c) || (c == L'.' && at + 1 < text_.size() && isFeelDigit(text_[at + 1])))
    return number(at);
  if (c == L'"') return string(at);
  if (startsName(c)) {
    std::size_t end = at + 1;
    while (end < text_.size() && continuesName(text_[end])) ++end;
    t.kind = FeelTokenKind::name;
    t.text = text_.substr(at, end - at);
    position_ = end;
    return t;
  }
  for (std::wstring_view op : kFeelTwoCharacterOperators) {
    if (text_.substr(at, 2) == op) {
      t.kind = FeelTokenKind::symbol;
      t.text = op;
      position_ = at + 2;
      return t;
    }
  }
  if (kFeelOneCharacterOperators.find(c) != std::wstring_view::npos) {
    t.kind = FeelTokenKind::symbol;
    t.text = std::wstring(1, c);
    position_ = at + 1;
    return t;
  }
  return invalid(at);  // NUL, '!' alone, '{', ... start no token
}

FeelToken FeelLexer::number(std::size_t start) {
  std::size_t end = start;
  while (end < text_.size() && isFeelDigit(text_[end])) ++end;
  // A fraction needs a digit after the point, so that 1..4 reads 1, .., 4.
  if (end + 1 < text_.size() && text_[end] == L'.' && isFeelDigit(text_[end + 1])) {
    ++end;
    while (end < text_.size() && isFeelDigit(text_[end])) ++end;
  }
  if (end < text_.size() && (text_[end] == L'e' || text_[end] == L'E')) {
    std::size_t digits = end + 1;
    if (digits < text_.size() && (text_[digits] == L'+' || text_[digits] == L'-')) ++digits;
    // The exponent counts only when a digit follows; otherwise end stays before the e, and 2em
    // reads as the number 2 and the name em.
    if (digits < text_.size() && isFeelDigit(text_[digits])) {
      end = digits;
      while (end < text_.size() && isFeelDigit(text_[end])) ++end;
    }
  }
  FeelToken t;
  t.kind = FeelTokenKind::number;
  t.start = start;
  t.text = text_.substr(start, end - start);
  const std::string narrow(t.text.begin(),
                           t.text.end());           // digits, '.', 'e' and signs only
  t.number = std::strtod(narrow.c_str(), nullptr);  // the C locale's decimal point
  // Too large a number, such as 1e999, comes back from strtod as infinity; one too small passes as
  // zero or nearly zero.
  if (std::isinf(t.number)) return invalid(start, kErrorRealOutOfRange);
  position_ = end;
  return t;
}

FeelToken FeelLexer::string(std::size_t start) {
  FeelToken t;
  t.kind = FeelTokenKind::string;
  t.start = start;
  std::size_t at = start + 1;
  while (true) {
    if (at >= text_.size() || text_[at] == L'\0') return invalid(start);
    const wchar_t c = text_[at];
    if (c == L'"') break;
    if (c != L'\\') {
      t.text += c;
      ++at;
      continue;
    }
    if (at + 1 >= text_.size()) return invalid(start);
    switch (text_[at + 1]) {
      case L'"':
      case L'\\':
        t.text += text_[at + 1];
        at += 2;
        break;
      case L'n':
        t.text += L'\n';
        at += 2;
        break;
      case L't':
        t.text += L'\t';
        at += 2;
        break;
      case L'u': {
        long unit = feelHexUnit(text_, at + 2);
        // Steps over the backslash, the u and four digits before they are checked. That holds
        // because bad digits give -1, which skips the pair branch and is refused below.
        at += 6;
        if (unit >= 0xDC00 && unit <= 0xDFFF) return invalid(start);  // a low half alone
        if (unit >= 0xD800 && unit <= 0xDBFF) {
          // A pair of UTF-16 halves is one character.
          const long low = text_.substr(at, 2) == L"\\u" ? feelHexUnit(text_, at + 2) : -1;
          // Also refuses the -1 of a missing or malformed second escape.
          if (low < 0xDC00 || low > 0xDFFF) return invalid(start);
          // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The
          // result needs a wchar_t wider than 16 bits.
          unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
          at += 6;
        }
        if (unit <= 0) return invalid(start);  // bad digits, or NUL
        t.text += static_cast<wchar_t>(unit);
        break;
      }
      default:
        return invalid(start);
    }
  }
  position_ = at + 1;
  return t;
}

std::size_t FeelLexer::wordsAt(std::size_t start, std::wstring_view words) const {
  std::size_t at = start;
  std::size_t w = 0;
  while (w < words.size()) {
    if (words[w] == L' ') {
      // One space in words stands for one or more blanks in the text, line breaks included, but
      // not for a comment.
      if (at >= text_.size() || !isFeelBlank(text_[at])) return 0;
      while (at < text_.size() && isFeelBlank(text_[at])) ++at;
      ++w;
      continue;
    }
    if (at >= text_.size() || text_[at] != words[w]) return 0;
    ++at;
    ++w;
  }
  // The last word must end here, so "date and time" is not found in "date and timezone".
  if (at < text_.size() && continuesName(text_[at])) return 0;
  return at;
}

std::wstring FeelLexer::typeName() {
  std::size_t at = skipBlanks(position_);
  // Tried before the single name, which would otherwise stop after "date" in "date and time".
  for (std::wstring_view name : kFeelMultiwordTypeNames) {
    if (const std::size_t end = wordsAt(at, name)) {
      position_ = end;
      return std::wstring(name);
    }
  }
  if (at >= text_.size() || !startsName(text_[at])) return {};
  std::wstring name;
  while (at < text_.size() && continuesName(text_[at])) name += text_[at++];
  // Looks past blanks for the bracket without moving at, so a name with no bracket leaves the
  // position right behind it.
  const std::size_t open = skipBlanks(at);
  if (open < text_.size() && text_[open] == L'<') {
    const std::size_t close = text_.find(L'>', open);
    if (close == std::wstring_view::npos) return {};
    std::wstring inner;
    // Leading blanks are dropped because inner is still empty, and a run of blanks adds one space;
    // the one left at the end is removed after the loop. So "< a   b >" becomes "<a b>".
    for (std::size_t i = open + 1; i < close; ++i) {
      if (!isFeelBlank(text_[i]))
        inner += text_[i];
      else if (!inner.empty() && inner.back() != L' ')
        inner += L' ';
    }
    if (!inner.empty() && inner.back() == L' ') inner.pop_back();
    name += L"<" + inner + L">";
    at = close + 1;
  }
  position_ = at;
  return name;
}

}  // namespace kelvo::test
