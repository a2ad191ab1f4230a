/*
 * Fits a metalog to three values, low, middle and high, with a probability alpha and two optional
 * bounds, then answers from the fitted engine. Every parameter change must end in deriveParams,
 * which sets the support, creates a new engine and stores the outcome of fitSpt in status. Moments
 * use the engine's general functions, while density, probability, quantile and sums use its Spt
 * variants. The number of parameters is fixed at six.
 */
#include "kelvomod/distributions/families/CMetalogSPTDist.h"

#include <cmath>

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/MetalogFamilyDescriptors.h"
#include "kelvomod/distributions/families/MetalogTerms.h"

namespace kelvo {

namespace {

// Both bounds, the triplet and alpha.
constexpr std::int32_t kTripletParams = 6;
// Stored as minParamCount; setParams refuses to write if that field no longer holds this value.
constexpr std::int32_t kTripletLeastParams = 4;

}  // namespace

CMetalogSPTDist::CMetalogSPTDist(double lower, double upper, const double* triplet, double alpha) {
  setup(lower, upper, triplet, alpha);
}

void CMetalogSPTDist::setup(double lower, double upper, const double* triplet,
                            double tripletAlpha) {
  kind = dist_kind::metalogSPT;
  isContinuous = true;
  isDataDefined = true;
  domainLower = -kInf;
  domainUpper = kInf;
  minParamCount = kTripletLeastParams;
  paramCount = kTripletParams;
  lowerBound = lower;
  upperBound = upper;
  alpha = tripletAlpha;
  // A null triplet becomes three NaN values, and the fit below still runs, so an engine exists in
  // that case too.
  low = triplet ? triplet[0] : kNaN;
  middle = triplet ? triplet[1] : kNaN;
  high = triplet ? triplet[2] : kNaN;
  deriveParams();
}

KELVO_DESCRIBED_OPERATIONS(CMetalogSPTDist, kMetalogSptDescriptor)

void CMetalogSPTDist::deriveParams() {
  setMetalogSupport(*this, lowerBound, upperBound);
  // The engine is created before the fit and kept whatever fitSpt returns. The moments and the
  // density therefore use the pointer without a test, unlike the other metalog classes.
  engine = std::make_unique<CMetalog>();
  status = engine->fitSpt(alpha, low, middle, high, lowerBound, upperBound);
}

bool CMetalogSPTDist::isValid() const {
  const bool crossed =
      std::isfinite(lowerBound) && std::isfinite(upperBound) && lowerBound > upperBound;
  // A false result is stored and persists until deriveParams fits again; correcting a bound alone
  // does not restore it.
  status = status && !crossed && paramCount == kTripletParams && paramCount >= kTripletLeastParams;
  return status;
}

void CMetalogSPTDist::formulaText(std::wstring* out) const {
  writeFormulaCall(L"QorMetalogSPT",
                   metalogBoundText(lowerBound) + L", " + metalogBoundText(upperBound) + L", {" +
                       metalogNumberText(low) + L", " + metalogNumberText(middle) + L", " +
                       metalogNumberText(high) + L"}, " + metalogNumberText(alpha),
                   out);
}

void CMetalogSPTDist::getParams(double* out) const {
  if (!out || paramCount != kTripletParams) return;
  // setParams reads this same order, and formulaText writes it, so the three must change together.
  // Nothing is written unless paramCount is six.
  const double params[] = {lowerBound, upperBound, low, middle, high, alpha};
  for (std::int32_t i = 0; i < kTripletParams; ++i) out[i] = params[i];
}

void CMetalogSPTDist::setParams(const double* in) {
  if (!in || paramCount != kTripletParams || minParamCount != kTripletLeastParams) return;
  lowerBound = in[0];
  upperBound = in[1];
  low = in[2];
  middle = in[3];
  high = in[4];
  alpha = in[5];
  // One refit after all six values are stored, so the engine is never fitted to a mixture of old
  // and new parameters.
  deriveParams();
}

double CMetalogSPTDist::mean() const { return engine->mean(); }
double CMetalogSPTDist::variance() const { return engine->variance(); }
double CMetalogSPTDist::skewness() const { return engine->skewness(); }
double CMetalogSPTDist::kurtosis() const { return engine->kurtosis(); }
double CMetalogSPTDist::median() const { return engine->median(); }
double CMetalogSPTDist::pdf(double x) const { return engine->pdfSpt(x); }
double CMetalogSPTDist::cdf(double x) const { return engine->cdfSpt(x); }
double CMetalogSPTDist::inverseCdf(double p) const { return engine->quantileSpt(p, nullptr); }

double CMetalogSPTDist::sample(double u) {
  // Draws by inverse transform through quantileSpt, so single draws follow the same curve as cdf.
  return censored(inverseCdf(generator->drawUniform(0.0, 1.0, false, u, 0)));
}

double CMetalogSPTDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(
      engine->sumDrawsSpt(truncLower, truncUpper, shift, -1.0, count, deductible, limit, false));
}

double CMetalogSPTDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

}  // namespace kelvo
