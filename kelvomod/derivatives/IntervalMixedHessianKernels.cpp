/*
 * Carries a value interval, two vectors of first derivatives g and h, and a matrix M of mixed
 * second derivatives through arithmetic, powers and elementary functions, all in interval
 * arithmetic. The entry points at the end unwrap their operands, pick a rule by operation and
 * operand kind, and pass it to a few shared helpers. Those fill a scratch payload shaped after an
 * operand and hand it to the result. Operands outside a domain take a separate path that records
 * an error and delivers a NaN constant. Some functions narrow their argument in place, so the
 * order in which a rule evaluates the function and rereads the argument matters.
 */
#include "kelvomod/derivatives/IntervalMixedHessianKernels.h"

#include "kelvomod/derivatives/MixedHessianKernelFrame.h"
#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/derivatives/interval/IntervalKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kelvo {
namespace {

using IMV = Interval;

// The scratch is requested with x as the model for its shape. The result can be null, so callers
// test it before writing and then return false with no result delivered.
IntervalMixedHessianValue* intervalMixedScratchOf(const IntervalMixedHessianValue& x) {
  return mixedHessianScratchFor(x, kind::intervalMixedHessian);
}

// Last step of a kernel: the value, g, h and M must all be written by now. Its return value
// becomes the kernel's own.
bool handOffIntervalMixed(const IntervalMixedHessianValue* s, Value& result) {
  return handOffMixedHessian(s, kind::intervalMixedHessian, result);
}

// An argument outside the domain: the error with the function's name, and
// the NaN constant (zero derivatives) as the result.
bool failIntervalMixedDomain(const IntervalMixedHessianValue& x, ErrorCode code,
                             const wchar_t* name, Value& result) {
  // Without a context the error is not recorded, and only the NaN result shows the failure. The
  // return value does not report the domain error either: it tells whether the NaN result could be
  // delivered, so callers that need to know must look at the context.
  if (x.context) x.context->setError(code, name);
  IntervalMixedHessianValue* s = intervalMixedScratchOf(x);
  if (!s) return false;
  s->setConstant(IMV::nanInterval());
  return handOffIntervalMixed(s, result);
}

// Rules whose derivatives depend linearly on those of x with a constant factor: the same f applies
// to first and second derivatives alike, and no product of g and h appears. The value v is
// computed by the caller because shifts change it but not the derivatives.
template <class Rule>
bool intervalMixedLinear(const IntervalMixedHessianValue& x, const IMV& v, const Rule& f,
                         Value& result) {
  IntervalMixedHessianValue* s = intervalMixedScratchOf(x);
  if (!s) return false;
  s->value = v;
  mixedLinearInto(*s, x, f);
  return handOffIntervalMixed(s, result);
}

// f(X) with value v: g[r] = first(gx[r]), M[r][i] = second(g[r], gx[r],
// hx[i], Mx[r][i]).
template <class First, class Second>
bool intervalMixedChain(const IntervalMixedHessianValue& x, const IMV& v, const First& first,
                        const Second& second, Value& result) {
  IntervalMixedHessianValue* s = intervalMixedScratchOf(x);
  if (!s) return false;
  s->value = v;
  mixedChainInto(*s, x, first, second);
  return handOffIntervalMixed(s, result);
}

// Shared by the sums and differences with a constant operand: X + c and X - c leave the
// derivatives as they are, while c - X flips their signs.
const auto kIntervalMixedSame = [](const IMV& e) { return IMV::copy(e); };
const auto kIntervalMixedNegated = [](const IMV& e) { return IMV::negate(e); };

// --- The operators ---------------------------------------------------------

bool intervalMixedSum(const IntervalMixedHessianValue& x, const IntervalMixedHessianValue& y,
                      bool sum, Value& result) {
  // The scratch follows x, and the derivatives are combined pairwise, so y must have the same rows
  // and columns as x.
  IntervalMixedHessianValue* s = intervalMixedScratchOf(x);
  if (!s) return false;
  if (sum) {
    s->value = IMV::add(x.value, y.value);
    mixedPairInto(*s, x, y, [](const IMV& e, const IMV& w) { return IMV::add(e, w); });
  } else {
    s->value = IMV::sub(x.value, y.value);
    mixedPairInto(*s, x, y, [](const IMV& e, const IMV& w) { return IMV::sub(e, w); });
  }
  return handOffIntervalMixed(s, result);
}

// X·Y by the product rule. For point values with gx[r] = hx[i] = 1, gy[r] = hy[i] = 2 and Mx = My
// = 0, the entry is hy·gx + hx·gy = 2 + 2 = 4, whatever U and V are.
bool intervalMixedMul(const IntervalMixedHessianValue& x, const IntervalMixedHessianValue& y,
                      Value& result) {
  IntervalMixedHessianValue* s = intervalMixedScratchOf(x);
  if (!s) return false;
  const IMV u = x.value;
  const IMV v = y.value;
  s->value = IMV::mul(u, v);
  const std::int32_t n = x.count;
  // One pass per row fills g[r], h[r] and the matrix row. The entries read only x and y and
  // nothing from the scratch, so rows do not depend on each other and need no earlier pass over
  // the first derivatives.
  forEachMixedRow(*s, [&](std::int32_t r) {
    const IMV gxr = x.g[r];
    const IMV gyr = y.g[r];
    s->g[r] = IMV::add(IMV::mul(gxr, v), IMV::mul(u, gyr));
    s->h[r] = IMV::add(IMV::mul(x.h[r], v), IMV::mul(u, y.h[r]));
    const IMV* mx = x.row(r);
    const IMV* my = y.row(r);
    IMV* m = s->row(r);
    // Columns count from 1 in h but are stored from 0 in a row, hence i beside i - 1. The four
    // terms are added from left to right; another grouping would round outward at other places and
    // could give other end points.
    for (std::int32_t i = 1; i <= n; ++i)
      m[i - 1] = IMV::add(
          IMV::add(IMV::add(IMV::mul(mx[i - 1], v), IMV::mul(y.h[i], gxr)), IMV::mul(x.h[i], gyr)),
          IMV::mul(my[i - 1], u));
  });
  return handOffIntervalMixed(s, result);
}

// c / X and I / X with the dividend's enclosure: F = c / U, q = -(c / U²).
// The division operator has refused a U holding 0.
bool intervalMixedReciprocal(const IntervalMixedHessianValue& x, const IMV& f, const IMV& q,
                             Value& result) {
  // Differentiating F·U = c twice gives M = -(Mx·F + gx·h + hx·g) / U, where g and h are those of
  // the result. With c = 6, U = 2, gx = hx = 1 and Mx = 0: F = 3, q = -1.5, g = h = -1.5, and M =
  // -(0 - 1.5 - 1.5) / 2 = 1.5, which equals 2c / U³.
  IntervalMixedHessianValue* s = intervalMixedScratchOf(x);
  if (!s) return false;
  const IMV u = x.value;
  s->value = f;
  // The matrix rule reads s->h[i] for all columns and s->g[r], so both vectors must be finished
  // before the first entry is computed.
  mixedAfterSerialFirst(
      *s, [&](bool second, std::int32_t i) { return IMV::mul((second ? x.h : x.g)[i], q); },
      [&](std::int32_t r, std::int32_t i) {
        return IMV::div(
            IMV::negate(IMV::add(IMV::add(IMV::mul(x.row(r)[i - 1], f), IMV::mul(x.g[r], s->h[i])),
                                 IMV::mul(x.h[i], s->g[r]))),
            u);
      });
  return handOffIntervalMixed(s, result);
}

// X / Y from F·V = X: each derivative of F is that of X less the terms holding known derivatives
// of F, divided by V. Reusing F and its first derivatives avoids powers of V. V must not hold 0.
bool intervalMixedDiv(const IntervalMixedHessianValue& x, const IntervalMixedHessianValue& y,
                      Value& result) {
  IntervalMixedHessianValue* s = intervalMixedScratchOf(x);
  if (!s) return false;
  const IMV v = y.value;
  const IMV f = IMV::div(x.value, v);
  s->value = f;
  // The first rule serves both vectors, with second choosing h over g. The matrix entries then use
  // the finished s->h and s->g, so the two steps cannot be swapped or merged.
  mixedAfterSerialFirst(
      *s,
      [&](bool second, std::int32_t i) {
        const auto& ax = second ? x.h : x.g;
        const auto& ay = second ? y.h : y.g;
        return IMV::div(IMV::sub(ax[i], IMV::mul(ay[i], f)), v);
      },
      [&](std::int32_t r, std::int32_t i) {
        return IMV::div(IMV::sub(IMV::sub(IMV::sub(x.row(r)[i - 1], IMV::mul(y.row(r)[i - 1], f)),
                                          IMV::mul(y.g[r], s->h[i])),
                                 IMV::mul(y.h[i], s->g[r])),
                        v);
      });
  return handOffIntervalMixed(s, result);
}

// --- Functions of one argument ------------------------------------------------

// The rules of the powers: g[r] = d1 gx[r], M[r][i] = d2 hx[i] gx[r] + d1 Mx[r][i].
bool intervalMixedPowerRule(const IntervalMixedHessianValue& x, const IMV& f, const IMV& d1,
                            const IMV& d2, Value& result) {
  // Here d1 encloses the first derivative of the power and d2 the second, both over the range of
  // x. For X³ at 2 they are 12 and 12, so gx = hx = 1 and Mx = 0 give g = 12 and M = 12.
  return intervalMixedChain(
      x, f, [&](const IMV& e) { return IMV::mul(d1, e); },
      [&](const IMV&, const IMV& gxr, const IMV& hxi, const IMV& mx) {
        return IMV::add(IMV::mul(IMV::mul(d2, hxi), gxr), IMV::mul(d1, mx));
      },
      result);
}

// COS, SIN (the second factor -F) and COSH, SINH (F): g[r] = p gx[r],
// M[r][i] = w hx[i] gx[r] + p Mx[r][i].
bool intervalMixedWave(const IntervalMixedHessianValue& x, const IMV& f, const IMV& p, bool negated,
                       Value& result) {
  // The second derivative of these functions is the function itself up to sign, so F is reused as
  // the factor of hx·gx instead of evaluating another function. For COS, p is already -sin and w
  // is -cos.
  const IMV w = negated ? IMV::negate(f) : IMV::copy(f);
  return intervalMixedChain(
      x, f, [&](const IMV& e) { return IMV::mul(p, e); },
      [&](const IMV&, const IMV& gxr, const IMV& hxi, const IMV& mx) {
        return IMV::add(IMV::mul(IMV::mul(w, hxi), gxr), IMV::mul(p, mx));
      },
      result);
}

// ACOS and ASIN over the narrowed U.
bool intervalMixedArc(IntervalMixedHessianValue& x, bool isAcos, Value& result) {
  // Only a range wholly outside [-1, 1] fails. A range such as [0.5, 2] overlaps the domain and
  // goes on with the part inside it.
  if (!IMV::intersects(x.value, IMV(-1, 1)))
    return failIntervalMixedDomain(x, kErrorInfeasibleArgument, isAcos ? L"IACOS" : L"IASIN",
                                   result);
  // Evaluated before u is read, because the call narrows x.value; u taken earlier would carry
  // points outside the domain into p and q.
  const IMV f = isAcos ? IMV::acos(x.value) : IMV::asin(x.value);
  const IMV u = x.value;
  const IMV p = IMV::scalarSub(1, IMV::square(u));
  // The square root may narrow its argument, so it works on a copy and p stays whole for the
  // division in the matrix rule.
  IMV root = IMV::copy(p);
  const IMV q = IMV::scalarDiv(1, IMV::sqrt(root));
  // ACOS differs from ASIN only in sign. The bend term gr·U·hx / p needs no sign of its own, since
  // gr is the result's g[r] and has it already. For ASIN at 0.6 with gx = hx = 1 and Mx = 0: p =
  // 0.64, q = 1.25, g = 1.25, M = 1.25·0.6 / 0.64 = 1.171875.
  return intervalMixedChain(
      x, f, [&](const IMV& e) { return IMV::mul(isAcos ? IMV::negate(e) : e, q); },
      [&](const IMV& gr, const IMV&, const IMV& hxi, const IMV& mx) {
        return IMV::add(IMV::mul(isAcos ? IMV::negate(mx) : mx, q),
                        IMV::div(IMV::mul(IMV::mul(gr, u), hxi), p));
      },
      result);
}

// TAN (p = 1 + F², bend added) and TANH (p = 1 - F², bend subtracted).
bool intervalMixedTangent(const IntervalMixedHessianValue& x, bool isTan, Value& result) {
  // Both slopes are written through F, so the argument's range is used once, in the function call.
  // The factor p is taken out of the whole matrix entry: M = (Mx ± 2·gx·F·hx)·p.
  const IMV f = isTan ? IMV::tan(x.value) : IMV::tanh(x.value);
  const IMV p = isTan ? IMV::scalarAdd(1, IMV::square(f)) : IMV::scalarSub(1, IMV::square(f));
  return intervalMixedChain(
      x, f, [&](const IMV& e) { return IMV::mul(e, p); },
      [&](const IMV&, const IMV& gxr, const IMV& hxi, const IMV& mx) {
        const IMV bend = IMV::mul(IMV::mul(IMV::scalarMul(2, gxr), f), hxi);
        return IMV::mul(isTan ? IMV::add(mx, bend) : IMV::sub(mx, bend), p);
      },
      result);
}

bool intervalMixedOfFunction(ElementaryFunction fn, IntervalMixedHessianValue& x, Value& result) {
  switch (fn) {
    case ElementaryFunction::abs: {
      const IMV& u = x.value;
      // The slope is -1 or 1 only when the range lies strictly on one side of 0. A range that
      // holds or touches 0, such as [0, 2], gets the slope [-1, 1]. The slope is constant on
      // either side, so the matrix rule has no hx·gx term.
      const IMV sg = u.hi < 0 ? IMV(-1, -1) : (u.lo > 0 ? IMV(1, 1) : IMV(-1, 1));
      return intervalMixedChain(
          x, IMV::abs(u), [&](const IMV& e) { return IMV::mul(sg, e); },
          [&](const IMV&, const IMV&, const IMV&, const IMV& mx) { return IMV::mul(sg, mx); },
          result);
    }
    case ElementaryFunction::sign: {
      IntervalMixedHessianValue* s = intervalMixedScratchOf(x);
      if (!s) return false;
      s->setConstant(IMV::sign(x.value));
      return handOffIntervalMixed(s, result);
    }
    case ElementaryFunction::acos:
    case ElementaryFunction::asin:
      return intervalMixedArc(x, fn == ElementaryFunction::acos, result);
    case ElementaryFunction::atan: {
      const IMV u = x.value;
      // p is the slope 1 / (1 + U²). The matrix rule uses the result's g[r], which already holds
      // one factor p, so multiplying by p once more gives the square that the second derivative
      // needs.
      const IMV p = IMV::scalarDiv(1, IMV::scalarAdd(1, IMV::square(u)));
      return intervalMixedChain(
          x, IMV::atan(u), [&](const IMV& e) { return IMV::mul(e, p); },
          [&](const IMV& gr, const IMV&, const IMV& hxi, const IMV& mx) {
            return IMV::mul(IMV::sub(mx, IMV::mul(IMV::mul(IMV::scalarMul(2, gr), u), hxi)), p);
          },
          result);
    }
    case ElementaryFunction::cos:
      return intervalMixedWave(x, IMV::cos(x.value), IMV::negate(IMV::sin(x.value)), true, result);
    case ElementaryFunction::sin:
      return intervalMixedWave(x, IMV::sin(x.value), IMV::cos(x.value), true, result);
    case ElementaryFunction::cosh:
      return intervalMixedWave(x, IMV::cosh(x.value), IMV::sinh(x.value), false, result);
    case ElementaryFunction::sinh:
      return intervalMixedWave(x, IMV::sinh(x.value), IMV::cosh(x.value), false, result);
    case ElementaryFunction::exp: {
      const IMV f = IMV::exp(x.value);
      return intervalMixedChain(
          x, f, [&](const IMV& e) { return IMV::mul(f, e); },
          [&](const IMV&, const IMV& gxr, const IMV& hxi, const IMV& mx) {
            return IMV::mul(f, IMV::add(IMV::mul(hxi, gxr), mx));
          },
          result);
    }
    case ElementaryFunction::ln: {
      // Fails only when no part of the range is positive; [0, 0] fails, while [-1, 2] continues
      // with its positive part.
      if (x.value.hi <= 0)
        return failIntervalMixedDomain(x, kErrorInfeasibleArgument, L"ILN", result);
      // Must come before u is copied: the logarithm narrows x.value, and u is the divisor in both
      // rules.
      const IMV f = IMV::ln(x.value);
      const IMV u = x.value;
      return intervalMixedChain(
          x, f, [&](const IMV& e) { return IMV::div(e, u); },
          [&](const IMV& gr, const IMV&, const IMV& hxi, const IMV& mx) {
            return IMV::div(IMV::sub(mx, IMV::mul(gr, hxi)), u);
          },
          result);
    }
    case ElementaryFunction::square: {
      const IMV u = x.value;
      const IMV twice = IMV::scalarMul(2, u);
      return intervalMixedChain(
          x, IMV::square(u), [&](const IMV& e) { return IMV::mul(twice, e); },
          [&](const IMV&, const IMV& gxr, const IMV& hxi, const IMV& mx) {
            return IMV::scalarMul(2, IMV::add(IMV::mul(hxi, gxr), IMV::mul(u, mx)));
          },
          result);
    }
    case ElementaryFunction::sqrt: {
      // A range of just [0, 0] is refused as well, because its slope has no finite value.
      if (x.value.hi <= 0)
        return failIntervalMixedDomain(x, kErrorInfeasibleArgument, L"ISQRT", result);
      // The root narrows x.value first, and p is then built from the narrowed range. The matrix
      // rule stands for (Mx·F - g·hx) / (2U). At U = 4 with gx = hx = 1 and Mx = 0: F = 2, q =
      // 0.25, p = 0.125, g = 0.25 and M = -0.25·0.125 = -0.03125.
      const IMV f = IMV::sqrt(x.value);
      const IMV q = halfReciprocalAboveZero(f);
      const IMV p = halfReciprocalAboveZero(x.value);
      return intervalMixedChain(
          x, f, [&](const IMV& e) { return IMV::mul(e, q); },
          [&](const IMV& gr, const IMV&, const IMV& hxi, const IMV& mx) {
            return IMV::mul(IMV::sub(IMV::mul(mx, f), IMV::mul(gr, hxi)), p);
          },
          result);
    }
    case ElementaryFunction::tan:
    case ElementaryFunction::tanh:
      return intervalMixedTangent(x, fn == ElementaryFunction::tan, result);
    default:
      // Functions without a rule here end with an error and no result, unlike a domain error,
      // which still delivers the NaN constant.
      if (x.context) x.context->setError(kErrorInvalidOperation);
      return false;
  }
}

// X^I: the domain test, then the power rule over I.
bool intervalMixedPowerOfInterval(const IntervalMixedHessianValue& x, const IMV& e, Value& result) {
  const IMV& u = x.value;
  // The test is hi < 0, not hi <= 0, so a base range reaching 0 is accepted. The powers with
  // payload exponents refuse it because they need the logarithm of the base.
  if (u.hi < 0) return failIntervalMixedDomain(x, kErrorInfeasibleArgument, L"IPOW", result);
  const IMV less1 = IMV::subScalar(e, 1);
  const IMV d1 = IMV::mul(e, IMV::pow(u, less1));
  // The exponent e - 2 is formed from e directly and not from less1, so it is rounded once instead
  // of twice.
  const IMV d2 = IMV::mul(IMV::mul(e, less1), IMV::pow(u, IMV::subScalar(e, 2)));
  return intervalMixedPowerRule(x, IMV::pow(u, e), d1, d2, result);
}

// b^X with b > 0 given as its enclosure f = b^U and its logarithm L:
// g[r] = q gx[r] with q = f·ln b, M[r][i] = L h[i] gx[r] + q Mx[r][i].
bool intervalMixedExponential(const IntervalMixedHessianValue& x, const IMV& f, const IMV& L,
                              const IMV& q, Value& result) {
  IntervalMixedHessianValue* s = intervalMixedScratchOf(x);
  if (!s) return false;
  s->value = f;
  // The matrix rule uses s->h[i], which already holds q·hx[i]. Multiplying by L gives F·L²·hx, the
  // second derivative of b^U times hx, so h has to be complete first.
  mixedAfterSerialFirst(
      *s, [&](bool second, std::int32_t i) { return IMV::mul(q, (second ? x.h : x.g)[i]); },
      [&](std::int32_t r, std::int32_t i) {
        return IMV::add(IMV::mul(IMV::mul(L, s->h[i]), x.g[r]), IMV::mul(q, x.row(r)[i - 1]));
      });
  return handOffIntervalMixed(s, result);
}

// Tells the payload operand from a plain interval in the mixed calls. A matching kind without a
// payload does not count.
bool holdsIntervalMixedHessian(const Value& v) {
  return v.kind == kind::intervalMixedHessian && v.payload;
}

}  // namespace

