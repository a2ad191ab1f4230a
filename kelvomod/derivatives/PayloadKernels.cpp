// The entry points of PayloadKernels.h and ElementaryKernels.h. Trial
// vectors (kind 5), dimensioned arrays (kind 6), gradients (kind 7),
// Hessians (kind 10), interval gradients (kind 11), interval Hessians (kind
// 14), intervals (kind 15), mixed Hessians (kinds 9 and 13), affine forms
// (kind 17) and the expression nodes (kinds 8, 12, 16, 19 and 23) go to
// their kernels, and the samples of a trial vector are read as they are.
// The value layer answers the other payload kinds itself; an operand that
// no kernel takes (another kind, or a pair of kinds no kernel combines)
// makes the entry point record error 33 (invalid operation) in the
// operand's context and fail.
#include "kelvomod/derivatives/PayloadKernels.h"

#include "kelvomod/derivatives/AdjointNodeKernels.h"
#include "kelvomod/derivatives/AffineFormKernels.h"
#include "kelvomod/derivatives/AffineFormValue.h"
#include "kelvomod/derivatives/DimArrayKernels.h"
#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/GradientKernels.h"
#include "kelvomod/derivatives/GradientValue.h"
#include "kelvomod/derivatives/GraphNodeKernels.h"
#include "kelvomod/derivatives/HessianForm.h"
#include "kelvomod/derivatives/HessianKernels.h"
#include "kelvomod/derivatives/IntervalAdjointNodeKernels.h"
#include "kelvomod/derivatives/IntervalGradientKernels.h"
#include "kelvomod/derivatives/IntervalGradientValue.h"
#include "kelvomod/derivatives/IntervalGraphNodeKernels.h"
#include "kelvomod/derivatives/IntervalHessianKernels.h"
#include "kelvomod/derivatives/IntervalMixedHessianKernels.h"
#include "kelvomod/derivatives/LinearityNodeKernels.h"
#include "kelvomod/derivatives/MixedHessianForm.h"
#include "kelvomod/derivatives/MixedHessianKernels.h"
#include "kelvomod/derivatives/NodePayloads.h"
#include "kelvomod/derivatives/VectorKernels.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/interval/IntervalKernels.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

// Returns false in every case, so an entry point can end with it as its own result. An operand
// without a context still fails, but then the return value is the only sign of it.
bool noKernelFor(const Value& operand) {
  if (operand.context) operand.context->setError(kErrorInvalidOperation);
  return false;
}

// The kind test alone would not be enough: the entry points dereference the payload right after
// this check. A Value that has the kind but a null payload matches no branch and ends in
// noKernelFor.
bool holdsInterval(const Value& v) { return v.kind == kind::interval && v.payload; }

bool holdsTrialVector(const Value& v) { return v.kind == kind::trialVector && v.payload; }

bool holdsDimArray(const Value& v) { return v.kind == kind::dimArray && v.payload; }

// x and y, each a dimensioned array, a trial vector or a number, at least
// one an array: the operands of the dimensioned-array kernels.
bool pairsWithDimArray(const Value& x, const Value& y) {
  // An array or vector without payload does not fit, so the kernel is not reached with a null
  // payload of either kind.
  const auto fits = [](const Value& v) {
    return holdsDimArray(v) || holdsTrialVector(v) || isScalarNumberKind(v.kind);
  };
  // The last condition keeps out pairs the array kernels are not meant for. A vector with a number
  // passes fits twice but holds no array, so the answer is false; a vector with an array, in
  // either order, gives true.
  return fits(x) && fits(y) && (holdsDimArray(x) || holdsDimArray(y));
}

// A number as an operand of the element kernels.
struct NumberOperand {
  // Used as a temporary in a call: NumberOperand(c).value lives until the full expression ends,
  // which covers the kernel's run. A kernel may therefore read it by reference but must not keep
  // its address in the result.
  explicit NumberOperand(double c) { value.setNumber(c); }
  Value value;
};

bool holdsGradientPayload(const Value& v) { return v.kind == kind::gradient && v.payload; }

bool holdsHessianPayload(const Value& v) { return v.kind == kind::hessian && v.payload; }

bool holdsIntervalHessianPayload(const Value& v) {
  return v.kind == kind::intervalHessian && v.payload;
}

bool holdsIntervalGradientPayload(const Value& v) {
  return v.kind == kind::intervalGradient && v.payload;
}

