#pragma once
// The lognormal distribution ("QorLogNorm2") given by the mean mu and the
// standard deviation sigma of its natural logarithm.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CLogNorm2Dist : public CDist {
 public:
  CLogNorm2Dist(double mu, double sigma);
  void setup(double mu, double sigma);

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

  double mu = 0.0;
  double sigma = 0.0;
};

}  // namespace kelvo
