/*
 * Evaluates the distribution of a list of equally likely trial values by handing the work to a
 * ValueList member. The object passes itself into the setup, validity and parameter calls, while
 * moments, pdf and quantile read the list alone.
 */
#include "kelvomod/distributions/families/CSipDist.h"

#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"

namespace kelvo {

CSipDist::CSipDist(std::int32_t count, const double* values) {
  setup(count, values);
}

void CSipDist::setup(std::int32_t count, const double* values) {
  list.setup(*this, dist_kind::sip, false, count, values, nullptr);
}

bool CSipDist::isValid() const { return list.valid(*this); }

KELVO_DESCRIBED_OPERATIONS(CSipDist, kSipDescriptor)

std::int32_t CSipDist::setParamCount(std::int32_t n) { return list.setParamCount(*this, n); }
void CSipDist::getParams(double* out) const { list.getParams(*this, out); }
void CSipDist::setParams(const double* in) { list.setParams(*this, in); }

double CSipDist::mean() const { return list.mean(); }
double CSipDist::variance() const { return list.variance(); }
double CSipDist::skewness() const { return list.skewness(); }
double CSipDist::kurtosis() const { return list.kurtosis(); }

double CSipDist::mode() const {
  return trialMode(nullptr, list.count(), list.sortedValues(), false);
}

// Follows the list's own quantile rule at 0.5, so the two cannot disagree.
double CSipDist::median() const { return inverseCdf(0.5); }

double CSipDist::pdf(double x) const { return list.pdf(x); }

// The guards settle an x outside the support before the list is asked; a NaN x fails both
// comparisons and reaches list.cdf.
double CSipDist::cdf(double x) const {
  if (x < supportLower) return 0.0;
  if (x > supportUpper) return 1.0;
  return list.cdf(x);
}

double CSipDist::inverseCdf(double p) const { return list.inverseCdf(p); }

}  // namespace kelvo
