/*
 * Propagates interval enclosures of value, gradient and Hessian through arithmetic, elementary
 * functions, extremes and powers. The entry points unwrap the operands and pick a rule; the rule
 * builds its result in a scratch payload and hands that off to the result Value. Dense operands
 * fill rows from a closed formula, sparse ones build a gradient and a Hessian map by scaling
 * entries and then adding products of gradient pairs. Functions with a limited domain evaluate the
 * value first, because that call may narrow the operand, and take the derivatives over what
 * remains.
 */
#include "kelvomod/derivatives/IntervalHessianKernels.h"

#include "kelvomod/derivatives/HessianKernelFrame.h"
#include "kelvomod/derivatives/interval/Interval.h"

#include <cmath>
#include <utility>

namespace kelvo {
namespace {

using IV = Interval;

// Null when no scratch can be had; the callers then return false without touching the result.
IntervalHessianValue* intervalHessianScratchOf(const IntervalHessianValue& x) {
  return hessianScratchFor(x, kind::intervalHessian);
}

bool handOffIntervalHessian(const IntervalHessianValue* s, Value& result) {
  return handOffHessianScratch(s, kind::intervalHessian, result);
}

// An argument outside the domain: the error with the function's name, and
// the NaN constant as the result.
bool failIntervalHessianDomain(const IntervalHessianValue& x, ErrorCode code, const wchar_t* name,
                               Value& result) {
  // A payload without a context still gets the NaN result, just no recorded error. The return
  // value is that of the hand-off, so a domain failure can return true.
  if (x.context) x.context->setError(code, name);
  IntervalHessianValue* s = intervalHessianScratchOf(x);
  if (!s) return false;
  s->setConstant(IV::nanInterval());
  return handOffIntervalHessian(s, result);
}

// For rules without a second-order term: gradient and Hessian entries go through the same map f.
// This is valid for c X, X / c, X + c and -X, where f'' is 0, so the Hessian of the result is f'
// times that of X.
template <class Rule>
bool linearIntervalHessian(const IntervalHessianValue& x, const IV& v, const Rule& f,
                           Value& result) {
  IntervalHessianValue* s = intervalHessianScratchOf(x);
  if (!s) return false;
  s->value = v;
  linearHessianInto(*s, x, f);
  return handOffIntervalHessian(s, result);
}

// The general rule H = f'' gx gx^T + f' Hx in two forms. For dense storage, entry receives the
// result's partial r, the argument's partials r and j, and the argument's Hessian entry, and
// returns the whole sum. For sparse storage, scale supplies the f' Hx part and pair the f'' part,
// so both forms must describe the same function. The pairs argument says whether the first factor
// given to pair is a partial of the argument or of the result; a pair built for one is wrong for
// the other.
template <class Grad, class Entry, class Scale, class Pair>
bool intervalHessianChain(const IntervalHessianValue& x, const IV& v, const Grad& grad,
                          const Entry& entry, const Scale& scale, HessianPairs pairs,
                          const Pair& pair, Value& result) {
  IntervalHessianValue* s = intervalHessianScratchOf(x);
  if (!s) return false;
  s->value = v;
  chainRuleInto(*s, x, grad, entry, scale, pairs, pair);
  return handOffIntervalHessian(s, result);
}

// These three are shared by several rules. The pair function is a placeholder for rules that ask
// for no pairs.
const auto kSameInterval = [](const IV& e) { return IV::copy(e); };
const auto kNegatedInterval = [](const IV& e) { return IV::negate(e); };
const auto kNoIntervalPair = [](const IV&, const IV&) { return IV::fromScalar(0); };

// --- The operators ---------------------------------------------------------

bool intervalHessianSum(const IntervalHessianValue& x, const IntervalHessianValue& y, bool sum,
                        Value& result) {
  IntervalHessianValue* s = intervalHessianScratchOf(x);
  if (!s) return false;
  // The first function joins entries of both operands, the second handles an entry found in Y
  // alone. For a difference that entry is 0 - w, hence the negation.
  if (sum) {
    s->value = IV::add(x.value, y.value);
    sumOfHessiansInto(
        *s, x, y, [](const IV& e, const IV& w) { return IV::add(e, w); }, kSameInterval);
  } else {
    s->value = IV::sub(x.value, y.value);
    sumOfHessiansInto(
        *s, x, y, [](const IV& e, const IV& w) { return IV::sub(e, w); }, kNegatedInterval);
  }
  return handOffIntervalHessian(s, result);
}

// Product rule: H = Hx b + gx gy^T + gy gx^T + Hy a. For x times x at x = 3 both Hessian terms are
// 0 and the two cross terms give 1 + 1 = 2.
bool intervalHessianMul(const IntervalHessianValue& x, const IntervalHessianValue& y,
                        Value& result) {
  IntervalHessianValue* s = intervalHessianScratchOf(x);
  if (!s) return false;
  const IV a = x.value;
  const IV b = y.value;
  s->value = IV::mul(a, b);
  // Only x is asked for its storage; y must use the same one, because its dense rows are read in
  // this branch.
  if (x.isDense()) {
    const std::int32_t n = x.varCount;
    // Each row r writes its own partial and its own Hessian row, and reads nothing but the
    // operands, so the rows do not depend on one another.
    forEachHessianRow(*s, [&](std::int32_t r) {
      const IV gxr = x.grad[r];
      const IV gyr = y.grad[r];
      s->grad[r] = IV::add(IV::mul(gxr, b), IV::mul(a, gyr));
      IV* h = s->hess[r];
      for (std::int32_t j = 1; j <= n; ++j)
        h[j] = IV::add(IV::add(IV::add(IV::mul(x.hess[r][j], b), IV::mul(y.grad[j], gxr)),
                               IV::mul(x.grad[j], gyr)),
                       IV::mul(y.hess[r][j], a));
    });
    return handOffIntervalHessian(s, result);
  }
  // The maps start with the entries of X and then accumulate those of Y, so an index present in
  // both gets the sum and one present in a single operand keeps its single term.
  auto g = mappedEntries(x.sparseGrad, [&](const IV& e) { return IV::mul(e, b); });
  for (const auto& [i, w] : y.sparseGrad) accumulateEntry(g, i, IV::mul(a, w));
  auto h = mappedEntries(x.sparseHess, [&](const IV& e) { return IV::mul(e, b); });
  for (const auto& [k, w] : y.sparseHess) accumulateEntry(h, k, IV::mul(w, a));
  const auto product = [](const IV& gi, const IV& gj) { return IV::mul(gi, gj); };
  // Two passes with the factors swapped supply gx_i gy_j and gy_i gx_j. With just one of them the
  // Hessian would not be symmetric.
  accumulatePairs(h, x.sparseGrad, y.sparseGrad, x.varCount, product);
  accumulatePairs(h, y.sparseGrad, x.sparseGrad, y.varCount, product);
  storeSparseHessian(*s, std::move(g), std::move(h));
  return handOffIntervalHessian(s, result);
}

// c / X; the dispatcher has refused an a holding 0.
bool intervalHessianScalarDiv(double c, const IntervalHessianValue& x, Value& result) {
  // Differentiating v a = c twice gives H = -(Hx v + gx g^T + g gx^T) / a, which reuses the
  // result's gradient g. For 2 / x at x = 2: v = 1, d = -0.5, g = -0.5, and H = -(0 - 0.5 - 0.5) /
  // 2 = 0.5, which agrees with 4 / x^3.
  IntervalHessianValue* s = intervalHessianScratchOf(x);
  if (!s) return false;
  const IV a = x.value;
  const IV v = IV::scalarDiv(c, a);
  const IV d = IV::negate(IV::scalarDiv(c, IV::square(a)));
  s->value = v;
  if (x.isDense()) {
    // The Hessian rows read partials of the result at both r and j, so the whole gradient has to
    // be finished before the first row starts.
    const IV* g = s->grad.get();
    denseAfterSerialGradient(
        *s, [&](std::int32_t i) { return IV::mul(x.grad[i], d); },
        [&](std::int32_t r, std::int32_t j) {
          return IV::div(
              IV::negate(IV::add(IV::add(IV::mul(x.hess[r][j], v), IV::mul(x.grad[r], g[j])),
                                 IV::mul(x.grad[j], g[r]))),
              a);
        });
    return handOffIntervalHessian(s, result);
  }
  // The gradient map also feeds the pair terms below, so it may be moved into the scratch only
  // after both accumulatePairs calls.
  auto g = mappedEntries(x.sparseGrad, [&](const IV& e) { return IV::mul(e, d); });
  auto h = mappedEntries(x.sparseHess,
                         [&](const IV& e) { return IV::div(IV::mul(IV::negate(e), v), a); });
  const auto term = [&](const IV& gi, const IV& gj) {
    return IV::div(IV::mul(IV::negate(gi), gj), a);
  };
  accumulatePairs(h, x.sparseGrad, g, x.varCount, term);
  accumulatePairs(h, g, x.sparseGrad, x.varCount, term);
  storeSparseHessian(*s, std::move(g), std::move(h));
  return handOffIntervalHessian(s, result);
}

// X / Y; the dispatcher has refused a b holding 0.
bool intervalHessianDiv(const IntervalHessianValue& x, const IntervalHessianValue& y,
                        Value& result) {
  // From v b = x: g = (gx - gy v) / b and H = (Hx - Hy v - gy g^T - g gy^T) / b. For x^2 / x at x
  // = 2: v = 2, g = (4 - 2) / 2 = 1 and H = (2 - 0 - 1 - 1) / 2 = 0, as expected for x itself.
  IntervalHessianValue* s = intervalHessianScratchOf(x);
  if (!s) return false;
  const IV b = y.value;
  const IV v = IV::div(x.value, b);
  s->value = v;
  if (x.isDense()) {
    // As for c / X, the rows use the result's own partials, which must be complete by then.
    const IV* g = s->grad.get();
    denseAfterSerialGradient(
        *s, [&](std::int32_t i) { return IV::div(IV::sub(x.grad[i], IV::mul(y.grad[i], v)), b); },
        [&](std::int32_t r, std::int32_t j) {
          return IV::div(IV::sub(IV::sub(IV::sub(x.hess[r][j], IV::mul(y.hess[r][j], v)),
                                         IV::mul(y.grad[r], g[j])),
                                 IV::mul(y.grad[j], g[r])),
                         b);
        });
    return handOffIntervalHessian(s, result);
  }
  // The quotient gradient is split by operand: gx / b from X, then -gy v / b added from Y. The
  // Hessian map follows the same split, and the pair terms come last because they need the
  // finished g.
  auto g = mappedEntries(x.sparseGrad, [&](const IV& e) { return IV::div(e, b); });
  for (const auto& [i, w] : y.sparseGrad)
    accumulateEntry(g, i, IV::div(IV::mul(IV::negate(w), v), b));
  auto h = mappedEntries(x.sparseHess, [&](const IV& e) { return IV::div(e, b); });
  for (const auto& [k, w] : y.sparseHess)
    accumulateEntry(h, k, IV::div(IV::mul(IV::negate(w), v), b));
  const auto term = [&](const IV& gi, const IV& gj) {
    return IV::div(IV::mul(IV::negate(gi), gj), b);
  };
  accumulatePairs(h, y.sparseGrad, g, y.varCount, term);
  accumulatePairs(h, g, y.sparseGrad, x.varCount, term);
  storeSparseHessian(*s, std::move(g), std::move(h));
  return handOffIntervalHessian(s, result);
}

// --- Functions of one argument ------------------------------------------------

// f(X) whose derivatives are d times X's: ABS (no second-order term).
bool intervalHessianScaled(const IntervalHessianValue& x, const IV& v, const IV& d, Value& result) {
  // One factor scales partials and Hessian entries alike, and no gradient pairs are formed.
  const auto scaled = [&](const IV& e) { return IV::mul(d, e); };
  return intervalHessianChain(
      x, v, scaled, [&](const IV&, const IV&, const IV&, const IV& hx) { return IV::mul(d, hx); },
      scaled, HessianPairs::none, kNoIntervalPair, result);
}

// COS, SIN (sign -1) and COSH, SINH (sign 1): f' = d and f'' = sign v.
bool intervalHessianTrigonometric(const IntervalHessianValue& x, const IV& v, const IV& d,
                                  bool negated, Value& result) {
  // w encloses f'' and comes straight from the value, since these functions return to themselves
  // up to sign after two derivatives. For COS the caller passes d = -sin and w = -cos.
  const IV w = negated ? IV::negate(v) : IV::copy(v);
  const auto scaled = [&](const IV& e) { return IV::mul(d, e); };
  return intervalHessianChain(
      x, v, scaled,
      [&](const IV&, const IV& gxr, const IV& gxj, const IV& hx) {
        return IV::add(IV::mul(IV::mul(w, gxj), gxr), IV::mul(d, hx));
      },
      scaled, HessianPairs::argument,
      [&](const IV& gi, const IV& gj) { return IV::mul(IV::mul(w, gi), gj); }, result);
}

// ACOS and ASIN over the narrowed a.
bool intervalHessianArc(IntervalHessianValue& x, bool isAcos, Value& result) {
  if (!IV::intersects(x.value, IV(-1, 1)))
    return failIntervalHessianDomain(x, kErrorInfeasibleArgument, isAcos ? L"IACOS" : L"IASIN",
                                     result);
  // The value is computed before a is copied, because acos and asin narrow x.value to its part
  // inside [-1, 1]. Copied earlier, a could exceed 1 and make 1 - a^2 negative. An operand [0.5,
  // 3] goes on as [0.5, 1].
  const IV v = isAcos ? IV::acos(x.value) : IV::asin(x.value);
  const IV a = x.value;
  const IV q = IV::scalarSub(1, IV::square(a));
  // sqrt may narrow its argument, and q is still needed as the divisor of the second-order term,
  // so the root is taken from a copy.
  IV root = IV::copy(q);
  const IV k = IV::scalarDiv(1, IV::sqrt(root));
  // Used for partials and also for the Hessian's first-order part. The sign of ACOS sits here
  // alone: the second-order term contains the result's partial and inherits the sign from it. For
  // ASIN at a = 0.6: q = 0.64, k = 1.25 and f'' = 1.25 * 0.6 / 0.64, about 1.17.
  const auto grad = [&](const IV& e) { return isAcos ? IV::mul(IV::negate(e), k) : IV::mul(e, k); };
  return intervalHessianChain(
      x, v, grad,
      [&](const IV& gr, const IV&, const IV& gxj, const IV& hx) {
        return IV::add(grad(hx), IV::div(IV::mul(IV::mul(gr, a), gxj), q));
      },
      grad, HessianPairs::result,
      [&](const IV& gi, const IV& gj) { return IV::div(IV::mul(IV::mul(gi, a), gj), q); }, result);
}

// The payload is taken as mutable because the functions with a limited domain shrink x.value, and
// that change stays in the operand after the call.
bool intervalHessianOfFunction(ElementaryFunction f, IntervalHessianValue& x, Value& result) {
  switch (f) {
    case ElementaryFunction::abs: {
      const IV& a = x.value;
      // The slope is -1 below 0, 1 above 0, and [-1, 1] as soon as the range touches 0: both [-1,
      // 2] and [0, 2] give [-1, 1].
      const IV d =
          IV::isBelowScalar(a, 0) ? IV(-1, -1) : (IV::loAbove(a, 0) ? IV(1, 1) : IV(-1, 1));
      return intervalHessianScaled(x, IV::abs(a), d, result);
    }
    case ElementaryFunction::sign: {
      IntervalHessianValue* s = intervalHessianScratchOf(x);
      if (!s) return false;
      // The sign is treated as constant over the range, even if the range spans 0: its value may
      // be an interval, but the derivatives are set to zero.
      s->setConstant(IV::sign(x.value));
      return handOffIntervalHessian(s, result);
    }
    case ElementaryFunction::acos:
    case ElementaryFunction::asin:
      return intervalHessianArc(x, f == ElementaryFunction::acos, result);
    case ElementaryFunction::atan: {
      const IV a = x.value;
      // f' = k and f'' = -2 a k^2. One factor k is already inside the result's partial gr, the
      // other is applied at the end. At a = 1: k = 0.5, gr = 0.5, and (0 - 2 * 0.5 * 1 * 1) * 0.5
      // = -0.5.
      const IV k = IV::scalarDiv(1, IV::scalarAdd(1, IV::square(a)));
      const auto scaled = [&](const IV& e) { return IV::mul(e, k); };
      return intervalHessianChain(
          x, IV::atan(a), scaled,
          [&](const IV& gr, const IV&, const IV& gxj, const IV& hx) {
            return IV::mul(IV::sub(hx, IV::mul(IV::mul(IV::scalarMul(2, gr), a), gxj)), k);
          },
          scaled, HessianPairs::result,
          [&](const IV& gi, const IV& gj) {
            return IV::mul(IV::mul(IV::mul(IV::scalarMul(-2, gi), a), gj), k);
          },
          result);
    }
    case ElementaryFunction::cos:
      // The flag true means f'' = -v, which holds for COS and SIN; COSH and SINH pass false.
      return intervalHessianTrigonometric(x, IV::cos(x.value), IV::negate(IV::sin(x.value)), true,
                                          result);
    case ElementaryFunction::sin:
      return intervalHessianTrigonometric(x, IV::sin(x.value), IV::cos(x.value), true, result);
    case ElementaryFunction::cosh:
      return intervalHessianTrigonometric(x, IV::cosh(x.value), IV::sinh(x.value), false, result);
    case ElementaryFunction::sinh:
      return intervalHessianTrigonometric(x, IV::sinh(x.value), IV::cosh(x.value), false, result);
    case ElementaryFunction::exp: {
      // Value, first and second derivative are the same interval v, so H = v (gx gx^T + Hx).
      const IV v = IV::exp(x.value);
      const auto scaled = [&](const IV& e) { return IV::mul(v, e); };
      return intervalHessianChain(
          x, v, scaled,
          [&](const IV&, const IV& gxr, const IV& gxj, const IV& hx) {
            return IV::mul(v, IV::add(IV::mul(gxj, gxr), hx));
          },
          scaled, HessianPairs::argument,
          [&](const IV& gi, const IV& gj) { return IV::mul(IV::mul(v, gi), gj); }, result);
    }
    case ElementaryFunction::ln: {
      // Only a range with no positive part is refused. [-1, 2] continues, and ln then cuts the
      // operand down to its positive part.
      if (IV::isBelowOrAtScalar(x.value, 0))
        return failIntervalHessianDomain(x, kErrorInfeasibleArgument, L"ILN", result);
      const IV v = IV::ln(x.value);
      // Copied after ln, so that the divisions by a run over the narrowed range and not across 0.
      // With gr = gxr / a, the term -gr gxj / a is f'' gxr gxj for f'' = -1 / a^2.
      const IV a = x.value;
      const auto scaled = [&](const IV& e) { return IV::div(e, a); };
      return intervalHessianChain(
          x, v, scaled,
          [&](const IV& gr, const IV&, const IV& gxj, const IV& hx) {
            return IV::div(IV::sub(hx, IV::mul(gr, gxj)), a);
          },
          scaled, HessianPairs::result,
          [&](const IV& gi, const IV& gj) { return IV::div(IV::mul(IV::negate(gi), gj), a); },
          result);
    }
    case ElementaryFunction::square: {
      const IV a = x.value;
      // f' = 2 a and f'' = 2. The dense entry takes the factor 2 outside the sum, so it is applied
      // once to gxj gxr + a hx.
      const IV twice = IV::scalarMul(2, a);
      const auto scaled = [&](const IV& e) { return IV::mul(twice, e); };
      return intervalHessianChain(
          x, IV::square(a), scaled,
          [&](const IV&, const IV& gxr, const IV& gxj, const IV& hx) {
            return IV::scalarMul(2, IV::add(IV::mul(gxj, gxr), IV::mul(a, hx)));
          },
          scaled, HessianPairs::argument,
          [](const IV& gi, const IV& gj) { return IV::mul(IV::scalarMul(2, gi), gj); }, result);
    }
    case ElementaryFunction::sqrt: {
      // An upper bound of exactly 0 is refused here, although the root itself exists there,
      // because the derivative 1 / (2 sqrt(x)) does not.
      if (IV::isBelowOrAtScalar(x.value, 0))
        return failIntervalHessianDomain(x, kErrorInfeasibleArgument, L"ISQRT", result);
      const IV v = IV::sqrt(x.value);
      // sv = 1 / (2 v) scales the gradient and q = 1 / (2 x) the Hessian. Both follow the sqrt
      // call, so q uses the narrowed x.value. At x = 4: v = 2, sv = 0.25, q = 0.125, and a unit
      // partial gives f'' = -(0.25 * 1) * 0.125 = -1/32.
      const IV sv = halfReciprocalAboveZero(v);
      const IV q = halfReciprocalAboveZero(x.value);
      return intervalHessianChain(
          x, v, [&](const IV& e) { return IV::mul(e, sv); },
          [&](const IV& gr, const IV&, const IV& gxj, const IV& hx) {
            return IV::mul(IV::sub(IV::mul(hx, v), IV::mul(gr, gxj)), q);
          },
          [&](const IV& e) { return IV::mul(IV::mul(e, v), q); }, HessianPairs::result,
          [&](const IV& gi, const IV& gj) { return IV::mul(IV::mul(IV::negate(gi), gj), q); },
          result);
    }
    case ElementaryFunction::tan:
    case ElementaryFunction::tanh: {
      const bool isTan = f == ElementaryFunction::tan;
      const IV v = isTan ? IV::tan(x.value) : IV::tanh(x.value);
      // p is f' written through the value: 1 + v^2 for TAN and 1 - v^2 for TANH. The second
      // derivative is 2 v p or -2 v p, so the two functions share one rule and differ in the sign
      // of the bend. For TAN with v = 1, p = 2 and f'' = 4.
      const IV p = isTan ? IV::scalarAdd(1, IV::square(v)) : IV::scalarSub(1, IV::square(v));
      const auto scaled = [&](const IV& e) { return IV::mul(e, p); };
      return intervalHessianChain(
          x, v, scaled,
          [&](const IV&, const IV& gxr, const IV& gxj, const IV& hx) {
            const IV bend = IV::mul(IV::mul(IV::scalarMul(2, gxr), v), gxj);
            return IV::mul(isTan ? IV::add(hx, bend) : IV::sub(hx, bend), p);
          },
          scaled, HessianPairs::argument,
          [&](const IV& gi, const IV& gj) {
            return IV::mul(IV::mul(IV::mul(IV::scalarMul(isTan ? 2 : -2, gi), v), gj), p);
          },
          result);
    }
    default:
      // Functions without a rule here record an error and return false; no scratch is taken and
      // the result stays as it was.
      if (x.context) x.context->setError(kErrorInvalidOperation);
      return false;
  }
}

// --- MAX and MIN ----------------------------------------------------------------

bool intervalHessianExtremeWithNumber(bool larger, const IntervalHessianValue& x, double c,
                                      bool constantLeft, Value& result) {
  const IV& a = x.value;
  // The number's side decides which interval function is called, so the operand order of the
  // formula is preserved.
  IV v;
  if (larger)
    v = constantLeft ? IV::scalarMax(c, a) : IV::maxScalar(a, c);
  else
    v = constantLeft ? IV::scalarMin(c, a) : IV::minScalar(a, c);
  // d encloses the derivative of the extreme by X: 1 if X is chosen over its whole range, 0 if the
  // number is, [0, 1] if both can occur. For MAX with c = 2, [3, 5] gives 1, [0, 1] gives 0 and
  // [1, 3] gives [0, 1]. A range that touches c counts as undecided.
  const bool xWins = larger ? IV::loAbove(a, c) : IV::isBelowScalar(a, c);
  const bool xLoses = larger ? IV::isBelowScalar(a, c) : IV::loAbove(a, c);
  const IV d = xWins ? IV(1, 1) : (xLoses ? IV(0, 0) : IV(0, 1));
  IntervalHessianValue* s = intervalHessianScratchOf(x);
  if (!s) return false;
  s->value = v;
  const auto scaled = [&](const IV& e) { return IV::mul(d, e); };
  // When the number surely wins in sparse storage, empty maps are stored. Scaling would instead
  // leave explicit [0, 0] entries for X's indices. A dense result has to be filled in either case.
  if (x.isDense() || IV::differsFromPoint(d, 0))
    linearHessianInto(*s, x, scaled);
  else
    storeSparseHessian(*s, newSparseMap<SparseIntervalGradient>(),
                       newSparseMap<SparseIntervalHessian>());
  return handOffIntervalHessian(s, result);
}

bool intervalHessianExtremeOfTwo(bool larger, const IntervalHessianValue& x,
                                 const IntervalHessianValue& y, Value& result) {
  const IV& a = x.value;
  const IV& b = y.value;
  // Y surely wins, X surely wins, or either may.
  const bool yWins = larger ? IV::isAbove(b, a) : IV::isAbove(a, b);
  // xWins is tested only when Y has not won, so at most one flag is set and the weights below stay
  // consistent.
  const bool xWins = !yWins && (larger ? IV::isAbove(a, b) : IV::isAbove(b, a));
  // Weights of the two operands' derivatives. MAX of [1, 2] and [3, 5] gives wX = 0 and wY = 1;
  // MAX of [1, 4] and [3, 5] overlaps, so both weights are [0, 1]. The same weights apply to
  // gradient and Hessian, and no gradient pairs are added.
  const IV wX = yWins ? IV(0, 0) : (xWins ? IV(1, 1) : IV(0, 1));
  const IV wY = yWins ? IV(1, 1) : (xWins ? IV(0, 0) : IV(0, 1));
  IntervalHessianValue* s = intervalHessianScratchOf(x);
  if (!s) return false;
  s->value = larger ? IV::max(a, b) : IV::min(a, b);
  if (x.isDense() && y.isDense()) {
    sumOfHessiansInto(
        *s, x, y, [&](const IV& e, const IV& w) { return IV::add(IV::mul(wX, e), IV::mul(wY, w)); },
        kSameInterval);
    return handOffIntervalHessian(s, result);
  }
  auto g = newSparseMap<SparseIntervalGradient>();
  auto h = newSparseMap<SparseIntervalHessian>();
  // An operand that surely loses is skipped altogether, which keeps its indices out of the sparse
  // result.
  if (IV::differsFromPoint(wX, 0)) {
    const auto byX = [&](const IV& e) { return IV::mul(wX, e); };
    g = mappedEntries(x.sparseGrad, byX);
    h = mappedEntries(x.sparseHess, byX);
  }
  if (IV::differsFromPoint(wY, 0)) {
    for (const auto& [i, w] : y.sparseGrad) accumulateEntry(g, i, IV::mul(wY, w));
    for (const auto& [k, w] : y.sparseHess) accumulateEntry(h, k, IV::mul(wY, w));
  }
  storeSparseHessian(*s, std::move(g), std::move(h));
  return handOffIntervalHessian(s, result);
}

// POWER(X, n) and POWER(X, c): value v, f' enclosed by first and f'' by
// second.
bool intervalHessianPowerRule(const IntervalHessianValue& x, const IV& v, const IV& first,
                              const IV& second, Value& result) {
  // The caller supplies finished enclosures of both derivatives, so this serves integer and real
  // exponents alike: H = second gx gx^T + first Hx.
  const auto scaled = [&](const IV& e) { return IV::mul(first, e); };
  return intervalHessianChain(
      x, v, scaled,
      [&](const IV&, const IV& gxr, const IV& gxj, const IV& hx) {
        return IV::add(IV::mul(IV::mul(second, gxj), gxr), IV::mul(first, hx));
      },
      scaled, HessianPairs::argument,
      [&](const IV& gi, const IV& gj) { return IV::mul(IV::mul(second, gi), gj); }, result);
}

// The payload is tested as well as the kind, so a Value with the kind but no payload is treated as
// the plain-number operand.
bool holdsIntervalHessian(const Value& v) { return v.kind == kind::intervalHessian && v.payload; }

}  // namespace

// Gives a mutable payload from a const Value, which is what lets the domain functions narrow an
// operand passed as const.
IntervalHessianValue& intervalHessianOf(const Value& v) {
  return hessianPayloadOf<IntervalHessianValue>(v);
}

bool intervalHessianArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  const IntervalHessianValue& a = intervalHessianOf(x);
  const IntervalHessianValue& b = intervalHessianOf(y);
  switch (op) {
    // An operation outside the four cases returns false, with no error recorded and the result
    // untouched.
    case KernelOperation::product:
      return intervalHessianMul(a, b, result);
    case KernelOperation::difference:
      return intervalHessianSum(a, b, false, result);
    case KernelOperation::sum:
      return intervalHessianSum(a, b, true, result);
    case KernelOperation::quotient:
      return intervalHessianDiv(a, b, result);
  }
  return false;
}

