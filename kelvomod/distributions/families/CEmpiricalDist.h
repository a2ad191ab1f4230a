#pragma once
// The empirical distribution ("QorEmpirical"): continuous, interpolated
// through the sorted data at the plotting positions (i - 0.3) / (n + 0.4).
// The worksheet layer draws through CVariateGenerator::drawEmpirical
// (sample gives NaN); the formula text is left as it was.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/ValueList.h"

namespace kelvo {

class CEmpiricalDist : public CDist {
 public:
  // A null values array (or a count <= 0) selects the default list.
  CEmpiricalDist(std::int32_t count, const double* values);
  void setup(std::int32_t count, const double* values);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/ListDistOverrides.def"
  double median() const override;

  ValueList list{false};
};

}  // namespace kelvo
