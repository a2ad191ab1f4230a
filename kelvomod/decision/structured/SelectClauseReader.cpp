/*
 * Reads a clause from left to right through one shared position that moves past whatever is
 * consumed, so the caller must ask for name, operator, value and comma in clause order.
 */
#include "kelvomod/decision/structured/SelectClauseReader.h"

namespace kelvo {
namespace {

bool isSelectBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }
bool isSelectQuote(wchar_t c) { return c == L'\'' || c == L'"'; }

}  // namespace

void SelectClauseReader::skipWhiteSpace() {
  while (pos_ < text_.size() && isSelectBlank(text_[pos_])) ++pos_;
}

bool SelectClauseReader::readToken(std::wstring& token) {
  skipWhiteSpace();
  token.clear();
  if (pos_ < text_.size() && isSelectQuote(text_[pos_])) ++pos_;
  while (pos_ < text_.size()) {
    const wchar_t c = text_[pos_];
    if (isSelectBlank(c) || isSelectQuote(c) || c == L'=' || c == L',') break;
    token += c;
    ++pos_;
  }
  // The closing quote needs no matching opening one: a"b gives the token a and leaves b for the
  // next read.
  if (pos_ < text_.size() && isSelectQuote(text_[pos_])) ++pos_;
  return !token.empty();
}

SelectClauseReader::Operator SelectClauseReader::readOperator() {
  skipWhiteSpace();
  if (pos_ < text_.size() && text_[pos_] == L'=') {
    ++pos_;
    return Operator::equals;
  }
  // The match is case-sensitive and covers just these three characters, whatever follows them.
  if (text_.substr(pos_, 3) == L"agg") {
    pos_ += 3;
    return Operator::aggregate;
  }
  return Operator::none;
}

bool SelectClauseReader::skipComma() {
  skipWhiteSpace();
  if (pos_ >= text_.size() || text_[pos_] != L',') return false;
  ++pos_;
  return true;
}

}  // namespace kelvo
