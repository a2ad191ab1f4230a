/*
 * Works out a distribution given by three percentiles by mapping x to a standard normal z and
 * back. MyersonMath carries the formulas and turns on h, the ratio of the upper to the lower
 * percentile gap: h = 1 is a plain normal, and another positive h gives one finite support end.
 * CMyersonDist keeps the four parameters and the support ends derived from them, which bound x in
 * pdf and cdf before a fresh record is evaluated. Draws feed a uniform and the same record to
 * drawFromRecord.
 */
#include "kelvomod/distributions/families/CMyersonDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/distributions/families/RecordEvaluation.h"
#include "kelvomod/numeric/special/NormalHelpers.h"
#include "kelvomod/numeric/special/NormalMath.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kMyersonParams[] = {
    {30, L"pctBot", L"pctBot", -kInf, kInf},
    {21, L"pct50", L"pct50", -kInf, kInf},
    {31, L"pctTop", L"pctTop", -kInf, kInf},
    {0, L"TotalTail", L"TotalTail", 0.0, 1.0},
};

const DistDescriptor kMyersonDescriptor = {
    L"QorMyerson",
    L"Myerson",
    L"QorMyerson is a generalized normal distribution defined by 3 percentiles. ",
    kMyersonParams,
};

}  // namespace

double MyersonMath::g() const { return normalInvAcklam(1.0 - tail / 2.0); }

// The point where the logarithm's argument in cdf falls to zero. Bottom 10, middle 20 and top 40
// give h = 20/10 = 2 and a lower end of 20 - 20/1 = 0.
double MyersonMath::lowerEnd() const {
  const double h = ratio();
  return h <= 1.0 ? -kInf : middle - (top - middle) / (h - 1.0);
}

// The mirror case: 0, 20 and 30 give h = 0.5 and an upper end of 20 - 10/(-0.5) = 40.
double MyersonMath::upperEnd() const {
  const double h = ratio();
  return h >= 1.0 ? kInf : middle - (top - middle) / (h - 1.0);
}

