#pragma once
// The log-logistic distribution ("QorLogLogistic") of location gamma, scale
// beta and shape alpha: ln(X - gamma) is logistic with location ln beta and
// scale 1/alpha.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/EvaluatorStatus.h"

namespace kelvo {

struct LogLogisticMath {
  double count = 4;  // values that follow; never read
  double gamma = 0.0;
  double beta = 1.0;
  double alpha = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // Always kEvalOk; 0 at or below gamma.
  EvalStatus cdf(double x, double* out) const;
  // gamma at 0, +inf at 1, NaN outside [0, 1]; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

double logLogisticMean(double gamma, double beta, double alpha);  // NaN unless alpha > 1
double logLogisticVariance(double beta, double alpha);            // NaN unless alpha > 2

class CLogLogisticDist : public CDist {
 public:
  CLogLogisticDist();
  CLogLogisticDist(double gamma, double beta, double alpha);
  void setup(double gamma, double beta, double alpha);

  void deriveParams() override;
  bool isValid() const override;
  void displayName(std::wstring* out) const override;
  void functionName(std::wstring* out) const override;
  void helpText(std::wstring* out) const override;
  void formulaText(std::wstring* out) const override;
  void getParams(double* out) const override;
  void setParams(const double* in) override;
  void paramCodes(ParamCode* out) const override;
  void paramNames(std::wstring* out) const override;
  void paramSymbols(std::wstring* out) const override;
  void paramLowerBounds(double* out) const override;
  void paramUpperBounds(double* out) const override;
  double mean() const override;
  double variance() const override;
  double skewness() const override;
  double kurtosis() const override;
  double mode() const override;
  double median() const override;
  double pdf(double x) const override;
  double cdf(double x) const override;
  double inverseCdf(double p) const override;
  double sample(double u) override;
  bool fitFromData(std::int32_t count, const double* values) override;
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  double gamma = 0.0;
  double beta = 0.0;
  double alpha = 0.0;
};

}  // namespace kelvo
