#pragma once
// The chi-square distribution ("QorChiSquare") with df degrees of freedom:
// the gamma distribution with shape df/2 and scale 2. Draws and sums take
// df truncated to a whole number.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CChiSqDist : public CDist {
 public:
  CChiSqDist();  // (5)
  explicit CChiSqDist(double df);
  void setup(double df);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // df := the sample mean.
  bool fitFromData(std::int32_t count, const double* values) override;

  double df = 5.0;

 private:
  double sum(std::int32_t count, double deductible, double limit, bool closedForm);
};

}  // namespace kelvo