// The reference is mutable although the Value is const; the function kernels rely on this to
// narrow an argument's range in place.
IntervalMixedHessianValue& intervalMixedHessianOf(const Value& v) {
  return mixedHessianPayloadOf<IntervalMixedHessianValue>(v);
}

// Both operands must hold payloads of the same shape. An operation outside the four cases returns
// false and leaves the result untouched.
bool intervalMixedHessianArithmetic(KernelOperation op, const Value& x, const Value& y,
                                    Value& result) {
  const IntervalMixedHessianValue& a = intervalMixedHessianOf(x);
  const IntervalMixedHessianValue& b = intervalMixedHessianOf(y);
  switch (op) {
    case KernelOperation::product:
      return intervalMixedMul(a, b, result);
    case KernelOperation::difference:
      return intervalMixedSum(a, b, false, result);
    case KernelOperation::sum:
      return intervalMixedSum(a, b, true, result);
    case KernelOperation::quotient:
      return intervalMixedDiv(a, b, result);
  }
  return false;
}

// c op Y with c as the left operand, kept there in the interval calls as well. Only the quotient
// is nonlinear in Y and needs the reciprocal rule; the others scale, negate or keep the
// derivatives.
bool constantIntervalMixedHessianArithmetic(KernelOperation op, double c, const Value& y,
                                            Value& result) {
  const IntervalMixedHessianValue& b = intervalMixedHessianOf(y);
  switch (op) {
    case KernelOperation::product:
      return intervalMixedLinear(
          b, IMV::scalarMul(c, b.value), [c](const IMV& e) { return IMV::scalarMul(c, e); },
          result);
    case KernelOperation::difference:
      return intervalMixedLinear(b, IMV::scalarSub(c, b.value), kIntervalMixedNegated, result);
    case KernelOperation::sum:
      return intervalMixedLinear(b, IMV::scalarAdd(c, b.value), kIntervalMixedSame, result);
    case KernelOperation::quotient:
      return intervalMixedReciprocal(b, IMV::scalarDiv(c, b.value),
                                     IMV::negate(IMV::scalarDiv(c, IMV::square(b.value))), result);
  }
  return false;
}

