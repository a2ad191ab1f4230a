#pragma once
// The Rayleigh distribution ("QorRayleigh") of scale b.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/EvaluatorStatus.h"

namespace kelvo {

struct RayleighMath {
  double count = 2;  // values that follow; never read
  double b = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // Always kEvalOk.
  EvalStatus cdf(double x, double* out) const;
  // 0 at 0, +inf at 1, NaN outside [0, 1]; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

class CRayleighDist : public CDist {
 public:
  CRayleighDist();
  CRayleighDist(double b);
  void setup(double b);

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

  double b = 0.0;
};

}  // namespace kelvo
