/*
 * Splits a statement head into words and symbols with one cursor that only moves forward, so each
 * read starts where the one before stopped. A text that is too long leaves text_ empty and taken_
 * false, and atEnd then makes the reads fail. The base holds the reading loops; the loop and logic
 * readers change what ends a word and which symbols exist, while the index reader replaces the
 * word loop.
 */
#include "kelvomod/model/CHeaderManager.h"

namespace kelvo {
CHeaderManager::CHeaderManager(std::wstring_view text) : taken_(text.size() <= kMaxHeaderLength) {
  if (taken_) text_ = text;
}

void CHeaderManager::skipBlanks() {
  while (!atEnd() && isBlank(text_[cursor_])) ++cursor_;
}

bool CHeaderManager::isStop(wchar_t c) const { return isBlank(c) || isQuote(c); }

// True does not mean that a word was found: with only blanks left, or a stop character such as "("
// in a derived reader, out comes back empty.
bool CHeaderManager::nextWord(std::wstring& out) {
  if (atEnd()) return false;
  out.clear();
  skipBlanks();
  if (!atEnd() && isQuote(text_[cursor_])) ++cursor_;
  while (!atEnd() && !isStop(text_[cursor_])) out.push_back(text_[cursor_++]);
  if (!atEnd() && isQuote(text_[cursor_])) ++cursor_;
  return true;
}

bool CHeaderManager::nextSymbol(std::wstring& /*out*/) { return false; }

bool CHeaderManager::nextIndex() {
  if (atEnd()) return false;
  skipBlanks();
  if (atEnd() || text_[cursor_] != L',') return false;
  ++cursor_;
  return true;
}

bool CHeaderManager::readCondition(std::wstring& out) {
  std::wstring word, symbol;
  if (!nextWord(word) || !nextSymbol(symbol) || symbol != L"(") return false;
  return readRestAsCondition(out);
}

bool CHeaderManager::readRestAsCondition(std::wstring& out) {
  skipBlanks();
  if (atEnd()) return false;
  out = text_.substr(cursor_);
  cursor_ = text_.size();
  while (!out.empty() && isBlank(out.back())) out.pop_back();
  if (out.empty()) return false;
  // Just the final ")" is taken off, so inner brackets survive: "a > (b + 1))" gives "a > (b +
  // 1)". The cursor is already at the end, so no read can follow.
  const wchar_t last = out.back();
  out.pop_back();
  return last == L')';
}

bool CLoopManager::isStop(wchar_t c) const {
  return CHeaderManager::isStop(c) || c == L'=' || c == L'(' || c == L')' || c == L',';
}

bool CLoopManager::nextSymbol(std::wstring& out) {
  if (atEnd()) return false;
  skipBlanks();
  if (atEnd()) return false;
  const wchar_t c = text_[cursor_];
  if (c == L'=' || c == L'(' || c == L')') {
    out.assign(1, c);
    ++cursor_;
    return true;
  }
  if (c == L'i' && cursor_ + 1 < text_.size() && text_[cursor_ + 1] == L'n') {
    out = L"in";
    cursor_ += 2;
    return true;
  }
  return false;
}

bool CLogicManager::isStop(wchar_t c) const {
  return CHeaderManager::isStop(c) || c == L'=' || c == L'<' || c == L'>' || c == L'(' ||
         c == L')' || c == L',';
}

bool CLogicManager::nextSymbol(std::wstring& out) {
  if (atEnd()) return false;
  skipBlanks();
  if (atEnd()) return false;
  const wchar_t c = text_[cursor_];
  if (c != L'=' && c != L'<' && c != L'>' && c != L'(' && c != L')') return false;
  out.assign(1, c);
  ++cursor_;
  if (!atEnd() && (text_[cursor_] == L'=' || text_[cursor_] == L'>'))
    out.push_back(text_[cursor_++]);
  return true;
}

// The word ends on its separator without passing it, so nextIndex has to be called between names.
// For "[i, k]" this gives i, nextIndex passes the comma, and the next call skips the blank and
// gives k; nextIndex then returns false at "]".
bool CIndexManager::nextWord(std::wstring& out) {
  if (atEnd()) return false;
  out.clear();
  if (text_[cursor_] == L'[') ++cursor_;
  skipBlanks();
  while (!atEnd() && text_[cursor_] != L',' && text_[cursor_] != L' ' && text_[cursor_] != L']')
    out.push_back(text_[cursor_++]);
  return true;
}

}  // namespace kelvo
