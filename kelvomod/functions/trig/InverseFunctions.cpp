// The inverse functions built from ATAN, LN, SQRT and the square: ACOT,
// ASINH, ACOSH, ATANH and ACOTH. A plain number takes the math library's
// own routine, which neither overflows inside the formula (ACOSH(1E+300))
// nor loses the relative precision near 0 (ATANH(1E-20), ACOT(1E+20)); the
// other kinds go through the formula, so that every kind the routines and
// operators take flows through. Those whose own checks read the argument's
// number take a text argument by converting it first, so that a text gives
// the same result as the number it holds.
#include "kelvomod/functions/frame/DomainCheck.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/frame/TextArgument.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/functions/trig/TrigFunctions.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

constexpr double kHalfPi = 1.5707963267948966;

Value* withConvertedText(FunctionCall& call, const Value& x, Value* (*f)(Value*, Value*)) {
  return applyToConvertedText(call, x, [f](Value& v) { return f(nullptr, &v); });
}

// LN(x + SQRT(square(x) + c)).
Value* lnOfRootSum(FunctionCall& call, Value* x, double c) {
  Intermediate square(call.context, *squareValue(nullptr, x));
  Intermediate shifted(call.context, add(square, c));
  Intermediate root(call.context, *fnSQRT(nullptr, &shifted));
  Intermediate sum(call.context, add(*x, root));
  return call.copyOf(*fnLN(nullptr, &sum));
}

// LN(numerator / denominator) / 2.
Value* halfLnOfRatio(FunctionCall& call, const Value& numerator, const Value& denominator) {
  Intermediate ratio(call.context, divide(numerator, denominator));
  Intermediate ln(call.context, *fnLN(nullptr, &ratio));
  return call.copyOf(divide(ln, 2.0));
}

// The angle in (0, pi) whose cotangent is x.
double inverseCotangent(double x) {
  if (x == 0) return kHalfPi;
  const double angle = std::atan(1 / x);
  return x > 0 ? angle : kPi + angle;
}

}  // namespace

Value* fnACOT(Value* /*result*/, Value* a0) {
  FunctionCall call(*a0);
  if (Value* r = withConvertedText(call, *a0, fnACOT)) return r;
  if (isScalarNumberKind(a0->kind)) return call.number(inverseCotangent(a0->number));
  Intermediate angle(call.context, *fnATAN(nullptr, a0));
  return call.copyOf(subtract(kHalfPi, angle));
}

Value* fnASINH(Value* /*result*/, Value* a0) {
  FunctionCall call(*a0);
  if (Value* r = withConvertedText(call, *a0, fnASINH)) return r;
  if (isScalarNumberKind(a0->kind)) return call.number(inverseHyperbolicSine(a0->number));
  return lnOfRootSum(call, a0, 1);
}

Value* fnACOSH(Value* /*result*/, Value* a0) {
  FunctionCall call(*a0);
  if (Value* r = withConvertedText(call, *a0, fnACOSH)) return r;
  if (Value* r = refuseOutsideDomain(call, *a0, Domain{{relation::less, 1}, {}})) return r;
  if (isScalarNumberKind(a0->kind)) return call.number(std::acosh(a0->number));
  return lnOfRootSum(call, a0, -1);
}

Value* fnATANH(Value* /*result*/, Value* a0) {
  FunctionCall call(*a0);
  if (Value* r = withConvertedText(call, *a0, fnATANH)) return r;
  const Domain openUnit{{relation::lessEqual, -1}, {relation::greaterEqual, 1}};
  if (Value* r = refuseOutsideDomain(call, *a0, openUnit)) return r;
  if (isScalarNumberKind(a0->kind)) return call.number(std::atanh(a0->number));
  Intermediate up(call.context, add(1.0, *a0));
  Intermediate down(call.context, subtract(1.0, *a0));
  return halfLnOfRatio(call, up, down);
}

Value* fnACOTH(Value* /*result*/, Value* a0) {
  FunctionCall call(*a0);
  if (Value* r = withConvertedText(call, *a0, fnACOTH)) return r;
  if (isScalarNumberKind(a0->kind)) {
    const double x = a0->number;
    if (std::fabs(x) <= 1) return call.error(errorvalue::num);
    return call.number(std::atanh(1 / x));
  }
  Intermediate up(call.context, add(*a0, 1.0));
  Intermediate down(call.context, subtract(*a0, 1.0));
  return halfLnOfRatio(call, up, down);
}

}  // namespace kelvo