// Serves all the node kinds, with the kind as a parameter. The caller has to cast to the payload
// class that belongs to the same k, because the static_cast after it checks nothing.
bool holdsNodeOf(ValueKind k, const Value& v) { return v.kind == k && v.payload; }
bool holdsMixedHessianPayload(const Value& v) { return v.kind == kind::mixedHessian && v.payload; }

bool holdsIntervalMixedHessianPayload(const Value& v) {
  return v.kind == kind::intervalMixedHessian && v.payload;
}

bool holdsAffinePayload(const Value& v) { return v.kind == kind::affineForm && v.payload; }

// x and y, one of kind k and the other of kind k or a number.
bool pairsWithNumber(ValueKind k, const Value& x, const Value& y) {
  // A number needs no payload to fit, while a Value of kind k does.
  const bool xFits = (x.kind == k && x.payload) || isScalarNumberKind(x.kind);
  const bool yFits = (y.kind == k && y.payload) || isScalarNumberKind(y.kind);
  // Two numbers fit on both sides but are refused here, since neither is of kind k. For k =
  // gradient, a gradient with a number gives true in either order, and a gradient with a Hessian
  // gives false because the Hessian does not fit. The kind is enough in this test, as the payload
  // was checked in xFits and yFits.
  return xFits && yFits && (x.kind == k || y.kind == k);
}

}  // namespace

// Reads the plain double out of the four kinds listed here. On failure value is left as the caller
// set it, so the return value has to be checked before it is used. Kinds whose value is an
// interval end in the error and belong to payloadInterval.
bool payloadValue(const Value& v, double& value) {
  if (holdsGradientPayload(v)) {
    value = gradientOf(v).value;
    return true;
  }
  if (v.kind == kind::hessian && v.payload) {
    value = static_cast<const HessianValue&>(*v.payload).value;
    return true;
  }
  if (holdsNodeOf(kind::adjointNode, v)) {
    value = static_cast<const AdjointNodeValue&>(*v.payload).value;
    return true;
  }
  if (holdsMixedHessianPayload(v)) {
    value = mixedHessianOf(v).value;
    return true;
  }
  return noKernelFor(v);
}

bool payloadInterval(const Value& v, double& lo, double& hi) {
  // Points at the interval inside the operand's payload, so nothing is copied until the bounds are
  // read at the end. It stays null when no branch matches, which is how the failure is recognised
  // below.
  const Interval* value = nullptr;
  if (holdsInterval(v))
    value = &intervalOf(v);
  else if (v.kind == kind::intervalGradient && v.payload)
    value = &static_cast<const IntervalGradientValue&>(*v.payload).value;
  else if (v.kind == kind::intervalHessian && v.payload)
    value = &static_cast<const IntervalHessianValue&>(*v.payload).value;
  else if (holdsNodeOf(kind::intervalAdjointNode, v))
    value = &static_cast<const IntervalAdjointNodeValue&>(*v.payload).value;
  else if (holdsNodeOf(kind::intervalGraphNode, v))
    value = &static_cast<const IntervalGraphNodeValue&>(*v.payload).value;
  else if (holdsIntervalMixedHessianPayload(v))
    value = &intervalMixedHessianOf(v).value;
  // Declared outside the branch below because value may point at it: inside that block it would be
  // gone before lo and hi are read.
  Interval narrowed;
  if (holdsAffinePayload(v)) {
    // An affine form has no stored interval to point at, so its range is computed here and kept in
    // the local.
    narrowed = affineFormOf(v).range(true);
    value = &narrowed;
  }
  // Reached before either output is written, so lo and hi keep the caller's values on failure.
  if (!value) return noKernelFor(v);
  lo = value->lo;
  hi = value->hi;
  return true;
}

// Lends the caller the vector's own storage and copies nothing: samples is valid only while the
// payload lives and keeps its data. There are two ways to fail. A wrong kind records the error,
// whereas an unusable vector returns false with nothing recorded here. Neither writes the outputs.
bool trialSamples(const Value& v, const double*& samples, std::int32_t& count) {
  if (v.kind != kind::trialVector || !v.payload) return noKernelFor(v);
  const auto& vector = static_cast<const VectorValue&>(*v.payload);
  if (!vector.isUsable()) return false;
  // The samples start at element 1 of the storage, and the shift gives the caller an array counted
  // from 0. With a count of 3, samples[0] to samples[2] are data[1] to data[3].
  samples = vector.data.get() + 1;
  count = vector.count;
  return true;
}

