#pragma once
// Readers of statement heads: they split a statement key (or the bracketed
// part of an indexed name) into words and symbols. A manager holds a copy of
// at most 255 characters; a longer text is not taken and every read fails.
// Blanks are space, tab, line feed and carriage return.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

class CHeaderManager {
 public:
  static constexpr std::size_t kMaxHeaderLength = 255;

  explicit CHeaderManager(std::wstring_view text);
  virtual ~CHeaderManager() = default;

  // The next word: blanks and one opening quote skipped, characters up to a
  // stop character, one closing quote skipped. False at the end.
  virtual bool nextWord(std::wstring& out);
  // The next operator symbol; the base has none.
  virtual bool nextSymbol(std::wstring& out);
  // A word, then the symbol "(", then the rest of the text up to its last
  // non-blank character, which must be ")" and is dropped.
  bool readCondition(std::wstring& out);
  // After the "(": the rest of the text up to its last non-blank character,
  // which must be ")" and is dropped.
  bool readRestAsCondition(std::wstring& out);
  // Moves past a comma after blanks (the separator of index names); false
  // at the end or at anything else.
  bool nextIndex();
  // The character at the cursor; 0 at the end.
  wchar_t current() const { return atEnd() ? L'\0' : text_[cursor_]; }
  bool taken() const { return taken_; }

 protected:
  static bool isBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r'; }
  static bool isQuote(wchar_t c) { return c == L'"' || c == L'\''; }
  bool atEnd() const { return !taken_ || cursor_ >= text_.size(); }
  void skipBlanks();
  // Whether c ends a word.
  virtual bool isStop(wchar_t c) const;

  std::wstring text_;
  std::size_t cursor_ = 0;
  bool taken_;
};

// Loop heads: words end at blanks, quotes, =, (, ) and commas; symbols are
// =, (, ) and "in".
class CLoopManager : public CHeaderManager {
 public:
  using CHeaderManager::CHeaderManager;
  bool nextSymbol(std::wstring& out) override;

 protected:
  bool isStop(wchar_t c) const override;
};

// If and while heads: words also end at < and >; symbols are =, <, >, (
// and ), each with a following = or > as its second character.
class CLogicManager : public CHeaderManager {
 public:
  using CHeaderManager::CHeaderManager;
  bool nextSymbol(std::wstring& out) override;

 protected:
  bool isStop(wchar_t c) const override;
};

// The bracketed part of an indexed name ([i, k]): words are the names
// between [, commas, spaces and ]; quotes are not treated.
class CIndexManager : public CHeaderManager {
 public:
  using CHeaderManager::CHeaderManager;
  bool nextWord(std::wstring& out) override;
};

}  // namespace kelvo
