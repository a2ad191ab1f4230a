/*
 * Keeps a coefficient list and answers from a CMetalog engine built out of it, using the engine's
 * unbounded functions. Both setup and deriveParams discard the engine and build a new one, and its
 * result becomes status. Changing the number of parameters takes two steps: setParamCount resizes
 * the list, then setParams fills it and rebuilds. While there is no engine, the moments, density,
 * probability and quantile are NaN.
 */
#include "kelvomod/distributions/families/CMetalog2Dist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/MetalogFamilyDescriptors.h"

namespace kelvo {

CMetalog2Dist::CMetalog2Dist(std::int32_t k, const double* list) { setup(k, list); }

void CMetalog2Dist::setup(std::int32_t k, const double* list) {
  engine.reset();
  kind = dist_kind::metalog2;
  isContinuous = true;
  isDataDefined = true;
  domainLower = -kInf;
  domainUpper = kInf;
  terms.assign(k, list);
  minParamCount = 1;
  paramCount = terms.count;
  status = false;
  if (!list) return;
  engine = std::make_unique<CMetalog>();
  // The two NaN arguments stand for the lower and upper bound and leave both ends open.
  status = engine->setCoefficients(k, list, kNaN, kNaN);
}

KELVO_DESCRIBED_OPERATIONS(CMetalog2Dist, kMetalog2Descriptor)

void CMetalog2Dist::deriveParams() {
  engine.reset();
  status = false;
  if (!terms.coefficients) return;
  engine = std::make_unique<CMetalog>();
  status = engine->setCoefficients(terms.count, terms.list(), kNaN, kNaN);
}

bool CMetalog2Dist::isValid() const {
  // The result is written back, so a failed test sticks: status stays false until setup or
  // deriveParams builds the engine again.
  status = status && terms.count >= 2 && terms.count <= kMetalogMaxTerms &&
           paramCount == terms.count && paramCount >= 1;
  return status;
}

void CMetalog2Dist::formulaText(std::wstring* out) const {
  writeFormulaCall(L"QorMetalog2", terms.braced(), out);
}

// A count below 1 returns the minimum, 1, and changes nothing; a failed resize returns the old
// count. The engine is not touched here and keeps its earlier coefficients until setParams.
std::int32_t CMetalog2Dist::setParamCount(std::int32_t n) {
  if (n == paramCount) return paramCount;
  if (n < 1) return 1;
  if (!terms.resize(n)) return paramCount;
  paramCount = n;
  return paramCount;
}

void CMetalog2Dist::getParams(double* out) const {
  if (!out || paramCount != terms.count) return;
  // The stored coefficients are numbered from 1 and the caller's array from 0, so coefficients[1]
  // goes to out[0]. setParams applies the same offset in reverse.
  for (std::int32_t j = 1; j <= terms.count; ++j) out[j - 1] = terms.coefficients[j];
}

void CMetalog2Dist::setParams(const double* in) {
  if (!in || paramCount < 1) return;
  if (paramCount != terms.count && !terms.resize(paramCount)) return;
  for (std::int32_t j = 1; j <= terms.count; ++j) terms.coefficients[j] = in[j - 1];
  deriveParams();
}

double CMetalog2Dist::mean() const { return engine ? engine->mean2() : kNaN; }
double CMetalog2Dist::variance() const { return engine ? engine->variance2() : kNaN; }
double CMetalog2Dist::skewness() const { return engine ? engine->skewness2() : kNaN; }
double CMetalog2Dist::kurtosis() const { return engine ? engine->kurtosis2() : kNaN; }
double CMetalog2Dist::median() const { return engine ? engine->medianUnbounded() : kNaN; }
double CMetalog2Dist::pdf(double x) const { return engine ? engine->pdfUnbounded(x) : kNaN; }
double CMetalog2Dist::cdf(double x) const { return engine ? engine->cdfUnbounded(x) : kNaN; }

double CMetalog2Dist::inverseCdf(double p) const {
  return engine ? engine->quantileUnbounded(p, nullptr) : kNaN;
}

double CMetalog2Dist::sample(double u) {
  return censored(inverseCdf(generator->drawUniform(0.0, 1.0, false, u, 0)));
}

// Draws of the parity form, so that sums use the same term order as single
// draws.
double CMetalog2Dist::sampleSum(std::int32_t count, double deductible, double limit) {
  if (!engine) return kNaN;
  double sum = 0.0;
  for (std::int32_t i = 0; i < count; ++i) {
    const double term =
        engine->drawUnbounded(truncLower, truncUpper, shift, -1.0, false) - deductible;
    // The limit caps each term after the deductible, not the sum: with deductible 10 and limit 50,
    // draws of 75 and 30 add 50 and 20. A NaN limit fails the comparison and so caps nothing.
    sum += limit < term ? limit : term;
  }
  return censored(sum);
}

double CMetalog2Dist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

}  // namespace kelvo