// Does no kind check of its own, unlike the arithmetic entry points: both operands go to the
// comparison kernel as they are, and the kernel's answer is returned unchanged.
bool compareTrialVectors(const Value& x, const Value& y, OperatorCode code, Value& result) {
  return vectorComparison(code, x, y, result);
}

// The number is always the right-hand operand. A caller that has it on the left must turn the
// operator round first, since c < x is the same test as x > c.
bool compareTrialVectorWithNumber(const Value& x, double c, OperatorCode code, Value& result) {
  return vectorComparison(code, x, NumberOperand(c).value, result);
}

// Passes the operands on unchecked, in the order given, with the operator code moved to the front
// as the kernel expects it.
bool compareDimArrayPayloads(const Value& x, const Value& y, OperatorCode code, Value& result) {
  return dimArrayComparison(code, x, y, result);
}

// As for vectors, c stands on the right of the operator and is wrapped as a Value, because the
// array kernel takes Values on both sides.
bool compareDimArrayWithNumber(const Value& x, double c, OperatorCode code, Value& result) {
  return dimArrayComparison(code, x, NumberOperand(c).value, result);
}

// Overwrites the payload v already has instead of choosing a new kind for it, so v must come in
// with its payload in place. Dimensioned arrays, linearity nodes and graph nodes have no branch
// here and end in the error. For a trial vector the result is whatever setVectorConstant reports;
// the other supported kinds return true.
bool setPayloadConstant(Value& v, double x) {
  if (holdsTrialVector(v)) return setVectorConstant(v, x);
  if (holdsGradientPayload(v)) {
    gradientOf(v).setConstant(x);
    return true;
  }
  if (holdsIntervalGradientPayload(v)) {
    intervalGradientOf(v).setConstant(x);
    return true;
  }
  if (holdsHessianPayload(v)) {
    hessianOf(v).setConstant(x);
    return true;
  }
  if (holdsIntervalHessianPayload(v)) {
    // The interval Hessian takes its constant as an interval, so the number is first turned into
    // one that holds just x. The interval mixed Hessian below needs the same step, while the
    // interval gradient and the interval nodes take the double directly.
    intervalHessianOf(v).setConstant(Interval::fromScalar(x));
    return true;
  }
  if (holdsNodeOf(kind::adjointNode, v)) {
    static_cast<AdjointNodeValue&>(*v.payload).setConstant(x);
    return true;
  }
  if (holdsNodeOf(kind::intervalAdjointNode, v)) {
    static_cast<IntervalAdjointNodeValue&>(*v.payload).setConstant(x);
    return true;
  }
  if (holdsNodeOf(kind::intervalGraphNode, v)) {
    static_cast<IntervalGraphNodeValue&>(*v.payload).setConstant(x);
    return true;
  }
  if (holdsMixedHessianPayload(v)) {
    mixedHessianOf(v).setConstant(x);
    return true;
  }
  if (holdsIntervalMixedHessianPayload(v)) {
    intervalMixedHessianOf(v).setConstant(Interval::fromScalar(x));
    return true;
  }
  if (holdsAffinePayload(v)) {
    affineFormOf(v).setConstant(x);
    return true;
  }
  // Intervals come last, so the test is turned round: whatever is not an interval by now has no
  // way to take a constant.
  if (!holdsInterval(v)) return noKernelFor(v);
  intervalOf(v).assign(Interval::fromScalar(x));
  return true;
}

