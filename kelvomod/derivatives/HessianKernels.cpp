/*
 * Calculates value, gradient and Hessian for arithmetic, elementary functions, powers, MAX and MIN
 * of values that carry first and second derivatives. The entry points at the end turn a Value into
 * its HessianValue and pick a rule; the rule tests its argument, takes the calling thread's
 * scratch, writes the three parts there and copies the scratch into the result. Successive
 * operations share that scratch, so a rule must overwrite whatever an earlier one left in it.
 * Dense storage is filled row by row in parallel with indices from 1 to n, while sparse maps are
 * built apart and then moved in.
 */
#include "kelvomod/derivatives/HessianKernels.h"

#include "kelvomod/derivatives/HessianKernelFrame.h"
#include "kelvomod/numeric/special/SmallFunctions.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/NumericPredicates.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <utility>

namespace kelvo {
namespace {

// Only x sets the size and storage of the scratch. The kernels of two operands then read y with
// x's varCount and in x's storage, so both operands must agree in these.
HessianValue* hessianScratchOf(const HessianValue& x) {
  return hessianScratchFor(x, kind::hessian);
}

// Copying instead of moving leaves the scratch with its storage for the next kernel on this
// thread.
bool handOffHessian(const HessianValue* s, Value& result) {
  return handOffHessianScratch(s, kind::hessian, result);
}

// A failed argument test: the error, and a copy of x as the result.
bool refuseHessianArgument(const HessianValue& x, ErrorCode code, Value& result) {
  if (x.context) x.context->setError(code);
  x.copyInto(result);
  // True means that the copy of x arrived, not that the operation succeeded; a refused argument
  // shows only in the context's error.
  return result.kind == kind::hessian && result.payload;
}

// The rule f goes to gradient and Hessian entries alike, so it must be a pure scaling without an
// added constant. An added constant belongs in v alone, which the caller works out.
template <class Rule>
bool linearHessian(const HessianValue& x, double v, const Rule& f, Value& result) {
  HessianValue* s = hessianScratchOf(x);
  if (!s) return false;
  s->value = v;
  linearHessianInto(*s, x, f);
  return handOffHessian(s, result);
}

// The aloneY rule serves sparse entries that X lacks, where an absent entry counts as 0: for a
// difference it has to negate, for a sum it passes the entry on.
template <class Both, class AloneY>
bool sumOfHessians(const HessianValue& x, const HessianValue& y, double v, const Both& both,
                   const AloneY& aloneY, Value& result) {
  HessianValue* s = hessianScratchOf(x);
  if (!s) return false;
  s->value = v;
  sumOfHessiansInto(*s, x, y, both, aloneY);
  return handOffHessian(s, result);
}

// Product rule: H[r][j] = gX[r] gY[j] + gY[r] gX[j] + b HX + a HY. For x = t and y = t + 2 at t =
// 3, the value is 15, the slope 1 * 5 + 1 * 3 = 8 and the second derivative 1 + 1 = 2, as for t^2
// + 2t.
bool hessianMul(const HessianValue& x, const HessianValue& y, Value& result) {
  HessianValue* s = hessianScratchOf(x);
  if (!s) return false;
  const double a = x.value;
  const double b = y.value;
  s->value = a * b;
  const std::int32_t n = x.varCount;
  if (x.isDense()) {
    // Row r reads only the operands and never another row of the scratch, so the gradient entry
    // can be written inside the parallel loop.
    forEachHessianRow(*s, [&](std::int32_t r) {
      const double gxr = x.grad[r];
      const double gyr = y.grad[r];
      s->grad[r] = gxr * b + gyr * a;
      const double* hx = x.hess[r];
      const double* hy = y.hess[r];
      double* h = s->hess[r];
      for (std::int32_t j = 1; j <= n; ++j)
        h[j] = y.grad[j] * gxr + hx[j] * b + gyr * x.grad[j] + hy[j] * a;
    });
    return handOffHessian(s, result);
  }
  SparseGradient g = mappedEntries(x.sparseGrad, [b](double e) { return e * b; });
  // Entries that both operands hold are added up; a variable known to only one of them keeps that
  // single term.
  for (const auto& [i, w] : y.sparseGrad) accumulateEntry(g, i, w * a);
  SparseHessian h = mappedEntries(x.sparseHess, [b](double e) { return e * b; });
  for (const auto& [k, w] : y.sparseHess) accumulateEntry(h, k, w * a);
  const auto product = [](double gi, double gj) { return gi * gj; };
  // Two passes with rows and columns exchanged give gX[i] gY[j] and gY[i] gX[j]. One pass alone
  // would leave the Hessian unsymmetric whenever the gradients are not proportional.
  accumulatePairs(h, x.sparseGrad, y.sparseGrad, n, product);
  accumulatePairs(h, y.sparseGrad, x.sparseGrad, n, product);
  storeSparseHessian(*s, std::move(g), std::move(h));
  return handOffHessian(s, result);
}

// The derivatives come from differentiating q x = c, which lets the second order reuse the new
// gradient. With c = 12 and x = t at 2: q = 6, g = -6 / 2 = -3, H = -(-3 + 0 - 3) / 2 = 3, which
// equals 24 / t^3.
bool hessianScalarDiv(double c, const HessianValue& x, Value& result) {
  const double a = x.value;
  // The test comes before the scratch is taken and before the division, so a refused argument
  // leaves the scratch untouched.
  if (a == 0) return refuseHessianArgument(x, kErrorDivisionByZero, result);
  HessianValue* s = hessianScratchOf(x);
  if (!s) return false;
  const double q = c / a;
  s->value = q;
  const std::int32_t n = x.varCount;
  if (x.isDense()) {
    const double* g = s->grad.get();
    // Entry (r, j) needs g[j], which belongs to another row. The gradient must therefore be
    // complete before the parallel rows start, or a row could read an entry not yet written.
    denseAfterSerialGradient(
        *s, [&](std::int32_t i) { return -x.grad[i] * q / a; },
        [&](std::int32_t r, std::int32_t j) {
          return -(g[j] * x.grad[r] + x.hess[r][j] * q + g[r] * x.grad[j]) / a;
        });
    return handOffHessian(s, result);
  }
  SparseGradient g = mappedEntries(x.sparseGrad, [&](double e) { return -e * q / a; });
  SparseHessian h = mappedEntries(x.sparseHess, [&](double e) { return -e * q / a; });
  const auto term = [a](double gi, double gj) { return -gi * gj / a; };
  // Both passes use the finished g. As g is a multiple of x's gradient they add equal amounts, and
  // together they make the factor 2 in 2c / a^3.
  accumulatePairs(h, x.sparseGrad, g, n, term);
  accumulatePairs(h, g, x.sparseGrad, n, term);
  storeSparseHessian(*s, std::move(g), std::move(h));
  return handOffHessian(s, result);
}

// Differentiating q y = x gives g = (gX - q gY) / b, and once more gives the Hessian. For t^2 / t
// at t = 3: q = 3, g = (6 - 3) / 3 = 1, H = (2 - 0 - 1 - 1) / 3 = 0.
bool hessianDiv(const HessianValue& x, const HessianValue& y, Value& result) {
  const double b = y.value;
  // The refusal returns the numerator x with its derivatives, not the divisor.
  if (b == 0) return refuseHessianArgument(x, kErrorDivisionByZero, result);
  HessianValue* s = hessianScratchOf(x);
  if (!s) return false;
  const double q = x.value / b;
  s->value = q;
  const std::int32_t n = x.varCount;
  if (x.isDense()) {
    const double* g = s->grad.get();
    denseAfterSerialGradient(
        *s, [&](std::int32_t i) { return (x.grad[i] - y.grad[i] * q) / b; },
        [&](std::int32_t r, std::int32_t j) {
          return (x.hess[r][j] - y.hess[r][j] * q - g[j] * y.grad[r] - g[r] * y.grad[j]) / b;
        });
    return handOffHessian(s, result);
  }
  SparseGradient g = mappedEntries(x.sparseGrad, [b](double e) { return e / b; });
  // Variables that only the divisor depends on enter here with -w q / b, so the quotient's
  // gradient covers the variables of both operands. It has to be complete before the pair terms
  // below read it.
  for (const auto& [i, w] : y.sparseGrad) accumulateEntry(g, i, -w * q / b);
  SparseHessian h = mappedEntries(x.sparseHess, [b](double e) { return e / b; });
  for (const auto& [k, w] : y.sparseHess) accumulateEntry(h, k, -w * q / b);
  const auto term = [b](double gi, double gj) { return -gi * gj / b; };
  accumulatePairs(h, y.sparseGrad, g, n, term);
  accumulatePairs(h, g, y.sparseGrad, n, term);
  storeSparseHessian(*s, std::move(g), std::move(h));
  return handOffHessian(s, result);
}

// --- Functions of one argument ------------------------------------------------

// f(X) by the chain rule with value v (HessianKernelFrame.h).
template <class Grad, class Entry, class Scale, class Pair>
bool hessianChainRule(const HessianValue& x, double v, const Grad& grad, const Entry& entry,
                      const Scale& scale, HessianPairs pairs, const Pair& pair, Value& result) {
  HessianValue* s = hessianScratchOf(x);
  if (!s) return false;
  s->value = v;
  chainRuleInto(*s, x, grad, entry, scale, pairs, pair);
  return handOffHessian(s, result);
}

// SIGN: every derivative 0.
bool hessianSign(const HessianValue& x, Value& result) {
  HessianValue* s = hessianScratchOf(x);
  if (!s) return false;
  s->setConstant(signum(x.value));
  return handOffHessian(s, result);
}

// Each case supplies f' as the scaling of gradient and Hessian entries and f'' as the pair term.
// Where f'' is a simple multiple of f', the pairs take the result's gradient, which already
// contains f'; otherwise they take the argument's gradient twice. The dense entry and the sparse
// scale and pair must describe the same formula, so change them together.
bool hessianOfFunction(ElementaryFunction f, const HessianValue& x, Value& result) {
  const double a = x.value;
  // Fills the pair parameter for HessianPairs::none, where chainRuleInto does not call it.
  const auto none = [](double, double) { return 0.0; };
  switch (f) {
    case ElementaryFunction::abs: {
      // The slope is constant on either side of zero, so there is no second-order term and the
      // Hessian is only scaled.
      const double sg = signum(a);
      const auto scaled = [sg](double e) { return sg * e; };
      return hessianChainRule(
          x, std::fabs(a), scaled, [sg](double, double, double, double hx) { return sg * hx; },
          scaled, HessianPairs::none, none, result);
    }
    case ElementaryFunction::sign:
      return hessianSign(x, result);
    case ElementaryFunction::acos:
    case ElementaryFunction::asin: {
      // The ends -1 and 1 are refused too, although the function has a value there: d would be 0,
      // and the derivatives divide by d and its root.
      if (a <= -1 || a >= 1) return refuseHessianArgument(x, kErrorInfeasibleArgument, result);
      const double d = 1 - square(a);
      const double root = std::sqrt(d);
      const bool isAcos = f == ElementaryFunction::acos;
      // ACOS: g[r] a gX[j] / d - HX / root; ASIN: HX / root + g[r] a gX[j] / d.
      const auto entry = [=](double gr, double, double gxj, double hx) {
        return isAcos ? gr * a * gxj / d - hx / root : hx / root + gr * a * gxj / d;
      };
      const auto scaled = [=](double e) { return isAcos ? -e / root : e / root; };
      // One pair term serves both functions because the result's gradient already carries the sign
      // of ACOS. For ASIN at a = 0.6: d = 0.64, root = 0.8, slope 1.25 and second derivative 1.25
      // * 0.6 / 0.64 = 1.171875.
      return hessianChainRule(
          x, isAcos ? std::acos(a) : std::asin(a), scaled, entry, scaled, HessianPairs::result,
          [=](double gi, double gj) { return gi * a * gj / d; }, result);
    }
    case ElementaryFunction::atan: {
      // With f' = 1 / q, the second derivative is -2a / q^2, one factor 1 / q of which sits in the
      // result's gradient. At a = 1: q = 2, slope 0.5, second derivative -0.5 * 2 / 2 = -0.5.
      const double q = square(a) + 1;
      const auto scaled = [q](double e) { return e / q; };
      return hessianChainRule(
          x, std::atan(a), scaled,
          [=](double gr, double, double gxj, double hx) { return (hx - gr * 2 * a * gxj) / q; },
          scaled, HessianPairs::result, [=](double gi, double gj) { return -gi * 2 * a * gj / q; },
          result);
    }
    case ElementaryFunction::cos: {
      const double sn = std::sin(a);
      const double v = std::cos(a);
      const auto scaled = [sn](double e) { return -sn * e; };
      return hessianChainRule(
          x, v, scaled,
          [=](double, double gxr, double gxj, double hx) { return -v * gxj * gxr - hx * sn; },
          scaled, HessianPairs::argument, [v](double gi, double gj) { return -v * gi * gj; },
          result);
    }
    case ElementaryFunction::cosh:
    case ElementaryFunction::sinh: {
      const bool isCosh = f == ElementaryFunction::cosh;
      const double v = isCosh ? std::cosh(a) : std::sinh(a);
      // The slope p is the other function of the pair, and the second derivative is the function
      // itself, so v serves as the value and as the pair factor.
      const double p = isCosh ? std::sinh(a) : std::cosh(a);
      const auto scaled = [p](double e) { return p * e; };
      return hessianChainRule(
          x, v, scaled,
          [=](double, double gxr, double gxj, double hx) { return gxj * v * gxr + hx * p; }, scaled,
          HessianPairs::argument, [v](double gi, double gj) { return gi * v * gj; }, result);
    }
    case ElementaryFunction::exp: {
      // Value, slope and second derivative are all v, so one call of exp is enough.
      const double v = std::exp(a);
      const auto scaled = [v](double e) { return e * v; };
      return hessianChainRule(
          x, v, scaled,
          [v](double, double gxr, double gxj, double hx) { return (gxj * gxr + hx) * v; }, scaled,
          HessianPairs::argument, [v](double gi, double gj) { return gi * v * gj; }, result);
    }
    case ElementaryFunction::ln: {
      // Zero is refused along with the negative numbers, as the derivatives divide by a.
      if (a <= 0) return refuseHessianArgument(x, kErrorInfeasibleArgument, result);
      const auto scaled = [a](double e) { return e / a; };
      return hessianChainRule(
          x, std::log(a), scaled,
          [a](double gr, double, double gxj, double hx) { return (hx - gxj * gr) / a; }, scaled,
          HessianPairs::result, [a](double gi, double gj) { return -gi * gj / a; }, result);
    }
    case ElementaryFunction::sin: {
      const double c = std::cos(a);
      const double v = std::sin(a);
      const auto scaled = [c](double e) { return c * e; };
      return hessianChainRule(
          x, v, scaled,
          [=](double, double gxr, double gxj, double hx) { return hx * c - gxj * v * gxr; }, scaled,
          HessianPairs::argument, [v](double gi, double gj) { return -v * gi * gj; }, result);
    }
    case ElementaryFunction::square: {
      const auto scaled = [a](double e) { return 2 * a * e; };
      return hessianChainRule(
          x, square(a), scaled,
          [a](double, double gxr, double gxj, double hx) { return 2 * (gxj * gxr + hx * a); },
          scaled, HessianPairs::argument, [](double gi, double gj) { return 2 * gi * gj; }, result);
    }
    case ElementaryFunction::sqrt: {
      // The root of 0 exists, but its slope 1 / (2v) does not, so zero is refused as well.
      if (a <= 0) return refuseHessianArgument(x, kErrorInfeasibleArgument, result);
      const double v = std::sqrt(a);
      return hessianChainRule(
          x, v, [v](double e) { return e / (2 * v); },
          [=](double gr, double, double gxj, double hx) { return (hx * v - gxj * gr) / (2 * a); },
          [=](double e) { return e * v / (2 * a); }, HessianPairs::result,
          [a](double gi, double gj) { return -gi * gj / (2 * a); }, result);
    }
    case ElementaryFunction::tan: {
      const double v = std::tan(a);
      // The slope 1 + tan^2 comes from the value, without a further trigonometric call;
      // differentiating it gives 2 v p for the pairs.
      const double p = square(v) + 1;
      const auto scaled = [p](double e) { return e * p; };
      return hessianChainRule(
          x, v, scaled,
          [=](double, double gxr, double gxj, double hx) { return (gxr * 2 * v * gxj + hx) * p; },
          [p](double e) { return p * e; }, HessianPairs::argument,
          [=](double gi, double gj) { return 2 * gi * v * gj * p; }, result);
    }
    case ElementaryFunction::tanh: {
      const double v = std::tanh(a);
      // As for TAN but with 1 - v^2, so the second derivative -2 v p has the opposite sign.
      const double p = 1 - square(v);
      const auto scaled = [p](double e) { return e * p; };
      return hessianChainRule(
          x, v, scaled,
          [=](double, double gxr, double gxj, double hx) { return (hx - gxr * 2 * v * gxj) * p; },
          [p](double e) { return p * e; }, HessianPairs::argument,
          [=](double gi, double gj) { return -2 * gi * v * gj * p; }, result);
    }
    default:
      // Functions without a rule here record an error and return false without writing the result,
      // unlike a refused argument, which returns a copy of x.
      if (x.context) x.context->setError(kErrorInvalidOperation);
      return false;
  }
}

// --- MAX and MIN ----------------------------------------------------------------

// The larger (smaller) of the values in written order; the second one at
// equality or NaN.
double extremeValue(bool larger, double first, double second) {
  return (larger ? first > second : first < second) ? first : second;
}

// Dense row r of the scratch: the gradient entry and Hessian row of from,
// or zeros without it.
void copyHessianRow(HessianValue& s, const HessianValue* from, std::int32_t r) {
  double* h = s.hess[r];
  const std::int32_t n = s.varCount;
  if (!from) {
    s.grad[r] = 0;
    // Element 0 of a row is not used; the entries lie at 1 to n, hence the shift by one.
    std::fill(h + 1, h + n + 1, 0.0);
    return;
  }
  s.grad[r] = from->grad[r];
  std::copy(from->hess[r] + 1, from->hess[r] + n + 1, h + 1);
}

// The scratch as a copy of from's derivatives, or with none, with value v.
bool derivativesOfOne(const HessianValue& x, const HessianValue* from, double v, Value& result) {
  HessianValue* s = hessianScratchOf(x);
  if (!s) return false;
  s->value = v;
  // Without from, the dense rows are zeroed and the sparse maps replaced by empty ones, because
  // the scratch may still hold the derivatives of an earlier result.
  if (x.isDense())
    forEachHessianRow(*s, [&](std::int32_t r) { copyHessianRow(*s, from, r); });
  else if (from)
    storeSparseHessian(*s, from->sparseGrad, from->sparseHess);
  else
    storeSparseHessian(*s, newSparseMap<SparseGradient>(), newSparseMap<SparseHessian>());
  return handOffHessian(s, result);
}

bool hessianExtremeWithNumber(bool larger, const HessianValue& x, double c, bool constantLeft,
                              Value& result) {
  const double a = x.value;
  const double first = constantLeft ? c : a;
  const double second = constantLeft ? a : c;
  // A tie within the tolerance of approxEqual takes X's derivatives instead of the constant's
  // zeros. The value is still chosen by exact comparison, so near a tie it can be c while the
  // derivatives are X's.
  bool takesX = approxEqual(first, second);
  if (!takesX && x.isDense()) {
    // The dense rule: MAX(c, X) zeros when c > a; MAX(X, c) X when a > c;
    // MIN(c, X) zeros when a > c; MIN(X, c) X when c > a.
    if (constantLeft)
      takesX = !(larger ? c > a : a > c);
    else
      takesX = larger ? a > c : c > a;
  } else if (!takesX) {
    // For ordered, unequal numbers this picks the same side as the dense rule. They can differ
    // only when both comparisons are false, as with a NaN: here X's derivatives are dropped, while
    // the dense form with the constant on the left keeps them.
    takesX = larger ? a > c : c > a;
  }
  return derivativesOfOne(x, takesX ? &x : nullptr, extremeValue(larger, first, second), result);
}

// The Hessian entries of row k of from copied into to.
void copySparseHessianRow(const HessianValue& from, std::int32_t k, SparseHessian& to) {
  const std::int32_t n = from.varCount;
  // The integer division recovers the row from the key: with n = 3, keys 3 to 5 give row 2. Each
  // call scans the whole map, so a tie costs one full scan per variable it copies.
  for (const auto& [key, e] : from.sparseHess)
    if (key / n + 1 == k) to.insert_or_assign(key, e);
}

// The tie of two sparse values: variable by variable the steeper argument
// (the second at equal magnitudes), rows of zero slope left out.
void sparseTieOfHessians(const HessianValue& x, const HessianValue& y, HessianValue& s) {
  SparseGradient g = newSparseMap<SparseGradient>();
  SparseHessian h = newSparseMap<SparseHessian>();
  for (const auto& [k, gx] : x.sparseGrad) {
    const auto found = y.sparseGrad.find(k);
    if (found != y.sparseGrad.end()) {
      // The magnitude decides, not the sign: slopes 2 and -3 take -3 and Y's row. A variable that
      // both maps hold is entered even when its slope is 0; only variables held by one map are
      // dropped at zero slope.
      const bool fromX = std::fabs(gx) > std::fabs(found->second);
      g.insert_or_assign(k, fromX ? gx : found->second);
      copySparseHessianRow(fromX ? x : y, k, h);
    } else if (std::fabs(gx) > 0) {
      g.insert_or_assign(k, gx);
      copySparseHessianRow(x, k, h);
    }
  }
  for (const auto& [k, gy] : y.sparseGrad) {
    // Variables that X also holds were settled in the first loop; entering them again would
    // replace X's choice with Y's.
    if (x.sparseGrad.count(k) || !(std::fabs(gy) > 0)) continue;
    g.insert_or_assign(k, gy);
    copySparseHessianRow(y, k, h);
  }
  storeSparseHessian(s, std::move(g), std::move(h));
}

bool hessianExtremeOfTwo(bool larger, const HessianValue& x, const HessianValue& y, Value& result) {
  const double a = x.value;
  const double b = y.value;
  // Clearly different values take one operand's derivatives whole; only a tie goes on to choose
  // per variable.
  if (!approxEqual(a, b)) {
    const bool takesX = larger ? a > b : b > a;
    return derivativesOfOne(x, takesX ? &x : &y, extremeValue(larger, a, b), result);
  }
  HessianValue* s = hessianScratchOf(x);
  if (!s) return false;
  s->value = extremeValue(larger, a, b);
  if (x.isDense()) {
    // Each row is chosen independently, so row 1 may come from X and row 2 from Y.
    forEachHessianRow(*s, [&](std::int32_t r) {
      copyHessianRow(*s, std::fabs(x.grad[r]) > std::fabs(y.grad[r]) ? &x : &y, r);
    });
  } else {
    sparseTieOfHessians(x, y, *s);
  }
  return handOffHessian(s, result);
}

bool holdsHessian(const Value& v) { return v.kind == kind::hessian && v.payload; }

}  // namespace

// The payload is cast without a check of the kind, so callers must pass a Value that really holds
// a Hessian payload.
HessianValue& hessianOf(const Value& v) { return hessianPayloadOf<HessianValue>(v); }

bool hessianArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  const HessianValue& a = hessianOf(x);
  const HessianValue& b = hessianOf(y);
  switch (op) {
    case KernelOperation::product:
      return hessianMul(a, b, result);
    case KernelOperation::difference:
      return sumOfHessians(
          a, b, a.value - b.value, [](double e, double w) { return e - w; },
          [](double w) { return -w; }, result);
    case KernelOperation::sum:
      return sumOfHessians(
          a, b, a.value + b.value, [](double e, double w) { return e + w; },
          [](double w) { return w; }, result);
    case KernelOperation::quotient:
      return hessianDiv(a, b, result);
  }
  // Reached only by an operation outside the four cases; the result is then left as it was.
  return false;
}

