/*
 * Implements a normal distribution centred at 0 whose only parameter is the precision h. The
 * generator's draw and sum functions come first, then the class that calls them with its
 * truncation limits and shift and censors the result. Both sides convert h to a standard deviation
 * through erfSpread, so draws and inverseCdf share one scale. A larger h means a narrower curve: h
 * = 1 gives a standard deviation of about 0.7071.
 */
#include "kelvomod/distributions/families/CErfDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/distributions/base/DescribedOperations.h"
#include "kelvomod/distributions/families/FitDataCheck.h"
#include "kelvomod/distributions/families/InverseTransformFamily.h"
#include "kelvomod/numeric/special/Elementary.h"
#include "kelvomod/numeric/special/ErrorFunctions.h"
#include "kelvomod/numeric/special/NormalMath.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"

#include <cmath>

namespace kelvo {

namespace {

// Transcribed by a one-off script from the distribution descriptions;
// edit only to fix a transcription error.
constexpr ParamDescriptor kErfParams[] = {
    {5, L"scale", L"h", 0.0, kInf},
};

const DistDescriptor kErfDescriptor = {
    L"QorErf",
    L"Error Function",
    L"QorErf is a distribution based on the 'error function' erf(x). Its shape is closely related "
    L"to the Normal distribution. ",
    kErfParams,
};

// The standard deviation of the normal distribution of precision h.
double erfSpread(double h) { return 1.0 / (h * std::sqrt(2.0)); }

}  // namespace

// Draws by inverse transform within the truncation window. The two lambdas must describe the same
// curve, since one maps x to a probability and the other maps a probability back to x. The negated
// test rejects a NaN h as well as zero and negative ones.
double CVariateGenerator::drawErf(double h, double lower, double upper, double shift, double u,
                                  bool boundShift) {
  if (!(h > 0.0)) return kNaN;
  const NormalMath normal{3, 0.0, erfSpread(h), 1};
  return drawInverse(
      *this, DrawWindow(lower, upper, shift, boundShift), u,
      [&normal](double x, double* f) { return normal.cdf(x, f); },
      [h](double p) { return normalInvAcklam(p) * erfSpread(h); });
}

double CVariateGenerator::sumErf(double h, double lower, double upper, double shift, double u,
                                 std::int32_t count, double deductible, double limit,
                                 bool boundShift) {
  // The 0.0 and 1/(2h^2) are the mean and variance of one term, equal to what CErfDist::mean and
  // variance return. The lambda supplies single draws under the same window and shift.
  return sumApproximatedOrDrawn(
      *this, count, lower, upper, shift, u, deductible, limit, 0.0, 1.0 / (2.0 * h * h),
      [&](double fresh) { return drawErf(h, lower, upper, shift, fresh, boundShift); });
}

CErfDist::CErfDist() { setup(1.0); }

CErfDist::CErfDist(double hValue) { setup(hValue); }

void CErfDist::setup(double hValue) {
  setupBase(dist_kind::erf, true, -kInf, kInf, 1);
  h = hValue;
}

KELVO_DESCRIBED_OPERATIONS(CErfDist, kErfDescriptor)

void CErfDist::formulaText(std::wstring* out) const {
  const double params[] = {h};
  writeFormulaText(kErfDescriptor.functionName, params, out);
}

void CErfDist::getParams(double* out) const {
  if (!out) return;
  out[0] = h;
}

// A null array leaves h as it was; otherwise deriveParams runs after h is stored so that it sees
// the new value.
void CErfDist::setParams(const double* in) {
  if (!in) return;
  h = in[0];
  deriveParams();
}

bool CErfDist::isValid() const { return std::isfinite(h) && h > 0.0; }

double CErfDist::mean() const { return 0.0; }
double CErfDist::variance() const { return 1.0 / (2.0 * h * h); }
double CErfDist::skewness() const { return 0.0; }
double CErfDist::kurtosis() const { return 3.0; }
double CErfDist::mode() const { return 0.0; }
double CErfDist::median() const { return 0.0; }

double CErfDist::pdf(double x) const { return h * std::exp(-(h * x) * (h * x)) * kInvSqrtPi; }

// 0.5 + 0.5 erf(h x), as 0.5 erfc(-h x) so that the lower tail keeps its
// digits.
double CErfDist::cdf(double x) const { return 0.5 * erfcRational(-h * x); }

double CErfDist::inverseCdf(double p) const {
  if (!(h > 0.0)) return kNaN;
  return normalInvAcklam(p) * erfSpread(h);
}

// Matches the variance by solving v = 1/(2h^2) for h. The factor (count - 1)/count turns a
// variance with divisor n - 1 into one with divisor n; it is applied left to right in double, so
// no integer division occurs. For v = 1, h is about 0.7071. h is overwritten before isValid is
// asked, so a false return from that last check leaves the new value in place.
bool CErfDist::fitFromData(std::int32_t count, const double* values) {
  if (!usableFitData(*this, count, values)) return false;
  const double v = trialVariance(nullptr, count, values, false) * (count - 1) / count;
  h = std::sqrt(1.0 / (2.0 * v));
  return isValid();
}

double CErfDist::sample(double u) {
  return censored(generator->drawErf(h, truncLower, truncUpper, shift, u, false));
}

double CErfDist::sampleCompound(CDist* frequency, double deductible, double limit) {
  return compoundBySum(frequency, deductible, limit);
}

double CErfDist::sampleSum(std::int32_t count, double deductible, double limit) {
  return censored(
      generator->sumErf(h, truncLower, truncUpper, shift, -1.0, count, deductible, limit, false));
}

}  // namespace kelvo