// Combines two operands of the same kind. A Value has a single kind, so at most one branch can
// match and their order does not affect the result. A pair of different kinds, such as a gradient
// with a Hessian, falls through all of them; the permitted mixed pairs are handled by
// mixedPayloadArithmetic.
bool payloadArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  if (holdsInterval(x) && holdsInterval(y)) return intervalArithmetic(op, x, y, result);
  if (holdsTrialVector(x) && holdsTrialVector(y)) return vectorArithmetic(op, x, y, result);
  if (holdsDimArray(x) && holdsDimArray(y)) return dimArrayArithmetic(op, x, y, result);
  if (holdsGradientPayload(x) && holdsGradientPayload(y))
    return gradientArithmetic(op, x, y, result);
  if (holdsIntervalGradientPayload(x) && holdsIntervalGradientPayload(y))
    return intervalGradientArithmetic(op, x, y, result);
  if (holdsHessianPayload(x) && holdsHessianPayload(y)) return hessianArithmetic(op, x, y, result);
  if (holdsIntervalHessianPayload(x) && holdsIntervalHessianPayload(y))
    return intervalHessianArithmetic(op, x, y, result);
  if (holdsNodeOf(kind::adjointNode, x) && holdsNodeOf(kind::adjointNode, y))
    return adjointArithmetic(op, x, y, result);
  if (holdsNodeOf(kind::intervalAdjointNode, x) && holdsNodeOf(kind::intervalAdjointNode, y))
    return intervalAdjointArithmetic(op, x, y, result);
  if (holdsNodeOf(kind::intervalGraphNode, x) && holdsNodeOf(kind::intervalGraphNode, y))
    return intervalGraphArithmetic(op, x, y, result);
  if (holdsNodeOf(kind::linearityNode, x) && holdsNodeOf(kind::linearityNode, y))
    return linearityArithmetic(op, x, y, result);
  if (holdsNodeOf(kind::graphNode, x) && holdsNodeOf(kind::graphNode, y))
    return graphArithmetic(op, x, y, result);
  if (holdsMixedHessianPayload(x) && holdsMixedHessianPayload(y))
    return mixedHessianArithmetic(op, x, y, result);
  if (holdsIntervalMixedHessianPayload(x) && holdsIntervalMixedHessianPayload(y))
    return intervalMixedHessianArithmetic(op, x, y, result);
  if (holdsAffinePayload(x) && holdsAffinePayload(y)) return affineArithmetic(op, x, y, result);
  // The error goes to x's context even when y is the operand that does not fit, so without a
  // context in x nothing is recorded.
  return noKernelFor(x);
}

// The number is the left operand. The kernels get c before y, and that order must be kept for
// operations where it matters: 5 - y is not y - 5. The counterpart with the number on the right is
// payloadConstantArithmetic.
bool constantPayloadArithmetic(KernelOperation op, double c, const Value& y,
                               bool /*constantForm*/, Value& result) {
  if (holdsInterval(y)) return constantIntervalArithmetic(op, c, y, result);
  // The vector and array kernels have one arithmetic function for all combinations and tell
  // numbers by the Value's kind, so c is wrapped here. The other kinds have a separate kernel for
  // a number on the left.
  if (holdsTrialVector(y)) return vectorArithmetic(op, NumberOperand(c).value, y, result);
  if (holdsDimArray(y)) return dimArrayArithmetic(op, NumberOperand(c).value, y, result);
  if (holdsGradientPayload(y)) return constantGradientArithmetic(op, c, y, result);
  if (holdsIntervalGradientPayload(y)) return constantIntervalGradientArithmetic(op, c, y, result);
  if (holdsHessianPayload(y)) return constantHessianArithmetic(op, c, y, result);
  if (holdsIntervalHessianPayload(y)) return constantIntervalHessianArithmetic(op, c, y, result);
  if (holdsNodeOf(kind::adjointNode, y)) return constantAdjointArithmetic(op, c, y, result);
  if (holdsNodeOf(kind::intervalAdjointNode, y))
    return constantIntervalAdjointArithmetic(op, c, y, result);
  if (holdsNodeOf(kind::intervalGraphNode, y))
    return constantIntervalGraphArithmetic(op, c, y, result);
  if (holdsNodeOf(kind::linearityNode, y)) return constantLinearityArithmetic(op, c, y, result);
  if (holdsNodeOf(kind::graphNode, y)) return constantGraphArithmetic(op, c, y, result);
  if (holdsMixedHessianPayload(y)) return constantMixedHessianArithmetic(op, c, y, result);
  if (holdsIntervalMixedHessianPayload(y))
    return constantIntervalMixedHessianArithmetic(op, c, y, result);
  if (holdsAffinePayload(y)) return constantAffineArithmetic(op, c, y, result);
  return noKernelFor(y);
}

