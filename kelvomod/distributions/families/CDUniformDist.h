#pragma once
// Custom discrete uniform distribution ("QorDisUniform"): equally likely
// values. The formula text is left as it was.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/ValueList.h"

namespace kelvo {

class CDUniformDist : public CDist {
 public:
  // A null values array (or a count <= 0) selects the default list.
  CDUniformDist(std::int32_t count, const double* values);
  void setup(std::int32_t count, const double* values);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/ListDistOverrides.def"
  double sample(double u) override;
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  ValueList list{false};
};

}  // namespace kelvo
