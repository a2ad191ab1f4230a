#include "kelvomod/functions/math/PowerFunctions.h"

#include "kelvomod/functions/frame/DomainCheck.h"
#include "kelvomod/functions/frame/EngineCheck.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/Intermediate.h"
#include "kelvomod/functions/frame/ScalarResult.h"
#include "kelvomod/functions/frame/TextArgument.h"
#include "kelvomod/functions/frame/UnaryFunction.h"
#include "kelvomod/runtime/OperatorFrame.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

using operators::isKernelKind;

constexpr const wchar_t* kPowerName = L"POWER";
constexpr const wchar_t* kPowerEngineName = L"x^y";
constexpr double kLn10 = 2.302585092994046;

const UnaryFunction kExp{L"EXP", ElementaryFunction::exp,
                         [](const Value& x, Value& r) { r.setNumber(std::exp(x.number)); }};

const UnaryFunction kLn{L"LN", ElementaryFunction::ln,
                        [](const Value& x, Value& r) { r.setNumber(std::log(x.number)); },
                        Dependence::nonLinear, Domain{{relation::lessEqual, 0}, {}}};

const UnaryFunction kSqrt{L"SQRT", ElementaryFunction::sqrt,
                          [](const Value& x, Value& r) { r.setNumber(std::sqrt(x.number)); },
                          Dependence::nonLinear, Domain{{relation::less, 0}, {}}};

// The square keeps an integer an integer (an empty or boolean argument
// gives a number) and has no name: the square of a linear dependence is
// quadratic, with no diagnostic.
const UnaryFunction kSquare{
    nullptr, ElementaryFunction::square,
    [](const Value& x, Value& r) { setScalarOfKind(r, x.kind, x.number * x.number); },
    Dependence::quadratic};

Value* log10Of(const Value& x) {
  FunctionCall call(x);
  if (x.kind == kind::graphNode)
    return call.produced(payloadFunction(ElementaryFunction::log10, x, call.scratch));
  // A positive number takes the library's decimal logarithm, which is exact
  // at the powers of ten (ln x / ln 10 gives 2.9999999999999996 for 1000);
  // a text is read first, so that it gives what its number gives.
  if (isScalarNumberKind(x.kind) && x.number > 0) return call.number(std::log10(x.number));
  if (Value* r = applyToConvertedText(call, x, [](const Value& v) { return log10Of(v); })) return r;
  // Everything else through LN, which refuses and passes errors.
  Intermediate ln(call.context, *applyUnary(kLn, x));
  return call.copyOf(divide(ln, kLn10));
}

bool isScalarEqualTo(const Value& v, double c) {
  return isScalarNumberKind(v.kind) && v.number == c;
}

// The whole number an exponent of kind 0 to 3 holds.
std::int32_t wholeExponent(double e) {
  return static_cast<std::int32_t>(std::clamp(std::trunc(e), -2147483648.0, 2147483647.0));
}

// Whether an exponent is a whole number that the integer power can take.
bool isWholeExponent(double e) {
  return std::trunc(e) == e && e >= -2147483648.0 && e <= 2147483647.0;
}

// The pairs of different payload kinds with power kernels of their own.
bool isMixedPair(ValueKind a, ValueKind b) {
  return (a == kind::intervalMixedHessian && b == kind::interval) ||
         (a == kind::interval && b == kind::intervalMixedHessian) ||
         (a == kind::dimArray && b == kind::trialVector) ||
         (a == kind::trialVector && b == kind::dimArray);
}

Value* power(const Value& base, const Value& exponent);

// Two texts: both converted by the same converter, then the power of the
// two converted Values.
Value* powerOfTexts(FunctionCall& call, const Value& base, const Value& exponent) {
  Value b, e;
  const TextConverter byBase = convertTextArgument(base, b, call);
  const TextConverter byExponent = convertTextArgument(exponent, e, call);
  if (byBase == TextConverter::none || byBase != byExponent) return call.error(errorvalue::value);
  return call.copyOf(*power(b, e));
}

// Two Values of the same kind above 4.
Value* powerOfSameKinds(FunctionCall& call, const Value& base, const Value& exponent) {
  if (base.kind == kind::text) return powerOfTexts(call, base, exponent);
  if (!isKernelKind(base.kind)) return call.error(errorvalue::value);
  const bool done = payloadPower(base, exponent, call.scratch);
  if (base.kind == kind::linearityNode) checkEngine(call, kPowerEngineName);
  return call.produced(done);
}

// A scalar base and an exponent above kind 4.
Value* scalarToPayload(FunctionCall& call, const Value& base, const Value& exponent) {
  if (isKernelKind(exponent.kind))
    return call.produced(constantPayloadPower(base.number, exponent, call.scratch));
  if (Value* r =
          applyToConvertedText(call, exponent, [&base](const Value& e) { return power(base, e); }))
    return r;
  return call.error(errorvalue::value);
}

