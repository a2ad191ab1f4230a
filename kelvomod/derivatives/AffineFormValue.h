#pragma once
// The affine form: the payload of kind 17. A value is the centre plus the
// sum of coefficient[i] times the unit deviation of variable i, plus an
// accumulated error term; the enclosure is an interval that contains it.
// Here it is storage, the seed, the constants and the range; the kernels
// are AffineFormKernels.h. The unit deviation of variable i ranges over
// [-r_i, r_i], r_i being entry i of the context's affineRadius.

#include "kelvomod/derivatives/interval/Interval.h"
#include "kelvomod/runtime/ValuePayload.h"

#include <cstdint>
#include <vector>

namespace kelvo {

class AffineFormValue : public ValuePayload {
 public:
  // Room for n coefficients (the array only grows); error 2 and count 0
  // when it cannot be had.
  bool resize(std::int32_t n, Context* c) override;
  void release() override;
  // Sized like source, then centre, error and coefficients copied; the
  // enclosure only when the source's context keeps enclosures.
  void assign(const AffineFormValue& source);
  // The variable v with the bounds x: centre the midpoint, error 0,
  // coefficient 1 at v and 0 elsewhere, enclosure x.
  void seedVariable(std::int32_t v, const Interval& x);

  // The constant c: centre c, error 0, every coefficient 0; enclosure
  // [c, c] when the context keeps enclosures.
  void setConstant(double c);
  // The interval w as a form: centre its midpoint, error half its width,
  // every coefficient 0; enclosure w when the context keeps enclosures.
  void fromInterval(const Interval& w);
  // [centre - error, centre + error] plus coefficient[i] [-r_i, r_i] for
  // i = 1..count, rounded outward; with narrow, and when the context keeps
  // enclosures, intersected with the enclosure.
  Interval range(bool narrow) const;
  // Whether the context keeps enclosures.
  bool tracksEnclosure() const;
  // r_i; NaN where the context has none, so that a form without radii
  // gives NaN ranges rather than a false enclosure.
  double radius(std::int32_t i) const;

  std::int32_t size() const override { return count; }
  void copyInto(Value& target) const override;

  std::int32_t count = 0;
  double centre = 0;
  double error = 0;
  std::vector<double> coefficients;  // 1-based
  Interval enclosure;
  Context* context = nullptr;
};

}  // namespace kelvo
