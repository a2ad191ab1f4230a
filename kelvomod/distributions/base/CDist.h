#pragma once
// The abstract base of every probability distribution. Each concrete class
// derives directly from it and overrides the 28 virtual operations below, in
// this slot order. The base bodies report "not available": NaN, false, or
// nothing written. No operation throws or records an error for bad
// parameters: isValid reports them.
//
// pdf, cdf and inverseCdf describe the distribution of the parameters alone;
// only the three sampling operations apply the shift, the truncation bounds
// and the censoring bounds. Arrays of parameters are 0-based with one entry
// per parameter, in the order of the formula text; a null output writes
// nothing.

#include "kelvomod/distributions/base/BoundKind.h"
#include "kelvomod/distributions/base/DistDescriptor.h"
#include "kelvomod/distributions/base/DistKind.h"
#include "kelvomod/distributions/base/FitStatistics.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

namespace kelvo {

class CVariateGenerator;

class CDist {
 public:
  // Every field at its default; the owned generator made by its default
  // constructor.
  CDist();
  CDist(const CDist&) = delete;
  CDist& operator=(const CDist&) = delete;

  virtual ~CDist();                                          // 0
  virtual void deriveParams();                               // 1
  virtual bool isValid() const;                              // 2
  virtual void displayName(std::wstring* out) const;         // 3
  virtual void functionName(std::wstring* out) const;        // 4
  virtual void helpText(std::wstring* out) const;            // 5
  virtual void formulaText(std::wstring* out) const;         // 6
  virtual std::int32_t setParamCount(std::int32_t n);        // 7
  virtual void getParams(double* out) const;                 // 8
  virtual void setParams(const double* in);                  // 9
  virtual void paramCodes(ParamCode* out) const;             // 10
  virtual void paramNames(std::wstring* out) const;          // 11
  virtual void paramSymbols(std::wstring* out) const;        // 12
  virtual void paramLowerBounds(double* out) const;          // 13
  virtual void paramUpperBounds(double* out) const;          // 14
  virtual double mean() const;                               // 15
  virtual double variance() const;                           // 16
  virtual double skewness() const;                           // 17
  virtual double kurtosis() const;                           // 18: plain, not the excess
  virtual double mode() const;                               // 19
  virtual double median() const;                             // 20
  virtual double pdf(double x) const;                        // 21: mass for discrete kinds
  virtual double cdf(double x) const;                        // 22
  virtual double inverseCdf(double p) const;                 // 23
  // u in [0, 1] is the uniform to use; any other value (-1 by convention)
  // takes a fresh one from the owned generator.
  virtual double sample(double u);                           // 24
  // values[1..count]; estimates the parameters and returns isValid().
  virtual bool fitFromData(std::int32_t count, const double* values);  // 25
  // A sum of draws whose count is drawn from the frequency distribution.
  virtual double sampleCompound(CDist* frequency, double deductible, double limit);  // 26
  virtual double sampleSum(std::int32_t count, double deductible, double limit);     // 27

  // Converts the two arguments of a truncation or censoring property into
  // bounds; (0, 0) for an unknown kind.
  void resolveBounds(BoundKind kind, double a, double b, double& lower, double& upper) const;
  // Clamps value into [censorLower, censorUpper]; nothing when the bounds
  // are crossed. NaN stays NaN.
  void censorClamp(double& value) const {
    if (censorLower > censorUpper) return;
    if (value < censorLower) value = censorLower;
    if (value > censorUpper) value = censorUpper;
  }
  // True when every values[1..count] lies in the natural range; true with
  // no array.
  bool acceptsData(std::int32_t count, const double* values) const;
  // False when any values[1..count] lies below supportLower or above
  // supportUpper (a NaN value lies within).
  bool dataWithinSupport(std::int32_t count, const double* values) const;
  // The number of parameters that a fit estimates: the parameter count.
  std::int32_t fittedParamCount() const { return paramCount; }
  // "Fit Statistics" and the finite statistics; empty when the distribution
  // is not valid or no statistic is finite.
  void fitStatisticsText(std::wstring* out) const;

  static constexpr double kInf = std::numeric_limits<double>::infinity();
  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

  DistKind kind = 0;
  bool isContinuous = true;
  bool isDataDefined = false;
  bool allowsShiftFit = true;  // the fitter may search a shift for this family
  double domainLower = -kInf;  // values that fitFromData accepts
  double domainUpper = kInf;
  double supportLower = -kInf;  // cdf is 0 at or below, 1 at or above
  double supportUpper = kInf;
  double shift = 0.0;  // added to every draw
  double truncLower = -kInf;
  double truncUpper = kInf;
  double censorLower = -kInf;
  double censorUpper = kInf;
  FitStatistics fit;
  std::int32_t paramCount = 0;
  std::int32_t minParamCount = 0;
  std::unique_ptr<CVariateGenerator> generator;

 protected:
  // The formula that recreates the distribution: the function name, the
  // parameters with "%g" separated by ", ", ", QorShift(%g)" when the shift
  // is not 0 (NaN counts as not 0) and ")"; empty when not valid.
  void writeFormulaText(const wchar_t* function, std::span<const double> params,
                        std::wstring* out) const;
  // The same around arguments already written out.
  void writeFormulaCall(const wchar_t* function, const std::wstring& arguments,
                        std::wstring* out) const;

  // The base fields that every set-up writes: kind, continuity, the natural
  // range (-inf, +inf), the support and both parameter counts.
  void setupBase(DistKind distKind, bool continuous, double lower, double upper,
                 std::int32_t count);

  // The common bodies of the sampling operations: the censoring clamp of a
  // draw; the count of a compound sum drawn from its frequency (false when
  // there is no frequency or its draw is no int); and a compound sum that is
  // the class's sampleSum with that count.
  double censored(double value) const {
    censorClamp(value);
    return value;
  }
  static bool compoundCount(CDist* frequency, std::int32_t& count);
  double compoundBySum(CDist* frequency, double deductible, double limit);
};

}  // namespace kelvo
