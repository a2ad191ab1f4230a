/*
 * Carries values, both first-derivative groups and their mixed second derivatives through
 * arithmetic, powers and elementary functions. The entry points at the end unwrap the Values and
 * choose a rule. Rules whose row r needs only the operands and its own new g[r] compute everything
 * in one parallel loop; division by a payload and powers with a varying exponent fill the new g
 * and h first, because each of their rows reads all of h. Divisor and domain tests come before the
 * scratch is written. The two operands of a binary rule must have the same count.
 */
#include "kelvomod/derivatives/MixedHessianKernels.h"

#include "kelvomod/derivatives/MixedHessianKernelFrame.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {
namespace {

// The operand must not be this scratch itself: rows read x.h of every column while other rows are
// already writing s->h.
MixedHessianValue* mixedScratchOf(const MixedHessianValue& x) {
  return mixedHessianScratchFor(x, kind::mixedHessian);
}

// Runs after the last read of the operands, so writing result cannot disturb the calculation even
// when result is one of them.
bool handOffMixed(const MixedHessianValue* s, Value& result) {
  return handOffMixedHessian(s, kind::mixedHessian, result);
}

// A refused argument: the error, and a copy of x as the result.
bool refuseMixedArgument(const MixedHessianValue& x, ErrorCode code, Value& result) {
  // The refusal shows in the context's error, not in the return value: once the copy stands, the
  // kernel returns true like a successful one.
  if (x.context) x.context->setError(code);
  x.copyInto(result);
  return result.kind == kind::mixedHessian && result.payload;
}

// -1, 0 or 1 by the sign of u; NaN counts as 0.
double mixedSignOf(double u) { return u < 0 ? -1.0 : (u > 0 ? 1.0 : 0.0); }

// For rules without a second-order term: f is linear, so the same f serves g, h and M. The value
// comes separately as v because f need not fit it; c - x passes c - x.value as v but negates the
// derivatives.
template <class Rule>
bool mixedLinear(const MixedHessianValue& x, double v, const Rule& f, Value& result) {
  MixedHessianValue* s = mixedScratchOf(x);
  if (!s) return false;
  s->value = v;
  mixedLinearInto(*s, x, f);
  return handOffMixed(s, result);
}

// Serves sum and difference, where no product of first derivatives enters M. The loops run to
// x.count while y's rows are spaced by y.count, so unequal counts would read wrong or absent
// entries.
template <class Both>
bool mixedPair(const MixedHessianValue& x, const MixedHessianValue& y, double v, const Both& both,
               Value& result) {
  MixedHessianValue* s = mixedScratchOf(x);
  if (!s) return false;
  s->value = v;
  mixedPairInto(*s, x, y, both);
  return handOffMixed(s, result);
}

// f(x) with value v: g[r] = first(gx[r]), M[r][i] = second(g[r], gx[r],
// hx[i], Mx[r][i]).
template <class First, class Second>
bool mixedChain(const MixedHessianValue& x, double v, const First& first, const Second& second,
                Value& result) {
  MixedHessianValue* s = mixedScratchOf(x);
  if (!s) return false;
  // The rules run for several rows at once, so first and second may read what they capture but
  // must not change it.
  s->value = v;
  mixedChainInto(*s, x, first, second);
  return handOffMixed(s, result);
}

// Product rule. With x = 3 the first variable of group one and y = 5 the first of group two, gx[1]
// = 1 and hy[1] = 1, which gives value 15, g[1] = 5, h[1] = 3 and M[1][1] = 1.
bool mixedMul(const MixedHessianValue& x, const MixedHessianValue& y, Value& result) {
  MixedHessianValue* s = mixedScratchOf(x);
  if (!s) return false;
  const double u = x.value;
  const double v = y.value;
  s->value = u * v;
  const std::int32_t n = x.count;
  forEachMixedRow(*s, [&](std::int32_t r) {
    const double gxr = x.g[r];
    const double gyr = y.g[r];
    s->g[r] = gxr * v + u * gyr;
    s->h[r] = x.h[r] * v + u * y.h[r];
    const double* mx = x.row(r);
    const double* my = y.row(r);
    double* m = s->row(r);
    for (std::int32_t i = 1; i <= n; ++i)
      m[i - 1] = mx[i - 1] * v + y.h[i] * gxr + x.h[i] * gyr + my[i - 1] * u;
  });
  return handOffMixed(s, result);
}

// Differentiates f * u = c instead of the quotient, so M is expressed through the new g and h. For
// c = 6, u = 2 and gx[1] = hx[1] = 1: f = 3, g[1] = h[1] = -1.5 and M[1][1] = -(0 - 1.5 - 1.5) / 2
// = 1.5, which equals 2c / u^3.
bool mixedScalarDiv(double c, const MixedHessianValue& x, Value& result) {
  const double u = x.value;
  // The constant has no payload to copy, so a refusal returns the divisor x.
  if (u == 0) return refuseMixedArgument(x, kErrorDivisionByZero, result);
  MixedHessianValue* s = mixedScratchOf(x);
  if (!s) return false;
  const double f = c / u;
  s->value = f;
  mixedAfterSerialFirst(
      *s, [&](bool second, std::int32_t i) { return (-(second ? x.h : x.g)[i] * f) / u; },
      [&](std::int32_t r, std::int32_t i) {
        return -(x.row(r)[i - 1] * f + x.g[r] * s->h[i] + x.h[i] * s->g[r]) / u;
      });
  return handOffMixed(s, result);
}

// Solves the derivatives of f * v = x for those of f, so each entry needs one division by v and no
// power of it. On a zero divisor the result is a copy of the numerator.
bool mixedDiv(const MixedHessianValue& x, const MixedHessianValue& y, Value& result) {
  const double v = y.value;
  if (v == 0) return refuseMixedArgument(x, kErrorDivisionByZero, result);
  MixedHessianValue* s = mixedScratchOf(x);
  if (!s) return false;
  const double f = x.value / v;
  s->value = f;
  mixedAfterSerialFirst(
      *s,
      [&](bool second, std::int32_t i) {
        return second ? (x.h[i] - y.h[i] * f) / v : (x.g[i] - y.g[i] * f) / v;
      },
      [&](std::int32_t r, std::int32_t i) {
        // s->h[i] belongs to another row whenever i differs from r, which is why h must be
        // complete before the rows start.
        return (x.row(r)[i - 1] - y.row(r)[i - 1] * f - y.g[r] * s->h[i] - y.h[i] * s->g[r]) / v;
      });
  return handOffMixed(s, result);
}

// --- Functions of one argument ------------------------------------------------

// ACOS and ASIN, defined for -1 < u < 1.
bool mixedArc(const MixedHessianValue& x, bool isAcos, Value& result) {
  const double u = x.value;
  // The ends are excluded because root and d would be 0 there. NaN fails both comparisons and
  // passes on into the result.
  if (u <= -1 || u >= 1) return refuseMixedArgument(x, kErrorInfeasibleArgument, result);
  const double d = 1 - u * u;
  const double root = std::sqrt(d);
  // Both branches share the term gr * u * hxi / d, since gr already carries the sign and the
  // division by root.
  if (isAcos)
    return mixedChain(
        x, std::acos(u), [&](double e) { return (-e) / root; },
        [&](double gr, double, double hxi, double mx) { return (-mx) / root + gr * u * hxi / d; },
        result);
  return mixedChain(
      x, std::asin(u), [&](double e) { return e / root; },
      [&](double gr, double, double hxi, double mx) { return mx / root + gr * u * hxi / d; },
      result);
}

bool mixedOfFunction(ElementaryFunction f, const MixedHessianValue& x, Value& result) {
  const double u = x.value;
  switch (f) {
    case ElementaryFunction::abs: {
      // The slope is constant on either side of 0, so M is merely scaled. At u = 0 the sign is 0,
      // and finite derivatives all become 0.
      const double sg = mixedSignOf(u);
      return mixedChain(
          x, std::fabs(u), [sg](double e) { return sg * e; },
          [sg](double, double, double, double mx) { return sg * mx; }, result);
    }
    case ElementaryFunction::sign: {
      // A step function has derivative 0, also at the jump, so no entry of x but its value is
      // used.
      MixedHessianValue* s = mixedScratchOf(x);
      if (!s) return false;
      s->setConstant(mixedSignOf(u));
      return handOffMixed(s, result);
    }
    case ElementaryFunction::acos:
    case ElementaryFunction::asin:
      return mixedArc(x, f == ElementaryFunction::acos, result);
    case ElementaryFunction::atan: {
      // The second derivative is -2u / d^2; one of the two divisions by d is already in gr.
      const double d = 1 + u * u;
      return mixedChain(
          x, std::atan(u), [d](double e) { return e / d; },
          [=](double gr, double, double hxi, double mx) { return (mx - 2 * gr * u * hxi) / d; },
          result);
    }
    case ElementaryFunction::cos: {
      const double v = std::cos(u);
      const double sn = std::sin(u);
      return mixedChain(
          x, v, [sn](double e) { return (-sn) * e; },
          [=](double, double gxr, double hxi, double mx) { return (-v) * hxi * gxr - sn * mx; },
          result);
    }
    case ElementaryFunction::sin: {
      const double v = std::sin(u);
      const double cs = std::cos(u);
      return mixedChain(
          x, v, [cs](double e) { return cs * e; },
          [=](double, double gxr, double hxi, double mx) { return (-v) * hxi * gxr + cs * mx; },
          result);
    }
    case ElementaryFunction::cosh:
    case ElementaryFunction::sinh: {
      // Each function is its own second derivative and the other one's first, so v and p cover
      // both cases.
      const bool isCosh = f == ElementaryFunction::cosh;
      const double v = isCosh ? std::cosh(u) : std::sinh(u);
      const double p = isCosh ? std::sinh(u) : std::cosh(u);
      return mixedChain(
          x, v, [p](double e) { return p * e; },
          [=](double, double gxr, double hxi, double mx) { return v * hxi * gxr + p * mx; },
          result);
    }
    case ElementaryFunction::exp: {
      const double v = std::exp(u);
      return mixedChain(
          x, v, [v](double e) { return v * e; },
          [v](double, double gxr, double hxi, double mx) { return v * (hxi * gxr + mx); }, result);
    }
    case ElementaryFunction::ln:
      if (u <= 0) return refuseMixedArgument(x, kErrorInfeasibleArgument, result);
      return mixedChain(
          x, std::log(u), [u](double e) { return e / u; },
          [u](double gr, double, double hxi, double mx) { return (mx - gr * hxi) / u; }, result);
    case ElementaryFunction::square:
      return mixedChain(
          x, u * u, [u](double e) { return 2 * u * e; },
          [u](double, double gxr, double hxi, double mx) { return 2 * (hxi * gxr + u * mx); },
          result);
    case ElementaryFunction::sqrt: {
      // Zero is refused too, although its root exists, because the first derivative divides by 2 *
      // v.
      if (u <= 0) return refuseMixedArgument(x, kErrorInfeasibleArgument, result);
      // For u = 4, gxr = hxi = 1 and mx = 0: v = 2, gr = 0.25 and M = -0.25 / 8 = -1/32, the
      // second derivative of the root at 4.
      const double v = std::sqrt(u);
      return mixedChain(
          x, v, [v](double e) { return e / (2 * v); },
          [=](double gr, double, double hxi, double mx) { return (mx * v - gr * hxi) / (2 * u); },
          result);
    }
    case ElementaryFunction::tan: {
      const double v = std::tan(u);
      const double d = 1 + v * v;
      return mixedChain(
          x, v, [d](double e) { return e * d; },
          [=](double, double gxr, double hxi, double mx) { return (mx + 2 * gxr * v * hxi) * d; },
          result);
    }
    case ElementaryFunction::tanh: {
      const double v = std::tanh(u);
      const double d = 1 - v * v;
      return mixedChain(
          x, v, [d](double e) { return e * d; },
          [=](double, double gxr, double hxi, double mx) { return (mx - 2 * gxr * v * hxi) * d; },
          result);
    }
    // Functions without a rule here leave result untouched and return false, unlike a refused
    // argument.
    default:
      if (x.context) x.context->setError(kErrorInvalidOperation);
      return false;
  }
}

}  // namespace

