#pragma once
// The logarithmic (log-series) distribution ("QorLogarithmic"): mass
// proportional to theta^k / k for k >= 1.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CLogarithmicDist : public CDist {
 public:
  CLogarithmicDist();  // theta 0.5
  explicit CLogarithmicDist(double theta);
  void setup(double theta);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // The theta whose mean is the mean of the data; false, theta NaN, when
  // no theta in [1e-9, 0.999999999] has it.
  bool fitFromData(std::int32_t count, const double* values) override;

  double theta = 0.5;
};

}  // namespace kelvo
