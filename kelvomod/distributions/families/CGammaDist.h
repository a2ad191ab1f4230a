#pragma once
// The gamma distribution ("QorGamma") with shape alpha and scale beta on
// [0, +inf).

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CGammaDist : public CDist {
 public:
  CGammaDist();  // (4, 1)
  CGammaDist(double alpha, double beta);
  void setup(double alpha, double beta);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // Maximum likelihood: the root of ln a - psi(a) = ln M - mean ln x, or
  // the shape table when the root finder fails; false, parameters unchanged,
  // when neither gives a shape.
  bool fitFromData(std::int32_t count, const double* values) override;

  double alpha = 4.0;
  double beta = 1.0;

 private:
  double sum(std::int32_t count, double deductible, double limit, bool closedForm);
};

}  // namespace kelvo
