#pragma once
// The distribution of a stochastic information packet ("QorSip"): its
// trial values, equally likely. It has no draws of its own (sample gives
// NaN); the formula text is left as it was.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/ValueList.h"

namespace kelvo {

class CSipDist : public CDist {
 public:
  // A null values array (or a count <= 0) selects the default list.
  CSipDist(std::int32_t count, const double* values);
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