// The number is the right operand here, and the kernels used are the ones named with Constant
// after the kind. Swapping one for its left-hand counterpart would compile in few cases but would
// reverse the operands' roles, so the two dispatchers should be kept apart.
bool payloadConstantArithmetic(KernelOperation op, const Value& x, double c,
                               bool /*constantForm*/, Value& result) {
  if (holdsInterval(x)) return intervalConstantArithmetic(op, x, c, result);
  if (holdsTrialVector(x)) return vectorArithmetic(op, x, NumberOperand(c).value, result);
  if (holdsDimArray(x)) return dimArrayArithmetic(op, x, NumberOperand(c).value, result);
  if (holdsGradientPayload(x)) return gradientConstantArithmetic(op, x, c, result);
  if (holdsIntervalGradientPayload(x)) return intervalGradientConstantArithmetic(op, x, c, result);
  if (holdsHessianPayload(x)) return hessianConstantArithmetic(op, x, c, result);
  if (holdsIntervalHessianPayload(x)) return intervalHessianConstantArithmetic(op, x, c, result);
  if (holdsNodeOf(kind::adjointNode, x)) return adjointConstantArithmetic(op, x, c, result);
  if (holdsNodeOf(kind::intervalAdjointNode, x))
    return intervalAdjointConstantArithmetic(op, x, c, result);
  if (holdsNodeOf(kind::intervalGraphNode, x))
    return intervalGraphConstantArithmetic(op, x, c, result);
  if (holdsNodeOf(kind::linearityNode, x)) return linearityConstantArithmetic(op, x, c, result);
  if (holdsNodeOf(kind::graphNode, x)) return graphConstantArithmetic(op, x, c, result);
  if (holdsMixedHessianPayload(x)) return mixedHessianConstantArithmetic(op, x, c, result);
  if (holdsIntervalMixedHessianPayload(x))
    return intervalMixedHessianConstantArithmetic(op, x, c, result);
  if (holdsAffinePayload(x)) return affineConstantArithmetic(op, x, c, result);
  return noKernelFor(x);
}

bool payloadNegate(const Value& x, Value& result) {
  // Intervals have no negation kernel of their own: the negated interval is worked out first and
  // storeInterval then puts it into result, its return value being the outcome. Negating [1, 3]
  // means [-3, -1], with the bounds changing places as well as signs.
  if (holdsInterval(x)) return storeInterval(Interval::negate(intervalOf(x)), result);
  if (holdsTrialVector(x)) return vectorNegate(x, result);
  if (holdsDimArray(x)) return dimArrayNegate(x, result);
  if (holdsGradientPayload(x)) return gradientNegate(x, result);
  if (holdsIntervalGradientPayload(x)) return intervalGradientNegate(x, result);
  if (holdsHessianPayload(x)) return hessianNegate(x, result);
  if (holdsIntervalHessianPayload(x)) return intervalHessianNegate(x, result);
  if (holdsNodeOf(kind::adjointNode, x)) return adjointNegate(x, result);
  if (holdsNodeOf(kind::intervalAdjointNode, x)) return intervalAdjointNegate(x, result);
  if (holdsNodeOf(kind::intervalGraphNode, x)) return intervalGraphNegate(x, result);
  if (holdsNodeOf(kind::linearityNode, x)) return linearityNegate(x, result);
  if (holdsNodeOf(kind::graphNode, x)) return graphNegate(x, result);
  if (holdsMixedHessianPayload(x)) return mixedHessianNegate(x, result);
  if (holdsIntervalMixedHessianPayload(x)) return intervalMixedHessianNegate(x, result);
  if (holdsAffinePayload(x)) return affineNegate(x, result);
  return noKernelFor(x);
}

// Takes the pairs of unequal kinds that some kernel can combine: an interval mixed Hessian with an
// interval, and a dimensioned array with a trial vector or a number. Everything else, an interval
// with a gradient for instance, is an error recorded in x's context.
bool mixedPayloadArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  // Both orders are accepted, and x and y are passed on unswapped, so the kernel can still tell
  // the left operand from the right.
  if ((holdsIntervalMixedHessianPayload(x) && holdsInterval(y)) ||
      (holdsInterval(x) && holdsIntervalMixedHessianPayload(y)))
    return intervalMixedHessianWithInterval(op, x, y, result);
  // This test also accepts two arrays, so such a pair gives the same kernel call here as in
  // payloadArithmetic.
  if (pairsWithDimArray(x, y)) return dimArrayArithmetic(op, x, y, result);
  return noKernelFor(x);
}

// --- Elementary functions -----------------------------------------------------

bool payloadFunction(ElementaryFunction f, const Value& x, Value& result) {
  if (holdsInterval(x)) return intervalFunction(f, x, result);
  if (holdsTrialVector(x)) return vectorFunction(f, x, result);
  if (holdsDimArray(x)) return dimArrayFunction(f, x, result);
  if (holdsGradientPayload(x)) return gradientFunction(f, x, result);
  if (holdsIntervalGradientPayload(x)) return intervalGradientFunction(f, x, result);
  if (holdsHessianPayload(x)) return hessianFunction(f, x, result);
  if (holdsIntervalHessianPayload(x)) return intervalHessianFunction(f, x, result);
  if (holdsNodeOf(kind::adjointNode, x)) return adjointFunction(f, x, result);
  if (holdsNodeOf(kind::intervalAdjointNode, x)) return intervalAdjointFunction(f, x, result);
  if (holdsNodeOf(kind::intervalGraphNode, x)) return intervalGraphFunction(f, x, result);
  if (holdsNodeOf(kind::linearityNode, x)) return linearityFunction(f, x, result);
  if (holdsNodeOf(kind::graphNode, x)) return graphFunction(f, x, result);
  if (holdsMixedHessianPayload(x)) return mixedHessianFunction(f, x, result);
  if (holdsIntervalMixedHessianPayload(x)) return intervalMixedHessianFunction(f, x, result);
  if (holdsAffinePayload(x)) return affineFunction(f, x, result);
  return noKernelFor(x);
}

