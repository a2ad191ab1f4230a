#pragma once
// The clause of SELECT: items separated by commas, each a field name
// followed by "=" and a value or by the word "agg". A token skips white
// space and an opening apostrophe or double quote, and runs up to white space,
// the end, an apostrophe, a double quote, "=" or a comma; a closing quote
// is skipped (so a quoted token still ends at a blank).

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

class SelectClauseReader {
 public:
  static constexpr std::size_t kMaxClauseLength = 8195;

  enum class Operator { none, equals, aggregate };

  explicit SelectClauseReader(std::wstring_view clause) : text_(clause) {}

  bool fits() const { return text_.size() <= kMaxClauseLength; }
  // The next token; false when it is empty.
  bool readToken(std::wstring& token);
  Operator readOperator();
  // Skips white space and one comma; false (the clause is complete) when
  // no comma follows.
  bool skipComma();

 private:
  void skipWhiteSpace();

  std::wstring_view text_;
  std::size_t pos_ = 0;
};

}  // namespace kelvo
