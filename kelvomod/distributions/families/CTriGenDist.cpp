/*
 * Evaluates a triangle given by its mode and two percentile points. deriveParams turns the
 * percentiles into fractions and solves the real ends of the triangle, which it keeps in
 * supportLower and supportUpper; moments, pdf, cdf and quantile work on those ends and not on
 * bottom and top. setup and setParams both finish with deriveParams, and code that writes params
 * directly has to call it as well. Draws and sums hand the percentile form to the generator
 * instead.
 */
#include "kelvomod/distributions/families/CTriGenDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/BasicFamilyDescriptors.h"
#include "kelvomod/distributions/families/TriangularMath.h"

#include <cmath>

namespace kelvo {

CTriGenDist::CTriGenDist(double bottom, double likely, double top, double botperc,
                         double topperc) {
  setup(bottom, likely, top, botperc, topperc);
}

void CTriGenDist::setup(double bottom, double likely, double top, double botperc,
                        double topperc) {
  // The infinite bounds hold only until deriveParams has solved the ends.
  setupBase(dist_kind::triGen, true, -kInf, kInf, 5);
  params = {bottom, likely, top, botperc, topperc};
  deriveParams();
}

void CTriGenDist::deriveParams() {
  // Scaling comes first because the ends are solved from fractions: 10 and 90 become 0.1 and 0.9.
  // With bottom 2, likely 5 and top 8 the ends then lie near -0.43 and 10.43, outside the two
  // given points.
  scaleTriGenPercentiles(params);
  triGenSupport(params, triGenModeProbability(params), supportLower, supportUpper);
}

bool CTriGenDist::isValid() const {
  const TriGenParams& p = params;
  // Infinities could pass the ordering tests, so the three points are checked for being finite; a
  // NaN percentile fails its own comparisons. The points may coincide, but the percentiles must
  // differ.
  return std::isfinite(p.bottom) && std::isfinite(p.likely) && std::isfinite(p.top) &&
         p.bottom <= p.likely && p.likely <= p.top && p.botperc >= 0.0 && p.botperc < 1.0 &&
         p.topperc > 0.0 && p.topperc <= 1.0 && p.botperc < p.topperc;
}

KELVO_DESCRIBED_OPERATIONS(CTriGenDist, kTriGenDescriptor)

void CTriGenDist::formulaText(std::wstring* out) const {
  double values[5];
  getParams(values);
  writeFormulaText(kTriGenDescriptor.functionName, values, out);
}

void CTriGenDist::getParams(double* out) const {
  if (!out) return;
  out[0] = params.bottom;
  out[1] = params.likely;
  out[2] = params.top;
  // These are the stored fractions, so a caller that set 10 and 90 reads back 0.1 and 0.9.
  out[3] = params.botperc;
  out[4] = params.topperc;
}

void CTriGenDist::setParams(const double* in) {
  if (!in) return;
  params = {in[0], in[1], in[2], in[3], in[4]};
  deriveParams();
}

double CTriGenDist::mean() const {
  return triangularMean(supportLower, params.likely, supportUpper);
}

double CTriGenDist::variance() const {
  return triangularVariance(supportLower, params.likely, supportUpper);
}

double CTriGenDist::skewness() const {
  return triangularSkewness(supportLower, params.likely, supportUpper);
}

double CTriGenDist::kurtosis() const { return kTriangularKurtosis; }
double CTriGenDist::mode() const { return params.likely; }
double CTriGenDist::median() const { return inverseCdf(0.5); }

double CTriGenDist::pdf(double x) const {
  if (!isValid()) return kNaN;
  return triangleDensity(supportLower, params.likely, supportUpper, x);
}

double CTriGenDist::cdf(double x) const {
  if (!isValid()) return kNaN;
  return triangleCumulative(supportLower, params.likely, supportUpper, x);
}

double CTriGenDist::inverseCdf(double p) const {
  if (!isValid()) return kNaN;
  return triangleQuantile(supportLower, params.likely, supportUpper, p);
}

double CTriGenDist::sample(double u) {
  const TriGenParams& p = params;
  return censored(generator->drawTriangGen(p.bottom, p.likely, p.top, p.botperc, p.topperc,
                                           truncLower, truncUpper, shift, u, false));
}

double CTriGenDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CTriGenDist::sampleSum(std::int32_t count, double deductible, double limit) {
  const TriGenParams& p = params;
  return censored(generator->sumTriangGen(p.bottom, p.likely, p.top, p.botperc, p.topperc,
                                          truncLower, truncUpper, shift, -1.0, count, deductible,
                                          limit, false));
}

}  // namespace kelvo