// Unlike the arithmetic, one entry point covers payload with payload, payload with number and
// number with payload: each kernel receives both Values and sorts them out itself. Linearity
// nodes, graph nodes and both kinds of mixed Hessian have no branch and end in the error.
bool payloadExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  const bool xFits = holdsInterval(x) || isScalarNumberKind(x.kind);
  const bool yFits = holdsInterval(y) || isScalarNumberKind(y.kind);
  // At least one side has to be an interval, as two numbers would pass the first two conditions as
  // well.
  if (xFits && yFits && (holdsInterval(x) || holdsInterval(y)))
    return intervalExtreme(larger, x, y, result);
  // A vector paired with an array is not taken here, because the array is neither a vector nor a
  // number; it goes on to the next test, which accepts it.
  if (pairsWithNumber(kind::trialVector, x, y)) return vectorExtreme(larger, x, y, result);
  if (pairsWithDimArray(x, y)) return dimArrayExtreme(larger, x, y, result);
  if (pairsWithNumber(kind::gradient, x, y)) return gradientExtreme(larger, x, y, result);
  if (pairsWithNumber(kind::intervalGradient, x, y))
    return intervalGradientExtreme(larger, x, y, result);
  if (pairsWithNumber(kind::hessian, x, y)) return hessianExtreme(larger, x, y, result);
  if (pairsWithNumber(kind::intervalHessian, x, y))
    return intervalHessianExtreme(larger, x, y, result);
  if (pairsWithNumber(kind::adjointNode, x, y)) return adjointExtreme(larger, x, y, result);
  if (pairsWithNumber(kind::intervalAdjointNode, x, y))
    return intervalAdjointExtreme(larger, x, y, result);
  if (pairsWithNumber(kind::intervalGraphNode, x, y))
    return intervalGraphExtreme(larger, x, y, result);
  if (pairsWithNumber(kind::affineForm, x, y)) return affineExtreme(larger, x, y, result);
  // When x is an interval, y is what kept the pair from matching, so the error is recorded in y's
  // context. In all other cases x's context is used: a gradient x with a Hessian y reports through
  // x.
  return noKernelFor(holdsInterval(x) ? y : x);
}

// Base x and exponent y must be of the same kind. The order matters throughout, since 2 to the
// power 3 is 8 and 3 to the power 2 is 9. An exponent that is a plain number belongs to
// payloadPowerConstant or payloadPowerInteger instead.
bool payloadPower(const Value& x, const Value& y, Value& result) {
  // Intervals are raised by a static function that yields the interval itself, so storing it in
  // result is a separate step whose success is the return value.
  if (holdsInterval(x) && holdsInterval(y))
    return storeInterval(Interval::pow(intervalOf(x), intervalOf(y)), result);
  if (holdsTrialVector(x) && holdsTrialVector(y)) return vectorPower(x, y, result);
  if (holdsDimArray(x) && holdsDimArray(y)) return dimArrayPower(x, y, result);
  if (holdsGradientPayload(x) && holdsGradientPayload(y)) return gradientPower(x, y, result);
  if (holdsIntervalGradientPayload(x) && holdsIntervalGradientPayload(y))
    return intervalGradientPower(x, y, result);
  if (holdsHessianPayload(x) && holdsHessianPayload(y)) return hessianPower(x, y, result);
  if (holdsIntervalHessianPayload(x) && holdsIntervalHessianPayload(y))
    return intervalHessianPower(x, y, result);
  if (holdsNodeOf(kind::adjointNode, x) && holdsNodeOf(kind::adjointNode, y))
    return adjointPower(x, y, result);
  if (holdsNodeOf(kind::intervalAdjointNode, x) && holdsNodeOf(kind::intervalAdjointNode, y))
    return intervalAdjointPower(x, y, result);
  if (holdsNodeOf(kind::intervalGraphNode, x) && holdsNodeOf(kind::intervalGraphNode, y))
    return intervalGraphPower(x, y, result);
  if (holdsNodeOf(kind::linearityNode, x) && holdsNodeOf(kind::linearityNode, y))
    return linearityPower(x, y, result);
  if (holdsNodeOf(kind::graphNode, x) && holdsNodeOf(kind::graphNode, y))
    return graphPower(x, y, result);
  if (holdsMixedHessianPayload(x) && holdsMixedHessianPayload(y))
    return mixedHessianPower(x, y, result);
  if (holdsIntervalMixedHessianPayload(x) && holdsIntervalMixedHessianPayload(y))
    return intervalMixedHessianPower(x, y, result);
  if (holdsAffinePayload(x) && holdsAffinePayload(y)) return affinePower(x, y, result);
  return noKernelFor(x);
}

