#pragma once
// The kernels of the worksheet's elementary functions for the payload kinds
// (trial vectors, dimensioned arrays, derivatives, intervals, affine forms,
// linearity nodes and graph nodes: kinds 5 to 17, 19 and 23). Each entry
// point hands the work to the payload class of its operand's kind and
// writes the new payload into result with that class's Value::assign
// overload. All of them record their failures in the operand's context and
// return false.

#include <cstdint>

namespace kelvo {

class Value;

// The one-argument functions that have a kernel per payload kind.
enum class ElementaryFunction {
  abs,
  sign,
  acos,
  asin,
  atan,
  cos,
  sin,
  tan,
  cosh,
  sinh,
  tanh,
  exp,
  ln,
  sqrt,
  square,
  log10,     // graph nodes only
  log2,      // graph nodes only
  logistic,  // graph nodes only: 1 / (1 + exp(x))
};

// f of the payload of x; kinds 5 and 6 element by element.
bool payloadFunction(ElementaryFunction f, const Value& x, Value& result);

// The larger (or smaller) of x and y, where one is a payload and the other
// a payload of the same kind or a number.
bool payloadExtreme(bool larger, const Value& x, const Value& y, Value& result);

// x ^ y for two Values of the same payload kind (the class's pow).
bool payloadPower(const Value& x, const Value& y, Value& result);
// The number c raised to the payload y (the class's scalarPow).
bool constantPayloadPower(double c, const Value& y, Value& result);
// The payload x raised to the number p (the class's powScalar).
bool payloadPowerConstant(const Value& x, double p, Value& result);
// The interval-like payload x (kinds 11 to 17) or graph node raised to the
// whole number n (the class's powInt).
bool payloadPowerInteger(const Value& x, std::int32_t n, Value& result);
// The pairs of different payload kinds that have power kernels: an interval
// mixed Hessian with an interval (kinds 13 and 15, either order) and a
// dimensioned array with a trial vector (kinds 6 and 5, either order).
bool mixedPayloadPower(const Value& x, const Value& y, Value& result);

// sign(x) * |x|^p where x, p or both are graph nodes (kind 23) and the other
// is a scalar.
bool graphNodeSignPower(const Value& x, const Value& p, Value& result);

// Affine enclosures (kind 17) of c * (exp(a x) + b), of ln(x / (1 - x)) and
// of a + b x + c x^2 + d x^3.
bool affineGeneralisedExp(const Value& x, double a, double b, double c, Value& result);
bool affineLogOdds(const Value& x, Value& result);
bool affineCubic(const Value& x, double a, double b, double c, double d, Value& result);

// The rounding functions that intervals (kind 15) and interval gradients
// (kind 11) have kernels for: each bound rounded by the function's scalar
// rule.
enum class RoundingFunction {
  round,
  roundUp,
  roundDown,
  ceiling,
  ceilingMath,
  ceilingPrecise,
  floor,
  floorMath,
  floorPrecise,
};

// The rounding kernel with the function's second argument (digits or
// significance) and, for the .MATH forms, the mode.
bool intervalRounding(RoundingFunction f, const Value& x, double argument, double mode,
                      Value& result);

// A copy of the trial vector or dimensioned array x (kinds 5 and 6) whose
// every element e became rule(e, argument).
bool mapPayloadElements(const Value& x, double (*rule)(double, double), double argument,
                        Value& result);

}  // namespace kelvo
