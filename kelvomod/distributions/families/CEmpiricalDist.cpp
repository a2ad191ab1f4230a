/*
 * Treats a sorted list of data as a continuous distribution. The list handles setup, validity,
 * parameters and moments, while density, probability and quantile come from the plotting-position
 * functions applied to its sorted values. No weights are involved: setup passes the list a null
 * weights pointer.
 */
#include "kelvomod/distributions/families/CEmpiricalDist.h"

#include "kelvomod/distributions/families/PlottingPositions.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"

namespace kelvo {

CEmpiricalDist::CEmpiricalDist(std::int32_t count, const double* values) {
  setup(count, values);
}

void CEmpiricalDist::setup(std::int32_t count, const double* values) {
  list.setup(*this, dist_kind::empirical, true, count, values, nullptr);
}

bool CEmpiricalDist::isValid() const { return list.valid(*this); }

KELVO_DESCRIBED_OPERATIONS(CEmpiricalDist, kEmpiricalDescriptor)

std::int32_t CEmpiricalDist::setParamCount(std::int32_t n) { return list.setParamCount(*this, n); }
void CEmpiricalDist::getParams(double* out) const { list.getParams(*this, out); }
void CEmpiricalDist::setParams(const double* in) { list.setParams(*this, in); }

double CEmpiricalDist::mean() const { return list.mean(); }
double CEmpiricalDist::variance() const { return list.variance(); }
double CEmpiricalDist::skewness() const { return list.skewness(); }
double CEmpiricalDist::kurtosis() const { return list.kurtosis(); }

double CEmpiricalDist::mode() const {
  return trialMode(nullptr, list.count(), list.sortedValues(), false);
}

// With three values the plotting positions are 0.7/3.4, 1.7/3.4 and 2.7/3.4, so 0.5 falls exactly
// on the second and the median is the middle value.
double CEmpiricalDist::median() const { return inverseCdf(0.5); }

// The density is 0 outside the support, but both ends belong to it and are evaluated.
double CEmpiricalDist::pdf(double x) const {
  if (x < supportLower || x > supportUpper) return 0.0;
  return plottingPositionDensity(list.count(), list.sortedValues(), x);
}

double CEmpiricalDist::cdf(double x) const {
  if (x < supportLower) return 0.0;
  if (x > supportUpper) return 1.0;
  return plottingPositionCdf(list.count(), list.sortedValues(), x);
}

double CEmpiricalDist::inverseCdf(double p) const {
  return plottingPositionQuantile(list.count(), list.sortedValues(), p);
}

}  // namespace kelvo
