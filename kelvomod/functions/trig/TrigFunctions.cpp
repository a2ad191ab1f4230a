// The nine functions with kernels of their own, the reciprocal functions
// and the angle conversions.
#include "kelvomod/functions/trig/TrigFunctions.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/frame/UnaryFunction.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/runtime/NumericConstants.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

void periodic(const Value& x, Value& r, double (*f)(double)) {
  const double v = x.number;
  // NaN needs its own test, as a >= comparison with NaN is false and the limit test would let it
  // through to f; an infinity is caught by the limit test.
  if (std::isnan(v) || std::fabs(v) >= TRIG_ARG_LIMIT)
    r.setError(errorvalue::num);
  else
    r.setNumber(f(v));
}

// Graph nodes of SINH and COSH: (EXP(x) - EXP(-x)) / 2 and (EXP(x) +
// EXP(-x)) / 2, so that the graph records each step.
Value* fromExponentials(FunctionCall& call, const Value& x, bool sum) {
  Value* xp = const_cast<Value*>(&x);
  // Each step's result goes into an Intermediate before the next call, because the fn routines
  // normally return the thread's scratch Value, which the next call can use again.
  Intermediate up(call.context, *fnEXP(nullptr, xp));
  Intermediate minusX(call.context, x.negate());
  Intermediate down(call.context, *fnEXP(nullptr, &minusX));
  // For x = 1 the two exponentials are about 2.71828 and 0.36788: half their sum is 1.54308
  // (COSH), half their difference 1.17520 (SINH).
  Intermediate combined(call.context, sum ? add(up, down) : subtract(up, down));
  return call.copyOf(divide(combined, 2.0));
}

// ASIN and ACOS: -1 <= x <= 1 for numbers; the kinds that carry
// derivatives refuse the end points, where the derivative is infinite.
constexpr Domain kUnitInterval{{relation::lessEqual, -1}, {relation::greaterEqual, 1}, true};

// The inner lambda picks the double overload of std::sin and, having no capture, converts to the
// plain function pointer that periodic takes.
const UnaryFunction kSin{L"SIN", ElementaryFunction::sin, [](const Value& x, Value& r) {
                           periodic(x, r, [](double v) { return std::sin(v); });
                         }};
const UnaryFunction kCos{L"COS", ElementaryFunction::cos, [](const Value& x, Value& r) {
                           periodic(x, r, [](double v) { return std::cos(v); });
                         }};
const UnaryFunction kTan{L"TAN", ElementaryFunction::tan, [](const Value& x, Value& r) {
                           periodic(x, r, [](double v) { return std::tan(v); });
                         }};
// The number kernel makes no range test, and std::asin gives NaN outside -1 to 1; the range is
// stated by kUnitInterval in the same record.
const UnaryFunction kAsin{L"ASIN",
                          ElementaryFunction::asin,
                          [](const Value& x, Value& r) { r.setNumber(std::asin(x.number)); },
                          Dependence::nonLinear,
                          kUnitInterval,
                          true};
const UnaryFunction kAcos{L"ACOS",
                          ElementaryFunction::acos,
                          [](const Value& x, Value& r) { r.setNumber(std::acos(x.number)); },
                          Dependence::nonLinear,
                          kUnitInterval,
                          true};
const UnaryFunction kAtan{L"ATAN",
                          ElementaryFunction::atan,
                          [](const Value& x, Value& r) { r.setNumber(std::atan(x.number)); },
                          Dependence::nonLinear,
                          Domain{},
                          true};
// The number kernel uses std::sinh and not the exponentials, which cancel near 0: for 1E-20 both
// round to 1 and their difference is 0, while std::sinh returns 1E-20. The last member supplies
// the exponential form, with false choosing the difference.
const UnaryFunction kSinh{
    L"SINH",
    ElementaryFunction::sinh,
    [](const Value& x, Value& r) { r.setNumber(std::sinh(x.number)); },
    Dependence::nonLinear,
    Domain{},
    false,
    [](FunctionCall& call, const Value& x) { return fromExponentials(call, x, false); }};
const UnaryFunction kCosh{
    L"COSH",
    ElementaryFunction::cosh,
    [](const Value& x, Value& r) { r.setNumber(std::cosh(x.number)); },
    Dependence::nonLinear,
    Domain{},
    false,
    [](FunctionCall& call, const Value& x) { return fromExponentials(call, x, true); }};
const UnaryFunction kTanh{L"TANH", ElementaryFunction::tanh,
                          [](const Value& x, Value& r) { r.setNumber(std::tanh(x.number)); }};

// 1 / f(x).
Value* reciprocal(Value* x, Value* (*f)(Value*, Value*)) {
  FunctionCall call(*x);
  // The quotient goes through the runtime operator, so no zero test is made here: CSC(0) reaches
  // divide as 1 / 0. copyOf takes the quotient while the Intermediate still exists.
  Intermediate value(call.context, *f(nullptr, x));
  return call.copyOf(divide(1.0, value));
}

Value* scaled(const Value& x, double factor) {
  FunctionCall call(x);
  return call.copyOf(multiply(x, factor));
}

}  // namespace

Value* fnSIN(Value* /*result*/, Value* a0) { return applyUnary(kSin, *a0); }
Value* fnCOS(Value* /*result*/, Value* a0) { return applyUnary(kCos, *a0); }
Value* fnTAN(Value* /*result*/, Value* a0) { return applyUnary(kTan, *a0); }
Value* fnASIN(Value* /*result*/, Value* a0) { return applyUnary(kAsin, *a0); }
Value* fnACOS(Value* /*result*/, Value* a0) { return applyUnary(kAcos, *a0); }
Value* fnATAN(Value* /*result*/, Value* a0) { return applyUnary(kAtan, *a0); }
Value* fnSINH(Value* /*result*/, Value* a0) { return applyUnary(kSinh, *a0); }
Value* fnCOSH(Value* /*result*/, Value* a0) { return applyUnary(kCosh, *a0); }
Value* fnTANH(Value* /*result*/, Value* a0) { return applyUnary(kTanh, *a0); }

// No double equals pi / 2 exactly, so SEC(1.5707963267948966) divides by about 6.12E-17 and gives
// about 1.63E+16 instead of dividing by zero.
Value* fnSEC(Value* /*result*/, Value* a0) { return reciprocal(a0, fnCOS); }
Value* fnCSC(Value* /*result*/, Value* a0) { return reciprocal(a0, fnSIN); }
Value* fnCOT(Value* /*result*/, Value* a0) { return reciprocal(a0, fnTAN); }
Value* fnSECH(Value* /*result*/, Value* a0) { return reciprocal(a0, fnCOSH); }
Value* fnCSCH(Value* /*result*/, Value* a0) { return reciprocal(a0, fnSINH); }
Value* fnCOTH(Value* /*result*/, Value* a0) { return reciprocal(a0, fnTANH); }

// The factor here is 180 / pi and the one of RADIANS is pi / 180, so DEGREES(pi / 2) gives about
// 90 and RADIANS(90) about 1.5708.
Value* fnDEGREES(Value* /*result*/, Value* a0) { return scaled(*a0, 57.29577951308232); }
Value* fnRADIANS(Value* /*result*/, Value* a0) { return scaled(*a0, 0.017453292519943295); }

// There is no argument to take the context from, so the caller passes it in.
Value* fnPI(Value* /*result*/, Context* ctx) {
  FunctionCall call(ctx);
  return call.number(kPi);
}

}  // namespace kelvo
