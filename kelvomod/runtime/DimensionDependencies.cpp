// The dimension analysis (evaluation mode 18): the list of model dimensions
// a value varies over is the union of its operands' lists, in the order of
// first appearance. These helpers use the context's single-thread scratch
// Value and evaluation mode.
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/ScratchResult.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

namespace kelvo {
namespace {

const DimensionListValue* dimensionListOf(const Value& v) {
  return v.kind == kind::dimensionList && v.payload
             ? static_cast<const DimensionListValue*>(v.payload.get())
             : nullptr;
}

// The single-thread scratch Value of the operand's context.
Value& dimensionScratch(const Value& operand) {
  if (operand.context && operand.context->scratchValue) return *operand.context->scratchValue;
  return scratchResult(operand);
}

bool inDimensionMode(const Value& operand) {
  return operand.context && operand.context->evalMode == kind::dimensionList;
}

// Merges one list into the scratch Value: appended to its own list when it
// holds one, else copied.
void mergeDimensionList(Value& s, const DimensionListValue& list) {
  if (s.kind == kind::dimensionList && s.payload) {
    static_cast<DimensionListValue&>(*s.payload).unite(list);
    return;
  }
  if (s.setKind(kind::dimensionList) && s.payload)
    static_cast<DimensionListValue&>(*s.payload).assign(list);
}

// Merges every dimension-list part of x into s; a part that is s itself
// adds nothing.
void mergeDimensionParts(Value& s, const Value& x) {
  if (const DimensionListValue* list = dimensionListOf(x)) {
    if (&x != &s) mergeDimensionList(s, *list);
    return;
  }
  if (x.kind != kind::array || !x.array) return;
  for (std::int32_t r = 0; r < x.array->rows; ++r)
    for (std::int32_t c = 0; c < x.array->columns; ++c) {
      const Value& e = x.array->at(r, c);
      if (const DimensionListValue* list = dimensionListOf(e)) mergeDimensionList(s, *list);
    }
}

// The scratch Value reset and merged from every operand (in mode 18 only).
bool dependenciesOf(std::initializer_list<const Value*> operands) {
  const Value& first = **operands.begin();
  if (!inDimensionMode(first)) return false;
  Value& s = dimensionScratch(first);
  s.setNumber(0);
  for (const Value* v : operands) mergeDimensionParts(s, *v);
  return s.kind == kind::dimensionList;
}

}  // namespace

bool Value::collectDependencies() const {
  const DimensionListValue* list = dimensionListOf(*this);
  if (!list) return false;
  Value& s = dimensionScratch(*this);
  if (&s == this) return true;
  if (!s.setKind(kind::dimensionList) || !s.payload) return false;
  static_cast<DimensionListValue&>(*s.payload).assign(*list);
  return true;
}

bool Value::mergeDependencies(const Value& y) const {
  const DimensionListValue* a = dimensionListOf(*this);
  const DimensionListValue* b = dimensionListOf(y);
  if (!a && !b) return false;
  Value& s = dimensionScratch(*this);
  // Built aside first: the scratch Value may be an operand.
  DimensionListValue merged;
  if (a) merged.assign(*a);
  if (b) merged.unite(*b);
  if (!s.setKind(kind::dimensionList) || !s.payload) return false;
  static_cast<DimensionListValue&>(*s.payload).assign(merged);
  return true;
}

void addDependencies(const Value& x) { mergeDimensionParts(dimensionScratch(x), x); }

bool dependenciesOfOne(const Value& x) { return dependenciesOf({&x}); }

bool dependenciesOfTwo(const Value& x, const Value& y) { return dependenciesOf({&x, &y}); }

bool dependenciesOfThree(const Value& x, const Value& y, const Value& z) {
  return dependenciesOf({&x, &y, &z});
}

bool dependenciesEmpty(const Value& x) {
  if (!inDimensionMode(x)) return false;
  Value& s = dimensionScratch(x);
  return s.setKind(kind::dimensionList) && s.payload;
}

bool collectArgumentDependencies(std::int32_t count, const Value* args) {
  if (count <= 0 || !args || !inDimensionMode(args[0])) return false;
  Value& s = dimensionScratch(args[0]);
  s.setNumber(0);
  for (std::int32_t k = 0; k < count; ++k) mergeDimensionParts(s, args[k]);
  return s.kind == kind::dimensionList;
}

}  // namespace kelvo