bool constantHessianArithmetic(KernelOperation op, double c, const Value& y, Value& result) {
  const HessianValue& b = hessianOf(y);
  switch (op) {
    case KernelOperation::product:
      return linearHessian(
          b, c * b.value, [c](double e) { return c * e; }, result);
    // The constant is on the left, so X's derivatives change sign, whereas X - c passes them on
    // unchanged.
    case KernelOperation::difference:
      return linearHessian(
          b, c - b.value, [](double e) { return -e; }, result);
    case KernelOperation::sum:
      return linearHessian(
          b, c + b.value, [](double e) { return e; }, result);
    case KernelOperation::quotient:
      return hessianScalarDiv(c, b, result);
  }
  return false;
}

bool hessianConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result) {
  const HessianValue& a = hessianOf(x);
  switch (op) {
    case KernelOperation::product:
      return linearHessian(
          a, c * a.value, [c](double e) { return c * e; }, result);
    case KernelOperation::difference:
      return linearHessian(
          a, a.value - c, [](double e) { return e; }, result);
    case KernelOperation::sum:
      return linearHessian(
          a, c + a.value, [](double e) { return e; }, result);
    case KernelOperation::quotient:
      // Only the quotient needs a test, since c is the divisor here; a product with c = 0 is an
      // ordinary scaling to zeros.
      if (c == 0) return refuseHessianArgument(a, kErrorDivisionByZero, result);
      return linearHessian(
          a, a.value / c, [c](double e) { return e / c; }, result);
  }
  return false;
}

