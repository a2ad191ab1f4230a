// Cumulative probability and density at a value of the three forms: the
// form's quantile inverted by Brent's method.

#include <cmath>

#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/solvers/StatusRootFinders.h"

namespace kelvo {
namespace {

// The probabilities searched: from just above 2^-26 to 1 - 2^-26.
constexpr double kMetalogSearchLow = 1.4901161193848e-8;
constexpr double kMetalogSearchHigh = 67108863.0 / 67108864.0;

// Carries the object and the chosen quantile through the solver's untyped context pointer, so that
// one callback serves all three forms.
struct QuantileRoot {
  CMetalog* object;
  double (CMetalog::*quantileOf)(double, double*);
};

// Hands back the quantile itself rather than its distance from x, which the solver receives
// separately. The null density pointer matters: with it checkedDensity returns at once, so a
// search step does not drop the coefficients through it.
std::int32_t metalogQuantileResidual(void* context, double p, double* value) {
  const auto* root = static_cast<const QuantileRoot*>(context);
  if (p < 0.0 || p > 1.0 || root == nullptr || root->object == nullptr) {
    *value = kNaN;
    return -1;
  }
  *value = (root->object->*root->quantileOf)(p, nullptr);
  return 0;
}

}  // namespace

// Any non-zero solver status becomes NaN, so callers need to test only the returned probability.
double CMetalog::probabilityOf(double x, QuantileMember quantileMember) {
  QuantileRoot root{this, quantileMember};
  double p = kNaN;
  if (solveBrentStatus(kMetalogSearchLow, kMetalogSearchHigh, &root, metalogQuantileResidual, x,
                       p) != 0)
    return kNaN;
  return p;
}

// Values on or beyond a finite bound are answered without a search: with a lower bound of 0, x =
// -3 gives 0.
double CMetalog::cdfOf(double x, QuantileMember quantileMember) {
  if (!std::isfinite(x)) return kNaN;
  if (std::isfinite(lowerBound_) && x <= lowerBound_) return 0.0;
  if (std::isfinite(upperBound_) && x >= upperBound_) return 1.0;
  return probabilityOf(x, quantileMember);
}

// The density comes from the quantile call at the probability found, as the reciprocal of the
// slope there. That call may find a density of zero or less, in which case it drops the
// coefficients and NaN is returned.
double CMetalog::pdfOf(double x, QuantileMember quantileMember) {
  if (!std::isfinite(x)) return kNaN;
  if ((std::isfinite(lowerBound_) && x <= lowerBound_) ||
      (std::isfinite(upperBound_) && x >= upperBound_))
    return 0.0;
  const double p = probabilityOf(x, quantileMember);
  if (std::isnan(p)) return kNaN;
  double density = kNaN;
  (this->*quantileMember)(p, &density);
  return density;
}

// Each entry answers only for objects of its own kind: an SPT object gives NaN here, and other
// objects give NaN in the Spt entries.
double CMetalog::cdf(double x) { return isSpt() ? kNaN : cdfOf(x, &CMetalog::quantile); }
double CMetalog::cdfUnbounded(double x) {
  return isSpt() ? kNaN : cdfOf(x, &CMetalog::quantileUnbounded);
}
double CMetalog::cdfSpt(double x) { return isSpt() ? cdfOf(x, &CMetalog::quantileSpt) : kNaN; }
double CMetalog::pdf(double x) { return isSpt() ? kNaN : pdfOf(x, &CMetalog::quantile); }
double CMetalog::pdfUnbounded(double x) {
  return isSpt() ? kNaN : pdfOf(x, &CMetalog::quantileUnbounded);
}
double CMetalog::pdfSpt(double x) { return isSpt() ? pdfOf(x, &CMetalog::quantileSpt) : kNaN; }

}  // namespace kelvo
