/*
 * Evaluates operators and functions on dimensioned arrays, element by element where the layouts
 * allow it and through the broadcast otherwise. Operands are read into a common form (array, trial
 * vector or number), the new elements are computed into a separate buffer, and only then is the
 * result Value turned into an array that receives them. That order lets the result be one of the
 * operands. The one-operand kernels go through mapArray and the two-operand ones through
 * combineArrays, each supplying its own rule.
 */
#include "kelvomod/derivatives/DimArrayKernels.h"

#include "kelvomod/derivatives/DimArrayBroadcast.h"
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/ElementRules.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TryAllocate.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// Null stands for both another kind and a missing payload, so callers need one test only.
const DimArrayValue* dimArrayOf(const Value& v) {
  return v.kind == kind::dimArray && v.payload ? static_cast<const DimArrayValue*>(v.payload.get())
                                               : nullptr;
}

// One operand: an array, a trial vector over the trial dimension, or a
// number (no layout).
struct ElementOperand {
  // For a trial vector, layout.dimensions points at trialDimension of this same object. The
  // operand is therefore filled in place and must not be copied or moved while its layout is in
  // use.
  DimLayout layout;
  std::vector<Dimension*> trialDimension;  // the layout's list of a trial vector
  const DimArrayValue* array = nullptr;
  double number = 0;
  bool isNumber = false;
};

// The operands' context: the owner of the first array among them.
Context* ownerOf(const Value& x, const Value& y) {
  // An array's owner takes precedence over the contexts of the Values, and x over y; the Values'
  // contexts serve only when no array has an owner. The result may be null, so errors are recorded
  // only when there is a context.
  for (const Value* v : {&x, &y})
    if (const DimArrayValue* a = dimArrayOf(*v); a && a->owner) return a->owner;
  return x.context ? x.context : y.context;
}

// Returns false in every case, so that a kernel can record the error and leave in one statement.
bool refuseElementOperands(Context* context) {
  if (context) context->setError(kErrorInvalidOperation);
  return false;
}

// The operand of v; false for a kind without one, an array without
// elements and a trial vector that does not fill the trial dimension.
bool readOperand(const Value& v, Context* owner, std::int32_t slot, ElementOperand& operand) {
  if (isScalarNumberKind(v.kind)) {
    operand.isNumber = true;
    operand.number = v.number;
    return true;
  }
  if (const DimArrayValue* a = dimArrayOf(v)) {
    if (!a->isUsable()) return false;
    operand.array = a;
    operand.layout = {a->data.get(), &a->dimensions.dimensions, a->count};
    return true;
  }
  // The trial dimension belongs to the owner, so a trial vector cannot be read without one,
  // whereas numbers and arrays can.
  if (v.kind != kind::trialVector || !v.payload || !owner) return false;
  const auto& vector = static_cast<const VectorValue&>(*v.payload);
  Dimension& trials = owner->dimensions->vecTrial();
  if (!vector.isUsable() || vector.count != trials.countFor(slot)) return false;
  operand.trialDimension = {&trials};
  // The vector's elements start at entry 1; the shifted pointer makes them start at index 0, as
  // the broadcast expects. With count 100 the layout covers entries 1 to 100.
  operand.layout = {vector.data.get() + 1, &operand.trialDimension, vector.count};
  return true;
}

// The result Value made a dimensioned array over the list holding data.
bool installResult(Value& result, Context* owner, const DimensionList& list, std::int32_t n,
                   std::unique_ptr<double[]>& data) {
  // Changing the kind can end the payload the result held before. Whatever the caller passes in
  // must therefore not live in an operand that may be this same Value.
  if (!result.setKind(kind::dimArray) || !result.payload) return false;
  auto& r = static_cast<DimArrayValue&>(*result.payload);
  if (!r.owner) r.owner = owner;
  if (r.setData(list, n, data)) return true;
  // A refused setData would leave an array without its elements, so the result is emptied before
  // the error is recorded.
  result.setKind(kind::empty);
  return refuseElementOperands(owner);
}

// The new element array of n elements; null, with error 2, when there is
// no room.
std::unique_ptr<double[]> elementArray(std::int32_t n, Context* owner) {
  auto data = tryAllocateArray<double>(static_cast<std::size_t>(n));
  if (!data && owner) owner->setError(kErrorNotEnoughMemory);
  return data;
}

// rule(x[i]) of the array x.
template <class Rule>
bool mapArray(const Value& x, Value& result, Rule rule) {
  const DimArrayValue* a = dimArrayOf(x);
  Context* owner = ownerOf(x, x);
  if (!a || !a->isUsable()) return refuseElementOperands(owner);
  auto data = elementArray(a->count, owner);
  if (!data) return false;
  for (std::int32_t i = 0; i < a->count; ++i) data[i] = rule(a->data[i]);
  // The list is copied because result may be x itself, in which case the array could be gone once
  // installResult changes the kind.
  const DimensionList list = a->dimensions;
  return installResult(result, owner, list, a->count, data);
}

