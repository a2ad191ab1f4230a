/*
 * Holds the Burr type XII formulas, the generator routines that draw from them and the
 * distribution class on top. A draw passes from sample to drawBurr, which hands a cumulative
 * BurrMath record and a window starting at m to the shared drawing helper. A sum passes to
 * sumBurr, which supplies both the moments and a way to draw single values. Raw moments of the
 * unscaled variable feed the four moment methods, and each moment exists only while c * k exceeds
 * its order.
 */
#include "kelvomod/distributions/families/CBurrDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RawMomentShape.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/GammaFunctions.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kBurrParams[] = {
    {13, L"loc", L"m", -kInf, kInf},
    {10, L"scale", L"beta", 0.0, kInf},
    {8, L"shape1", L"alpha1", 0.0, kInf},
    {9, L"shape2", L"alpha2", 0.0, kInf},
};

// The parameter order is that of formulaText, getParams and setParams: m, beta, then c and k under
// the names alpha1 and alpha2.
const DistDescriptor kBurrDescriptor = {
    L"QorBurr12",
    L"Burr12",
    L"QorBurr12 is a flexible distribution for modeling probabilities based on Bayesian "
    L"statistics. The two alphas control its shape, beta is a scale, and m is a location "
    L"parameter ",
    kBurrParams,
};

}  // namespace

