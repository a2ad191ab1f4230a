#pragma once
// The rules by which the trial-vector and dimensioned-array kernels (kinds
// 5 and 6) compute one element. No rule records an error: a zero or
// non-finite divisor, a non-finite argument of MAX, MIN or POWER and a
// trigonometric argument of 2^27 or more give NaN in that element alone.
// Comparison and logical results are 1 or 0; a logical operand is true when
// it is not 0 (NaN is true).

#include "kelvomod/derivatives/ElementaryKernels.h"
#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/runtime/OperatorCode.h"

#include <cmath>

namespace kelvo::elementrule {

// The largest trigonometric argument (in absolute value) that is computed.
inline constexpr double kTrigonometricLimit = 134217728.0;  // 2^27

inline double quotient(double a, double b) { return std::isfinite(b) && b != 0 ? a / b : kNaN; }

inline double arithmetic(KernelOperation op, double a, double b) {
  switch (op) {
    case KernelOperation::product:
      return a * b;
    case KernelOperation::difference:
      return a - b;
    case KernelOperation::sum:
      return a + b;
    case KernelOperation::quotient:
      return quotient(a, b);
  }
  return kNaN;
}

inline double trigonometric(double (*f)(double), double x) {
  return std::fabs(x) < kTrigonometricLimit ? f(x) : kNaN;
}

// The one-argument functions that kinds 5 and 6 have; false for the others
// (the graph-node-only functions).
inline bool hasElementRule(ElementaryFunction f) {
  return f != ElementaryFunction::log10 && f != ElementaryFunction::log2 &&
         f != ElementaryFunction::logistic;
}

// Calls body with the element rule of f as a callable, so that the loop
// over the elements is compiled once per function with the rule inline.
template <class Body>
void withFunctionRule(ElementaryFunction f, Body body) {
  switch (f) {
    case ElementaryFunction::abs:
      return body([](double x) { return std::fabs(x); });
    case ElementaryFunction::sign:
      return body([](double x) { return x < 0 ? -1.0 : (x > 0 ? 1.0 : 0.0); });
    case ElementaryFunction::acos:
      return body([](double x) { return std::acos(x); });
    case ElementaryFunction::asin:
      return body([](double x) { return std::asin(x); });
    case ElementaryFunction::atan:
      return body([](double x) { return std::atan(x); });
    case ElementaryFunction::cos:
      return body([](double x) { return trigonometric(&::cos, x); });
    case ElementaryFunction::sin:
      return body([](double x) { return trigonometric(&::sin, x); });
    case ElementaryFunction::tan:
      return body([](double x) { return trigonometric(&::tan, x); });
    case ElementaryFunction::cosh:
      return body([](double x) { return std::cosh(x); });
    case ElementaryFunction::sinh:
      return body([](double x) { return std::sinh(x); });
    case ElementaryFunction::tanh:
      return body([](double x) { return std::tanh(x); });
    case ElementaryFunction::exp:
      return body([](double x) { return std::exp(x); });
    case ElementaryFunction::ln:
      return body([](double x) { return std::log(x); });
    case ElementaryFunction::sqrt:
      return body([](double x) { return std::sqrt(x); });
    case ElementaryFunction::square:
      return body([](double x) { return x * x; });
    default:
      return;
  }
}

// MAX and MIN of the same-shape kernels: NaN unless both are finite.
inline double extreme(bool larger, double a, double b) {
  if (!std::isfinite(a) || !std::isfinite(b)) return kNaN;
  return larger ? (a > b ? a : b) : (a < b ? a : b);
}

inline double comparison(OperatorCode code, double a, double b) {
  switch (code) {
    case operatorcode::equal:
      return a == b ? 1 : 0;
    case operatorcode::notEqual:
      return a == b ? 0 : 1;
    case operatorcode::less:
      return a < b ? 1 : 0;
    case operatorcode::lessEqual:
      return a <= b ? 1 : 0;
    case operatorcode::greater:
      return a > b ? 1 : 0;
    case operatorcode::greaterEqual:
      return a >= b ? 1 : 0;
    default:
      return kNaN;
  }
}

inline double logical(OperatorCode code, double a, double b) {
  const bool p = a != 0;
  const bool q = b != 0;
  switch (code) {
    case operatorcode::logicalAnd:
      return p && q ? 1 : 0;
    case operatorcode::logicalOr:
      return p || q ? 1 : 0;
    default:
      return p != q ? 1 : 0;
  }
}

}  // namespace kelvo::elementrule
