#pragma once
// The inverse Gaussian distribution ("QorInvNormal") of mean mu and shape
// lambda. Its kurtosis is the excess kurtosis.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

// The inverse Gaussian probability or density; no parameter test.
struct InvGaussMath {
  double count = 3;  // values that follow; never read
  double mu = 1.0;
  double lambda = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
};

// invGaussInv, but +inf at p = 1.
double invGaussQuantile(double mu, double lambda, double p);

class CInvGaussDist : public CDist {
 public:
  CInvGaussDist();
  CInvGaussDist(double mu, double lambda);
  void setup(double mu, double lambda);

#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  bool fitFromData(std::int32_t count, const double* values) override;

  double mu = 0.0;
  double lambda = 0.0;
};

}  // namespace kelvo
