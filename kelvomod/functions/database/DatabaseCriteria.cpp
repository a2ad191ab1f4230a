/*
 * Turns a criteria range into a table of parsed conditions and tests database records against it.
 * build binds each criteria header to a database column and reduces each condition to an operator
 * with a number, a text or both. matchesRecord then picks the number test or the text test by the
 * kind of the database cell. The bound columns are indexes into the database given to build, so
 * records must be tested against that same database.
 */
#include "kelvomod/functions/database/DatabaseCriteria.h"

#include "kelvomod/functions/arguments/WildcardPattern.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "platform/ole/Variant.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace kelvo {
namespace {

bool isCriteriaBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool isCriteriaLineBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

void skipCriteriaLineBreaks(const std::wstring& text, std::size_t& i) {
  while (i < text.size() && isCriteriaLineBreak(text[i])) ++i;
}
void skipCriteriaBlanks(const std::wstring& text, std::size_t& i) {
  while (i < text.size() && isCriteriaBlank(text[i])) ++i;
}
// Past the operator character at i, the line breaks and the blanks after it.
void stepPastCriteriaOperator(const std::wstring& text, std::size_t& i) {
  // Blanks after an operator are dropped, so "< = 5" reads like "<=5". Line breaks are skipped
  // before blanks, and one that follows the blanks stays in the text.
  ++i;
  skipCriteriaLineBreaks(text, i);
  skipCriteriaBlanks(text, i);
}

bool isArrayOfTwoRows(const Value& v) {
  // Two rows are the least that hold a header and one record or condition, so callers may read
  // rows 0 and 1 after this test.
  return v.kind == kind::array && v.array && v.array->rows >= 2 && v.array->columns >= 1;
}

// Whether a criteria header names a database header.
bool headersMatch(const Value& header, const Value& field) {
  // Texts compare without regard to the case of A to Z, numbers by value. A text header "1" does
  // not match the number 1.
  if (header.kind == kind::text && field.kind == kind::text)
    return equalsFoldedAtoZ(header.text, field.text);
  return isScalarNumberKind(header.kind) && isScalarNumberKind(field.kind) &&
         header.number == field.number;
}

// The leftmost column wins when a header occurs twice. The database must already be known to be an
// array.
std::int32_t firstMatchingHeader(const Value& database, const Value& header) {
  const ValueArray& a = *database.array;
  for (std::int32_t j = 0; j < a.columns; ++j)
    if (headersMatch(header, a.at(0, j))) return j;
  return -1;
}

}  // namespace

bool criteriaNumberTest(const CriteriaCell& cell, double x) {
  // An operand that is not a number can only differ from one: 5 satisfies "<>abc" but not "=abc"
  // or "<abc".
  if (!cell.numeric) return cell.op == kCriteriaNotEqual;
  switch (cell.op) {
    case kCriteriaEqual:
    case kCriteriaEqualBoolean:
    case kCriteriaEqualError: return x == cell.number;
    case kCriteriaLess: return x < cell.number;
    case kCriteriaGreater: return x > cell.number;
    case kCriteriaAtMost: return x <= cell.number;
    case kCriteriaAtLeast: return x >= cell.number;
    case kCriteriaNotEqual: return !(x == cell.number);
    case kCriteriaNone: return true;
  }
  return false;
}

bool criteriaTextTest(const CriteriaCell& cell, const std::wstring& text) {
  // A condition given as a number, boolean or error has no text and matches no text cell. The
  // number 5 does not match the text "5", while the condition text "5" matches both forms.
  if (!cell.hasText) return false;
  switch (cell.op) {
    case kCriteriaLess: return compareFoldedAtoZ(text, cell.text) < 0;
    case kCriteriaGreater: return compareFoldedAtoZ(text, cell.text) > 0;
    case kCriteriaAtMost: return compareFoldedAtoZ(text, cell.text) <= 0;
    case kCriteriaAtLeast: return compareFoldedAtoZ(text, cell.text) >= 0;
    case kCriteriaNotEqual: return compareFoldedAtoZ(text, cell.text) != 0;
    case kCriteriaEqual:
    case kCriteriaEqualBoolean:
    // Only the equality operators read wildcards, and the whole cell text must match: "a*" accepts
    // "abc", but "ab" does not.
    case kCriteriaEqualError: return wildcardCompare(text, cell.text) == 0;
    case kCriteriaNone: return true;
  }
  return false;
}

