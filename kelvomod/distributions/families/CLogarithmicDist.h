#pragma once
// The logarithmic (log-series) distribution ("QorLogarithmic"): mass
// proportional to theta^k / k for k >= 1.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CLogarithmicDist : public CDist {
 public:
  CLogarithmicDist();  // theta 0.5
  explicit CLogarithmicDist(double theta);
  void setup(double theta);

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
  // The theta whose mean is the mean of the data; false, theta NaN, when
  // no theta in [1e-9, 0.999999999] has it.
  bool fitFromData(std::int32_t count, const double* values) override;
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  double theta = 0.5;
};

}  // namespace kelvo
