/*
 * Joins two arrays whose first rows are headers, testing each left data row against each right
 * one. The header texts let the parser turn the clause into column numbers, which rowsMatch uses
 * to pick the cells to compare. Matching row numbers are gathered first, since the result array
 * needs its row count before it is made; the headers and matched rows are copied in afterwards.
 * The optional mode picks the columns kept: 0 both tables, 1 the left only, 2 the right only.
 */
#include "kelvomod/decision/structured/JoinParser.h"
#include "kelvomod/decision/structured/StructuredCall.h"
#include "kelvomod/decision/structured/TableQueryFunctions.h"
#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/runtime/ComparisonOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {
namespace {

bool isJoinTable(const Value& v) {
  return v.kind == kind::array && v.array && v.array->hasStorage();
}

// The first row's texts; false when a cell of it is no text.
bool joinHeaderOf(const ValueArray& table, std::vector<std::wstring>& header) {
  for (std::int32_t j = 0; j < table.columns; ++j) {
    const Value& cell = table.at(0, j);
    if (cell.kind != kind::text) return false;
    header.push_back(cell.text);
  }
  return true;
}

// Whether the cells satisfy the condition's comparison: a boolean (or
// number) result that is not zero. An error operand matches nothing.
bool joinConditionHolds(const JoinCondition& condition, const Value& x, const Value& y) {
  const Value* r = nullptr;
  switch (condition.op) {
    case 1:
      r = &compareEqual(x, y);
      break;
    case 2:
      r = &compareLess(x, y);
      break;
    case 3:
      r = &compareGreater(x, y);
      break;
    case 4:
      r = &compareLessEqual(x, y);
      break;
    default:
      r = &compareGreaterEqual(x, y);
      break;
  }
  return isScalarNumberKind(r->kind) && r->number != 0;
}

bool rowsMatch(const std::vector<JoinCondition>& conditions, const ValueArray& left, std::int32_t i,
               const ValueArray& right, std::int32_t j) {
  for (const JoinCondition& c : conditions)
    if (!joinConditionHolds(c, left.at(i, c.leftColumn), right.at(j, c.rightColumn))) return false;
  return true;
}

// Copies the columns of source's row into target's row from column `at`.
void copyJoinRow(const ValueArray& source, std::int32_t sourceRow, ValueArray& target,
                 std::int32_t targetRow, std::int32_t at) {
  for (std::int32_t j = 0; j < source.columns; ++j)
    target.at(targetRow, at + j).assign(source.at(sourceRow, j));
}

}  // namespace

Value* QorJoin(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  StructuredCall call(context);
  const Value* modeArg = argumentAt(count, args, 3);
  // The count test comes first, so args[0] to args[2] are read only when they exist.
  if (count < 3 || !isJoinTable(args[0]) || !isJoinTable(args[1]) || args[2].kind != kind::text ||
      (modeArg && !isScalarNumberKind(modeArg->kind)))
    return call.failAtLine(kErrorJoinArguments, errorvalue::value);
  // The fraction is dropped, so 1.9 gives mode 1. A NaN fails all three equality tests below and
  // is turned away before the integer cast.
  const double modeNumber = modeArg ? std::trunc(modeArg->number) : 0;
  if (!(modeNumber == 0 || modeNumber == 1 || modeNumber == 2))
    return call.failAtLine(kErrorJoinArguments, errorvalue::num);
  const auto mode = static_cast<std::int32_t>(modeNumber);

  const ValueArray& left = *args[0].array;
  const ValueArray& right = *args[1].array;
  std::vector<std::wstring> leftHeader, rightHeader;
  if (!joinHeaderOf(left, leftHeader) || !joinHeaderOf(right, rightHeader))
    return call.failAtLine(kErrorJoinArguments, errorvalue::na);
  JoinParser parser(std::move(leftHeader), std::move(rightHeader));
  if (!parser.parse(args[2].text)) return call.failAtLine(kErrorJoinClause, errorvalue::na);

  // With 3 left and 2 right columns, mode 0 gives 5, mode 1 gives 3 and mode 2 gives 2.
  const std::int32_t columns = (mode == 2 ? 0 : left.columns) + (mode == 1 ? 0 : right.columns);
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  // Both loops start at 1 to pass over the headers; pairs come in left row order, then right.
  for (std::int32_t i = 1; i < left.rows; ++i)
    for (std::int32_t j = 1; j < right.rows; ++j) {
      if (!rowsMatch(parser.conditions(), left, i, right, j)) continue;
      // The 2 counts the header and the pair about to be added: with 3 pairs held, 5 rows are
      // tested. Checking here ends the join before the list outgrows the cap.
      if (!arrayFitsMemoryCap(static_cast<std::int64_t>(pairs.size()) + 2, columns)) {
        call.recordAtLine(kErrorNotEnoughMemory);
        return call.error(errorvalue::na);
      }
      pairs.emplace_back(i, j);
    }

  if (!makeResultArray(call, static_cast<std::int64_t>(pairs.size()) + 1, columns))
    return call.result();
  ValueArray& out = *call.scratch.array;
  // In mode 0 the right columns follow the left ones; in mode 2 they start at column 0.
  const std::int32_t rightAt = mode == 0 ? left.columns : 0;
  if (mode != 2) copyJoinRow(left, 0, out, 0, 0);
  if (mode != 1) copyJoinRow(right, 0, out, 0, rightAt);
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    // Row 0 holds the header, so pair k lands in row k + 1.
    const auto row = static_cast<std::int32_t>(k) + 1;
    if (mode != 2) copyJoinRow(left, pairs[k].first, out, row, 0);
    if (mode != 1) copyJoinRow(right, pairs[k].second, out, row, rightAt);
  }
  return call.result();
}

}  // namespace kelvo