bool constantIntervalHessianArithmetic(KernelOperation op, double c, const Value& y,
                                       Value& result) {
  const IntervalHessianValue& b = intervalHessianOf(y);
  switch (op) {
    case KernelOperation::product:
      return linearIntervalHessian(
          b, IV::scalarMul(c, b.value), [c](const IV& e) { return IV::scalarMul(c, e); }, result);
    case KernelOperation::difference:
      // Subtracting from a number flips the sign of every derivative, while adding a number passes
      // them on unchanged.
      return linearIntervalHessian(b, IV::scalarSub(c, b.value), kNegatedInterval, result);
    case KernelOperation::sum:
      return linearIntervalHessian(b, IV::scalarAdd(c, b.value), kSameInterval, result);
    case KernelOperation::quotient:
      return intervalHessianScalarDiv(c, b, result);
  }
  return false;
}

bool intervalHessianConstantArithmetic(KernelOperation op, const Value& x, double c,
                                       Value& result) {
  const IntervalHessianValue& a = intervalHessianOf(x);
  switch (op) {
    case KernelOperation::product:
      return linearIntervalHessian(
          a, IV::mulScalar(a.value, c), [c](const IV& e) { return IV::mulScalar(e, c); }, result);
    case KernelOperation::difference:
      // With the number on the right a difference leaves the derivatives as they are; the negation
      // is needed only for c - Y.
      return linearIntervalHessian(a, IV::subScalar(a.value, c), kSameInterval, result);
    case KernelOperation::sum:
      return linearIntervalHessian(a, IV::addScalar(a.value, c), kSameInterval, result);
    case KernelOperation::quotient:
      return linearIntervalHessian(
          a, IV::divScalar(a.value, c), [c](const IV& e) { return IV::divScalar(e, c); }, result);
  }
  return false;
}

