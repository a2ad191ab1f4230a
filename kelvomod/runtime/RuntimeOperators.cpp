// Sum, difference, product and quotient of two Values or of a Value and a
// constant, and the unary minus. The operators decide by the operand kinds
// who computes: the error operand is passed on, the analysis layer takes
// the analysis kinds, a per-kind kernel the payload kinds, a text is first
// converted to a value, and two scalars are combined here.
#include "kelvomod/runtime/RuntimeOperators.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/OperatorFrame.h"
#include "kelvomod/runtime/OperatorServices.h"

#include <algorithm>

namespace kelvo {
namespace {

using operators::Frame;
using operators::isKernelKind;
using Op = KernelOperation;

constexpr const wchar_t* kQuotientName = L"Operator /";
// The diagnostic of a degree map cancelled by a product with 0.
constexpr DiagnosticType kDiagnosticZeroProduct = 14;

bool fitsInteger(double x) { return x >= -2147483648.0 && x <= 2147483647.0; }

double combine(Op op, double a, double b) {
  switch (op) {
    case Op::sum:
      return a + b;
    case Op::difference:
      return a - b;
    case Op::product:
      return a * b;
    default:
      return a / b;
  }
}

// The decision variables a degree map (or any sized payload) is sized for.
std::int32_t variableCount(const Value& v) { return v.payload ? v.payload->size() : 0; }

// A zero divisor that is not a scalar: a derivative form whose value is 0,
// or an interval (or affine enclosure) that contains 0.
enum class Divisor { usable, zero, zeroInterval, unknown };

Divisor testDivisor(const Value& y) {
  // Interval graph nodes divide by an interval containing 0 in their kernel.
  if (y.kind == kind::intervalGraphNode) return Divisor::usable;
  if (y.kind >= kind::gradient && y.kind <= kind::hessian) {
    double value = 0;
    if (!payloadValue(y, value)) return Divisor::unknown;
    // An adjoint node's zero divisor records error 30 as an interval's does.
    if (value == 0) return y.kind == kind::adjointNode ? Divisor::zeroInterval : Divisor::zero;
    return Divisor::usable;
  }
  if (y.kind >= kind::intervalGradient && y.kind <= kind::affineForm) {
    double lo = 0, hi = 0;
    if (!payloadInterval(y, lo, hi)) return Divisor::unknown;
    return lo <= 0 && 0 <= hi ? Divisor::zeroInterval : Divisor::usable;
  }
  // Trial vectors, dimensioned arrays and the node kinds divide by zero in
  // their kernels.
  return Divisor::usable;
}

// Writes the answer to a divisor that cannot be used and returns true; false
// for a usable divisor. An interval containing 0 records error 30; the
// result is #DIV/0! rather than what the scratch Value held before.
bool refuseDivisor(const Value& y, Frame& f) {
  switch (testDivisor(y)) {
    case Divisor::usable:
      return false;
    case Divisor::zeroInterval:
      if (f.context) f.context->setError(kErrorDivisionByZero);
      [[fallthrough]];
    case Divisor::zero:
      f.error(errorvalue::div0);
      return true;
    default:
      f.error(errorvalue::value);
      return true;
  }
}

// Clears the degree classes of the result and records the cancellation.
void cancelDegrees(Frame& f, std::int32_t variables, const wchar_t* text) {
  clearDegreeClasses(f.scratch, variables);
  if (f.context) f.context->addDiagnostic(kDiagnosticZeroProduct, text, f.current);
}

bool isScalarZero(const Value& v) { return isScalarNumberKind(v.kind) && v.number == 0; }

// x / 0 for a payload x: #DIV/0!, and error 30 for the adjoint nodes.
const Value& refuseZeroDivisor(const Value& x, Frame& f) {
  if ((x.kind == kind::adjointNode || x.kind == kind::intervalAdjointNode) && f.context)
    f.context->setError(kErrorDivisionByZero);
  return f.error(errorvalue::div0);
}

bool gateOpen(Frame& f) { return f.context && cancellationGateOpen(*f.context); }

const Value& binary(Op op, const Value& x, const Value& y);
const Value& withConstant(Op op, double c, const Value& x, bool constantLeft);

// --- Text operands ----------------------------------------------------------

// Converts a text operand into out; the converter that did it, none when
// the text stays a text.
TextConverter convertText(const Value& text, Value& out, const Frame& f) {
  const TextConverter used = convertTextOperand(text, out, f.current);
  return out.kind == kind::text ? TextConverter::none : used;
}

// The operator applied again with the text operand(s) converted; #VALUE!
// when a text does not convert, or when two texts need different converters.
const Value& withConvertedTexts(Op op, const Value& x, const Value& y, Frame& f) {
  Value left, right;
  const bool convertLeft = x.kind == kind::text;
  const bool convertRight = y.kind == kind::text;
  const TextConverter byLeft = convertLeft ? convertText(x, left, f) : TextConverter::none;
  const TextConverter byRight = convertRight ? convertText(y, right, f) : TextConverter::none;
  if ((convertLeft && byLeft == TextConverter::none) ||
      (convertRight && byRight == TextConverter::none) ||
      (convertLeft && convertRight && byLeft != byRight))
    return f.error(errorvalue::value);
  return binary(op, convertLeft ? left : x, convertRight ? right : y);
}

// --- Degree maps (kind 20) ------------------------------------------------------

const Value& degreeMapPair(Op op, const Value& x, const Value& y, Frame& f) {
  const bool both = x.kind == kind::degreeMap && y.kind == kind::degreeMap;
  switch (op) {
    case Op::product: {
      if (both) return f.produced(x.analysisMultiply(y));
      if (!x.analysisAssign(y)) return f.produced(false);
      if (isScalarZero(x) && gateOpen(f))
        cancelDegrees(f, variableCount(y), L"0*");
      else if (isScalarZero(y) && gateOpen(f))
        cancelDegrees(f, variableCount(x), L"*0");
      return f.scratch;
    }
    case Op::sum:
    case Op::difference:
      return f.produced(x.analysisAssign(y));
    default:
      break;
  }
  if (both) return f.produced(x.analysisCombine(y, kQuotientName));
  if (x.kind == kind::degreeMap) {
    operators::countDegreeOperation(f.context);
    return f.copyOf(x);
  }
  if (isScalarZero(x) && gateOpen(f) && variableCount(y) > 0) {
    f.copyOf(y);
    operators::countDegreeOperation(f.context);
    cancelDegrees(f, variableCount(y), L"0*");
    return f.scratch;
  }
  return f.produced(y.analysisUnaryNamed(kQuotientName));
}

const Value& degreeMapWithConstant(Op op, double c, const Value& x, bool constantLeft, Frame& f) {
  if (op == Op::quotient && constantLeft && (c != 0 || !gateOpen(f) || variableCount(x) == 0))
    return f.produced(x.analysisUnaryNamed(kQuotientName));
  f.copyOf(x);
  operators::countDegreeOperation(f.context);
  bool cancels = false;
  if (op == Op::quotient)
    cancels = constantLeft;  // c / x comes here only to be cancelled
  else if (op == Op::product)
    cancels = c == 0 && gateOpen(f);
  if (cancels) cancelDegrees(f, variableCount(x), constantLeft ? L"0*" : L"*0");
  return f.scratch;
}

// --- Payload operands -----------------------------------------------------------

// The pairs of different kernel kinds that have kernels of their own.
bool isMixedPair(ValueKind a, ValueKind b) {
  return (a == kind::interval && b == kind::intervalMixedHessian) ||
         (a == kind::intervalMixedHessian && b == kind::interval) ||
         (a == kind::dimArray && b == kind::trialVector) ||
         (a == kind::trialVector && b == kind::dimArray);
}

// Two Values of which at least one has a kind above 4 (and neither is an
// error, a degree map, a dimension list or a dependency set).
const Value& payloadPair(Op op, const Value& x, const Value& y, Frame& f) {
  const bool quotient = op == Op::quotient;
  if (x.kind == y.kind) {
    if (x.kind == kind::text) return withConvertedTexts(op, x, y, f);
    if (!isKernelKind(x.kind)) return f.error(errorvalue::value);
    if (quotient && refuseDivisor(y, f)) return f.scratch;
    return f.produced(payloadArithmetic(op, x, y, f.scratch));
  }
  if (isScalarNumberKind(x.kind) || x.kind == kind::text) {
    if (x.kind == kind::text || y.kind == kind::text) return withConvertedTexts(op, x, y, f);
    if (!isKernelKind(y.kind)) return f.error(errorvalue::value);
    if (quotient && refuseDivisor(y, f)) return f.scratch;
    return f.produced(constantPayloadArithmetic(op, x.number, y, false, f.scratch));
  }
  if (isScalarNumberKind(y.kind) || y.kind == kind::text) {
    if (y.kind == kind::text) return withConvertedTexts(op, x, y, f);
    // A zero divisor is refused before the dividend's kind is looked at.
    if (quotient && y.number == 0) return refuseZeroDivisor(x, f);
    if (!isKernelKind(x.kind)) return f.error(errorvalue::value);
    return f.produced(payloadConstantArithmetic(op, x, y.number, false, f.scratch));
  }
  if (!isMixedPair(x.kind, y.kind)) return f.error(errorvalue::value);
  if (quotient && refuseDivisor(y, f)) return f.scratch;
  return f.produced(mixedPayloadArithmetic(op, x, y, f.scratch));
}

// --- The two forms ----------------------------------------------------------------

const Value& binary(Op op, const Value& x, const Value& y) {
  Frame f(x);
  if (x.kind == kind::error) return f.copyOf(x);
  if (y.kind == kind::error) return f.copyOf(y);
  if (x.kind == kind::degreeMap || y.kind == kind::degreeMap) return degreeMapPair(op, x, y, f);
  if (x.kind == kind::dimensionList || y.kind == kind::dimensionList)
    return f.produced(x.mergeDependencies(y));
  if (x.kind == kind::dependencySet || y.kind == kind::dependencySet)
    return f.produced(x.unionDependencies(y, false));
  if (!isScalarNumberKind(x.kind) || !isScalarNumberKind(y.kind)) return payloadPair(op, x, y, f);
  const double a = x.number;
  const double b = y.number;
  if (op == Op::quotient) {
    if (b == 0) return f.error(errorvalue::div0);
    f.scratch.setNumber(a / b);
    return f.scratch;
  }
  // The larger kind, at least integer; an integer result that leaves the
  // 32-bit range becomes a number.
  const double result = combine(op, a, b);
  ValueKind k = std::max({x.kind, y.kind, kind::integer});
  if (k == kind::integer && !fitsInteger(result)) k = kind::number;
  f.scratch.setKind(k);
  f.scratch.number = result;
  return f.scratch;
}

// c (op) x when constantLeft, else x (op) c.
const Value& withConstant(Op op, double c, const Value& x, bool constantLeft) {
  Frame f(x);
  const bool quotient = op == Op::quotient;
  if (isScalarNumberKind(x.kind)) {
    const double divisor = constantLeft ? x.number : c;
    if (quotient && divisor == 0) return f.error(errorvalue::div0);
    f.scratch.setNumber(constantLeft ? combine(op, c, x.number) : combine(op, x.number, c));
    return f.scratch;
  }
  if (isKernelKind(x.kind)) {
    if (!constantLeft) {
      if (quotient && c == 0) return refuseZeroDivisor(x, f);
      return f.produced(payloadConstantArithmetic(op, x, c, true, f.scratch));
    }
    if (quotient && refuseDivisor(x, f)) return f.scratch;
    return f.produced(constantPayloadArithmetic(op, c, x, true, f.scratch));
  }
  switch (x.kind) {
    case kind::dimensionList:
    case kind::error:
      return f.copyOf(x);
    case kind::degreeMap:
      return degreeMapWithConstant(op, c, x, constantLeft, f);
    case kind::dependencySet:
      return f.produced(x.passDependencies(false));
    case kind::text: {
      Value converted;
      if (convertText(x, converted, f) == TextConverter::none) return f.error(errorvalue::value);
      return withConstant(op, c, converted, constantLeft);
    }
    default:
      return f.error(errorvalue::value);
  }
}

}  // namespace

const Value& add(const Value& x, const Value& y) { return binary(Op::sum, x, y); }
const Value& add(double c, const Value& x) { return withConstant(Op::sum, c, x, true); }
const Value& add(const Value& x, double c) { return withConstant(Op::sum, c, x, false); }

const Value& subtract(const Value& x, const Value& y) { return binary(Op::difference, x, y); }
const Value& subtract(double c, const Value& x) { return withConstant(Op::difference, c, x, true); }
const Value& subtract(const Value& x, double c) {
  return withConstant(Op::difference, c, x, false);
}

const Value& multiply(const Value& x, const Value& y) { return binary(Op::product, x, y); }
const Value& multiply(double c, const Value& x) { return withConstant(Op::product, c, x, true); }
const Value& multiply(const Value& x, double c) { return withConstant(Op::product, c, x, false); }

const Value& divide(const Value& x, const Value& y) { return binary(Op::quotient, x, y); }
const Value& divide(double c, const Value& x) { return withConstant(Op::quotient, c, x, true); }
const Value& divide(const Value& x, double c) { return withConstant(Op::quotient, c, x, false); }

const Value& Value::negate() const {
  Frame f(*this);
  if (isScalarNumberKind(kind)) {
    // Empty, missing and boolean values become integers; 0 becomes -0.
    const double negated = -number;
    f.scratch.setKind(std::max(kind, kind::integer));
    f.scratch.number = negated;
    return f.scratch;
  }
  if (isKernelKind(kind)) return f.produced(payloadNegate(*this, f.scratch));
  switch (kind) {
    case kind::dimensionList:
    case kind::error:
      return f.copyOf(*this);
    case kind::degreeMap:
      operators::countDegreeOperation(f.context);
      return f.copyOf(*this);
    case kind::dependencySet:
      return f.produced(passDependencies(false));
    case kind::text: {
      Value converted;
      if (convertText(*this, converted, f) == TextConverter::none)
        return f.error(errorvalue::value);
      return converted.negate();
    }
    default:
      return f.error(errorvalue::value);
  }
}

}  // namespace kelvo
