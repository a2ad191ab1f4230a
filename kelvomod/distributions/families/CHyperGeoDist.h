#pragma once
// The hypergeometric distribution ("QorHyperGeo"): successes in n draws
// without replacement from a population of M holding D successes. It does
// not fit data.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CHyperGeoDist : public CDist {
 public:
  CHyperGeoDist(double trials, double successes, double population);
  void setup(double trials, double successes, double population);

  // The support is [max(0, n + D - M), min(n, D)].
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
  double pdf(double x) const override;
  double cdf(double x) const override;
  double inverseCdf(double p) const override;
  double sample(double u) override;
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  double trials = 0.0;
  double successes = 0.0;
  double population = 0.0;
};

}  // namespace kelvo