// The cast does not test the kind, so v must already be known to hold a kind-9 payload.
MixedHessianValue& mixedHessianOf(const Value& v) {
  return mixedHessianPayloadOf<MixedHessianValue>(v);
}

bool mixedHessianArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  const MixedHessianValue& a = mixedHessianOf(x);
  const MixedHessianValue& b = mixedHessianOf(y);
  switch (op) {
    case KernelOperation::product:
      return mixedMul(a, b, result);
    case KernelOperation::difference:
      return mixedPair(
          a, b, a.value - b.value, [](double e, double w) { return e - w; }, result);
    case KernelOperation::sum:
      return mixedPair(
          a, b, a.value + b.value, [](double e, double w) { return e + w; }, result);
    case KernelOperation::quotient:
      return mixedDiv(a, b, result);
  }
  return false;
}

bool constantMixedHessianArithmetic(KernelOperation op, double c, const Value& y, Value& result) {
  const MixedHessianValue& b = mixedHessianOf(y);
  switch (op) {
    case KernelOperation::product:
      return mixedLinear(
          b, c * b.value, [c](double e) { return c * e; }, result);
    case KernelOperation::difference:
      // The constant drops out of the derivatives, and y's enter with the opposite sign.
      return mixedLinear(
          b, c - b.value, [](double e) { return -e; }, result);
    case KernelOperation::sum:
      return mixedLinear(
          b, c + b.value, [](double e) { return e; }, result);
    case KernelOperation::quotient:
      return mixedScalarDiv(c, b, result);
  }
  return false;
}

