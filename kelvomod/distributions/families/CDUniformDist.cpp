/*
 * Wraps a ValueList as a distribution in which the listed values are equally likely. The list does
 * the parameter handling, moments, probabilities and single draws, taking this object where it
 * needs the base state; sums go straight to the generator with the list's sorted values.
 */
#include "kelvomod/distributions/families/CDUniformDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"

namespace kelvo {

CDUniformDist::CDUniformDist(std::int32_t count, const double* values) {
  setup(count, values);
}

void CDUniformDist::setup(std::int32_t count, const double* values) {
  list.setup(*this, dist_kind::dUniform, false, count, values, nullptr);
}

bool CDUniformDist::isValid() const { return list.valid(*this); }

KELVO_DESCRIBED_OPERATIONS(CDUniformDist, kDUniformDescriptor)

std::int32_t CDUniformDist::setParamCount(std::int32_t n) { return list.setParamCount(*this, n); }
void CDUniformDist::getParams(double* out) const { list.getParams(*this, out); }
void CDUniformDist::setParams(const double* in) { list.setParams(*this, in); }

double CDUniformDist::mean() const { return list.mean(); }
double CDUniformDist::variance() const { return list.variance(); }
double CDUniformDist::skewness() const { return list.skewness(); }
double CDUniformDist::kurtosis() const { return list.kurtosis(); }

// With equal probabilities no single value is the most likely, so there is no mode to report.
double CDUniformDist::mode() const { return kNaN; }
double CDUniformDist::pdf(double x) const { return list.pdf(x); }

double CDUniformDist::cdf(double x) const {
  // Both comparisons are strict because the end points are themselves possible values: an x equal
  // to either bound must reach the list, where its probability is counted. With the support
  // running from 2 to 9, 1.9 gives 0 and 9.1 gives 1 without a lookup.
  if (x < supportLower) return 0.0;
  if (x > supportUpper) return 1.0;
  return list.cdf(x);
}

double CDUniformDist::inverseCdf(double p) const { return list.inverseCdf(p); }

double CDUniformDist::sample(double u) {
  return censored(list.draw(*generator, truncLower, truncUpper, shift, u, false));
}

double CDUniformDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CDUniformDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumDiscrete(list.count(), list.sortedValues(), nullptr, nullptr,
                                         truncLower, truncUpper, shift, count, deductible, limit,
                                         false));
}

}  // namespace kelvo