// The number is the base and the payload the exponent, the reverse of payloadPowerConstant. Both
// take a double and a Value, so mixing them up changes the meaning: with c = 2 and y near 3 this
// gives about 8, the other about 9.
bool constantPayloadPower(double c, const Value& y, Value& result) {
  if (holdsInterval(y)) return storeInterval(Interval::scalarPow(c, intervalOf(y)), result);
  if (holdsTrialVector(y)) return vectorPower(NumberOperand(c).value, y, result);
  if (holdsDimArray(y)) return dimArrayPower(NumberOperand(c).value, y, result);
  if (holdsGradientPayload(y)) return constantGradientPower(c, y, result);
  if (holdsIntervalGradientPayload(y)) return constantIntervalGradientPower(c, y, result);
  if (holdsHessianPayload(y)) return constantHessianPower(c, y, result);
  if (holdsIntervalHessianPayload(y)) return constantIntervalHessianPower(c, y, result);
  if (holdsNodeOf(kind::adjointNode, y)) return constantAdjointPower(c, y, result);
  if (holdsNodeOf(kind::intervalAdjointNode, y)) return constantIntervalAdjointPower(c, y, result);
  if (holdsNodeOf(kind::intervalGraphNode, y)) return constantIntervalGraphPower(c, y, result);
  if (holdsNodeOf(kind::linearityNode, y)) return constantLinearityPower(c, y, result);
  if (holdsNodeOf(kind::graphNode, y)) return constantGraphPower(c, y, result);
  if (holdsMixedHessianPayload(y)) return constantMixedHessianPower(c, y, result);
  if (holdsIntervalMixedHessianPayload(y)) return constantIntervalMixedHessianPower(c, y, result);
  if (holdsAffinePayload(y)) return constantAffinePower(c, y, result);
  return noKernelFor(y);
}

// The exponent is a plain double. An exponent known to be an integer has its own entry point,
// which reaches different kernels for several kinds.
bool payloadPowerConstant(const Value& x, double p, Value& result) {
  if (holdsInterval(x)) return storeInterval(Interval::powScalar(intervalOf(x), p), result);
  if (holdsTrialVector(x)) return vectorPower(x, NumberOperand(p).value, result);
  if (holdsDimArray(x)) return dimArrayPower(x, NumberOperand(p).value, result);
  if (holdsGradientPayload(x)) return gradientPowerConstant(x, p, result);
  if (holdsIntervalGradientPayload(x)) return intervalGradientPowerConstant(x, p, result);
  if (holdsHessianPayload(x)) return hessianPowerConstant(x, p, result);
  if (holdsIntervalHessianPayload(x)) return intervalHessianPowerConstant(x, p, result);
  if (holdsNodeOf(kind::adjointNode, x)) return adjointPowerConstant(x, p, result);
  if (holdsNodeOf(kind::intervalAdjointNode, x)) return intervalAdjointPowerConstant(x, p, result);
  if (holdsNodeOf(kind::intervalGraphNode, x)) return intervalGraphPowerConstant(x, p, result);
  if (holdsNodeOf(kind::linearityNode, x)) return linearityPowerConstant(x, p, result);
  if (holdsNodeOf(kind::graphNode, x)) return graphPowerConstant(x, p, result);
  if (holdsMixedHessianPayload(x)) return mixedHessianPowerConstant(x, p, result);
  if (holdsIntervalMixedHessianPayload(x)) return intervalMixedHessianPowerConstant(x, p, result);
  if (holdsAffinePayload(x)) return affinePowerConstant(x, p, result);
  return noKernelFor(x);
}

