#pragma once
// The operations of the trial-vector, dimensioned, derivative and interval
// payloads (kinds 5 to 17, 19 and 23) that the runtime reaches by a Value's
// kind: the value parts the comparisons read, the element-wise comparisons,
// the constants and the arithmetic kernels of the runtime operators. Each
// entry point hands the work to the payload class of the Value's kind;
// results are written into the given result Value with the Value::assign
// overload of that class. All of them record their failures in the
// operand's context and return false.

#include "kelvomod/runtime/OperatorCode.h"

#include <cstdint>

namespace kelvo {

class Value;

// The value part of a gradient, adjoint node, mixed Hessian or Hessian
// (kinds 7 to 10).
bool payloadValue(const Value& v, double& value);

// The interval value part [lo, hi] of kinds 11 to 16; for an affine form
// (kind 17) its enclosure, intersected with its stored interval when the
// context keeps enclosures.
bool payloadInterval(const Value& v, double& lo, double& hi);

// The samples of a trial vector (kind 5): samples[0 .. count - 1] are its
// positions 1..count.
bool trialSamples(const Value& v, const double*& samples, std::int32_t& count);

// 1 where x[i] (code) y[i] holds and 0 elsewhere, for two trial vectors, or
// for a trial vector x and the number c; code is 28 to 33.
bool compareTrialVectors(const Value& x, const Value& y, OperatorCode code, Value& result);
bool compareTrialVectorWithNumber(const Value& x, double c, OperatorCode code, Value& result);

// The same for two dimensioned arrays (combined over the union of their
// dimensions), either of which may instead be a trial vector taken over the
// model's trial dimension; and for a dimensioned array x and the number c.
bool compareDimArrayPayloads(const Value& x, const Value& y, OperatorCode code, Value& result);
bool compareDimArrayWithNumber(const Value& x, double c, OperatorCode code, Value& result);

// The payload of v (already sized, or copied from the Value it imitates)
// becomes the constant x: value x (the interval [x, x]), every derivative
// or coefficient 0.
bool setPayloadConstant(Value& v, double x);

// The arithmetic of the kernels.
enum class KernelOperation { product, difference, sum, quotient };

// Payload (code) payload for two Values of the same kernel kind: the class's
// mul, sub, add or div.
bool payloadArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);

// The constant c (op) the payload y: scalarMul, scalarSub, scalarAdd or
// scalarDiv. constantForm tells that an operator's constant form called, for
// which the linearity nodes (kind 19) take their entry kernels of the
// product and the quotient.
bool constantPayloadArithmetic(KernelOperation op, double c, const Value& y, bool constantForm,
                               Value& result);

// The payload x (op) the constant c: mulScalar, subScalar, addScalar or
// divScalar.
bool payloadConstantArithmetic(KernelOperation op, const Value& x, double c, bool constantForm,
                               Value& result);

// The unary minus of a payload.
bool payloadNegate(const Value& x, Value& result);

// The pairs of different kernel kinds: an interval with an interval mixed
// Hessian (kinds 15 and 13, either order) and a dimensioned array with a
// trial vector (kinds 6 and 5, either order). The left operand stays the
// left operand of the arithmetic.
bool mixedPayloadArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result);

// The opening operation of the worksheet functions that take an argument
// list in evaluation mode 21: the union of the dependency sets of
// args[0 .. count - 1] in the calling thread's scratch Value; countFlag
// raises the model's count of non-smooth operations. False, and nothing
// written, in every other mode.
bool unionDependenciesOfArgs(std::int32_t count, const Value* args, bool countFlag);

}  // namespace kelvo
