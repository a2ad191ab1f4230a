// Mean, variance, skewness and kurtosis of the unbounded metalog: closed
// forms in the standard order, basis integrals and quadrature in the parity
// order. Every entry gives NaN without coefficients, for k outside 2..16 or
// with a finite bound.

#include <cmath>

#include "kelvomod/distributions/metalog/BasisIntegrals.h"
#include "kelvomod/distributions/metalog/CMetalog.h"
#include "kelvomod/distributions/metalog/MomentWeights.h"
#include "kelvomod/distributions/metalog/RawMoments.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/runtime/NumericPredicates.h"

namespace kelvo {
namespace {

// The central moment of the given degree as the sum of its weighted
// monomials whose highest term number is at most highestTerm (rows come in
// blocks by that number). a holds the 17 coefficient slots.
double metalogMomentPolynomial(const MomentWeight* rows, int count, int degree, const double* a,
                               int highestTerm) {
  const double piSquared = square(kPi);
  const double piFourth = powInt(kPi, 4);
  double sum = 0.0;
  for (int r = 0; r < count && rows[r].terms[degree - 1] <= highestTerm; ++r) {
    const MomentWeight& row = rows[r];
    const double weight = row.rational + row.piSquared * piSquared + row.piFourth * piFourth;
    double product = 1.0;
    for (int i = 0; i < degree;) {
      int run = 1;
      while (i + run < degree && row.terms[i + run] == row.terms[i]) ++run;
      product *= powInt(a[row.terms[i]], run);
      i += run;
    }
    sum += weight * product;
  }
  return sum;
}

}  // namespace

double CMetalog::mean() const {
  if (!hasUnboundedCoefficients()) return kNaN;
  const double* a = coefficients_.get();
  const std::int32_t k = termCount_;
  double sum = a[1];
  if (k > 2) sum += a[3] / 2.0;
  if (k > 4) sum += a[5] / 12.0;
  if (k > 7) sum += a[8] / 12.0;
  if (k > 8) sum += a[9] / 80.0;
  if (k > 11) sum += (a[12] * 322.0) / 20160.0;
  if (k > 12) sum += a[13] / 448.0;
  if (k == 16) sum += (a[16] * 66.0) / 20160.0;
  return sum;
}

double CMetalog::variance() const {
  if (!hasUnboundedCoefficients()) return kNaN;
  return metalogMomentPolynomial(kSecondMomentWeights, kSecondMomentWeightCount, 2,
                                 coefficients_.get(), termCount_);
}

double CMetalog::skewness() const {
  if (!hasUnboundedCoefficients()) return kNaN;
  const double mu3 = metalogMomentPolynomial(kThirdMomentWeights, kThirdMomentWeightCount, 3,
                                             coefficients_.get(), termCount_);
  return mu3 / powInt(std::sqrt(variance()), 3);
}

double CMetalog::kurtosis() const {
  if (!hasUnboundedCoefficients()) return kNaN;
  // The slots beyond k hold zero, so the whole polynomial serves every k.
  const double mu4 = metalogMomentPolynomial(kFourthMomentWeights, kFourthMomentWeightCount, 4,
                                             coefficients_.get(), kMetalogMaxTerms);
  return mu4 / powInt(std::sqrt(variance()), 4);
}

double CMetalog::mean2() const {
  return hasUnboundedCoefficients() ? metalogMean(termCount_, coefficients_.get() + 1) : kNaN;
}

double CMetalog::variance2() const {
  return hasUnboundedCoefficients() ? metalogVariance(termCount_, coefficients_.get() + 1) : kNaN;
}

double CMetalog::skewness2() const {
  if (!hasUnboundedCoefficients()) return kNaN;
  return metalogCentralMoment(3, termCount_, coefficients_.get() + 1) /
         powInt(std::sqrt(variance2()), 3);
}

double CMetalog::kurtosis2() const {
  if (!hasUnboundedCoefficients()) return kNaN;
  return metalogCentralMoment(4, termCount_, coefficients_.get() + 1) /
         powInt(std::sqrt(variance2()), 4);
}

}  // namespace kelvo