// code(x, y): rule element by element for arrays of one shape and for an
// array with a number, else the broadcast.
template <class Rule>
bool combineArrays(OperatorCode code, const Value& x, const Value& y, Value& result, Rule rule) {
  // The slot selects the dimension sizes of the calling thread; without an owner it is -1.
  Context* owner = ownerOf(x, y);
  const std::int32_t slot = owner ? owner->threadIndex() : -1;
  ElementOperand a, b;
  // At least one operand has to be an array: two trial vectors are refused just as two numbers
  // are.
  if (!readOperand(x, owner, slot, a) || !readOperand(y, owner, slot, b) ||
      (!a.array && !b.array) || (a.isNumber && b.isNumber))
    return refuseElementOperands(owner);
  // A trial vector paired with an array takes the broadcast even when the array lies over the
  // trial dimension alone, since only two arrays are compared for shape.
  const bool elementWise =
      a.isNumber || b.isNumber || (a.array && b.array && a.array->sameShape(*b.array));
  if (!elementWise) {
    // The result Value may be an operand: it changes only once the
    // broadcast has read both.
    DimArrayValue staged(owner);
    // The broadcast picks its rule from code and does not use the rule passed in, so the two paths
    // can differ: POWER of 1 and infinity is 1 from pow here but NaN element by element.
    if (!broadcastBinary(code, a.layout, b.layout, slot, owner, staged)) return false;
    return installResult(result, owner, staged.dimensions, staged.count, staged.data);
  }
  // The element-wise path has an array on at least one side, and with two arrays the shapes are
  // equal, so either one gives the result's layout.
  const DimArrayValue& shape = a.array ? *a.array : *b.array;
  const std::int32_t n = shape.count;
  auto data = elementArray(n, owner);
  if (!data) return false;
  if (!a.isNumber && !b.isNumber) {
    for (std::int32_t i = 0; i < n; ++i) data[i] = rule(a.layout.data[i], b.layout.data[i]);
  } else if (b.isNumber) {
    for (std::int32_t i = 0; i < n; ++i) data[i] = rule(a.layout.data[i], b.number);
  } else {
    for (std::int32_t i = 0; i < n; ++i) data[i] = rule(a.number, b.layout.data[i]);
  }
  const DimensionList list = shape.dimensions;
  return installResult(result, owner, list, n, data);
}

// Arithmetic kernels are named by operation but the broadcast by operator code; this keeps both
// paths of combineArrays on the same operator.
OperatorCode codeOf(KernelOperation op) {
  switch (op) {
    case KernelOperation::product:
      return operatorcode::multiply;
    case KernelOperation::difference:
      return operatorcode::subtract;
    case KernelOperation::sum:
      return operatorcode::add;
    case KernelOperation::quotient:
      return operatorcode::divide;
  }
  return operatorcode::none;
}

}  // namespace

bool dimArrayArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  return combineArrays(codeOf(op), x, y, result,
                       [op](double a, double b) { return elementrule::arithmetic(op, a, b); });
}

bool dimArrayNegate(const Value& x, Value& result) {
  return mapArray(x, result, [](double a) { return -a; });
}

bool dimArrayFunction(ElementaryFunction f, const Value& x, Value& result) {
  if (!elementrule::hasElementRule(f)) return refuseElementOperands(ownerOf(x, x));
  // The rule reaches the callback as a type of its own, so the outcome comes back through this
  // captured flag.
  bool done = false;
  elementrule::withFunctionRule(f, [&](auto rule) { done = mapArray(x, result, rule); });
  return done;
}

bool dimArrayExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  return combineArrays(larger ? operatorcode::maximum : operatorcode::minimum, x, y, result,
                       [larger](double a, double b) { return elementrule::extreme(larger, a, b); });
}

// The finite test comes before pow because pow gives ordinary numbers for some non-finite
// arguments, such as 1 for infinity to the power 0.
bool dimArrayPower(const Value& x, const Value& y, Value& result) {
  return combineArrays(operatorcode::power, x, y, result, [](double a, double b) {
    return std::isfinite(a) && std::isfinite(b) ? std::pow(a, b) : kNaN;
  });
}

bool dimArrayComparison(OperatorCode code, const Value& x, const Value& y, Value& result) {
  if (!isComparisonOperator(code)) return refuseElementOperands(ownerOf(x, y));
  return combineArrays(code, x, y, result,
                       [code](double a, double b) { return elementrule::comparison(code, a, b); });
}

bool dimArrayLogical(OperatorCode code, const Value& x, const Value& y, Value& result) {
  return combineArrays(code, x, y, result,
                       [code](double a, double b) { return elementrule::logical(code, a, b); });
}

bool mapDimArrayElements(const Value& x, double (*rule)(double, double), double argument,
                         Value& result) {
  // The argument is bound here, so a two-argument rule passes through the same one-operand path as
  // negation.
  return mapArray(x, result, [rule, argument](double a) { return rule(a, argument); });
}

}  // namespace kelvo