// X op c is linear in X in all four cases. The quotient divides each derivative by c instead of
// multiplying by a rounded 1 / c, which would add a rounding.
bool intervalMixedHessianConstantArithmetic(KernelOperation op, const Value& x, double c,
                                            Value& result) {
  const IntervalMixedHessianValue& a = intervalMixedHessianOf(x);
  switch (op) {
    case KernelOperation::product:
      return intervalMixedLinear(
          a, IMV::mulScalar(a.value, c), [c](const IMV& e) { return IMV::mulScalar(e, c); },
          result);
    case KernelOperation::difference:
      return intervalMixedLinear(a, IMV::subScalar(a.value, c), kIntervalMixedSame, result);
    case KernelOperation::sum:
      return intervalMixedLinear(a, IMV::addScalar(a.value, c), kIntervalMixedSame, result);
    case KernelOperation::quotient:
      return intervalMixedLinear(
          a, IMV::divScalar(a.value, c), [c](const IMV& e) { return IMV::divScalar(e, c); },
          result);
  }
  return false;
}

bool intervalMixedHessianWithInterval(KernelOperation op, const Value& x, const Value& y,
                                      Value& result) {
  // Exactly one operand must hold a payload: if x does not, y is taken as the payload without a
  // test. The other operand is an interval that does not depend on the variables, so it adds no
  // derivatives of its own.
  const bool payloadLeft = holdsIntervalMixedHessian(x);
  const IntervalMixedHessianValue& a = intervalMixedHessianOf(payloadLeft ? x : y);
  const IMV w = intervalOf(payloadLeft ? y : x);
  switch (op) {
    case KernelOperation::product:
      // Both orders are written out so that the interval factor stays on the side where the caller
      // had it, for the value and for the derivatives.
      if (payloadLeft)
        return intervalMixedLinear(
            a, IMV::mul(a.value, w), [&](const IMV& e) { return IMV::mul(e, w); }, result);
      return intervalMixedLinear(
          a, IMV::mul(w, a.value), [&](const IMV& e) { return IMV::mul(w, e); }, result);
    case KernelOperation::difference:
      if (payloadLeft)
        return intervalMixedLinear(a, IMV::sub(a.value, w), kIntervalMixedSame, result);
      return intervalMixedLinear(a, IMV::sub(w, a.value), kIntervalMixedNegated, result);
    case KernelOperation::sum:
      return intervalMixedLinear(a, payloadLeft ? IMV::add(a.value, w) : IMV::add(w, a.value),
                                 kIntervalMixedSame, result);
    case KernelOperation::quotient:
      if (payloadLeft)
        return intervalMixedLinear(
            a, IMV::div(a.value, w), [&](const IMV& e) { return IMV::div(e, w); }, result);
      return intervalMixedReciprocal(a, IMV::div(w, a.value),
                                     IMV::negate(IMV::div(w, IMV::square(a.value))), result);
  }
  return false;
}

