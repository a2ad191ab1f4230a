#pragma once
// The affine form: the payload of kind 17. A value is the centre plus the
// sum of coefficient[i] times the unit deviation of variable i, plus an
// accumulated error term; the enclosure is an interval that contains it.
// Here it is storage and the seed; the kernels are not built.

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
