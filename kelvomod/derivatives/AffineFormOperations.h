#pragma once
// The operations on affine forms that the kernels of kind 17 compose: each
// writes its result into the form F, which may be one of its operands (all
// that is read of an operand is read before F is written). F must already
// hold the operand's count of coefficients.

#include "kelvomod/derivatives/AffineFormValue.h"
#include "kelvomod/runtime/Value.h"

#include <cstdint>

namespace kelvo {

// The context's scratch form (spare: its second form) sized for x's count;
// null, with error 2 recorded, when there is none or it cannot grow.
AffineFormValue* affineScratchFor(const AffineFormValue& x, bool spare = false);

// -x and c - x.
void affineNegateInto(AffineFormValue& F, const AffineFormValue& x);
void affineScalarSubInto(AffineFormValue& F, double c, const AffineFormValue& x);
// c x.
void affineScaleInto(AffineFormValue& F, double c, const AffineFormValue& x);
// x y.
void affineMulInto(AffineFormValue& F, const AffineFormValue& x, const AffineFormValue& y);
// x^n; error 31 "IPOW" when n < 0 and x's range holds 0.
void affinePowIntInto(AffineFormValue& F, const AffineFormValue& x, std::int32_t n);
// exp(x) and ln(x) (error 31 "ILN" when x's range lies at or below 0).
void affineExpInto(AffineFormValue& F, const AffineFormValue& x);
void affineLnInto(AffineFormValue& F, AffineFormValue& x);
// The NaN form: centre NaN, error 0, every coefficient 0, enclosure NaN
// when kept.
void affineFailInto(AffineFormValue& F);

// The kernel frame: op(F) on the scratch form of x, then F copied into the
// result Value; false when there was no scratch.
template <class Op>
bool runAffineKernel(const AffineFormValue& x, Value& result, const Op& op) {
  AffineFormValue* F = affineScratchFor(x);
  if (!F) return false;
  op(*F);
  F->copyInto(result);
  return result.kind == kind::affineForm && result.payload;
}

}  // namespace kelvo