bool intervalMixedHessianNegate(const Value& x, Value& result) {
  const IntervalMixedHessianValue& a = intervalMixedHessianOf(x);
  return intervalMixedLinear(a, IMV::negate(a.value), kIntervalMixedNegated, result);
}

// Can change x: ACOS, ASIN, LN and SQRT leave its stored range narrowed to their domain. Its
// derivatives are not changed.
bool intervalMixedHessianFunction(ElementaryFunction f, const Value& x, Value& result) {
  return intervalMixedOfFunction(f, intervalMixedHessianOf(x), result);
}

// X^Y with both operands varying. With B = (V/U)·gx + ln U·gy, the derivative of the exponent V·ln
// U in row r, the entry is M = h·B + F·(cross + ln U·My + curve). At U = 2, V = 3, with gx = hx =
// 1 and the other derivatives 0: F = 8, h = 12, B = 1.5, curve = -0.75, so M = 18 - 6 = 12.
bool intervalMixedHessianPower(const Value& x, const Value& y, Value& result) {
  IntervalMixedHessianValue& bx = intervalMixedHessianOf(x);
  const IntervalMixedHessianValue& by = intervalMixedHessianOf(y);
  if (bx.value.hi <= 0)
    return failIntervalMixedDomain(bx, kErrorInfeasibleArgument, L"IPOW", result);
  IntervalMixedHessianValue* s = intervalMixedScratchOf(bx);
  if (!s) return false;
  const IMV v = by.value;
  // F and d are formed before the logarithm below narrows the base; u is copied after it, so the
  // divisions by u and lnU see the narrowed range.
  const IMV f = IMV::pow(bx.value, v);
  const IMV d = IMV::mul(v, IMV::pow(bx.value, IMV::subScalar(v, 1)));
  const IMV e = IMV::mul(f, IMV::ln(bx.value));  // narrows the base
  const IMV u = bx.value;
  // The logarithm gets its own copy, because it may change its argument and u must remain the
  // divisor in the matrix rule.
  IMV base = IMV::copy(u);
  const IMV lnU = IMV::ln(base);
  s->value = f;
  mixedAfterSerialFirst(
      *s,
      [&](bool second, std::int32_t i) {
        const auto& ax = second ? bx.h : bx.g;
        const auto& ay = second ? by.h : by.g;
        return IMV::add(IMV::mul(d, ax[i]), IMV::mul(e, ay[i]));
      },
      [&](std::int32_t r, std::int32_t i) {
        const IMV gxr = bx.g[r];
        const IMV gyr = by.g[r];
        const IMV b = IMV::add(IMV::mul(IMV::div(v, u), gxr), IMV::mul(lnU, gyr));
        // The cross term holds the products of a derivative of the base with one of the exponent.
        // It vanishes when either operand is constant, and curve then covers the bend of ln U
        // alone.
        const IMV cross = IMV::div(IMV::add(IMV::mul(by.h[i], gxr), IMV::mul(bx.h[i], gyr)), u);
        const IMV curve = IMV::mul(
            IMV::div(IMV::div(IMV::sub(IMV::mul(bx.row(r)[i - 1], u), IMV::mul(bx.h[i], gxr)), u),
                     u),
            v);
        return IMV::add(
            IMV::mul(s->h[i], b),
            IMV::mul(f, IMV::add(IMV::add(cross, IMV::mul(lnU, by.row(r)[i - 1])), curve)));
      });
  return handOffIntervalMixed(s, result);
}

