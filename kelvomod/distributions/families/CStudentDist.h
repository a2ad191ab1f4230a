#pragma once
// The Student t distribution ("QorStudent") with df degrees of freedom.
// df is real for the moments, pdf, cdf and inverseCdf and truncated to a
// whole number for draws and sums. Location and scale are kept but not
// read by the evaluation.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CStudentDist : public CDist {
 public:
  CStudentDist();  // (5)
  explicit CStudentDist(double df);
  void setup(double df);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // The whole df in 1..1000 of the largest log-likelihood, the first on
  // ties; false, df unchanged, without data.
  bool fitFromData(std::int32_t count, const double* values) override;

  double df = 5.0;
  double location = 0.0;
  double scale = 1.0;

 private:
  double sum(std::int32_t count, double deductible, double limit, bool closedForm);
};

}  // namespace kelvo
