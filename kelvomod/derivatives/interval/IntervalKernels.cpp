/*
 * Turns an operation code into a call of the matching Interval function and writes the interval it
 * returns into the result Value. Operands are reached through intervalOf, and the outcome passes
 * through storeInterval, whose answer becomes the kernel's own. A code with no interval form ends
 * in refuseIntervalOperation instead, which leaves the result Value untouched. Operands must
 * already be of the interval kind, since the kernels do not test for it, apart from the choice
 * made in intervalExtreme.
 */
#include "kelvomod/derivatives/interval/IntervalKernels.h"

#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// The error is raised on the operand's context when it has one; without a context the false return
// is the only sign of the refusal.
bool refuseIntervalOperation(const Value& x) {
  if (x.context) x.context->setError(kErrorInvalidOperation);
  return false;
}

}  // namespace

// The cast is unchecked, so the caller must know the kind. A const Value still yields a mutable
// interval, which the narrowing functions rely on.
Interval& intervalOf(const Value& v) { return static_cast<Interval&>(*v.payload); }

bool storeInterval(const Interval& r, Value& result) {
  // copyInto returns nothing, so success is read back from the result's kind and payload.
  r.copyInto(result);
  return result.kind == kind::interval && result.payload;
}

// Operand order matters for difference and quotient: x is the left side, y the right.
bool intervalArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  const Interval& a = intervalOf(x);
  const Interval& b = intervalOf(y);
  switch (op) {
    case KernelOperation::product:
      return storeInterval(Interval::mul(a, b), result);
    case KernelOperation::difference:
      return storeInterval(Interval::sub(a, b), result);
    case KernelOperation::sum:
      return storeInterval(Interval::add(a, b), result);
    case KernelOperation::quotient:
      return storeInterval(Interval::div(a, b), result);
  }
  return refuseIntervalOperation(x);
}

// The constant is the left operand, so a difference of 5 and [1, 2] is [3, 4]. Only y can supply a
// context for a refusal.
bool constantIntervalArithmetic(KernelOperation op, double c, const Value& y, Value& result) {
  const Interval& b = intervalOf(y);
  switch (op) {
    case KernelOperation::product:
      return storeInterval(Interval::scalarMul(c, b), result);
    case KernelOperation::difference:
      return storeInterval(Interval::scalarSub(c, b), result);
    case KernelOperation::sum:
      return storeInterval(Interval::scalarAdd(c, b), result);
    case KernelOperation::quotient:
      return storeInterval(Interval::scalarDiv(c, b), result);
  }
  return refuseIntervalOperation(y);
}

bool intervalConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result) {
  const Interval& a = intervalOf(x);
  switch (op) {
    case KernelOperation::product:
      return storeInterval(Interval::mulScalar(a, c), result);
    case KernelOperation::difference:
      return storeInterval(Interval::subScalar(a, c), result);
    case KernelOperation::sum:
      return storeInterval(Interval::addScalar(a, c), result);
    case KernelOperation::quotient:
      return storeInterval(Interval::divScalar(a, c), result);
  }
  return refuseIntervalOperation(x);
}

// A domain failure is not a refusal: SQRT of [-4, -1] stores the NaN interval and still reports
// success. SQRT of [-4, 9] leaves x itself holding [0, 9], so a caller that needs the old bounds
// must copy them first.
bool intervalFunction(ElementaryFunction f, const Value& x, Value& result) {
  Interval& a = intervalOf(x);
  switch (f) {
    case ElementaryFunction::abs:
      return storeInterval(Interval::abs(a), result);
    case ElementaryFunction::sign:
      return storeInterval(Interval::sign(a), result);
    case ElementaryFunction::acos:
      return storeInterval(Interval::acos(a), result);
    case ElementaryFunction::asin:
      return storeInterval(Interval::asin(a), result);
    case ElementaryFunction::atan:
      return storeInterval(Interval::atan(a), result);
    case ElementaryFunction::cos:
      return storeInterval(Interval::cos(a), result);
    case ElementaryFunction::sin:
      return storeInterval(Interval::sin(a), result);
    case ElementaryFunction::tan:
      return storeInterval(Interval::tan(a), result);
    case ElementaryFunction::cosh:
      return storeInterval(Interval::cosh(a), result);
    case ElementaryFunction::sinh:
      return storeInterval(Interval::sinh(a), result);
    case ElementaryFunction::tanh:
      return storeInterval(Interval::tanh(a), result);
    case ElementaryFunction::exp:
      return storeInterval(Interval::exp(a), result);
    case ElementaryFunction::ln:
      return storeInterval(Interval::ln(a), result);
    case ElementaryFunction::sqrt:
      return storeInterval(Interval::sqrt(a), result);
    case ElementaryFunction::square:
      return storeInterval(Interval::square(a), result);
    default:
      // LOG10, LOG2 and the logistic function have kernels for graph
      // nodes only.
      return refuseIntervalOperation(x);
  }
}

bool intervalExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  if (x.kind == kind::interval && y.kind == kind::interval)
    return storeInterval(larger ? Interval::max(intervalOf(x), intervalOf(y))
                                : Interval::min(intervalOf(x), intervalOf(y)),
                         result);
  // At least one operand must be an interval: when x is not, y is taken as one unchecked. The
  // number may go first in either case because order does not affect an extreme. The larger of 3
  // and [1, 5] is [3, 5].
  const Value& i = x.kind == kind::interval ? x : y;
  const double c = x.kind == kind::interval ? y.number : x.number;
  return storeInterval(larger ? Interval::scalarMax(c, intervalOf(i))
                              : Interval::scalarMin(c, intervalOf(i)),
                       result);
}

// The argument is a digit count for the ROUND family and a significance for the others; mode
// reaches only the two .MATH forms. For [-3, 5] with significance 2, ceiling narrows x to [0, 5]
// and gives [0, 6], while ceilingMath with mode 0 leaves x alone and gives [-2, 6].
bool intervalRoundingKernel(RoundingFunction f, const Value& x, double argument, double mode,
                            Value& result) {
  Interval& a = intervalOf(x);
  switch (f) {
    case RoundingFunction::round:
      return storeInterval(Interval::round(a, argument), result);
    case RoundingFunction::roundUp:
      return storeInterval(Interval::roundUp(a, argument), result);
    case RoundingFunction::roundDown:
      return storeInterval(Interval::roundDown(a, argument), result);
    case RoundingFunction::ceiling:
      return storeInterval(Interval::ceiling(a, argument), result);
    case RoundingFunction::ceilingMath:
      return storeInterval(Interval::ceilingMath(a, argument, mode), result);
    case RoundingFunction::ceilingPrecise:
      return storeInterval(Interval::ceilingPrecise(a, argument), result);
    case RoundingFunction::floor:
      return storeInterval(Interval::floor(a, argument), result);
    case RoundingFunction::floorMath:
      return storeInterval(Interval::floorMath(a, argument, mode), result);
    case RoundingFunction::floorPrecise:
      return storeInterval(Interval::floorPrecise(a, argument), result);
  }
  return refuseIntervalOperation(x);
}

}  // namespace kelvo
