/*
 * Holds two optional bounds and a coefficient list, and forwards evaluation to a CMetalog engine
 * built from them. The parameter array is the lower bound, the upper bound and then the
 * coefficients, so paramCount must stay at the coefficient count plus 2. Any change of bounds has
 * to reach both the support and the engine, which deriveParams updates together. Without an engine
 * the values and sums are NaN.
 */
#include "kelvomod/distributions/families/CMetalogDist.h"

#include <cmath>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/MetalogFamilyDescriptors.h"

namespace kelvo {

namespace {

// The smallest parameter count: both bounds and one coefficient.
constexpr std::int32_t kMetalogLeastParams = 3;

}  // namespace

CMetalogDist::CMetalogDist(double lower, double upper, std::int32_t k, const double* list) {
  setup(lower, upper, k, list);
}

void CMetalogDist::setup(double lower, double upper, std::int32_t k, const double* list) {
  engine.reset();
  kind = dist_kind::metalog;
  isContinuous = true;
  isDataDefined = true;
  domainLower = -kInf;
  domainUpper = kInf;
  terms.assign(k, list);
  minParamCount = kMetalogLeastParams;
  paramCount = terms.count + 2;
  lowerBound = lower;
  upperBound = upper;
  setMetalogSupport(*this, lower, upper);
  status = false;
  if (!list) return;
  engine = std::make_unique<CMetalog>();
  status = engine->setCoefficients(k, list, lower, upper);
}

// Uses the bounds already stored and leaves the support alone, so the bounds must be set before
// this call.
void CMetalogDist::loadCoefficients(std::int32_t k, const double* list) {
  terms.assign(k, list);
  paramCount = terms.count + 2;
  if (!list) {
    status = false;
    return;
  }
  if (!engine) engine = std::make_unique<CMetalog>();
  status = engine->setCoefficients(k, list, lowerBound, upperBound);
}

KELVO_DESCRIBED_OPERATIONS(CMetalogDist, kMetalogDescriptor)

void CMetalogDist::buildEngine() {
  engine.reset();
  status = false;
  if (!terms.coefficients) return;
  engine = std::make_unique<CMetalog>();
  status = engine->setCoefficients(terms.count, terms.list(), lowerBound, upperBound);
}

void CMetalogDist::deriveParams() {
  // The support depends only on the bounds and is set even when there are no coefficients and
  // buildEngine stops early.
  setMetalogSupport(*this, lowerBound, upperBound);
  buildEngine();
}

bool CMetalogDist::isValid() const {
  // Bounds count as crossed only when both are finite, so an open (NaN) end never fails; equal
  // bounds pass this test too.
  const bool crossed =
      std::isfinite(lowerBound) && std::isfinite(upperBound) && lowerBound > upperBound;
  // Once false, status stays false through later calls, even if the fields are put right, until
  // the engine is given coefficients again.
  status = status && terms.count >= 2 && terms.count <= kMetalogMaxTerms && !crossed &&
           paramCount == terms.count + 2 && paramCount >= kMetalogLeastParams;
  return status;
}

void CMetalogDist::formulaText(std::wstring* out) const {
  writeFormulaCall(
      L"QorMetalog",
      metalogBoundText(lowerBound) + L", " + metalogBoundText(upperBound) + L", " + terms.braced(),
      out);
}

std::int32_t CMetalogDist::setParamCount(std::int32_t n) {
  if (n == paramCount) return paramCount;
  if (n < kMetalogLeastParams) return kMetalogLeastParams;
  // n counts the bounds as well: n = 5 asks for 3 coefficients. If the resize fails, paramCount
  // keeps its old value and still matches the list.
  if (!terms.resize(n - 2)) return paramCount;
  paramCount = n;
  return paramCount;
}

void CMetalogDist::getParams(double* out) const {
  if (!out || paramCount != terms.count + 2) return;
  out[0] = lowerBound;
  out[1] = upperBound;
  // Skips the two bounds: coefficient 1 goes to out[2], and 3 coefficients fill 5 entries in all.
  // The caller's array must have room for paramCount values.
  for (std::int32_t j = 1; j <= terms.count; ++j) out[j + 1] = terms.coefficients[j];
}

void CMetalogDist::setParams(const double* in) {
  if (!in || paramCount < kMetalogLeastParams) return;
  // The resize comes before the bounds are stored, so a failure leaves the bounds unchanged.
  if (paramCount != terms.count + 2 && !terms.resize(paramCount - 2)) return;
  lowerBound = in[0];
  upperBound = in[1];
  for (std::int32_t j = 1; j <= terms.count; ++j) terms.coefficients[j] = in[j + 1];
  deriveParams();
}

double CMetalogDist::mean() const { return engine ? engine->mean() : kNaN; }
double CMetalogDist::variance() const { return engine ? engine->variance() : kNaN; }
double CMetalogDist::skewness() const { return engine ? engine->skewness() : kNaN; }
double CMetalogDist::kurtosis() const { return engine ? engine->kurtosis() : kNaN; }
double CMetalogDist::median() const { return engine ? engine->median() : kNaN; }
double CMetalogDist::pdf(double x) const { return engine ? engine->pdf(x) : kNaN; }
double CMetalogDist::cdf(double x) const { return engine ? engine->cdf(x) : kNaN; }

double CMetalogDist::inverseCdf(double p) const {
  return engine ? engine->quantile(p, nullptr) : kNaN;
}

double CMetalogDist::sample(double u) {
  // Inverse transform: a uniform number between 0 and 1 is taken as a probability and turned into
  // a value by the engine's quantile. Without an engine, NaN goes to censored.
  return censored(inverseCdf(generator->drawUniform(0.0, 1.0, false, u, 0)));
}

double CMetalogDist::sampleSum(std::int32_t count, double deductible, double limit) {
  if (!engine) return kNaN;
  // The engine applies the deductible and limit while summing; censored then acts on the total.
  return censored(
      engine->sumDraws(truncLower, truncUpper, shift, -1.0, count, deductible, limit, false));
}

double CMetalogDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

}  // namespace kelvo