EvalStatus MyersonMath::cdf(double x, double* out) const {
  // Written as a negated conjunction so that a NaN parameter is rejected too.
  if (!(middle >= bottom && middle <= top && tail > 0.0 && tail < 1.0)) {
    *out = kNaN;
    return kEvalRejected;
  }
  const bool density = cumulative == 0.0;
  // Must come before log1p, whose argument would reach -1 or less at or beyond the finite end.
  if (x <= lowerEnd() || x >= upperEnd()) {
    *out = density || x <= lowerEnd() ? 0.0 : 1.0;
    return kEvalOk;
  }
  const double h = ratio();
  const double spread = top - middle;
  // log h is 0 here and the general form would divide 0 by 0; its limit is the normal with
  // standard deviation spread/g.
  if (h == 1.0) {
    const double sd = spread / g();
    *out = density ? normalPdf(x, middle, sd) : normalCdf(x, middle, sd);
  } else {
    const double logH = std::log(h);
    // At x = top the log1p argument is h - 1, so z = g; at x = bottom it is 1/h - 1, so z = -g.
    // With 10, 20 and 40 these are log1p(1)/log 2 = 1 and log1p(-0.5)/log 2 = -1, times g. The
    // density is the normal density at z times dz/dx.
    const double z = g() * std::log1p((x - middle) * (h - 1.0) / spread) / logH;
    *out = density ? (h - 1.0) * g() / (logH * ((x - middle) * (h - 1.0) + spread)) *
                         normalPdf(z, 0.0, 1.0)
                   : normalCdf(z, 0.0, 1.0);
  }
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

EvalStatus MyersonMath::quantile(double p, double* out) const {
  *out = kNaN;
  const double h = ratio();
  // The second test also catches a NaN h, which is what three coinciding percentiles give.
  if (!(p > 0.0 && p < 1.0) || !(h > 0.0)) return kEvalOutOfRange;
  const double y = normalInvAcklam(p);
  const double spread = top - middle;
  // (h^(y/g) - 1)/(h - 1) as expm1 for h near 1
  *out = h == 1.0 ? middle + spread * y / g()
                  : middle + spread * std::expm1(y / g() * std::log(h)) / (h - 1.0);
  return std::isfinite(*out) ? kEvalOk : kEvalRejected;
}

double CVariateGenerator::drawMyerson(double bottom, double median, double top, double tail,
                                      double lower, double upper, double shift, double u,
                                      bool boundShift) {
  if (!(bottom <= median && median <= top && tail > 0.0 && tail < 1.0)) return kNaN;
  return drawFromRecord(*this, DrawWindow(lower, upper, shift, boundShift), u,
                        MyersonMath{5, bottom, median, top, tail, 1});
}

// The unnamed parameter is the caller's uniform, unused because each draw of the sum receives its
// own fresh one.
double CVariateGenerator::sumMyerson(double bottom, double median, double top, double tail,
                                     double lower, double upper, double shift, double,
                                     std::int32_t count, double deductible, double limit,
                                     bool boundShift) {
  return sumOfDraws(count, deductible, limit, [&](double fresh) {
    return drawMyerson(bottom, median, top, tail, lower, upper, shift, fresh, boundShift);
  });
}

CMyersonDist::CMyersonDist(double pctBotValue, double pct50Value, double pctTopValue,
                           double totalTailValue) {
  setup(pctBotValue, pct50Value, pctTopValue, totalTailValue);
}

void CMyersonDist::setup(double pctBotValue, double pct50Value, double pctTopValue,
                         double totalTailValue) {
  setupBase(dist_kind::myerson, true, -kInf, kInf, 4);
  pctBot = pctBotValue;
  pct50 = pct50Value;
  pctTop = pctTopValue;
  totalTail = totalTailValue;
  deriveParams();
}

// Has to follow every change of the parameters: pdf and cdf bound x by these stored ends, while
// the records are rebuilt from the parameters on each call.
void CMyersonDist::deriveParams() {
  const MyersonMath record{5, pctBot, pct50, pctTop, totalTail, 1};
  supportLower = record.lowerEnd();
  supportUpper = record.upperEnd();
}

KELVO_DESCRIBED_OPERATIONS_BUT_CODES(CMyersonDist, kMyersonDescriptor)

void CMyersonDist::formulaText(std::wstring* out) const {
  const double params[] = {pctBot, pct50, pctTop, totalTail};
  writeFormulaText(kMyersonDescriptor.functionName, params, out);
}

void CMyersonDist::getParams(double* out) const {
  if (!out) return;
  out[0] = pctBot;
  out[1] = pct50;
  out[2] = pctTop;
  out[3] = totalTail;
}

void CMyersonDist::setParams(const double* in) {
  if (!in) return;
  pctBot = in[0];
  pct50 = in[1];
  pctTop = in[2];
  totalTail = in[3];
  deriveParams();
}

// Three codes, for the percentiles; the fourth entry is left as it is.
void CMyersonDist::paramCodes(ParamCode* out) const {
  if (!out) return;
  for (int i = 0; i < 3; ++i) out[i] = kMyersonParams[i].code;
}

// Stricter than MyersonMath::cdf: coinciding percentiles are refused here, which keeps both gaps
// above zero.
bool CMyersonDist::isValid() const {
  return std::isfinite(pctBot) && std::isfinite(pct50) && std::isfinite(pctTop) &&
         std::isfinite(totalTail) && pctBot < pct50 && pct50 < pctTop && totalTail > 0.0 &&
         totalTail < 1.0;
}

// The moments exist only for equal tails (exactly): the normal distribution.
double CMyersonDist::mean() const { return pctTop - pct50 == pct50 - pctBot ? pct50 : kNaN; }

double CMyersonDist::variance() const {
  if (pctTop - pct50 != pct50 - pctBot) return kNaN;
  // The top percentile lies g standard deviations above the median. Percentiles -1, 0 and 1 with a
  // total tail of 0.5 have g of about 0.674, a deviation of about 1.483 and a variance of about
  // 2.198.
  const double sd = (pctTop - pct50) / MyersonMath{5, pctBot, pct50, pctTop, totalTail, 1}.g();
  return sd * sd;
}

double CMyersonDist::skewness() const { return pctTop - pct50 == pct50 - pctBot ? 0.0 : kNaN; }
double CMyersonDist::kurtosis() const { return pctTop - pct50 == pct50 - pctBot ? 3.0 : kNaN; }
double CMyersonDist::mode() const { return mean(); }
double CMyersonDist::median() const { return pct50; }

double CMyersonDist::pdf(double x) const {
  return densityInside(MyersonMath{5, pctBot, pct50, pctTop, totalTail, 0}, supportLower,
                       supportUpper, x);
}

double CMyersonDist::cdf(double x) const {
  return probabilityInside(MyersonMath{5, pctBot, pct50, pctTop, totalTail, 1}, supportLower,
                           supportUpper, x);
}

double CMyersonDist::inverseCdf(double p) const {
  if (!(p >= 0.0 && p <= 1.0)) return kNaN;
  return recordQuantileValue(MyersonMath{5, pctBot, pct50, pctTop, totalTail, 1}, p);
}

double CMyersonDist::sample(double u) {
  return censored(generator->drawMyerson(pctBot, pct50, pctTop, totalTail, truncLower, truncUpper,
                                         shift, u, false));
}

double CMyersonDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CMyersonDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(generator->sumMyerson(pctBot, pct50, pctTop, totalTail, truncLower, truncUpper,
                                        shift, -1.0, count, deductible, limit, false));
}

}  // namespace kelvo
