#pragma once
// The inverse Gaussian distribution ("QorInvNormal") of mean mu and shape
// lambda. Its kurtosis is the excess kurtosis.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/EvaluatorStatus.h"

namespace kelvo {

// The inverse Gaussian probability or density; no parameter test.
struct InvGaussMath {
  double count = 3;  // values that follow; never read
  double mu = 1.0;
  double lambda = 1.0;
  double cumulative = 1.0;  // non-zero: cumulative probability; 0: density

  // kEvalRejected when the value is not finite.
  EvalStatus cdf(double x, double* out) const;
};

// invGaussInv, but +inf at p = 1.
double invGaussQuantile(double mu, double lambda, double p);

class CInvGaussDist : public CDist {
 public:
  CInvGaussDist();
  CInvGaussDist(double mu, double lambda);
  void setup(double mu, double lambda);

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

  double mu = 0.0;
  double lambda = 0.0;
};

}  // namespace kelvo
