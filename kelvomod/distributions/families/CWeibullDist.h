#pragma once
// The Weibull distribution ("QorWeibull") of shape alpha and scale beta.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/EvaluatorStatus.h"

namespace kelvo {

struct WeibullMath {
  double count = 3;  // values that follow; never read
  double alpha = 1.0;
  double beta = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
  // kEvalOutOfRange outside [0, 1]; 0 at 0, +inf at 1.
  EvalStatus quantile(double p, double* out) const;
};

double weibullMean(double alpha, double beta);
double weibullVariance(double alpha, double beta);

class CWeibullDist : public CDist {
 public:
  CWeibullDist();
  CWeibullDist(double alpha, double beta);
  void setup(double alpha, double beta);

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

  double alpha = 0.0;
  double beta = 0.0;
};

}  // namespace kelvo