std::int32_t findFieldColumn(const Value& database, const Value& name) {
  // Checked here because the function can be called without build having looked at the database.
  if (!isArrayOfTwoRows(database)) return -1;
  return firstMatchingHeader(database, name);
}

bool DatabaseCriteria::build(const Value& database, const Value& criteria) {
  if (!isArrayOfTwoRows(database) || !isArrayOfTwoRows(criteria)) return false;
  const ValueArray& c = *criteria.array;
  const bool linearCoefficients = context_ && context_->evalMode == kind::degreeMap;
  columns_ = c.columns;
  // Row 0 of the range holds the headers, so criteria row r is stored at rows_[r - 1].
  rows_.assign(static_cast<std::size_t>(c.rows - 1),
               std::vector<CriteriaCell>(static_cast<std::size_t>(c.columns)));
  bool built = true;
  for (std::int32_t r = 1; r < c.rows; ++r)
    for (std::int32_t j = 0; j < c.columns; ++j) {
      CriteriaCell& cell = rows_[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(j)];
      cell.column = firstMatchingHeader(database, c.at(0, j));
      // An unknown header spoils the table except in the linear coefficients mode, where the cell
      // keeps column -1 and the later users of the table must check for it.
      if (cell.column < 0 && !linearCoefficients) built = false;
      const Value& condition = c.at(r, j);
      // Serves the number, boolean and error kinds; for a text, parseCriterion overwrites it with
      // the parsed operand.
      cell.number = condition.number;
      switch (condition.kind) {
        case kind::text:
          if (!parseCriterion(cell, condition.text)) built = false;
          break;
        case kind::integer:
        case kind::number: cell.op = kCriteriaEqual; break;
        case kind::boolean: cell.op = kCriteriaEqualBoolean; break;
        case kind::error: cell.op = kCriteriaEqualError; break;
        // The operator stays at its default here, as such a condition carries no comparison of its
        // own.
        case kind::degreeMap: break;
        // A single condition of another kind makes the whole table unusable, and open then reports
        // #VALUE!.
        default: built = false;
      }
    }
  return built;
}

bool DatabaseCriteria::loadCriterionText(const std::wstring& text, std::size_t& cursor) {
  // Accepted texts are shorter than the limit. Without a context the text is still refused, but no
  // error is recorded.
  if (text.size() >= kCriterionTextLimit) {
    if (context_) {
      const std::wstring detail =
          L"criteria max " + std::to_wstring(kCriterionTextLimit) + L" chars";
      context_->setError(kErrorExpressionTooLong, detail.c_str());
    }
    return false;
  }
  cursor = 0;
  // Line breaks are skipped only behind a blank. A text that starts with a line break keeps it,
  // and parseCriterion then finds no operator there.
  while (cursor < text.size() && isCriteriaBlank(text[cursor])) {
    ++cursor;
    skipCriteriaLineBreaks(text, cursor);
  }
  return true;
}

// Splits a condition into operator and operand. For ">= 10" the first character is ">", the next
// "=", which gives kCriteriaAtLeast, and the remaining "10" becomes both the text and the number
// 10.
bool DatabaseCriteria::parseCriterion(CriteriaCell& cell, const std::wstring& text) {
  std::size_t i = 0;
  if (!loadCriterionText(text, i)) return false;
  const wchar_t first = i < text.size() ? text[i] : L'\0';
  cell.hasText = true;
  if (first == L'=') {
    cell.op = kCriteriaEqual;
    stepPastCriteriaOperator(text, i);
  } else if (first == L'<' || first == L'>') {
    stepPastCriteriaOperator(text, i);
    // The second character is read after blanks are skipped, and it decides between the
    // one-character and two-character operators.
    const wchar_t next = i < text.size() ? text[i] : L'\0';
    if (next == L'=') {
      cell.op = first == L'<' ? kCriteriaAtMost : kCriteriaAtLeast;
      stepPastCriteriaOperator(text, i);
    } else if (first == L'<' && next == L'>') {
      cell.op = kCriteriaNotEqual;
      stepPastCriteriaOperator(text, i);
    } else {
      cell.op = first == L'<' ? kCriteriaLess : kCriteriaGreater;
    }
  } else {
    // No operator: equality with the whole text as written.
    cell.op = kCriteriaEqual;
    // Goes back to the start, so leading blanks skipped in the search for an operator remain part
    // of the text compared.
    i = 0;
  }
  cell.text = text.substr(i);
  // An operator with nothing behind it compares numbers with 0, so ">" alone accepts numbers above
  // 0.
  const std::optional<double> operand =
      cell.text.empty() ? std::optional<double>(0) : parseOperandNumber(cell.text);
  cell.numeric = operand.has_value();
  // The 0 is only a filler when the operand is no number; numeric tells the two cases apart.
  cell.number = operand.value_or(0);
  return true;
}

