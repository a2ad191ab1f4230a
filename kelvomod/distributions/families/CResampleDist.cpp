/*
 * Treats a list of data values as a discrete distribution to draw from again. Nearly all the work
 * is done by the list member, which gets this object passed in wherever it sets up, validates or
 * exchanges parameters. This class adds the support limits around cdf and its own quantile rule,
 * on which the median rests.
 */
#include "kelvomod/distributions/families/CResampleDist.h"

#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"

namespace kelvo {

CResampleDist::CResampleDist(std::int32_t count, const double* values) {
  setup(count, values);
}

void CResampleDist::setup(std::int32_t count, const double* values) {
  list.setup(*this, dist_kind::resample, false, count, values, nullptr);
}

bool CResampleDist::isValid() const { return list.valid(*this); }

KELVO_DESCRIBED_OPERATIONS(CResampleDist, kResampleDescriptor)

std::int32_t CResampleDist::setParamCount(std::int32_t n) { return list.setParamCount(*this, n); }
void CResampleDist::getParams(double* out) const { list.getParams(*this, out); }
void CResampleDist::setParams(const double* in) { list.setParams(*this, in); }

double CResampleDist::mean() const { return list.mean(); }
double CResampleDist::variance() const { return list.variance(); }
double CResampleDist::skewness() const { return list.skewness(); }
double CResampleDist::kurtosis() const { return list.kurtosis(); }

double CResampleDist::mode() const {
  // Works on the sorted copy kept by list, not on the caller's array.
  return trialMode(nullptr, list.count(), list.sortedValues(), false);
}

// Being a quantile, this is one of the stored values; two middle values are not averaged.
double CResampleDist::median() const { return inverseCdf(0.5); }

double CResampleDist::pdf(double x) const { return list.pdf(x); }

double CResampleDist::cdf(double x) const {
  // Outside the support the answer is fixed. A NaN x fails both comparisons and goes on to the
  // list.
  if (x < supportLower) return 0.0;
  if (x > supportUpper) return 1.0;
  return list.cdf(x);
}

// The index rule: with four values, 0.25 gives the second smallest.
double CResampleDist::inverseCdf(double p) const {
  // An empty list has no element to return, so it gives NaN, as does a p that is NaN or outside
  // [0, 1].
  if (!(p >= 0.0 && p <= 1.0) || list.count() <= 0) return kNaN;
  return list.sortedValues()[resamplePosition(list.count(), p)];
}

}  // namespace kelvo
