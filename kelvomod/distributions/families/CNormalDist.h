#pragma once
// The normal distribution ("QorNormal") with mean mu and standard deviation
// sigma.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CNormalDist : public CDist {
 public:
  CNormalDist();  // (0, 1)
  CNormalDist(double mean, double stdev);
  void setup(double mean, double stdev);

  // sampleSum without truncation and limit is one normal draw for the whole
  // sum; sampleCompound of at most 100 draws always loops.
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // Mean and maximum-likelihood deviation of the data.
  bool fitFromData(std::int32_t count, const double* values) override;

  double mu = 0.0;
  double sigma = 1.0;

 private:
  double normalMath(double x, double cumulative) const;
  double sum(std::int32_t count, double deductible, double limit, bool closedForm);
};

}  // namespace kelvo