bool mixedHessianConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result) {
  const MixedHessianValue& a = mixedHessianOf(x);
  switch (op) {
    case KernelOperation::product:
      return mixedLinear(
          a, a.value * c, [c](double e) { return e * c; }, result);
    case KernelOperation::difference:
      return mixedLinear(
          a, a.value - c, [](double e) { return e; }, result);
    case KernelOperation::sum:
      return mixedLinear(
          a, a.value + c, [](double e) { return e; }, result);
    case KernelOperation::quotient:
      if (c == 0) return refuseMixedArgument(a, kErrorDivisionByZero, result);
      return mixedLinear(
          a, a.value / c, [c](double e) { return e / c; }, result);
  }
  return false;
}

bool mixedHessianNegate(const Value& x, Value& result) {
  const MixedHessianValue& a = mixedHessianOf(x);
  return mixedLinear(
      a, -a.value, [](double e) { return -e; }, result);
}

bool mixedHessianFunction(ElementaryFunction f, const Value& x, Value& result) {
  return mixedOfFunction(f, mixedHessianOf(x), result);
}

// Treats x^y as exp(y * ln x), with base and exponent both varying. For x = 2 in group one and y =
// 3 in group two, each at position 1: f = 8, g[1] = 12, h[1] = 8 ln 2, about 5.545, and M[1][1] =
// 5.545 * 1.5 + 8 / 2, about 12.32.
bool mixedHessianPower(const Value& x, const Value& y, Value& result) {
  const MixedHessianValue& bx = mixedHessianOf(x);
  const MixedHessianValue& by = mixedHessianOf(y);
  const double u = bx.value;
  // ln u and the divisions by u need a positive base, even where the exponent is whole.
  if (u <= 0) return refuseMixedArgument(bx, kErrorInfeasibleArgument, result);
  MixedHessianValue* s = mixedScratchOf(bx);
  if (!s) return false;
  const double v = by.value;
  const double f = std::pow(u, v);
  const double lnU = std::log(u);
  s->value = f;
  mixedAfterSerialFirst(
      *s,
      [&](bool second, std::int32_t i) {
        const auto& ax = second ? bx.h : bx.g;
        const auto& ay = second ? by.h : by.g;
        return f * v / u * ax[i] + f * lnU * ay[i];
      },
      [&](std::int32_t r, std::int32_t i) {
        const double gxr = bx.g[r];
        const double gyr = by.g[r];
        // b is g[r] / f, the derivative of y * ln x, built from the operands so that an f that
        // underflowed to 0 is never a divisor.
        const double b = v / u * gxr + lnU * gyr;
        // Product rule on g[r] = f * b: the new h[i] times b, plus f times the derivative of b.
        return s->h[i] * b + f * ((by.h[i] * gxr + bx.h[i] * gyr) / u + lnU * by.row(r)[i - 1] +
                                  (bx.row(r)[i - 1] * u - bx.h[i] * gxr) / u / u * v);
      });
  return handOffMixed(s, result);
}

