#pragma once
// The clause of a table join: conditions separated by commas, each a left
// column name, an operator ("=", "<", ">", "<=", ">=") and a right column
// name. A name is quoted with an apostrophe or a double quote, or runs up
// to a blank, tab, "=", "<", ">" or comma; it is matched without regard to
// the case of A-Z against the left (first name) or right (second name)
// header, the first matching column winning. Only white space may follow
// the last condition.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

struct JoinCondition {
  std::int32_t leftColumn = -1;
  std::int32_t rightColumn = -1;
  std::int32_t op = 0;  // 1 "=", 2 "<", 3 ">", 4 "<=", 5 ">="
};

class JoinParser {
 public:
  // The longest clause text read.
  static constexpr std::size_t kMaxClauseLength = 8195;

  JoinParser(std::vector<std::wstring> leftHeader, std::vector<std::wstring> rightHeader)
      : left_(std::move(leftHeader)), right_(std::move(rightHeader)) {}

  // The conditions of the clause; false for a clause that is empty, longer
  // than kMaxClauseLength, malformed or naming a column no header holds.
  bool parse(std::wstring_view clause);
  const std::vector<JoinCondition>& conditions() const { return conditions_; }

 private:
  void skipWhiteSpace();
  bool readToken(std::wstring& token);
  bool readOperator(std::int32_t& op);
  static std::int32_t columnOf(const std::vector<std::wstring>& header, const std::wstring& name);

  std::wstring_view text_;
  std::size_t pos_ = 0;
  std::vector<std::wstring> left_;
  std::vector<std::wstring> right_;
  std::vector<JoinCondition> conditions_;
};

}  // namespace kelvo
