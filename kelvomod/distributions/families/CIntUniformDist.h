#pragma once
// The integer uniform distribution ("QorIntUniform"): equal mass at each
// whole number from a to b.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CIntUniformDist : public CDist {
 public:
  CIntUniformDist();  // (0, 10)
  CIntUniformDist(double lower, double upper);
  void setup(double lower, double upper);

  // The support is [a, b].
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
  // a and b: the least and greatest value, truncated to whole numbers.
  bool fitFromData(std::int32_t count, const double* values) override;
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  double a = 0.0;
  double b = 0.0;
};

}  // namespace kelvo