bool intervalHessianNegate(const Value& x, Value& result) {
  const IntervalHessianValue& a = intervalHessianOf(x);
  return linearIntervalHessian(a, IV::negate(a.value), kNegatedInterval, result);
}

bool intervalHessianFunction(ElementaryFunction f, const Value& x, Value& result) {
  // The operand goes in as mutable, so after ACOS, ASIN, LN or SQRT its value may be narrower than
  // before.
  return intervalHessianOfFunction(f, intervalHessianOf(x), result);
}

bool intervalHessianExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  if (holdsIntervalHessian(x) && holdsIntervalHessian(y))
    return intervalHessianExtremeOfTwo(larger, intervalHessianOf(x), intervalHessianOf(y), result);
  // If x holds no payload, y is taken to be the interval Hessian and x.number the constant. The
  // flag tells the rule on which side the number stood.
  if (holdsIntervalHessian(x))
    return intervalHessianExtremeWithNumber(larger, intervalHessianOf(x), y.number, false, result);
  return intervalHessianExtremeWithNumber(larger, intervalHessianOf(y), x.number, true, result);
}

bool intervalHessianPower(const Value& x, const Value& y, Value& result) {
  IntervalHessianValue& bx = intervalHessianOf(x);
  const IntervalHessianValue& by = intervalHessianOf(y);
  // The logarithm of the base enters the derivatives, so a base without any positive part is
  // refused; one like [-1, 2] goes on.
  if (IV::isBelowOrAtScalar(bx.value, 0))
    return failIntervalHessianDomain(bx, kErrorInfeasibleArgument, L"IPOW", result);
  IntervalHessianValue* s = intervalHessianScratchOf(bx);
  if (!s) return false;
  const IV b = by.value;
  // The order counts: v and e use the base as it arrived, and the ln call for f then narrows
  // bx.value. The copy a is taken afterwards, so that the divisions by a below run over the
  // narrowed base. e = b a^(b-1) is the derivative by X, and f = v ln a the one by Y.
  const IV v = IV::pow(bx.value, b);
  const IV e = IV::mul(b, IV::pow(bx.value, IV::subScalar(b, 1)));
  const IV f = IV::mul(v, IV::ln(bx.value));
  const IV a = bx.value;
  // ln of the narrowed base, whose lower bound is now above 0 (or NaN).
  IV base = IV::copy(a);
  const IV lnA = IV::ln(base);
  s->value = v;
  if (by.isDense()) {
    const std::int32_t n = bx.varCount;
    // The gradient loop is complete before the rows start, since every row reads g[j] for all j.
    const IV* g = s->grad.get();
    for (std::int32_t i = 1; i <= n; ++i)
      s->grad[i] = IV::add(IV::mul(e, bx.grad[i]), IV::mul(f, by.grad[i]));
    const IV ratio = IV::div(b, a);
    forEachHessianRow(*s, [&](std::int32_t r) {
      const IV gxr = bx.grad[r];
      const IV gyr = by.grad[r];
      // slope is the partial r of Y ln X, so g = v slope, and differentiating that once more gives
      // h = g_j slope + v (cross + lnA Hy + curve). For X = x and Y = 2 at x = 3: v = 9, g = 6,
      // slope = 2/3, curve = (0 - 1) / 9 * 2 = -2/9, hence h = 4 - 2 = 2.
      const IV slope = IV::add(IV::mul(ratio, gxr), IV::mul(lnA, gyr));
      IV* h = s->hess[r];
      for (std::int32_t j = 1; j <= by.varCount; ++j) {
        const IV gxj = bx.grad[j];
        const IV cross = IV::div(IV::add(IV::mul(by.grad[j], gxr), IV::mul(gxj, gyr)), a);
        const IV curve = IV::mul(
            IV::div(IV::div(IV::sub(IV::mul(bx.hess[r][j], a), IV::mul(gxj, gxr)), a), a), b);
        h[j] = IV::add(IV::mul(g[j], slope),
                       IV::mul(v, IV::add(IV::add(cross, IV::mul(lnA, by.hess[r][j])), curve)));
      }
    });
    return handOffIntervalHessian(s, result);
  }
  const std::int32_t n = bx.varCount;
  auto g = mappedEntries(bx.sparseGrad, [&](const IV& w) { return IV::mul(e, w); });
  for (const auto& [i, w] : by.sparseGrad) accumulateEntry(g, i, IV::mul(f, w));
  // The sparse form multiplies the dense formula out. f Hy and e Hx are the first-order parts; the
  // pair terms then add -e gx gx^T / a from curve and v / a times both orders of gx and gy from
  // cross.
  auto h = mappedEntries(by.sparseHess, [&](const IV& w) { return IV::mul(f, w); });
  for (const auto& [k, w] : bx.sparseHess) accumulateEntry(h, k, IV::mul(e, w));
  accumulatePairs(h, bx.sparseGrad, bx.sparseGrad, n, [&](const IV& gi, const IV& gj) {
    return IV::div(IV::mul(IV::mul(IV::negate(e), gi), gj), a);
  });
  const auto crossTerm = [&](const IV& gi, const IV& gj) {
    return IV::div(IV::mul(IV::mul(v, gi), gj), a);
  };
  accumulatePairs(h, bx.sparseGrad, by.sparseGrad, n, crossTerm);
  accumulatePairs(h, by.sparseGrad, bx.sparseGrad, n, crossTerm);
  // The last two passes form slope_i g_j, split into its X part with b / a and its Y part with ln
  // a. One order of factors is enough, because slope is proportional to g and the sum of both
  // parts is therefore symmetric. Dropping one part would break that.
  accumulatePairs(h, bx.sparseGrad, g, n, [&](const IV& gi, const IV& gj) {
    return IV::div(IV::mul(IV::mul(gi, gj), b), a);
  });
  accumulatePairs(h, by.sparseGrad, g, n,
                  [&](const IV& gi, const IV& gj) { return IV::mul(IV::mul(gi, gj), lnA); });
  storeSparseHessian(*s, std::move(g), std::move(h));
  return handOffIntervalHessian(s, result);
}

