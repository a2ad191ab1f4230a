#pragma once
// The Poisson distribution ("QorPoisson") of mean lambda. Its kurtosis is
// the excess, 1 / lambda.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CPoissonDist : public CDist {
 public:
  CPoissonDist();  // lambda 1
  explicit CPoissonDist(double lambda);
  void setup(double lambda);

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
  // lambda: the mean of the data.
  bool fitFromData(std::int32_t count, const double* values) override;
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  double lambda = 1.0;
};

}  // namespace kelvo
