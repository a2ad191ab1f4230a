/*
 * Applies a rule element by element to trial vectors, repeating a plain number operand for every
 * element. The exported functions choose the rule; combineElements (two operands) and mapElements
 * (one) check the operands, obtain the result's array through vectorResult and run the loop.
 * Operands are read into local pointers and numbers before the result is prepared, because the
 * result may be one of them. Refused operands leave the result as it was.
 */
#include "kelvomod/derivatives/VectorKernels.h"

#include "kelvomod/derivatives/ElementRules.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

const VectorValue* trialVectorOf(const Value& v) {
  return v.kind == kind::trialVector && v.payload ? static_cast<const VectorValue*>(v.payload.get())
                                                  : nullptr;
}

Context* contextOfVector(const Value& v) {
  // The payload's owner comes first; the Value's own context serves when the payload has none.
  const VectorValue* p = trialVectorOf(v);
  return p && p->owner ? p->owner : v.context;
}

bool refuseVectorOperands(Context* context) {
  if (context) context->setError(kErrorInvalidOperation);
  return false;
}

// The common count of the vector operands among x and y (a number fits any
// count); 0 when they have none in common.
std::int32_t commonCount(const VectorValue* p, const VectorValue* q) {
  // A null pointer stands for a number here and so passes, but two numbers give 0, since nothing
  // then sets a length.
  const bool pUsable = !p || p->isUsable();
  const bool qUsable = !q || q->isUsable();
  if (!pUsable || !qUsable || (!p && !q)) return 0;
  if (p && q && p->count != q->count) return 0;
  return p ? p->count : q->count;
}

// The result Value made a trial vector of n elements; its 1-based array, or
// null when no room could be had. The result may be an operand of the same
// count: its array is kept, and every kernel reads element i before it
// writes element i.
double* vectorResult(Value& result, std::int32_t n, Context* context) {
  if (!result.setKind(kind::trialVector) || !result.payload) return nullptr;
  auto& r = static_cast<VectorValue&>(*result.payload);
  if (!r.resize(n, context)) {
    // resize has already recorded the error. Making the result empty keeps a trial vector without
    // elements from being passed on.
    result.setKind(kind::empty);
    return nullptr;
  }
  return r.data.get();
}

// rule(x[i], y[i]) for two operands each a vector or a number.
template <class Rule>
bool combineElements(const Value& x, const Value& y, Value& result, Rule rule) {
  const VectorValue* p = trialVectorOf(x);
  const VectorValue* q = trialVectorOf(y);
  Context* context = p ? contextOfVector(x) : contextOfVector(y);
  // trialVectorOf gives null for a number and for any unsuitable kind alike, so the kind has to be
  // tested here before null can be taken to mean a number.
  if ((!p && !isScalarNumberKind(x.kind)) || (!q && !isScalarNumberKind(y.kind)))
    return refuseVectorOperands(context);
  const std::int32_t n = commonCount(p, q);
  if (n == 0) return refuseVectorOperands(context);
  // If the result is x or y and its array is shared, resize gives it a new array, while a or b
  // still points at the old one, which the other holders keep.
  const double* a = p ? p->data.get() : nullptr;
  const double* b = q ? q->data.get() : nullptr;
  const double c = p ? y.number : x.number;  // read before the result is made
  double* r = vectorResult(result, n, context);
  if (!r) return false;
  if (a && b) {
    for (std::int32_t i = 1; i <= n; ++i) r[i] = rule(a[i], b[i]);
  } else if (a) {
    for (std::int32_t i = 1; i <= n; ++i) r[i] = rule(a[i], c);
  } else {
    for (std::int32_t i = 1; i <= n; ++i) r[i] = rule(c, b[i]);
  }
  return true;
}

// rule(x[i]) for the vector x.
template <class Rule>
bool mapElements(const Value& x, Value& result, Rule rule) {
  const VectorValue* p = trialVectorOf(x);
  Context* context = contextOfVector(x);
  const std::int32_t n = commonCount(p, nullptr);
  if (!p || n == 0) return refuseVectorOperands(context);
  const double* a = p->data.get();
  double* r = vectorResult(result, n, context);
  if (!r) return false;
  for (std::int32_t i = 1; i <= n; ++i) r[i] = rule(a[i]);
  return true;
}

}  // namespace

// A single divisor that is 0 or not finite makes the whole result NaN: {4, 9} / 0 gives {NaN,
// NaN}. The operands are still checked by combineElements. Zeros inside a divisor vector are left
// to the element rule.
bool vectorArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  using elementrule::quotient;
  // A divisor that is one number is tested once.
  if (op == KernelOperation::quotient && isScalarNumberKind(y.kind) &&
      !(std::isfinite(y.number) && y.number != 0))
    return combineElements(x, y, result, [](double, double) { return kNaN; });
  switch (op) {
    case KernelOperation::product:
      return combineElements(x, y, result, [](double a, double b) { return a * b; });
    case KernelOperation::difference:
      return combineElements(x, y, result, [](double a, double b) { return a - b; });
    case KernelOperation::sum:
      return combineElements(x, y, result, [](double a, double b) { return a + b; });
    case KernelOperation::quotient:
      return combineElements(x, y, result, [](double a, double b) { return quotient(a, b); });
  }
  // Reached only by an op outside the four cases; the result is untouched and no error is
  // recorded.
  return false;
}

bool vectorNegate(const Value& x, Value& result) {
  return mapElements(x, result, [](double a) { return -a; });
}

bool vectorFunction(ElementaryFunction f, const Value& x, Value& result) {
  if (!elementrule::hasElementRule(f)) return refuseVectorOperands(contextOfVector(x));
  bool done = false;
  // The generic lambda receives the rule for f as its own type, and done carries the answer of
  // mapElements out of the callback.
  elementrule::withFunctionRule(f, [&](auto rule) { done = mapElements(x, result, rule); });
  return done;
}

bool vectorExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  if (larger)
    return combineElements(x, y, result,
                           [](double a, double b) { return elementrule::extreme(true, a, b); });
  return combineElements(x, y, result,
                         [](double a, double b) { return elementrule::extreme(false, a, b); });
}

bool vectorPower(const Value& x, const Value& y, Value& result) {
  // A negative base with a fractional exponent, such as -8 to the power 0.5, stores NaN in that
  // element and the others are still computed.
  return combineElements(x, y, result, [](double a, double b) { return std::pow(a, b); });
}

bool vectorComparison(OperatorCode code, const Value& x, const Value& y, Value& result) {
  // Checked before combineElements, so a wrong code leaves the result alone.
  if (!isComparisonOperator(code)) return refuseVectorOperands(contextOfVector(x));
  return combineElements(
      x, y, result, [code](double a, double b) { return elementrule::comparison(code, a, b); });
}

// The code is not checked here, so the caller must pass one of the three logical codes.
bool vectorLogical(OperatorCode code, const Value& x, const Value& y, Value& result) {
  return combineElements(x, y, result,
                         [code](double a, double b) { return elementrule::logical(code, a, b); });
}

bool mapVectorElements(const Value& x, double (*rule)(double, double), double argument,
                       Value& result) {
  // The rule is called through the pointer once per element, so it must not be null.
  return mapElements(x, result, [rule, argument](double a) { return rule(a, argument); });
}

bool setVectorConstant(Value& v, double c) {
  // A Value of another kind is refused without an error being recorded.
  if (v.kind != kind::trialVector || !v.payload) return false;
  static_cast<VectorValue&>(*v.payload).setConstant(c);
  return true;
}

}  // namespace kelvo
