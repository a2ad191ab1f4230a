/*
 * Turns the text of a join clause into conditions, each a left column, an operator code and a
 * right column. parse drives the readers, which share the cursor pos_ and leave it behind what
 * they consumed; names become 0-based column numbers at once.
 */
#include "kelvomod/decision/structured/JoinParser.h"

#include "kelvomod/runtime/AsciiCase.h"

namespace kelvo {
namespace {

bool isJoinBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
bool isJoinQuote(wchar_t c) { return c == L'\'' || c == L'"'; }
bool endsJoinName(wchar_t c) {
  return c == L' ' || c == L'\t' || c == L'=' || c == L'<' || c == L'>' || c == L',';
}

}  // namespace

void JoinParser::skipWhiteSpace() {
  while (pos_ < text_.size() && isJoinBlank(text_[pos_])) ++pos_;
}

bool JoinParser::readToken(std::wstring& token) {
  skipWhiteSpace();
  token.clear();
  if (pos_ < text_.size() && isJoinQuote(text_[pos_])) {
    ++pos_;
    while (pos_ < text_.size() && !isJoinQuote(text_[pos_])) token += text_[pos_++];
    if (pos_ >= text_.size()) return false;  // no closing quote
    ++pos_;
  } else {
    while (pos_ < text_.size() && !endsJoinName(text_[pos_])) token += text_[pos_++];
  }
  return !token.empty();
}

bool JoinParser::readOperator(std::int32_t& op) {
  skipWhiteSpace();
  if (pos_ >= text_.size()) return false;
  const wchar_t c = text_[pos_++];
  // One character of lookahead tells "<" (2) from "<=" (4). After "=" nothing more is consumed, so
  // "a==b" fails: the second "=" leaves the right name empty.
  const bool equalsFollows = pos_ < text_.size() && text_[pos_] == L'=';
  switch (c) {
    case L'=':
      op = 1;
      return true;
    case L'<':
      op = equalsFollows ? 4 : 2;
      break;
    case L'>':
      op = equalsFollows ? 5 : 3;
      break;
    default:
      return false;
  }
  if (equalsFollows) ++pos_;
  return true;
}

std::int32_t JoinParser::columnOf(const std::vector<std::wstring>& header,
                                  const std::wstring& name) {
  // The first match wins when a header repeats a name.
  for (std::size_t j = 0; j < header.size(); ++j)
    if (equalsIgnoringAsciiCase(header[j], name)) return static_cast<std::int32_t>(j);
  return -1;
}

bool JoinParser::parse(std::wstring_view clause) {
  conditions_.clear();
  if (clause.size() > kMaxClauseLength) return false;
  text_ = clause;
  pos_ = 0;
  std::wstring name;
  for (;;) {
    JoinCondition condition;
    // The sides are not interchangeable: the first name is looked up only in the left header, the
    // second only in the right.
    if (!readToken(name) || (condition.leftColumn = columnOf(left_, name)) < 0) return false;
    if (!readOperator(condition.op)) return false;
    if (!readToken(name) || (condition.rightColumn = columnOf(right_, name)) < 0) return false;
    conditions_.push_back(condition);
    skipWhiteSpace();
    if (pos_ >= text_.size()) return true;
    // A comma demands another condition, so a trailing one makes the parse fail, with the
    // conditions read so far still in the list.
    if (text_[pos_++] != L',') return false;
  }
}

}  // namespace kelvo