bool constantIntervalHessianPower(double c, const Value& y, Value& result) {
  const IntervalHessianValue& x = intervalHessianOf(y);
  if (c <= 0) return failIntervalHessianDomain(x, kErrorInfeasibleArgument, L"IPOW", result);
  IntervalHessianValue* s = intervalHessianScratchOf(x);
  if (!s) return false;
  const IV v = IV::scalarPow(c, x.value);
  // p = v ln c is f', and the second derivative p ln c is reached by multiplying the result's
  // partial with logC. For c = 2 at x = 3: v = 8, p is about 5.55 and f'' about 3.84.
  const double lnC = std::log(c);
  const IV logC = IV::fromScalar(lnC);
  const IV p = IV::mulScalar(v, lnC);
  s->value = v;
  if (x.isDense()) {
    const IV* g = s->grad.get();
    denseAfterSerialGradient(
        *s, [&](std::int32_t i) { return IV::mul(p, x.grad[i]); },
        [&](std::int32_t r, std::int32_t j) {
          return IV::add(IV::mul(IV::mul(logC, g[j]), x.grad[r]), IV::mul(p, x.hess[r][j]));
        });
    return handOffIntervalHessian(s, result);
  }
  const auto scaled = [&](const IV& w) { return IV::mul(p, w); };
  auto g = mappedEntries(x.sparseGrad, scaled);
  auto h = mappedEntries(x.sparseHess, scaled);
  // One pass is enough here: g is p times gx, so gx_i g_j already has the symmetric form p gx_i
  // gx_j. The map g is moved away only after this.
  accumulatePairs(h, x.sparseGrad, g, x.varCount,
                  [&](const IV& gi, const IV& gj) { return IV::mul(IV::mul(logC, gi), gj); });
  storeSparseHessian(*s, std::move(g), std::move(h));
  return handOffIntervalHessian(s, result);
}

