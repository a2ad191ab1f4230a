#pragma once
// The Erlang distribution ("QorErlang"): the gamma distribution whose
// shape m is meant to be whole. pdf and cdf round m to the nearest whole
// number, draws take its floor, the moments and inverseCdf use m as stored.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CErlangDist : public CDist {
 public:
  CErlangDist();  // (2, 1)
  CErlangDist(double m, double beta);
  void setup(double m, double beta);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  // The shape table at 1/(ln M - mean ln x), not rounded; false, parameters
  // unchanged, when the table has no shape for it.
  bool fitFromData(std::int32_t count, const double* values) override;

  double m = 2.0;
  double beta = 1.0;

 private:
  double sum(std::int32_t count, double deductible, double limit, bool closedForm);
};

}  // namespace kelvo