// With the base constant only ln c scales the derivatives. For c = 2, x = 3 and gx[1] = hx[1] = 1:
// f = 8, h[1] is about 5.545 and M[1][1] is 0.693 * 5.545, about 3.84.
bool constantMixedHessianPower(double c, const Value& y, Value& result) {
  const MixedHessianValue& x = mixedHessianOf(y);
  MixedHessianValue* s = mixedScratchOf(x);
  if (!s) return false;
  const double f = std::pow(c, x.value);
  const double lnC = std::log(c);
  s->value = f;
  mixedAfterSerialFirst(
      *s, [&](bool second, std::int32_t i) { return f * lnC * (second ? x.h : x.g)[i]; },
      [&](std::int32_t r, std::int32_t i) {
        return lnC * (s->h[i] * x.g[r] + f * x.row(r)[i - 1]);
      });
  return handOffMixed(s, result);
}

bool mixedHessianPowerConstant(const Value& x, double p, Value& result) {
  const MixedHessianValue& a = mixedHessianOf(x);
  const double u = a.value;
  // The powers are taken directly, without a logarithm, so a negative u works with a whole p: u =
  // -2 and p = 3 give value -8, d1 = 12 and d2 = -12.
  const double d1 = p * std::pow(u, p - 1);
  const double d2 = p * (p - 1) * std::pow(u, p - 2);
  return mixedChain(
      a, std::pow(u, p), [d1](double e) { return d1 * e; },
      [=](double, double gxr, double hxi, double mx) { return d2 * hxi * gxr + d1 * mx; }, result);
}

}  // namespace kelvo
