#pragma once
// The Pearson type V distribution ("QorPearson5"), the inverse gamma:
// 1/X is gamma with shape alpha and scale 1/beta.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CPearson5Dist : public CDist {
 public:
  CPearson5Dist();  // (10, 100)
  CPearson5Dist(double alpha, double beta);
  void setup(double alpha, double beta);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // The shape table on the reciprocals of the data; false, parameters
  // unchanged, when the table has no shape for them.
  bool fitFromData(std::int32_t count, const double* values) override;

  double alpha = 10.0;
  double beta = 100.0;
};

}  // namespace kelvo
