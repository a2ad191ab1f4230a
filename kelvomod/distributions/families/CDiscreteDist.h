#pragma once
// Custom discrete distribution ("QorDiscrete"): values with weights.
// The formula text is left as it was.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/ValueList.h"

namespace kelvo {

class CDiscreteDist : public CDist {
 public:
  // A null values array (or a count <= 0) selects the default list.
  CDiscreteDist(std::int32_t count, const double* values, const double* weights);
  void setup(std::int32_t count, const double* values, const double* weights);

  // Normalises the probabilities.
  void deriveParams() override;
  bool isValid() const override;
  void displayName(std::wstring* out) const override;
  void functionName(std::wstring* out) const override;
  void helpText(std::wstring* out) const override;
  std::int32_t setParamCount(std::int32_t n) override;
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

  ValueList list{true};
};

}  // namespace kelvo
