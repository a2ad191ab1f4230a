#pragma once
// One metalog distribution: a quantile that is a linear combination of 2 to
// 16 basis terms u^p and u^p L of the probability y (u = y - 1/2,
// L = ln(y / (1 - y)), p = floor((j - 1) / 2)), unbounded or taken through a
// log or logit transform to one or two bounds, or the three-term form of a
// symmetric percentile triplet (SPT).
//
// The object does not record the order of its coefficients. The metalog
// family reads them in the standard order (quantile, cdf, pdf, draw, sums,
// mean, variance, skewness, kurtosis); the metalog2 family in the parity
// order (the ...Unbounded operations, mean2, variance2, skewness2,
// kurtosis2). The two orders differ only at terms 7/8, 11/12 and 15/16:
//   standard  1, L, uL, u, u^2, u^2 L, u^3,  u^3 L, u^4, u^4 L, u^5,  u^5 L, ...
//   parity    1, L, uL, u, u^2, u^2 L, u^3 L, u^3,  u^4, u^4 L, u^5 L, u^5,  ...
//
// Coefficients live in an owned array of 17 slots: slot 0 NaN, slots 1..k
// the coefficients, the rest zero. A bound is set when it is finite. Every
// value operation returns NaN where it cannot give a value; the entries that
// set return false. Even evaluations change the object (a non-positive
// density drops the coefficients, the parity quantile cuts them to six
// decimals, draws move the truncation cache and the generator), so one
// object serves one thread at a time.

#include <cstdint>
#include <memory>

#include "kelvomod/distributions/base/CVariateGenerator.h"

namespace kelvo {

// Slots of a coefficient array: slot 0 unused, then the sixteen coefficients.
inline constexpr int kMetalogSlots = 17;
inline constexpr int kMetalogMaxTerms = 16;

class CMetalog {
 public:
  CMetalog();
  ~CMetalog();
  CMetalog(const CMetalog&) = delete;
  CMetalog& operator=(const CMetalog&) = delete;

  // --- Object and term basis -------------------------------------------------
  // Drops the old coefficients, then takes k coefficients a[0..k-1] and the
  // bounds. False (no coefficients left) for k outside 2..16, a missing a, or
  // two finite bounds with lower >= upper.
  bool setCoefficients(std::int32_t k, const double* a, double lower, double upper);
  // 0 < p < 1, or 0 <= p <= 1 when closed; NaN gives false.
  static bool isProbability(double p, bool closed);
  // The SPT alpha is finite.
  bool isSpt() const;

  std::int32_t termCount() const { return termCount_; }
  // The 17 slots, or null when the object holds no coefficients.
  const double* coefficients() const { return coefficients_.get(); }
  double lowerBound() const { return lowerBound_; }
  double upperBound() const { return upperBound_; }

  // --- Fits ------------------------------------------------------------------
  // Least squares in the standard order: k terms (2..16) fitted to n >= k
  // finite data x (strictly inside any finite bound) at the probabilities p
  // (0 < p < 1), or at the plotting positions (r - 0.5) / n of the sorted
  // data when p is null. Bounds take the data through the log or logit
  // transform; ridgeLevel > 0 adds 1e-8 5^(level - 1) to the normal matrix.
  // A fit whose density is not positive at the data probabilities and at 300
  // random probes of the object's generator fails: no coefficients, term
  // count 0.
  bool fit(std::int32_t k, std::int32_t n, const double* p, const double* x, double lower,
           double upper, std::int32_t ridgeLevel);
  // Least squares in the parity order held to a positive density; unbounded.
  // The coefficients come cut toward zero to six decimals.
  bool fitConstrained(std::int32_t k, std::int32_t n, const double* p, const double* x);
  // The three-term form through the quantiles low, median, high at alpha,
  // 1/2, 1 - alpha (0 < alpha < 1/2), when the median lies inside the
  // feasibility band. With a lower bound the band is tested after the log or
  // logit transform and no coefficients are made; otherwise (an upper bound
  // alone included, which is then not kept) the open triplet's three
  // coefficients are fitted.
  bool fitSpt(double alpha, double low, double median, double high, double lower, double upper);
  std::int32_t ridgeLevel() const { return ridgeLevel_; }

  // --- Quantile, density and distribution function -------------------------
  // Q(p); with density given, 1 / Q'(p) is written there (NaN on failure).
  // In the standard and parity forms a density <= 0 drops the coefficients.
  double quantile(double p, double* density);           // standard order, any bounds
  double quantileUnbounded(double p, double* density);  // parity order, no bounds
  double quantileSpt(double p, double* density);        // SPT form, any bounds
  // The quantile at 1/2: of the SPT form when the object holds a triplet,
  // else of the standard order; the parity order's, NaN for a triplet.
  double median();
  double medianUnbounded();
  // F(x) by a root search of the quantile on [2^-26 .. 1 - 2^-26]; 0 and 1
  // at or beyond a bound, NaN where the search fails (far tails).
  double cdf(double x);
  double cdfUnbounded(double x);
  double cdfSpt(double x);
  // The density at x: the quantile's density at F(x); 0 at or beyond a bound.
  double pdf(double x);
  double pdfUnbounded(double x);
  double pdfSpt(double x);

