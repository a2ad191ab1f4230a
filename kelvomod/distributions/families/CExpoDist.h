#pragma once
// The exponential distribution ("QorExponential") with mean beta.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CExpoDist : public CDist {
 public:
  CExpoDist();  // (1)
  explicit CExpoDist(double beta);
  void setup(double beta);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // beta := the sample mean.
  bool fitFromData(std::int32_t count, const double* values) override;

  double beta = 1.0;

 private:
  double sum(std::int32_t count, double deductible, double limit, bool closedForm);
};

}  // namespace kelvo
