#pragma once
// Custom discrete distribution ("QorDiscrete"): values with weights.
// The formula text is left as it was.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/ValueList.h"

namespace kelvo {

class CDiscreteDist : public CDist {
 public:
  // A null values array (or a count <= 0) selects the default list.
  CDiscreteDist(std::int32_t count, const double* values, const double* weights);
  void setup(std::int32_t count, const double* values, const double* weights);

  // Normalises the probabilities.
  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/ListDistOverrides.def"
  double sample(double u) override;
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  ValueList list{true};
};

}  // namespace kelvo
