#pragma once
// The lognormal distribution ("QorLogNormal") given by its own mean and
// standard deviation; mu and sigma, the mean and spread of its logarithm,
// are derived from them. Also the moments, quantile and draw on mu and sigma
// that the lognormal classes share, and the record LogNormalMath.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/numeric/special/EvaluatorStatus.h"

namespace kelvo {

// The lognormal probability or density of (mu, sigma); no parameter test.
struct LogNormalMath {
  double count = 3;  // values that follow; never read
  double mu = 0.0;
  double sigma = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
};

// The moments of the lognormal distribution of the logarithm's mean mu and
// spread sigma (kurtosis not the excess).
double logNormalMean(double mu, double sigma);
double logNormalVariance(double mu, double sigma);
double logNormalSkewness(double sigma);
double logNormalKurtosis(double sigma);
// |mu +- 6.4 sigma| <= 700.
bool logNormalLogsInRange(double mu, double sigma);
// 0 at p = 0, +inf at 1, NaN outside [0, 1].
double logNormalQuantile(double mu, double sigma, double p);
// The lognormal draw on mu and sigma: a lower bound takes part only above 0.
double drawLogNormalOfLogs(CVariateGenerator& generator, double mu, double sigma, double lower,
                           double upper, double shift, double u, bool boundShift);
// The sum of count such draws, approximated by one normal draw when allowed.
double sumLogNormalOfLogs(CVariateGenerator& generator, double mu, double sigma, double lower,
                          double upper, double shift, double u, std::int32_t count,
                          double deductible, double limit, bool boundShift);

class CLogNormalDist : public CDist {
 public:
  CLogNormalDist();
  CLogNormalDist(double meanParam, double stdev);
  void setup(double meanParam, double stdev);

  void deriveParams() override;
#define KELVO_DIST_OVERRIDE(declaration) declaration override;
#include "kelvomod/distributions/base/DistOverrides.def"
  bool fitFromData(std::int32_t count, const double* values) override;

  double mu = 0.0;
  double meanParam = 0.0;
  double sigma = 0.0;
  double stdev = 0.0;
};

}  // namespace kelvo
