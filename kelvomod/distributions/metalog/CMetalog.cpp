/*
 * Manages the state of a distribution object, which starts with NaN parameters and no
 * coefficients. A new coefficient set replaces the old one whole or is refused, leaving none.
 * Accepting one also restarts the truncation cache, because probabilities cached for the former
 * distribution no longer apply.
 */
#include "kelvomod/distributions/metalog/CMetalog.h"

#include <cmath>
#include <new>

#include "kelvomod/numeric/NonFinite.h"

namespace kelvo {

CMetalog::CMetalog()
    : sptAlpha_(kNaN),
      sptLow_(kNaN),
      sptMedian_(kNaN),
      sptHigh_(kNaN),
      lowerBound_(kNaN),
      upperBound_(kNaN),
      generator_(std::make_unique<CVariateGenerator>()) {
  startTruncationCacheAfresh();
}

CMetalog::~CMetalog() = default;

bool CMetalog::setCoefficients(std::int32_t k, const double* a, double lower, double upper) {
  coefficients_.reset();
  if (k < 2 || k > kMetalogMaxTerms || a == nullptr) return false;
  if (std::isfinite(lower) && std::isfinite(upper) && lower >= upper) return false;
  termCount_ = k;
  coefficients_.reset(new (std::nothrow) double[kMetalogSlots]());
  if (!coefficients_) return false;
  coefficients_[0] = kNaN;
  for (std::int32_t j = 1; j <= k; ++j) coefficients_[j] = a[j - 1];
  lowerBound_ = lower;
  upperBound_ = upper;
  startTruncationCacheAfresh();
  return true;
}

bool CMetalog::isProbability(double p, bool closed) {
  return closed ? (p >= 0.0 && p <= 1.0) : (p > 0.0 && p < 1.0);
}

bool CMetalog::isSpt() const { return std::isfinite(sptAlpha_); }

// The pointer has to be tested too, because a refused setCoefficients clears the array but can
// leave the old termCount_ standing.
bool CMetalog::hasCoefficients() const {
  return coefficients_ && termCount_ >= 2 && termCount_ <= kMetalogMaxTerms;
}

bool CMetalog::hasFiniteBound() const {
  return std::isfinite(lowerBound_) || std::isfinite(upperBound_);
}

bool CMetalog::hasUnboundedCoefficients() const { return hasCoefficients() && !hasFiniteBound(); }

void CMetalog::dropCoefficients() {
  coefficients_.reset();
  termCount_ = 0;
}

// Both pairs hold for every distribution, F(-inf) = 0 and F(inf) = 1, so a fresh cache already
// contains true entries.
void CMetalog::startTruncationCacheAfresh() {
  truncationLowPoint_ = -kInf;
  truncationLowProbability_ = 0.0;
  truncationHighPoint_ = kInf;
  truncationHighProbability_ = 1.0;
}

}  // namespace kelvo
