/*
 * Folds matrices with operators chosen by name. Text names become operator codes, which are
 * checked against the accepted sets before any element is combined; foldStart then sets an
 * accumulator to its starting value and foldStep brings in one element at a time. ROWOP and COLOP
 * share foldMatrix and differ in direction, while MATOP walks rows against columns like a matrix
 * product and forms each term with elementOperation before folding it. Results are built in a
 * local array and handed back through the call; a refusal records an error code and gives #N/A.
 */
#include "kelvomod/functions/matrix/OperatorFunctions.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/logical/LogicalFunctions.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/functions/statistics/ExtremeOfValues.h"
#include "kelvomod/runtime/ComparisonOperators.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/OperatorCode.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kelvo {
namespace {

constexpr ErrorCode kErrorMatopArguments = 83;
constexpr ErrorCode kErrorRowColOpArguments = 84;

Value* refusedOperation(FunctionCall& call, ErrorCode code) {
  call.recordErrorAtSymbol(code);
  return call.error(errorvalue::na);
}

// Anything but text gives none, which the accepted sets refuse later.
OperatorCode namedOperator(const Value& v) {
  return v.kind == kind::text ? operatorCodeFromName(v.text) : operatorcode::none;
}

// The starting value of a fold under op into start.
void foldStart(OperatorCode op, Value& start) {
  switch (op) {
    case operatorcode::multiply:
    case operatorcode::logicalAnd:
      // 1 is neutral for a product and stands for true in a logical and.
      start.setInteger(1);
      break;
    case operatorcode::minimum:
      // Any finite element is smaller, so the first one replaces the infinity; over no elements
      // the infinity itself would remain.
      start.setNumber(std::numeric_limits<double>::infinity());
      break;
    case operatorcode::maximum:
      start.setNumber(-std::numeric_limits<double>::infinity());
      break;
    // Sum, average and logical or start from 0.
    default:
      start.setInteger(0);
  }
}

// accumulator = op(e, accumulator); "ave" folds as a sum.
void foldStep(Context* context, OperatorCode op, Value& accumulator, Value& e) {
  Value* stepped = nullptr;
  // Multiply and add take the accumulator as left operand; the other operators take the element
  // first.
  switch (op) {
    case operatorcode::multiply: {
      Intermediate r(context, multiply(accumulator, e));
      accumulator.assign(r);
      return;
    }
    case operatorcode::maximum: stepped = maxOfValues(nullptr, &e, &accumulator); break;
    case operatorcode::minimum: stepped = minOfValues(nullptr, &e, &accumulator); break;
    case operatorcode::logicalAnd: stepped = andValues(nullptr, &e, &accumulator); break;
    case operatorcode::logicalOr: stepped = orValues(nullptr, &e, &accumulator); break;
    default: {
      Intermediate r(context, add(accumulator, e));
      accumulator.assign(r);
      return;
    }
  }
  Intermediate r(context, *stepped);
  accumulator.assign(r);
}

bool isFoldOperator(OperatorCode op) {
  return op == operatorcode::add || op == operatorcode::multiply || op == operatorcode::average ||
         op == operatorcode::maximum || op == operatorcode::minimum ||
         op == operatorcode::logicalAnd || op == operatorcode::logicalOr;
}

Value* foldMatrix(Value* matrix, Value* opName, bool downColumns) {
  Value& m = *matrix;
  FunctionCall call(m);
  if (opName->kind != kind::text || m.kind != kind::array)
    return refusedOperation(call, kErrorRowColOpArguments);
  // For a 2 x 3 matrix with rows 1 2 3 and 4 5 6, folding down the columns has outer 3 and inner
  // 2, and a sum gives the row 5 7 9. Folding along the rows swaps the two and gives the column 6,
  // 15.
  const std::int32_t rows = m.array->rows, columns = m.array->columns;
  const std::int32_t outer = downColumns ? columns : rows;
  const std::int32_t inner = downColumns ? rows : columns;
  Value out(call.context);
  if (!(downColumns ? out.makeArray(1, columns) : out.makeArray(rows, 1)))
    return refusedOperation(call, kErrorNotEnoughMemory);
  const OperatorCode op = namedOperator(*opName);
  // Must come before the loop: foldStart and foldStep treat an unlisted code as a sum.
  if (!isFoldOperator(op)) return refusedOperation(call, kErrorRowColOpArguments);
  for (std::int32_t o = 0; o < outer; ++o) {
    Value acc(call.context);
    foldStart(op, acc);
    for (std::int32_t i = 0; i < inner; ++i)
      foldStep(call.context, op, acc, downColumns ? m.array->at(i, o) : m.array->at(o, i));
    Value& target = downColumns ? out.array->at(0, o) : out.array->at(o, 0);
    // The accumulator holds only the sum so far. The divisor is the full length of the fold,
    // whatever the elements hold: 1 and 4 give 5 / 2 = 2.5.
    if (op == operatorcode::average)
      target.assign(divide(acc, static_cast<double>(inner)));
    else
      target.assign(acc);
  }
  return call.copyOf(out);
}

bool isArithmeticElementOperator(OperatorCode op) {
  return op == operatorcode::subtract || op == operatorcode::add || op == operatorcode::multiply ||
         op == operatorcode::divide || op == operatorcode::average || op == operatorcode::maximum ||
         op == operatorcode::minimum || op == operatorcode::power;
}

// op(x, y) for an accepted element operator into out.
void elementOperation(Context* context, OperatorCode op, Value& x, Value& y, Value& out) {
  switch (op) {
    case operatorcode::subtract: out.assign(subtract(x, y)); return;
    case operatorcode::add: out.assign(add(x, y)); return;
    case operatorcode::multiply: out.assign(multiply(x, y)); return;
    case operatorcode::divide: out.assign(divide(x, y)); return;
    // The mean of the pair, so 3 and 5 give 8 / 2 = 4.
    case operatorcode::average: {
      Intermediate sum(context, add(x, y));
      out.assign(divide(sum, 2.0));
      return;
    }
    case operatorcode::maximum: out.assign(*maxOfValues(nullptr, &x, &y)); return;
    case operatorcode::minimum: out.assign(*minOfValues(nullptr, &x, &y)); return;
    case operatorcode::power: out.assign(*fnPOWER(nullptr, &x, &y)); return;
    case operatorcode::equal: out.assign(compareEqual(x, y)); return;
    case operatorcode::notEqual: out.assign(compareNotEqual(x, y)); return;
    case operatorcode::less: out.assign(compareLess(x, y)); return;
    case operatorcode::lessEqual: out.assign(compareLessEqual(x, y)); return;
    case operatorcode::greater: out.assign(compareGreater(x, y)); return;
    // Any code not listed above is compared as greater-or-equal, so callers must pass the operator
    // through acceptedPair first.
    default: out.assign(compareGreaterEqual(x, y)); return;
  }
}

// Sums and products fold arithmetic terms, logical and/or fold comparisons. Maximum, minimum and
// average are refused as folds here although foldMatrix takes them, so MATOP needs no final
// division for an average.
bool acceptedPair(OperatorCode fold, OperatorCode element) {
  if (fold == operatorcode::add || fold == operatorcode::multiply)
    return isArithmeticElementOperator(element);
  if (fold == operatorcode::logicalAnd || fold == operatorcode::logicalOr)
    return isComparisonOperator(element);
  return false;
}

}  // namespace

