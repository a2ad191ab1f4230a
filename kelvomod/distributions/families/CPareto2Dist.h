#pragma once
// The Pareto distribution of the second kind (Lomax, "QorPareto2") of scale
// b and shape q, on (0, +inf).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/EvaluatorStatus.h"

namespace kelvo {

struct Pareto2Math {
  double count = 3;  // values that follow; never read
  double b = 1.0;
  double q = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // No range test; always kEvalOk.
  EvalStatus cdf(double x, double* out) const;
  // 0 at 0, +inf at 1; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

class CPareto2Dist : public CDist {
 public:
  CPareto2Dist(double b, double q);
  void setup(double b, double q);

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

  double b = 0.0;
  double q = 0.0;
};

}  // namespace kelvo