bool intervalMixedHessianIntervalPower(const Value& x, const Value& y, Value& result) {
  if (holdsIntervalMixedHessian(x))
    return intervalMixedPowerOfInterval(intervalMixedHessianOf(x), intervalOf(y), result);
  const IntervalMixedHessianValue& a = intervalMixedHessianOf(y);
  // A reference, not a copy: the logarithm below narrows the interval stored in x itself. The
  // power is therefore taken first, on the range as it was passed in.
  Interval& base = intervalOf(x);
  if (base.hi <= 0) return failIntervalMixedDomain(a, kErrorInfeasibleArgument, L"IPOW", result);
  const IMV f = IMV::pow(base, a.value);
  const IMV L = IMV::ln(base);  // narrows the base
  return intervalMixedExponential(a, f, L, IMV::mul(f, L), result);
}

// c^Y with a numeric base: the exponential rule with L = ln c and q = F·ln c. A base of 0 or below
// is refused, since the rule needs its logarithm. With c = 1 the logarithm is 0, and so are the
// factors of all derivatives.
bool constantIntervalMixedHessianPower(double c, const Value& y, Value& result) {
  const IntervalMixedHessianValue& a = intervalMixedHessianOf(y);
  if (c <= 0) return failIntervalMixedDomain(a, kErrorInfeasibleArgument, L"IPOW", result);
  const double lnC = std::log(c);
  const IMV f = IMV::scalarPow(c, a.value);
  return intervalMixedExponential(a, f, IMV::fromScalar(lnC), IMV::mulScalar(f, lnC), result);
}

