#pragma once
// The triangular distribution ("QorTriangular") on [min, max] with its most
// likely value. It does not fit data.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CTriangDist : public CDist {
 public:
  CTriangDist(double min, double likely, double max);
  void setup(double min, double likely, double max);

  // The support is [min, max].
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

  double min = 0.0;
  double likely = 0.0;
  double max = 0.0;
};

}  // namespace kelvo