// A base above kind 4 and an exponent of another kind.
Value* payloadToOther(FunctionCall& call, const Value& base, const Value& exponent) {
  if (Value* r = applyToConvertedText(call, base,
                                      [&exponent](const Value& b) { return power(b, exponent); }))
    return r;
  if (!isScalarNumberKind(exponent.kind)) {
    if (Value* r = applyToConvertedText(call, exponent,
                                        [&base](const Value& e) { return power(base, e); }))
      return r;
    if (isMixedPair(base.kind, exponent.kind))
      return call.produced(mixedPayloadPower(base, exponent, call.scratch));
    return call.error(errorvalue::value);
  }
  if (!isKernelKind(base.kind)) return call.error(errorvalue::value);
  // Intervals and affine forms take a whole exponent by their integer power
  // unless the exponent is a number (kind 4), even a whole one; a graph node
  // takes every whole exponent, however written, by its integer power, whose
  // domain is that of x^n (a negative n refuses 0, a negative base is fine).
  if ((isIntervalKind(base.kind) && exponent.kind != kind::number) ||
      (base.kind == kind::graphNode && isWholeExponent(exponent.number)))
    return call.produced(payloadPowerInteger(base, wholeExponent(exponent.number), call.scratch));
  return call.produced(payloadPowerConstant(base, exponent.number, call.scratch));
}

Value* power(const Value& base, const Value& exponent) {
  FunctionCall call(base);
  if (base.kind == kind::error) return call.copyOf(base);
  if (exponent.kind == kind::error) return call.copyOf(exponent);
  if (exponent.kind == kind::degreeMap) {
    const bool done = base.analysisCombine(exponent, kPowerName);
    if (base.kind == kind::degreeMap) checkEngine(call, kPowerEngineName);
    return call.produced(done);
  }
  if (base.kind == kind::degreeMap && isScalarNumberKind(exponent.kind))
    return call.produced(exponent.number == 2 ? base.analysisSquare()
                                              : base.analysisUnaryNamed(kPowerName));
  if (base.kind == kind::dimensionList || exponent.kind == kind::dimensionList)
    return call.produced(base.mergeDependencies(exponent));
  if (base.kind == kind::dependencySet || exponent.kind == kind::dependencySet)
    return call.produced(base.unionDependencies(exponent, false));
  if (isScalarNumberKind(base.kind) && isScalarNumberKind(exponent.kind)) {
    // The larger of the two kinds: two integers give an integer, a boolean
    // with a number a number, two booleans a number.
    const double p = std::pow(base.number, exponent.number);
    if (!std::isfinite(p)) return call.error(errorvalue::num);
    setScalarOfKind(call.scratch, std::max(base.kind, exponent.kind), p);
    return call.result();
  }
  if (base.kind == exponent.kind) return powerOfSameKinds(call, base, exponent);
  if (isScalarNumberKind(base.kind)) return scalarToPayload(call, base, exponent);
  return payloadToOther(call, base, exponent);
}

// base ^ p for Value::powInt (whole set, p whole) and Value::powReal.
Value* raise(const Value& base, double p, bool whole) {
  FunctionCall call(base);
  if (isScalarNumberKind(base.kind)) {
    const double r = std::pow(base.number, p);
    if (!std::isfinite(r)) return call.error(errorvalue::num);
    setScalarOfKind(call.scratch,
                    whole && base.kind <= kind::integer ? kind::integer : kind::number, r);
    return call.result();
  }
  if (isKernelKind(base.kind)) {
    const bool integerKernel = whole && (isIntervalKind(base.kind) || base.kind == kind::graphNode);
    return call.produced(integerKernel
                             ? payloadPowerInteger(base, static_cast<std::int32_t>(p), call.scratch)
                             : payloadPowerConstant(base, p, call.scratch));
  }
  switch (base.kind) {
    case kind::error:
      return call.copyOf(base);
    case kind::dimensionList:
      return call.produced(base.collectDependencies());
    case kind::degreeMap:
      return call.produced(p == 2 ? base.analysisSquare() : base.analysisUnaryNamed(kPowerName));
    case kind::dependencySet:
      return call.produced(base.passDependencies(false));
    case kind::text:
      return applyToConvertedText(call, base,
                                  [p, whole](const Value& b) { return raise(b, p, whole); });
    default:
      return call.error(errorvalue::value);
  }
}

}  // namespace

Value* fnEXP(Value* /*result*/, Value* a0) { return applyUnary(kExp, *a0); }

Value* fnLN(Value* /*result*/, Value* a0) { return applyUnary(kLn, *a0); }

Value* fnSQRT(Value* /*result*/, Value* a0) { return applyUnary(kSqrt, *a0); }

Value* squareValue(Value* /*result*/, Value* x) { return applyUnary(kSquare, *x); }

Value* fnLOG10(Value* /*result*/, Value* a0) { return log10Of(*a0); }

Value* fnLOG(Value* /*result*/, int n, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (n < 1 || !args) return call.error(errorvalue::value);
  const Value& number = args[0];
  if (n == 1 || isScalarEqualTo(args[1], 10)) return log10Of(number);
  const Value& base = args[1];
  if (number.kind == kind::graphNode && isScalarEqualTo(base, 2))
    return call.produced(payloadFunction(ElementaryFunction::log2, number, call.scratch));
  Intermediate lnNumber(call.context, *applyUnary(kLn, number));
  Intermediate lnBase(call.context, *applyUnary(kLn, base));
  return call.copyOf(divide(lnNumber, lnBase));
}

Value* fnSQRTPI(Value* /*result*/, Value* a0) {
  FunctionCall call(*a0);
  Intermediate root(call.context, *applyUnary(kSqrt, *a0));
  return call.copyOf(multiply(root, std::sqrt(3.141592653589793)));
}

Value* fnPOWER(Value* /*result*/, Value* a0, Value* a1) { return power(*a0, *a1); }

const Value& Value::powInt(std::int32_t n) const { return *raise(*this, n, true); }

const Value& Value::powReal(double p) const { return *raise(*this, p, false); }

}  // namespace kelvo
