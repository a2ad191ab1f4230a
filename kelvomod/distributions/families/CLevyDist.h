#pragma once
// The Levy distribution ("QorLevy") of location loc and scale c, on
// [loc, +inf).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/EvaluatorStatus.h"

namespace kelvo {

struct LevyMath {
  double count = 3;  // values that follow; never read
  double loc = 0.0;
  double c = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected (NaN) unless c > 0, or when the value is not finite; 0 at
  // or below loc.
  EvalStatus cdf(double x, double* out) const;
  // kEvalRejected (output untouched) unless c > 0; loc at p <= 0, +inf at
  // p = 1; kEvalOutOfRange above 1.
  EvalStatus quantile(double p, double* out) const;
};

class CLevyDist : public CDist {
 public:
  CLevyDist(double loc, double c);
  void setup(double loc, double c);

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

  double loc = 0.0;
  double c = 0.0;
};

}  // namespace kelvo
