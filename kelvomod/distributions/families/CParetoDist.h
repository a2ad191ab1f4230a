#pragma once
// The Pareto distribution of the first kind ("QorPareto") of shape theta
// and scale a, on (a, +inf).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/EvaluatorStatus.h"

namespace kelvo {

struct ParetoMath {
  double count = 3;  // values that follow; never read
  double theta = 1.0;
  double a = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // No range test; always kEvalOk.
  EvalStatus cdf(double x, double* out) const;
  // a at 0, +inf at 1; always kEvalOk.
  EvalStatus quantile(double p, double* out) const;
};

// theta, a > 0 and ln a + 23/theta at most 700: the test of the Pareto
// families, with the scale b for the second kind.
bool paretoDrawable(double shape, double scale);
// The moments that both Pareto kinds share: mean/scale and the rest.
double paretoVarianceFactor(double shape);  // variance / scale^2 of the second kind
double paretoSkewness(double shape);
double paretoKurtosis(double shape);

class CParetoDist : public CDist {
 public:
  CParetoDist();
  CParetoDist(double theta, double a);
  void setup(double theta, double a);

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
  bool fitFromData(std::int32_t count, const double* values) override;
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  double theta = 0.0;
  double a = 0.0;
};

}  // namespace kelvo
