#pragma once
// The general triangular distribution ("QorTriangGen"): a triangle whose
// bottom and top values are the botperc and topperc percentiles (fractions,
// or percentages when topperc is above 1) instead of its ends. It does not
// fit data.

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/families/TriGenSupport.h"

namespace kelvo {

class CTriGenDist : public CDist {
 public:
  CTriGenDist(double bottom, double likely, double top, double botperc, double topperc);
  void setup(double bottom, double likely, double top, double botperc, double topperc);

  // Scales percentages to fractions (stored) and solves the support ends.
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

  TriGenParams params{};
};

}  // namespace kelvo