bool hessianNegate(const Value& x, Value& result) {
  const HessianValue& a = hessianOf(x);
  return linearHessian(
      a, -a.value, [](double e) { return -e; }, result);
}

bool hessianFunction(ElementaryFunction f, const Value& x, Value& result) {
  return hessianOfFunction(f, hessianOf(x), result);
}

// At least one operand must hold a Hessian, as the last branch takes y for one unchecked. The flag
// constantLeft keeps the written order, which decides the value at equality or NaN.
bool hessianExtreme(bool larger, const Value& x, const Value& y, Value& result) {
  if (holdsHessian(x) && holdsHessian(y))
    return hessianExtremeOfTwo(larger, hessianOf(x), hessianOf(y), result);
  if (holdsHessian(x))
    return hessianExtremeWithNumber(larger, hessianOf(x), y.number, false, result);
  return hessianExtremeWithNumber(larger, hessianOf(y), x.number, true, result);
}

bool hessianPower(const Value& x, const Value& y, Value& result) {
  const HessianValue& bx = hessianOf(x);
  const HessianValue& by = hessianOf(y);
  const double a = bx.value;
  // The base must be positive because the rule takes its logarithm and divides by it, even when
  // the exponent is a whole number.
  if (a <= 0) return refuseHessianArgument(bx, kErrorInfeasibleArgument, result);
  HessianValue* s = hessianScratchOf(bx);
  if (!s) return false;
  const double b = by.value;
  const double v = std::pow(a, b);
  const double lnA = std::log(a);
  // The partial derivatives of a^b: e with respect to the base, f with respect to the exponent.
  // The gradient is e gX + f gY.
  const double e = b * std::pow(a, b - 1);
  const double f = lnA * v;
  s->value = v;
  const std::int32_t n = bx.varCount;
  if (bx.isDense()) {
    const double* g = s->grad.get();
    // The whole gradient is filled first on the calling thread, since every row below reads all of
    // g.
    for (std::int32_t i = 1; i <= n; ++i) s->grad[i] = f * by.grad[i] + e * bx.grad[i];
    forEachHessianRow(*s, [&](std::int32_t r) {
      const double gxr = bx.grad[r];
      const double gyr = by.grad[r];
      // Writing the power as exp(u) with u = y ln x, this is u's derivative for row r, and H = v *
      // u'' + rowFactor * g[j]. For x = t at 2 with constant y = 3: v = 8, g = 12, u'' = -3 / 4,
      // so H = -6 + 1.5 * 12 = 12, which equals 6t.
      const double rowFactor = lnA * gyr + (b / a) * gxr;
      double* h = s->hess[r];
      for (std::int32_t j = 1; j <= n; ++j) {
        const double gxj = bx.grad[j];
        h[j] = (lnA * by.hess[r][j] + (gxr * by.grad[j] + gxj * gyr) / a +
                (a * bx.hess[r][j] - gxj * gxr) / a / a * b) *
                   v +
               rowFactor * g[j];
      }
    });
    return handOffHessian(s, result);
  }
  SparseGradient g = mappedEntries(bx.sparseGrad, [e](double w) { return e * w; });
  for (const auto& [i, w] : by.sparseGrad) accumulateEntry(g, i, f * w);
  SparseHessian h = mappedEntries(by.sparseHess, [f](double w) { return f * w; });
  for (const auto& [k, w] : bx.sparseHess) accumulateEntry(h, k, e * w);
  // The first three passes are the first-order products inside v * u''; the mixed term needs both
  // orders to stay symmetric.
  accumulatePairs(h, bx.sparseGrad, bx.sparseGrad, n,
                  [=](double gi, double gj) { return -e * gi * gj / a; });
  accumulatePairs(h, bx.sparseGrad, by.sparseGrad, n,
                  [=](double gi, double gj) { return v * gi * gj / a; });
  accumulatePairs(h, by.sparseGrad, bx.sparseGrad, n,
                  [=](double gi, double gj) { return gi * v * gj / a; });
  // These two passes are rowFactor * g[j] split into its base and exponent parts, so g must
  // already be complete.
  accumulatePairs(h, bx.sparseGrad, g, n, [=](double gi, double gj) { return gj * gi * b / a; });
  accumulatePairs(h, by.sparseGrad, g, n, [=](double gi, double gj) { return lnA * gj * gi; });
  storeSparseHessian(*s, std::move(g), std::move(h));
  return handOffHessian(s, result);
}