Value* fnROWOP(Value* /*result*/, Value* matrix, Value* op) { return foldMatrix(matrix, op, true); }

Value* fnCOLOP(Value* /*result*/, Value* matrix, Value* op) {
  return foldMatrix(matrix, op, false);
}

Value* fnMATOP(Value* /*result*/, Value* a, Value* elementOperator, Value* foldOperator, Value* b) {
  FunctionCall call(*a);
  // The kinds are tested first so that the dimensions are read only from arrays. The inner
  // dimensions must agree as in a matrix product: 2 x 3 with 3 x 4 gives 2 x 4.
  if (a->kind != kind::array || b->kind != kind::array || elementOperator->kind != kind::text ||
      foldOperator->kind != kind::text || a->array->columns != b->array->rows)
    return refusedOperation(call, kErrorMatopArguments);
  const std::int32_t rows = a->array->rows, columns = b->array->columns;
  Value out(call.context);
  if (!out.makeArray(rows, columns)) return refusedOperation(call, kErrorNotEnoughMemory);
  const OperatorCode element = namedOperator(*elementOperator);
  const OperatorCode fold = namedOperator(*foldOperator);
  if (!acceptedPair(fold, element)) return refusedOperation(call, kErrorMatopArguments);
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j) {
      // Each result element needs a fresh accumulator. With subtract as element operator and
      // multiply as fold, the row 1 2 against the column 3 4 runs 1, then 1 * (1 - 3) = -2, then
      // -2 * (2 - 4) = 4.
      Value acc(call.context);
      foldStart(fold, acc);
      for (std::int32_t k = 0; k < a->array->columns; ++k) {
        Value term(call.context);
        elementOperation(call.context, element, a->array->at(i, k), b->array->at(k, j), term);
        foldStep(call.context, fold, acc, term);
      }
      out.array->at(i, j).assign(acc);
    }
  return call.copyOf(out);
}

}  // namespace kelvo