// Kinds with an integer kernel get n as it is; the others pass it to the kernel for constant
// exponents that payloadPowerConstant calls with a double. Trial vectors and dimensioned arrays
// have no branch here, so a caller must use payloadPowerConstant for them or get the error.
bool payloadPowerInteger(const Value& x, std::int32_t n, Value& result) {
  // An integer exponent is worth a function of its own for intervals, since it is defined for
  // bases below zero where a real exponent in general is not: the square of [-2, 3] is [0, 9].
  if (holdsInterval(x)) return storeInterval(Interval::powInt(intervalOf(x), n), result);
  // No separate integer kernel is called for gradients. Every 32-bit integer is exactly
  // representable as a double, so nothing is lost if n is widened on the way.
  if (holdsGradientPayload(x)) return gradientPowerConstant(x, n, result);
  if (holdsIntervalGradientPayload(x)) return intervalGradientPowerInteger(x, n, result);
  if (holdsHessianPayload(x)) return hessianPowerConstant(x, n, result);
  if (holdsIntervalHessianPayload(x)) return intervalHessianPowerInteger(x, n, result);
  if (holdsNodeOf(kind::adjointNode, x)) return adjointPowerConstant(x, n, result);
  if (holdsNodeOf(kind::intervalAdjointNode, x)) return intervalAdjointPowerInteger(x, n, result);
  if (holdsNodeOf(kind::intervalGraphNode, x)) return intervalGraphPowerInteger(x, n, result);
  if (holdsNodeOf(kind::linearityNode, x)) return linearityPowerConstant(x, n, result);
  if (holdsNodeOf(kind::graphNode, x)) return graphPowerInteger(x, n, result);
  if (holdsMixedHessianPayload(x)) return mixedHessianPowerConstant(x, n, result);
  if (holdsIntervalMixedHessianPayload(x)) return intervalMixedHessianPowerInteger(x, n, result);
  if (holdsAffinePayload(x)) return affinePowerInteger(x, n, result);
  return noKernelFor(x);
}

// The power counterpart of mixedPayloadArithmetic, with the same admissible pairs. x is the base
// and y the exponent, whichever of them is the interval or the array.
bool mixedPayloadPower(const Value& x, const Value& y, Value& result) {
  // Either operand may be the interval; the kernel gets them in base, exponent order and has to
  // find out from the kinds which is which.
  if ((holdsIntervalMixedHessianPayload(x) && holdsInterval(y)) ||
      (holdsInterval(x) && holdsIntervalMixedHessianPayload(y)))
    return intervalMixedHessianIntervalPower(x, y, result);
  if (pairsWithDimArray(x, y)) return dimArrayPower(x, y, result);
  return noKernelFor(x);
}

// Accepts a graph node on either side or on both, with a number allowed as the other operand. No
// other payload kind has a sign power here, and a failure is recorded in x's context even if p is
// the operand that does not fit.
bool graphNodeSignPower(const Value& x, const Value& p, Value& result) {
  const bool xFits = holdsNodeOf(kind::graphNode, x) || isScalarNumberKind(x.kind);
  const bool pFits = holdsNodeOf(kind::graphNode, p) || isScalarNumberKind(p.kind);
  // The kind alone suffices in the last condition because xFits and pFits have already required a
  // payload of every graph node. Without that condition two plain numbers would reach the kernel.
  if (xFits && pFits && (x.kind == kind::graphNode || p.kind == kind::graphNode))
    return graphSignPower(x, p, result);
  return noKernelFor(x);
}

// Only intervals and interval gradients can be rounded through this entry point. The argument and
// the mode are handed on unread, so any limits on them are the kernels' affair.
bool intervalRounding(RoundingFunction f, const Value& x, double argument, double mode,
                      Value& result) {
  if (holdsInterval(x)) return intervalRoundingKernel(f, x, argument, mode, result);
  if (holdsIntervalGradientPayload(x))
    return intervalGradientRounding(f, x, argument, mode, result);
  return noKernelFor(x);
}

// The rule is a plain function pointer and cannot carry captured state, so a value it needs
// besides the element has to travel in argument. Only the two kinds with elements to map are
// accepted; a plain number or an interval ends in the error.
bool mapPayloadElements(const Value& x, double (*rule)(double, double), double argument,
                        Value& result) {
  if (holdsTrialVector(x)) return mapVectorElements(x, rule, argument, result);
  if (holdsDimArray(x)) return mapDimArrayElements(x, rule, argument, result);
  return noKernelFor(x);
}

}  // namespace kelvo