std::optional<double> DatabaseCriteria::parseOperandNumber(const std::wstring& rest) {
  if (!rest.empty()) {
    wchar_t* end = nullptr;
    const double x = std::wcstod(rest.c_str(), &end);
    // The number must use up the whole operand: "12abc" stops after "12" and goes on to the date
    // conversion.
    if (end == rest.c_str() + rest.size()) return x;
  }
  platform::ole::Variant source;
  source.type = platform::ole::VT_BSTR;
  source.text = platform::ole::SysAllocString(rest.c_str());
  platform::ole::Variant date;
  const bool isDate = platform::ole::VariantChangeType(date, source, platform::ole::VT_DATE) ==
                      platform::ole::ConversionStatus::Ok;
  // The source holds the allocated string, so it is cleared before either return. A date becomes
  // its serial day number, for example 2 for 1 January 1900.
  platform::ole::VariantClear(source);
  if (!isDate) return std::nullopt;
  return date.number;
}

void DatabaseCriteria::recordCriterionVariable() const {
  if (context_)
    context_->setErrorForSymbol(kErrorDatabaseCriterionVariable, L"DB_FUNC",
                                context_->currentSymbol());
}

std::int32_t DatabaseCriteria::boundColumn(std::int32_t j) const {
  if (rows_.empty() || j < 0 || j >= columns_) return -1;
  // The first row is enough, because build binds a column from its header alone and so gives the
  // same index in each row.
  return rows_.front()[static_cast<std::size_t>(j)].column;
}

bool DatabaseCriteria::spreadsheetMismatch(const Value& v) const {
  const bool plain = v.kind == kind::empty || v.kind == kind::missing ||
                     v.kind == kind::boolean || v.kind == kind::error;
  // With a workbook these kinds simply fail to match; without one matchesRecord also records an
  // error for them.
  return plain && context_ && context_->workbook;
}

bool DatabaseCriteria::matchesRecord(const Value& database, std::int32_t r) const {
  const ValueArray& a = *database.array;
  for (std::int32_t j = 0; j < columns_; ++j) {
    bool satisfied = false;
    for (const std::vector<CriteriaCell>& row : rows_) {
      const CriteriaCell& cell = row[static_cast<std::size_t>(j)];
      // Possible only after a build in the linear coefficients mode. The test keeps -1 from being
      // used as an array index.
      if (cell.column < 0) {
        recordCriterionVariable();
        return false;
      }
      // A cell without an operator accepts the record before the database cell is read.
      if (cell.op == kCriteriaNone) {
        satisfied = true;
        break;
      }
      const Value& v = a.at(r, cell.column);
      // Numbers take the operators up to kCriteriaNotEqual in enum order, so that order matters.
      // Booleans and errors fit only a condition of their own kind and are compared by their
      // number member.
      const bool numberFits = ((v.kind == kind::integer || v.kind == kind::number) &&
                               cell.op <= kCriteriaNotEqual) ||
                              (v.kind == kind::boolean && cell.op == kCriteriaEqualBoolean) ||
                              (v.kind == kind::error && cell.op == kCriteriaEqualError);
      if (v.kind == kind::text) {
        satisfied = criteriaTextTest(cell, v.text);
      } else if (numberFits) {
        satisfied = criteriaNumberTest(cell, v.number);
      } else if (!spreadsheetMismatch(v)) {
        // Recording the error does not end the test; the condition just counts as not satisfied.
        recordCriterionVariable();
      }
      if (satisfied) break;
    }
    if (!satisfied) return false;
  }
  return true;
}

}  // namespace kelvo
