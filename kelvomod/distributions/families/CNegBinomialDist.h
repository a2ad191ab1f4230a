#pragma once
// The negative binomial distribution ("QorNegBinomial"): failures before
// the s-th success. A non-integer s is used rounded down by the mass,
// cumulative and quantile operations, truncated by the draws.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CNegBinomialDist : public CDist {
 public:
  CNegBinomialDist();  // (5, 0.5)
  CNegBinomialDist(double successes, double prob);
  void setup(double successes, double prob);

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
  double pdf(double x) const override;
  double cdf(double x) const override;
  double inverseCdf(double p) const override;
  double sample(double u) override;
  // Maximum likelihood over whole s; false with the parameters unchanged
  // for fewer than two data, a datum of 214748364 or more, or an s that
  // would reach 2^31; both NaN when the data are not over-dispersed.
  bool fitFromData(std::int32_t count, const double* values) override;
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  double successes = 5.0;
  double prob = 0.5;
};

}  // namespace kelvo