bool constantHessianPower(double c, const Value& y, Value& result) {
  const HessianValue& x = hessianOf(y);
  HessianValue* s = hessianScratchOf(x);
  if (!s) return false;
  const double v = std::pow(c, x.value);
  const double lnC = std::log(c);
  // The slope of c^x is v ln c and its second derivative v (ln c)^2. For c = 2 and x = t at 3, v =
  // 8, the slope is about 5.55 and the second derivative about 3.84.
  const double p = v * lnC;
  s->value = v;
  const std::int32_t n = x.varCount;
  if (x.isDense()) {
    const double* g = s->grad.get();
    denseAfterSerialGradient(
        *s, [&](std::int32_t i) { return p * x.grad[i]; },
        [&](std::int32_t r, std::int32_t j) { return g[j] * lnC * x.grad[r] + x.hess[r][j] * p; });
    return handOffHessian(s, result);
  }
  const auto scaled = [p](double w) { return p * w; };
  SparseGradient g = mappedEntries(x.sparseGrad, scaled);
  SparseHessian h = mappedEntries(x.sparseHess, scaled);
  // One pass is enough here: g is a multiple of x's gradient, so the products are already
  // symmetric.
  accumulatePairs(h, x.sparseGrad, g, n, [lnC](double gi, double gj) { return gi * lnC * gj; });
  storeSparseHessian(*s, std::move(g), std::move(h));
  return handOffHessian(s, result);
}

bool hessianPowerConstant(const Value& x, double p, Value& result) {
  const HessianValue& a = hessianOf(x);
  // First and second derivative of a^p with p held fixed: a = 2 and p = 3 give 4 * 3 = 12 and 2 *
  // 6 = 12. No logarithm of the base is needed, unlike in hessianPower.
  const double first = std::pow(a.value, p - 1) * p;
  const double second = std::pow(a.value, p - 2) * (p * (p - 1));
  const auto scaled = [first](double e) { return e * first; };
  return hessianChainRule(
      a, std::pow(a.value, p), scaled,
      [=](double, double gxr, double gxj, double hx) { return gxj * second * gxr + hx * first; },
      [first](double e) { return first * e; }, HessianPairs::argument,
      [second](double gi, double gj) { return gi * second * gj; }, result);
}

}  // namespace kelvo
