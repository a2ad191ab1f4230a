/*
 * Answers questions about a single Value and about lists of arguments, looking inside arrays
 * element by element. The array scans share anyElement, which calls a visitor for each element and
 * stops at the first true, so a visitor that has to see everything returns false. The context is
 * not involved: a Value without elements simply gives false or 0.
 */
#include "kelvomod/runtime/ValuePredicates.h"

#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/TextCase.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

constexpr std::int32_t kDecisionVariableClass = 1;

// Visits the elements in use of an array Value, rows then columns, until
// visit returns true; false for a Value without elements. The elements of a
// packed array are all plain numbers, alike to every predicate here: one
// stands for them all. No array is unpacked.
template <class Visit>
bool anyElement(const Value& v, Visit visit) {
  if (v.kind != kind::array || !v.array) return false;
  if (v.array->isPacked()) {
    // The shape is tested before the first packed element is read, because an empty packed array
    // has no element to stand for the rest.
    if (v.array->rows < 1 || v.array->columns < 1) return false;
    Value plainNumber;
    plainNumber.setNumber(v.array->packedRow(0)[0]);
    return visit(plainNumber);
  }
  Value scratch;
  for (std::int32_t r = 0; r < v.array->rows; ++r)
    for (std::int32_t c = 0; c < v.array->columns; ++c)
      if (visit(v.array->read(r, c, scratch))) return true;
  return false;
}

// An error value of this code, or of any code when code is 0.
bool isErrorMatching(const Value& v, ErrorValueCode code) {
  return v.kind == kind::error && (code == 0 || errorValueFromNumber(v.number) == code);
}

}  // namespace

// A range test, so it rests on the numeric order of the kinds: a kind numbered between integer and
// dependencySet counts as numeric.
bool Value::isNumericKind() const { return kind >= kind::integer && kind <= kind::dependencySet; }

bool Value::isAnalysisForm() const {
  return kind == kind::linearityNode || kind == kind::degreeMap;
}

// An array answers for its elements and not for itself: asking a 2 by 2 array of numbers for
// kind::array gives false.
bool Value::hasKind(ValueKind k) const {
  if (kind != kind::array) return kind == k;
  return anyElement(*this, [k](const Value& e) { return e.kind == k; });
}

std::int32_t Value::countOfKind(ValueKind k) const {
  if (kind != kind::array) return kind == k ? 1 : 0;
  if (array && array->isPacked()) return k == kind::number ? array->rows * array->columns : 0;
  std::int32_t count = 0;
  anyElement(*this, [k, &count](const Value& e) {
    if (e.kind == k) ++count;
    // Returning false keeps the walk going to the last element.
    return false;
  });
  return count;
}

// Code 0 is no wildcard here, unlike in isErrorMatching: the codes must be equal.
bool Value::containsError(ErrorValueCode code) const {
  auto isThisError = [code](const Value& v) {
    return v.kind == kind::error && errorValueFromNumber(v.number) == code;
  };
  return isThisError(*this) || anyElement(*this, isThisError);
}

// An array gives false even when it carries a binding with this role.
bool Value::bindingRoleIs(std::int32_t role) const {
  return binding && binding->role == role && kind != kind::array;
}

bool Value::isDecisionVariable() const {
  return binding && binding->classCode == kDecisionVariableClass && kind != kind::array;
}

// The elements of an array are looked at only when the array has a binding of its own.
bool Value::hasBinding(std::int32_t classCode) const {
  if (!binding) return false;
  if (binding->classCode == classCode) return true;
  return anyElement(*this, [classCode](const Value& e) {
    return e.binding && e.binding->classCode == classCode;
  });
}

// Kinds are compared first, so an integer 2 and a number 2 are not equal. Arrays and payload kinds
// reach the last line and give false, even against themselves.
bool Value::equals(const Value& other) const {
  if (kind != other.kind) return false;
  if (isScalarNumberKind(kind) || kind == kind::error)
    return number == other.number;
  if (kind == kind::text) return equalsFoldedAtoZ(text, other.text);
  return false;
}

bool argumentsHaveKind(std::int16_t count, const Value* const* arguments, ValueKind k) {
  for (std::int16_t i = 0; i < count; ++i)
    if (arguments[i] && arguments[i]->hasKind(k)) return true;
  return false;
}

double argumentsHaveErrorValue(std::int16_t count, const Value* const* arguments,
                               ErrorValueCode code) {
  const Value* found = nullptr;
  auto match = [code, &found](const Value& v) {
    if (!isErrorMatching(v, code)) return false;
    found = &v;
    return true;
  };
  for (std::int16_t i = 0; i < count && !found; ++i) {
    if (!arguments[i]) continue;
    if (arguments[i]->kind == kind::array)
      anyElement(*arguments[i], match);
    else
      match(*arguments[i]);
  }
  return found ? found->number : 0;
}

}  // namespace kelvo
