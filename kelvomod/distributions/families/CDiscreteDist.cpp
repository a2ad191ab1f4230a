/*
 * Presents a list of weighted values as a distribution. Setup, validity, parameter transfer,
 * moments and the probability functions are forwarded to list, which is handed the distribution
 * itself wherever it needs the shared base state. Draws and sums run on the generator with the
 * truncation limits and shift kept in the base, and their results pass through censored before
 * they are returned.
 */
#include "kelvomod/distributions/families/CDiscreteDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/DiscreteFamilyDescriptors.h"

namespace kelvo {

CDiscreteDist::CDiscreteDist(std::int32_t count, const double* values, const double* weights) {
  setup(count, values, weights);
}

void CDiscreteDist::setup(std::int32_t count, const double* values, const double* weights) {
  list.setup(*this, dist_kind::discrete, false, count, values, weights);
}

bool CDiscreteDist::isValid() const { return list.valid(*this); }

KELVO_DESCRIBED_OPERATIONS(CDiscreteDist, kDiscreteDescriptor)

std::int32_t CDiscreteDist::setParamCount(std::int32_t n) { return list.setParamCount(*this, n); }
void CDiscreteDist::getParams(double* out) const { list.getParams(*this, out); }
void CDiscreteDist::setParams(const double* in) { list.setParams(*this, in); }

double CDiscreteDist::mean() const { return list.mean(); }
double CDiscreteDist::variance() const { return list.variance(); }
double CDiscreteDist::skewness() const { return list.skewness(); }
double CDiscreteDist::kurtosis() const { return list.kurtosis(); }

void CDiscreteDist::deriveParams() { list.normalise(); }

double CDiscreteDist::mode() const { return list.mode(); }
double CDiscreteDist::pdf(double x) const { return list.pdf(x); }

// The end tests are strict, so x equal to supportLower or supportUpper still goes to the list.
// That matters for a step function, where the lowest value can carry probability of its own.
double CDiscreteDist::cdf(double x) const {
  if (x < supportLower) return 0.0;
  if (x > supportUpper) return 1.0;
  return list.cdf(x);
}

double CDiscreteDist::inverseCdf(double p) const { return list.inverseCdf(p); }

double CDiscreteDist::sample(double u) {
  return censored(list.draw(*generator, truncLower, truncUpper, shift, u, false));
}

double CDiscreteDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

// The deductible and limit go into the generator call along with the count; the total that comes
// back is only censored here.
double CDiscreteDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumDiscrete(list.count(), list.sortedValues(), list.sortedProbs(),
                                         nullptr, truncLower, truncUpper, shift, count,
                                         deductible, limit, false));
}

}  // namespace kelvo
