#pragma once
// The Johnson system bounded distribution ("QorJohnsonSB") on [min, max]:
// gamma + delta ln((x - min)/(max - x)) is standard normal.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/EvaluatorStatus.h"

namespace kelvo {

struct JohnsonSBMath {
  double count = 5;  // values that follow; never read
  double gamma = 0.0;
  double delta = 1.0;
  double min = 0.0;
  double max = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected (NaN) unless delta > 0 and min < max, or when the value
  // is not finite.
  EvalStatus cdf(double x, double* out) const;
  // The same parameter test; min at p <= 0, max at p >= 1; kEvalOutOfRange
  // for NaN.
  EvalStatus quantile(double p, double* out) const;
};

class CJohnsonSBDist : public CDist {
 public:
  CJohnsonSBDist(double gamma, double delta, double min, double max);
  void setup(double gamma, double delta, double min, double max);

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
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  double gamma = 0.0;
  double delta = 0.0;
  double min = 0.0;
  double max = 0.0;
};

}  // namespace kelvo
