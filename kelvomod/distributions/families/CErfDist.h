#pragma once
// The error-function distribution ("QorErf"): the normal distribution
// centred at 0 with standard deviation 1/(h sqrt 2), h the precision.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CErfDist : public CDist {
 public:
  CErfDist();
  CErfDist(double h);
  void setup(double h);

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

  double h = 0.0;
};

}  // namespace kelvo
