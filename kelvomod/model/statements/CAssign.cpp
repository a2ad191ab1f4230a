/*
 * Holds one assignment of a model statement and writes a computed value into the target's value
 * for a slot. The target's current kind decides the path: a non-array is replaced, an array
 * without indices is filled, and an array with indices has one element set. That element is sought
 * through the array's table index first, then by plain row and column numbers.
 */
#include "kelvomod/model/statements/CAssign.h"

#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/SymbolSlotValues.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

const Value& firstElementOf(const Value& v) {
  return v.kind == kind::array && v.array && v.array->rows > 0 && v.array->columns > 0
             ? v.array->at(0, 0)
             : v;
}

// The 1-based element number that an index symbol's value gives; 0 when it
// is none.
std::int32_t elementNumberOf(Symbol* index, std::int32_t pos) {
  const Value& v = slotValueOf(*index, pos);
  std::int32_t n = 0;
  // A kind above number or a failed conversion gives 0, which store refuses, as its numbers start
  // at 1.
  return v.kind <= kind::number && truncateToInt32(v.number, n) ? n : 0;
}

// Element number e of the array, counted row by row from 0, becomes v;
// false for a number outside the array.
bool storeAtElement(ValueArray& elements, std::int32_t e, const Value& v) {
  // With 3 columns, element 4 lands in row 1, column 1, both from 0. The columns test must precede
  // the division.
  if (e < 0 || elements.columns < 1 || e / elements.columns >= elements.rows) return false;
  elements.at(e / elements.columns, e % elements.columns).assign(v);
  return true;
}

}  // namespace

CAssign::CAssign(Symbol* assigned, const std::vector<Symbol*>& indexSymbols,
                 std::int32_t statementLine, const wchar_t* formulaText, const Value* given)
    : CJCodeObj(statementkind::assignment),
      target(assigned),
      indices(indexSymbols),
      value(assigned ? assigned->value.context : nullptr) {
  line = statementLine;
  // A formula text wins over a given value; with neither, value stays as constructed.
  if (formulaText) {
    ownFormula = std::make_unique<CodeBlock>();
    ownFormula->formulaText = formulaText;
  } else if (given) {
    value.assign(*given);
  }
}

// Defined here because destroying ownFormula needs the complete CodeBlock, which the header only
// declares.
CAssign::~CAssign() = default;

bool CAssign::store(const Value& v, std::int32_t pos) {
  if (!target) return false;
  Value& t = slotValueOf(*target, pos);
  if (t.kind != kind::array || !t.array) {
    t.assign(firstElementOf(v));
    return true;
  }
  ValueArray& elements = *t.array;
  const Value& element = firstElementOf(v);
  if (indices.empty()) {
    for (std::int32_t r = 0; r < elements.rows; ++r)
      for (std::int32_t c = 0; c < elements.columns; ++c) elements.at(r, c).assign(element);
    return true;
  }
  // A failed selection is no error yet: the same symbols are then tried as row and column numbers.
  if (elements.tableCube && elements.tableCube->selectByValues(indices, pos))
    return storeAtElement(elements, elements.tableCube->linearIndex(pos), element);
  if (indices.size() > 2) return false;
  const std::int32_t row = elementNumberOf(indices[0], pos);
  const std::int32_t column = indices.size() == 2 ? elementNumberOf(indices[1], pos) : 1;
  if (row < 1 || row > elements.rows || column < 1 || column > elements.columns) return false;
  elements.at(row - 1, column - 1).assign(element);
  return true;
}

}  // namespace kelvo
