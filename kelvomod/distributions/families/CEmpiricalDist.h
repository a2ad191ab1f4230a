#pragma once
// The empirical distribution ("QorEmpirical"): continuous, interpolated
// through the sorted data at the plotting positions (i - 0.3) / (n + 0.4).
// The worksheet layer draws through CVariateGenerator::drawEmpirical
// (sample gives NaN); the formula text is left as it was.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/ValueList.h"

namespace kelvo {

class CEmpiricalDist : public CDist {
 public:
  // A null values array (or a count <= 0) selects the default list.
  CEmpiricalDist(std::int32_t count, const double* values);
  void setup(std::int32_t count, const double* values);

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
  double median() const override;
  double pdf(double x) const override;
  double cdf(double x) const override;
  double inverseCdf(double p) const override;

  ValueList list{false};
};

}  // namespace kelvo
