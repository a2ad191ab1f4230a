#pragma once
// The criteria table of the database functions: one condition per cell of
// a criteria range below its header row, bound to the database column that
// its header names. A record satisfies the table when every criteria
// column holds at least one condition that the record meets: AND across
// the criteria columns, OR down a column.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

class Context;
class Value;

// The condition of a criteria cell.
enum CriteriaOp : std::int32_t {
  kCriteriaNone = 0,  // always met
  kCriteriaEqual = 1,
  kCriteriaLess = 2,
  kCriteriaGreater = 3,
  kCriteriaAtMost = 4,
  kCriteriaAtLeast = 5,
  kCriteriaNotEqual = 6,
  kCriteriaEqualBoolean = 7,
  kCriteriaEqualError = 8,
};

// Criterion texts of this many characters or more impose no condition.
inline constexpr std::size_t kCriterionTextLimit = 256;

struct CriteriaCell {
  std::int32_t column = -1;  // 0-based database column; -1 when no field is bound
  bool hasText = false;      // the operand is a text (criteria given as texts)
  std::wstring text;         // the operand text
  CriteriaOp op = kCriteriaNone;
  double number = 0;  // the operand number
  // Whether the operand is a number: a criterion given as a number, boolean
  // or error, or a text whose operand reads as a number or a date (an empty
  // operand reads as 0). A text that does not never equals a number.
  bool numeric = true;
};

// Whether x meets a number condition (NaN is unequal to everything, and so
// is a text operand that is no number).
bool criteriaNumberTest(const CriteriaCell& cell, double x);
// Whether a record text meets the cell's condition: the order conditions
// compare folding A to Z, equality goes through the wildcard patterns.
bool criteriaTextTest(const CriteriaCell& cell, const std::wstring& text);

// The 0-based column of the first database header equal to name (texts
// without regard to case, numbers by value), or -1.
std::int32_t findFieldColumn(const Value& database, const Value& name);

class DatabaseCriteria {
 public:
  explicit DatabaseCriteria(Context* context) : context_(context) {}

  // Fills the table; false when the database or the criteria are no arrays
  // of two rows or more, a header names no field (outside the
  // linear-coefficient analysis), a criteria cell has no condition form or
  // a criterion text is too long (error 21 recorded).
  bool build(const Value& database, const Value& criteria);
  // Whether the record (row r of the database) satisfies the table.
  bool matchesRecord(const Value& database, std::int32_t r) const;
  // The number of criteria columns, and the database column that criteria
  // column j is bound to (-1 when its header names no field).
  std::int32_t criteriaColumns() const { return columns_; }
  std::int32_t boundColumn(std::int32_t j) const;

 private:
  // False when the text is too long.
  bool parseCriterion(CriteriaCell& cell, const std::wstring& text);
  // The cursor after the leading blanks; false when the text is too long
  // (error 21 recorded).
  bool loadCriterionText(const std::wstring& text, std::size_t& cursor);
  // The number or date serial that the whole text reads as; none when it
  // reads as neither.
  static std::optional<double> parseOperandNumber(const std::wstring& rest);
  void recordCriterionVariable() const;
  // A record value that a spreadsheet's condition simply does not meet (a
  // numeric condition against a blank, a truth value or an error of a
  // workbook's cell): no error is recorded, so the book calculates on.
  bool spreadsheetMismatch(const Value& v) const;

  Context* context_;
  std::int32_t columns_ = 0;
  std::vector<std::vector<CriteriaCell>> rows_;  // criteria rows 2 and on
};

}  // namespace kelvo
