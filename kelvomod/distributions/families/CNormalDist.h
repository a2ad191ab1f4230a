#pragma once
// The normal distribution ("QorNormal") with mean mu and standard deviation
// sigma.

#include "kelvomod/distributions/base/CDist.h"

namespace kelvo {

class CNormalDist : public CDist {
 public:
  CNormalDist();  // (0, 1)
  CNormalDist(double mean, double stdev);
  void setup(double mean, double stdev);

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
  // Mean and maximum-likelihood deviation of the data.
  bool fitFromData(std::int32_t count, const double* values) override;
  // A compound sum of at most 100 draws always loops.
  double sampleCompound(CDist* frequency, double deductible, double limit) override;
  // Without truncation and limit: one normal draw for the whole sum.
  double sampleSum(std::int32_t count, double deductible, double limit) override;

  double mu = 0.0;
  double sigma = 1.0;

 private:
  double normalMath(double x, double cumulative) const;
  double sum(std::int32_t count, double deductible, double limit, bool closedForm);
};

}  // namespace kelvo
