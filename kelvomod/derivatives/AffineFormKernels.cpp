// The arithmetic of affine forms: sums, differences and scalings term by
// term, the product with its quadratic remainder in the error term, and
// the quotients through the reciprocal of the divisor.
#include "kelvomod/derivatives/AffineFormKernels.h"

#include "kelvomod/derivatives/AffineFormOperations.h"
#include "kelvomod/runtime/Context.h"

#include <cmath>
#include <cstddef>

namespace kelvo {
namespace {

using AIV = Interval;

// F = centre, error and the coefficients of x times k; the enclosure when
// kept. All of x is read first.
void affineLinearInto(AffineFormValue& F, const AffineFormValue& x, double centre, double error,
                      double k, const AIV& enclosure) {
  // Nothing here resizes F, so it must already have room for x's count. Entry i is read and
  // written in the same step, which lets F be x itself.
  const std::int32_t n = x.count;
  for (std::int32_t i = 1; i <= n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    F.coefficients[at] = x.coefficients[at] * k;
  }
  F.centre = centre;
  F.error = error;
  if (F.tracksEnclosure()) F.enclosure.assign(enclosure);
}

// x + y (sign 1) or x - y (sign -1).
void affineSumInto(AffineFormValue& F, const AffineFormValue& x, const AffineFormValue& y,
                   bool sum) {
  // Both operands are read over x's count, so y needs at least as many coefficients. Terms of the
  // same variable combine with their signs, which is why x - x leaves every coefficient 0.
  const std::int32_t n = x.count;
  for (std::int32_t i = 1; i <= n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    F.coefficients[at] =
        sum ? x.coefficients[at] + y.coefficients[at] : x.coefficients[at] - y.coefficients[at];
  }
  const AIV enclosure =
      sum ? AIV::add(x.enclosure, y.enclosure) : AIV::sub(x.enclosure, y.enclosure);
  F.centre = sum ? x.centre + y.centre : x.centre - y.centre;
  // The errors add even in a difference, because each is a half-width without a sign: 3 ± 1 minus
  // 2 ± 1 is 1 ± 2.
  F.error = x.error + y.error;
  if (F.tracksEnclosure()) F.enclosure.assign(enclosure);
}

// A divisor whose range holds 0: error 30 "DIV" on x's context.
void refuseAffineDivisor(const AffineFormValue& x) {
  if (x.context) x.context->setError(kErrorDivisionByZero, L"DIV");
}

// c / x.
void affineScalarDivInto(AffineFormValue& F, double c, const AffineFormValue& x) {
  if (AIV::contains(x.range(true), 0)) {
    refuseAffineDivisor(x);
    F.assign(x);
    return;
  }
  // The reciprocal is formed in F and then scaled in place. The range check has to come before it,
  // or a divisor range holding 0 would be reported by affinePowIntInto as error 31 instead of 30.
  affinePowIntInto(F, x, -1);
  affineScaleInto(F, c, F);
}

// x / y; x is kept in the spare form while the reciprocal of y is formed.
void affineDivInto(AffineFormValue& F, const AffineFormValue& x, const AffineFormValue& y) {
  if (AIV::contains(y.range(true), 0)) {
    refuseAffineDivisor(x);
    F.assign(y);
    return;
  }
  // F may be x, and writing the reciprocal into F would then destroy the numerator, so the product
  // below reads the copy. Without a spare form the result is the NaN form.
  AffineFormValue* spare = affineScratchFor(x, true);
  if (!spare) return affineFailInto(F);
  spare->assign(x);
  affinePowIntInto(F, y, -1);
  affineMulInto(F, *spare, F);
}

// x / c: x times 1/c; for c = 0 error 30 and a copy of x.
void affineDivScalarInto(AffineFormValue& F, const AffineFormValue& x, double c) {
  if (c == 0) {
    if (x.context) x.context->setError(kErrorDivisionByZero);
    F.assign(x);
    return;
  }
  // Centre and coefficients take the sign of q, while the error takes its magnitude: 6 ± 2 divided
  // by -4 gives q = -0.25 and the form -1.5 ± 0.5.
  const double q = 1 / c;
  affineLinearInto(F, x, x.centre * q, std::fabs(q) * x.error, q, AIV::mulScalar(x.enclosure, q));
}

}  // namespace

// The form belongs to the context and is handed out again on the next call, so its contents last
// only until then. Without a context there is nowhere to record an error, and null comes back with
// none.
AffineFormValue* affineScratchFor(const AffineFormValue& x, bool spare) {
  Context* c = x.context;
  if (!c) return nullptr;
  c->askScratchPayloads();
  auto* s = static_cast<AffineFormValue*>(spare ? c->scratchAffineAux : c->scratchAffine);
  if (!s) {
    c->setError(kErrorNotEnoughMemory);
    return nullptr;
  }
  // When x is itself the requested scratch form, its count is already right and it is returned
  // untouched.
  if (s != &x && !s->resize(x.count, c)) return nullptr;
  return s;
}

// Centre, coefficients and enclosure change sign; the error is a half-width and stays as it is.
void affineNegateInto(AffineFormValue& F, const AffineFormValue& x) {
  affineLinearInto(F, x, -x.centre, x.error, -1, AIV::negate(x.enclosure));
}

// The number moves only the centre, and the factor -1 turns the coefficients: 10 minus 4 ± 1 is 6
// ± 1.
void affineScalarSubInto(AffineFormValue& F, double c, const AffineFormValue& x) {
  affineLinearInto(F, x, c - x.centre, x.error, -1, AIV::scalarSub(c, x.enclosure));
}

// The error is scaled by |c| so that it stays a non-negative half-width when c is negative.
void affineScaleInto(AffineFormValue& F, double c, const AffineFormValue& x) {
  affineLinearInto(F, x, c * x.centre, std::fabs(c) * x.error, c, AIV::scalarMul(c, x.enclosure));
}

// Multiplies out (xc + sum a_i d_i + ex)(yc + sum b_i d_i + ey), where d_i lies in [-r_i, r_i].
// Products linear in d_i stay as coefficients and the rest is bounded. For x = y = 3 + d with r =
// 1 the result has centre 9.5, coefficient 6 and error 0.5, a range of [3, 16] around the true [4,
// 16].
void affineMulInto(AffineFormValue& F, const AffineFormValue& x, const AffineFormValue& y) {
  const std::int32_t n = x.count;
  const double* a = x.coefficients.data();
  const double* b = y.coefficients.data();
  double diagonal = 0;     // sum of a_i b_i r_i^2
  double diagonalAbs = 0;  // sum of |a_i b_i| r_i^2
  double spreadOfX = 0;    // sum of |a_i| r_i
  double spreadOfY = 0;    // sum of |b_i| r_i
  double cross = 0;        // sum over i != j of |a_i b_j| r_i r_j
  for (std::int32_t i = 1; i <= n; ++i) {
    // Radii come from x's context for both operands, so x and y must belong to the same set of
    // variables.
    const double ri = x.radius(i);
    diagonal += a[i] * b[i] * ri * ri;
    diagonalAbs += std::fabs(a[i] * b[i]) * ri * ri;
    spreadOfX += std::fabs(a[i]) * ri;
    spreadOfY += std::fabs(b[i]) * ri;
    // Both orders of a pair are visited, as a_i b_j and a_j b_i are separate terms; this makes the
    // work grow with the square of n.
    for (std::int32_t j = 1; j <= n; ++j)
      if (j != i) cross += std::fabs(a[i] * b[j]) * ri * x.radius(j);
  }
  const double xc = x.centre;
  const double yc = y.centre;
  // Each product that involves an operand's error, and each cross product, has no fixed sign, so
  // it enters with its largest magnitude.
  const double error = std::fabs(xc) * y.error + x.error * y.error + std::fabs(yc) * x.error +
                       cross + x.error * spreadOfY + y.error * spreadOfX + 0.5 * diagonalAbs;
  const AIV enclosure = AIV::mul(x.enclosure, y.enclosure);
  // a and b may point into F's own coefficients, so both entries at i are read before that entry
  // is written.
  for (std::int32_t i = 1; i <= n; ++i) {
    const auto at = static_cast<std::size_t>(i);
    F.coefficients[at] = b[i] * xc + a[i] * yc;
  }
  // d_i^2 lies in [0, r_i^2], not in a symmetric interval, so half of each square term moves the
  // centre and the other half is the error counted above.
  F.centre = xc * yc + 0.5 * diagonal;
  F.error = error;
  if (F.tracksEnclosure()) F.enclosure.assign(enclosure);
}

// The cast is unchecked: v must be of kind 17 and have a payload. Binding the context changes the
// shared payload even though v is const.
AffineFormValue& affineFormOf(const Value& v) {
  auto& form = static_cast<AffineFormValue&>(*v.payload);
  if (!form.context) form.context = v.context;
  return form;
}

// The kernel finishes in the scratch form before result is written, so result may be x or y. A
// refused division can still return true; its error is found on the context.
bool affineArithmetic(KernelOperation op, const Value& x, const Value& y, Value& result) {
  const AffineFormValue& a = affineFormOf(x);
  const AffineFormValue& b = affineFormOf(y);
  return runAffineKernel(a, result, [&](AffineFormValue& F) {
    switch (op) {
      case KernelOperation::product:
        return affineMulInto(F, a, b);
      case KernelOperation::difference:
        return affineSumInto(F, a, b, false);
      case KernelOperation::sum:
        return affineSumInto(F, a, b, true);
      case KernelOperation::quotient:
        return affineDivInto(F, a, b);
    }
  });
}

// Here c is the left operand, which matters for the difference c - y and the quotient c / y. A sum
// keeps the coefficients through the factor 1.
bool constantAffineArithmetic(KernelOperation op, double c, const Value& y, Value& result) {
  const AffineFormValue& b = affineFormOf(y);
  return runAffineKernel(b, result, [&](AffineFormValue& F) {
    switch (op) {
      case KernelOperation::product:
        return affineScaleInto(F, c, b);
      case KernelOperation::difference:
        return affineScalarSubInto(F, c, b);
      case KernelOperation::sum:
        return affineLinearInto(F, b, c + b.centre, b.error, 1, AIV::scalarAdd(c, b.enclosure));
      case KernelOperation::quotient:
        return affineScalarDivInto(F, c, b);
    }
  });
}

// The number is on the right here, so a quotient is refused only for c = 0 and needs no reciprocal
// of a form.
bool affineConstantArithmetic(KernelOperation op, const Value& x, double c, Value& result) {
  const AffineFormValue& a = affineFormOf(x);
  return runAffineKernel(a, result, [&](AffineFormValue& F) {
    switch (op) {
      case KernelOperation::product:
        return affineLinearInto(F, a, a.centre * c, std::fabs(c) * a.error, c,
                                AIV::mulScalar(a.enclosure, c));
      case KernelOperation::difference:
        return affineLinearInto(F, a, a.centre - c, a.error, 1, AIV::subScalar(a.enclosure, c));
      case KernelOperation::sum:
        return affineLinearInto(F, a, a.centre + c, a.error, 1, AIV::addScalar(a.enclosure, c));
      case KernelOperation::quotient:
        return affineDivScalarInto(F, a, c);
    }
  });
}

bool affineNegate(const Value& x, Value& result) {
  const AffineFormValue& a = affineFormOf(x);
  return runAffineKernel(a, result, [&](AffineFormValue& F) { affineNegateInto(F, a); });
}

}  // namespace kelvo