bool intervalHessianPowerConstant(const Value& x, double p, Value& result) {
  const IntervalHessianValue& a = intervalHessianOf(x);
  // A base that touches or spans 0 passes this test; only one lying wholly below 0 is refused.
  if (IV::isBelowScalar(a.value, 0))
    return failIntervalHessianDomain(a, kErrorInfeasibleArgument, L"IPOW", result);
  // f' = p x^(p-1) and f'' = (p-1) p x^(p-2), each enclosed over the whole base. For p = 3 over
  // [1, 2], first is 3 * [1, 4] = [3, 12] and second is 6 * [1, 2] = [6, 12].
  const IV first = IV::scalarMul(p, IV::powScalar(a.value, p - 1));
  const IV second = IV::scalarMul((p - 1) * p, IV::powScalar(a.value, p - 2));
  return intervalHessianPowerRule(a, IV::powScalar(a.value, p), first, second, result);
}

bool intervalHessianPowerInteger(const Value& x, std::int32_t n, Value& result) {
  const IntervalHessianValue& a = intervalHessianOf(x);
  // A negative exponent divides by the base, so a base holding 0 records the division error
  // instead of the infeasible-argument one. Negative bases are otherwise admitted, unlike for a
  // real exponent.
  if (n < 0 && IV::contains(a.value, 0))
    return failIntervalHessianDomain(a, kErrorDivisionByZero, L"IPOW", result);
  // n (n - 1) as a whole number, in 64 bits so that no n overflows it.
  const auto bend = static_cast<double>(static_cast<std::int64_t>(n) * (n - 1LL));
  // For n = -2 over [1, 2]: bend = 6, first = -2 * [1/8, 1] = [-2, -0.25] and second = 6 * [1/16,
  // 1] = [0.375, 6].
  const IV first = IV::scalarMul(n, IV::powInt(a.value, n - 1));
  const IV second = IV::scalarMul(bend, IV::powInt(a.value, n - 2));
  return intervalHessianPowerRule(a, IV::powInt(a.value, n), first, second, result);
}

}  // namespace kelvo