bool intervalMixedHessianPowerConstant(const Value& x, double p, Value& result) {
  const IntervalMixedHessianValue& a = intervalMixedHessianOf(x);
  // A base range that reaches 0 passes, as with an interval exponent; only a wholly negative one
  // fails. Whole exponents have their own kernel, which takes negative bases too.
  if (a.value.hi < 0) return failIntervalMixedDomain(a, kErrorInfeasibleArgument, L"IPOW", result);
  const IMV d1 = IMV::scalarMul(p, IMV::powScalar(a.value, p - 1));
  const IMV d2 = IMV::scalarMul(p * (p - 1), IMV::powScalar(a.value, p - 2));
  return intervalMixedPowerRule(a, IMV::powScalar(a.value, p), d1, d2, result);
}

bool intervalMixedHessianPowerInteger(const Value& x, std::int32_t n, Value& result) {
  const IntervalMixedHessianValue& a = intervalMixedHessianOf(x);
  // Only a negative exponent over a range holding 0 fails, as a division by zero. Negative bases
  // are otherwise allowed, because a whole power is defined for them.
  if (n < 0 && IMV::contains(a.value, 0))
    return failIntervalMixedDomain(a, kErrorDivisionByZero, L"IPOW", result);
  // (n - 1) n in 64 bits, so that no n overflows it; the powers of the
  // factors with exponents kept inside int.
  const auto bend = static_cast<double>((static_cast<std::int64_t>(n) - 1) * n);
  // Only the two smallest values of n are raised, so that m - 2 cannot fall below the int range.
  // The value itself still uses n. The 64-bit product above matters much earlier: for n = 50000 it
  // is 2,499,950,000, beyond a 32-bit int.
  const std::int32_t m = std::max(n, std::numeric_limits<std::int32_t>::min() + 2);
  const IMV d1 = IMV::scalarMul(n, IMV::powInt(a.value, m - 1));
  const IMV d2 = IMV::scalarMul(bend, IMV::powInt(a.value, m - 2));
  return intervalMixedPowerRule(a, IMV::powInt(a.value, n), d1, d2, result);
}

}  // namespace kelvo
