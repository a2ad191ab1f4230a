#pragma once
// The Myerson distribution ("QorMyerson"): a normal distribution bent by a
// log transform so that pctBot, pct50 and pctTop are its totalTail/2, 1/2 and
// 1 - totalTail/2 quantiles. One end of its support is finite unless the
// tails are symmetric.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/EvaluatorStatus.h"

namespace kelvo {

struct MyersonMath {
  double count = 5;  // values that follow; never read
  double bottom = 0.0;
  double middle = 0.0;
  double top = 0.0;
  double tail = 0.5;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected (NaN) when middle < bottom, middle > top or tail is not
  // inside (0, 1), or when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
  // kEvalOutOfRange (NaN) unless 0 < p < 1 and the tail ratio is positive.
  EvalStatus quantile(double p, double* out) const;
  // The support: -inf (+inf) on the side of the longer tail, else the
  // finite end middle - (top - middle)/(h - 1), h the tail ratio.
  double lowerEnd() const;
  double upperEnd() const;
  // (top - middle)/(middle - bottom) and the standard normal quantile g at
  // 1 - tail/2.
  double ratio() const { return (top - middle) / (middle - bottom); }
  double g() const;
};

class CMyersonDist : public CDist {
 public:
  CMyersonDist(double pctBot, double pct50, double pctTop, double totalTail);
  void setup(double pctBot, double pct50, double pctTop, double totalTail);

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

  double pctBot = 0.0;
  double pct50 = 0.0;
  double pctTop = 0.0;
  double totalTail = 0.0;
};

}  // namespace kelvo
