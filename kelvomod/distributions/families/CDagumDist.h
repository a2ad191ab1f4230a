#pragma once
// The Dagum distribution ("QorDagum") of location m, scale beta and shapes
// a (alpha1) and p (alpha2), on (m, +inf).

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/EvaluatorStatus.h"

namespace kelvo {

struct DagumMath {
  double count = 5;  // values that follow; never read
  double m = 0.0;
  double beta = 1.0;
  double a = 1.0;
  double p = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // No parameter test; kEvalRejected when the value is not finite (below m it is not).
  EvalStatus cdf(double x, double* out) const;
  // m at 0, +inf at 1; always kEvalOk.
  EvalStatus quantile(double u, double* out) const;
};

// The raw moments E[((X - m)/beta)^r] of the family, r = 1..4; they exist when
// a > r.
double dagumRawMoment(double a, double p, int r);

class CDagumDist : public CDist {
 public:
  CDagumDist(double m, double beta, double a, double p);
  void setup(double m, double beta, double a, double p);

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

  double m = 0.0;
  double beta = 0.0;
  double a = 0.0;
  double p = 0.0;
};

}  // namespace kelvo