// Needs x above m: below it the logarithm is NaN, which the closing test reports as kEvalRejected.
EvalStatus BurrMath::cdf(double x, double* out) const {
  const double z = (x - m) / beta;
  // 1 - (1 + z^c)^-k and z^(c - 1) (k c/beta)/(1 + z^c)^(k + 1), in logarithms
  const double logZ = std::log(z);
  // log1p here and expm1 below keep accuracy when z^c is tiny. With beta 1, c 2, k 1 and z 1, tail
  // is ln 2, so the cumulative is 0.5 and the density 2 * 1 / 4 = 0.5.
  const double tail = std::log1p(std::exp(c * logZ));
  *out = cumulative != 0.0 ? -std::expm1(-k * tail)
                           : k * c / beta * std::exp((c - 1.0) * logZ - (k + 1.0) * tail);
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

// Inverts the cumulative above: c 2, k 1 and p 0.5 give expm1(ln 2) = 1, hence m + beta. p = 0
// gives m and p = 1 gives infinity, still with kEvalOk because the result is not tested.
EvalStatus BurrMath::quantile(double p, double* out) const {
  // m + beta ((1 - u)^(-1/k) - 1)^(1/c)
  *out = m + beta * std::pow(std::expm1(-std::log1p(-p) / k), 1.0 / c);
  return kEvalOk;
}

// Mean of z^r for z = (x - m) / beta. It is finite only for r < c * k, which callers must check
// first. For c 2, k 2 and r 2 it is 2 * B(1, 2) = 1.
double burrRawMoment(double c, double k, int r) { return k * betaFunction(k - r / c, 1.0 + r / c); }

double CVariateGenerator::drawBurr(double m, double beta, double c, double k, double lower,
                                   double upper, double shift, double u, bool boundShift) {
  // The negated test also turns NaN parameters away.
  if (!(beta > 0.0 && c > 0.0 && k > 0.0)) return kNaN;
  return drawFromRecord(*this, windowAbove(m, lower, upper, shift, boundShift), u,
                        BurrMath{5, m, beta, c, k, 1});
}

double CVariateGenerator::sumBurr(double m, double beta, double c, double k, double lower,
                                  double upper, double shift, double u, std::int32_t count,
                                  double deductible, double limit, bool boundShift) {
  // A temporary distribution used just for its moments. Its mean is NaN unless c * k > 1, and its
  // variance unless c * k > 2.
  const CBurrDist moments(m, beta, c, k);
  return sumApproximatedOrDrawn(*this, count, lower, upper, shift, u, deductible, limit,
                                moments.mean(), moments.variance(), [&](double fresh) {
                                  // Each call makes one draw from the fresh uniform it is given,
                                  // with the same bounds and shift as the sum.
                                  return drawBurr(m, beta, c, k, lower, upper, shift, fresh,
                                                  boundShift);
                                });
}

CBurrDist::CBurrDist(double mValue, double betaValue, double cValue, double kValue) {
  setup(mValue, betaValue, cValue, kValue);
}

void CBurrDist::setup(double mValue, double betaValue, double cValue, double kValue) {
  // The support starts unbounded; deriveParams then raises the lower end to m and leaves the upper
  // end infinite.
  setupBase(dist_kind::burr, true, -kInf, kInf, 4);
  m = mValue;
  beta = betaValue;
  c = cValue;
  k = kValue;
  deriveParams();
}

// pdf and cdf pass supportLower as their bound, so this must run after each change of m.
void CBurrDist::deriveParams() { supportLower = m; }

KELVO_DESCRIBED_OPERATIONS(CBurrDist, kBurrDescriptor)

void CBurrDist::formulaText(std::wstring* out) const {
  const double params[] = {m, beta, c, k};
  writeFormulaText(kBurrDescriptor.functionName, params, out);
}

void CBurrDist::getParams(double* out) const {
  if (!out) return;
  out[0] = m;
  out[1] = beta;
  out[2] = c;
  out[3] = k;
}

void CBurrDist::setParams(const double* in) {
  if (!in) return;
  m = in[0];
  beta = in[1];
  c = in[2];
  k = in[3];
  deriveParams();
}

bool CBurrDist::isValid() const {
  return std::isfinite(m) && std::isfinite(beta) && beta > 0.0 && std::isfinite(c) && c > 0.0 &&
         std::isfinite(k) && k > 0.0;
}

double CBurrDist::mean() const {
  // At c * k of 1 or less the tail is too heavy for a mean. The higher moments repeat this test
  // with 2, 3 and 4.
  if (!(c * k > 1.0)) return kNaN;
  return m + beta * burrRawMoment(c, k, 1);
}

double CBurrDist::variance() const {
  if (!(c * k > 2.0)) return kNaN;
  const double m1 = burrRawMoment(c, k, 1);
  // The location m drops out of the variance and beta enters squared.
  return beta * beta * (burrRawMoment(c, k, 2) - m1 * m1);
}

double CBurrDist::skewness() const {
  if (!(c * k > 3.0)) return kNaN;
  // Skewness does not depend on location or scale, so the unscaled moments are enough.
  return skewnessFromRaw(burrRawMoment(c, k, 1), burrRawMoment(c, k, 2), burrRawMoment(c, k, 3));
}

double CBurrDist::kurtosis() const {
  if (!(c * k > 4.0)) return kNaN;
  return kurtosisFromRaw(burrRawMoment(c, k, 1), burrRawMoment(c, k, 2), burrRawMoment(c, k, 3),
                         burrRawMoment(c, k, 4));
}

double CBurrDist::mode() const {
  // For c up to 1 the density is highest at the lower end, m. For c 2 and k 1 the peak is at m +
  // beta * sqrt(1 / 3).
  return c <= 1.0 ? m : m + beta * std::pow((c - 1.0) / (c * k + 1.0), 1.0 / c);
}
double CBurrDist::median() const { return inverseCdf(0.5); }

double CBurrDist::pdf(double x) const {
  return densityInside(BurrMath{5, m, beta, c, k, 0}, supportLower, supportUpper, x);
}

double CBurrDist::cdf(double x) const {
  return probabilityInside(BurrMath{5, m, beta, c, k, 1}, supportLower, supportUpper, x);
}

double CBurrDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(BurrMath{5, m, beta, c, k, 1}, p);
}

double CBurrDist::sample(double u) {
  return censored(generator->drawBurr(m, beta, c, k, truncLower, truncUpper, shift, u, false));
}

double CBurrDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CBurrDist::sampleSum(std::int32_t count, double deductible, double limit) {
  // The -1.0 fills the u argument of sumBurr, and the closing false is boundShift, as in sample.
  return censored(generator->sumBurr(m, beta, c, k, truncLower, truncUpper, shift, -1.0, count,
                                     deductible, limit, false));
}

}  // namespace kelvo