  // --- Draws and sums of draws -----------------------------------------------
  // Q(p) + shift with p = F(min) + (F(max) - F(min)) u; u outside [0, 1]
  // takes a fresh uniform of the object's generator. min at or below -1e30
  // and max at or above 1e30 mean no truncation; with shifted set both are
  // on the shifted scale.
  double draw(double min, double max, double shift, double u, bool shifted);
  double drawUnbounded(double min, double max, double shift, double u, bool shifted);
  double drawSpt(double min, double max, double shift, double u, bool shifted);
  // The sum over count draws (a fresh uniform each) of
  // min(limit, x - deductible); u is not used; count <= 0 gives 0.
  double sumDraws(double min, double max, double shift, double u, std::int32_t count,
                  double deductible, double limit, bool shifted);
  double sumDrawsSpt(double min, double max, double shift, double u, std::int32_t count,
                     double deductible, double limit, bool shifted);

  // --- Moments of the unbounded form (NaN with a finite bound) ----------------
  double mean() const;      // standard order, closed form
  double variance() const;  // standard order, closed form
  double skewness() const;  // standard order, closed form
  double kurtosis() const;  // standard order, closed form (not the excess)
  double mean2() const;     // parity order, basis integrals
  double variance2() const;
  double skewness2() const;  // parity order, quadrature of the central moments
  double kurtosis2() const;

 private:
  friend struct CMetalogTestAccess;

  using QuantileMember = double (CMetalog::*)(double, double*);
  using ValueMember = double (CMetalog::*)(double);
  using DrawMember = double (CMetalog::*)(double, double, double, double, bool);

  // The density check that closes fit: true in the SPT form.
  bool checkDensity(std::int32_t n, const double* p);
  bool densityAcceptableAt(double p);
  bool setSptLowerBounded(double alpha, double low, double median, double high, double lower);
  bool setSptBounded(double alpha, double low, double median, double high, double lower,
                     double upper);
  // Stores the triplet; true when it is ordered and 0 < alpha < 1/2.
  bool storeSptTriplet(double alpha, double low, double median, double high);
  // gamma = (1 - kappa) / 2 with kappa = 1.66711 (1/2 - alpha).
  double sptBandShare() const;

  bool hasCoefficients() const;
  bool hasFiniteBound() const;
  // Coefficients present and no finite bound: the moments' guard.
  bool hasUnboundedCoefficients() const;
  void dropCoefficients();
  // Applies the invalidation rule to a density that was asked for.
  double checkedDensity(double q, double* density, double value);
  // The truncation cache starts afresh whenever the distribution changes.
  void startTruncationCacheAfresh();

  static double boundAtEnd(double bound, double* density);
  // The unbounded sum M(y) and its density, given L = metalogLogit(y).
  double basisValue(double y, double L) const;
  double basisDensity(double y, double L) const;
  double quantileLowerBounded(double p, double* density);
  double quantileUpperBounded(double p, double* density);
  double quantileBounded(double p, double* density);

  double sptLambda() const;
  double quantileSptLowerBounded(double p, double* density);
  double quantileSptUpperBounded(double p, double* density);
  double quantileSptBounded(double p, double* density);
  // Q = transform(N(p)) of a bounded SPT form from its ratios r_l, r_m, r_h.
  struct SptExponent {
    double value;  // N(p)
    double slope;  // N'(p)
  };
  SptExponent sptExponent(double rl, double rm, double rh, double p) const;

  // The probability whose quantile is x (status of the root search aside).
  double probabilityOf(double x, QuantileMember quantileMember);
  double cdfOf(double x, QuantileMember quantileMember);
  double pdfOf(double x, QuantileMember quantileMember);

  double drawOf(double min, double max, double shift, double u, bool shifted,
                QuantileMember quantileMember, ValueMember cdfMember);
  // The cumulative probability at a truncation bound, through the cache.
  double truncationProbability(double bound, double& cachedBound, double& cachedProbability,
                               ValueMember cdfMember);
  double sumDrawsOf(double min, double max, double shift, std::int32_t count, double deductible,
                    double limit, bool shifted, DrawMember drawMember);

  double sptAlpha_;
  double sptLow_;
  double sptMedian_;
  double sptHigh_;
  double lowerBound_;
  double upperBound_;
  std::unique_ptr<double[]> coefficients_;
  std::int32_t termCount_ = 0;
  std::int32_t ridgeLevel_ = 0;
  double truncationLowPoint_;
  double truncationLowProbability_;
  double truncationHighPoint_;
  double truncationHighProbability_;
  std::unique_ptr<CVariateGenerator> generator_;
};

}  // namespace kelvo
