#pragma once
// The distribution of a stochastic information packet ("QorSip"): its
// trial values, equally likely. It has no draws of its own (sample gives
// NaN); the formula text is left as it was.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/ValueList.h"

namespace kelvo {

class CSipDist : public CDist {
 public:
  // A null values array (or a count <= 0) selects the default list.
  CSipDist(std::int32_t count, const double* values);
  void setup(std::int32_t count, const double* values);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/ListDistOverrides.def"
  double median() const override;

  ValueList list{false};
};

}  // namespace kelvo
