#pragma once
// The minimum form of the extreme value distribution ("QorMinExtreme") of
// mode m and scale s.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CMinExtremeDist : public CDist {
 public:
  CMinExtremeDist();
  CMinExtremeDist(double m, double s);
  void setup(double m, double s);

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

  double m = 0.0;
  double s = 0.0;
};

}  // namespace kelvo
