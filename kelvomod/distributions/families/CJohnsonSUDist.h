#pragma once
// The Johnson system unbounded distribution ("QorJohnsonSU"): gamma +
// delta asinh((x - xi)/lambda) is standard normal.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/EvaluatorStatus.h"

namespace kelvo {

struct JohnsonSUMath {
  double count = 5;  // values that follow; never read
  double gamma = 0.0;
  double delta = 1.0;
  double xi = 0.0;
  double lambda = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected (NaN) unless delta > 0 and lambda > 0, or when the value
  // is not finite.
  EvalStatus cdf(double x, double* out) const;
  // The same parameter test; kEvalOutOfRange unless 0 < p < 1.
  EvalStatus quantile(double p, double* out) const;
};

// Mean and variance of the Johnson SU distribution.
double johnsonSUMean(double gamma, double delta, double xi, double lambda);
double johnsonSUVariance(double gamma, double delta, double lambda);

class CJohnsonSUDist : public CDist {
 public:
  CJohnsonSUDist(double gamma, double delta, double xi, double lambda);
  void setup(double gamma, double delta, double xi, double lambda);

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
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  double gamma = 0.0;
  double delta = 0.0;
  double xi = 0.0;
  double lambda = 0.0;
};

}  // namespace kelvo
