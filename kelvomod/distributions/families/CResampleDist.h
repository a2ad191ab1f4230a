#pragma once
// Resampling of a list ("QorResample"): each value equally likely, its
// quantile by the index rule. The worksheet layer draws through
// CVariateGenerator::drawResample (sample gives NaN); the formula text is
// left as it was.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/ValueList.h"

namespace kelvo {

class CResampleDist : public CDist {
 public:
  // A null values array (or a count <= 0) selects the default list.
  CResampleDist(std::int32_t count, const double* values);
  void setup(std::int32_t count, const double* values);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/ListDistOverrides.def"
  double median() const override;

  ValueList list{false};
};

}  // namespace kelvo
