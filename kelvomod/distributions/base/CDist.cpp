/*
 * Supplies the neutral answers that remain wherever a family overrides nothing, and the shared
 * steps that families build on. Those steps call back into the virtual operations: bounds come
 * from mean, variance and inverseCdf, texts are gated by isValid, and a compound sum ends in
 * sampleSum. Data arrays are read from element 1, whereas parameter spans start at element 0.
 */
#include "kelvomod/distributions/base/CDist.h"

#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/runtime/NumberText.h"

#include <cmath>

namespace kelvo {

namespace {

// x with "%g"; NaN and the infinities spelled "nan", "inf" and "-inf".
std::wstring numberG(double x) {
  std::wstring text;
  numberToShortText(x, text);
  return text;
}

}  // namespace

CDist::CDist() : generator(std::make_unique<CVariateGenerator>()) {}

// Defined here because the header only declares CVariateGenerator, and deleting it through the
// unique_ptr needs the complete type.
CDist::~CDist() = default;

void CDist::deriveParams() {}
bool CDist::isValid() const { return false; }
void CDist::displayName(std::wstring*) const {}
void CDist::functionName(std::wstring*) const {}
void CDist::helpText(std::wstring*) const {}
void CDist::formulaText(std::wstring*) const {}
// The requested count is ignored, so a caller must go by the returned one.
std::int32_t CDist::setParamCount(std::int32_t) { return paramCount; }
void CDist::getParams(double*) const {}
void CDist::setParams(const double*) {}
void CDist::paramCodes(ParamCode*) const {}
void CDist::paramNames(std::wstring*) const {}
void CDist::paramSymbols(std::wstring*) const {}
void CDist::paramLowerBounds(double*) const {}
void CDist::paramUpperBounds(double*) const {}
double CDist::mean() const { return kNaN; }
double CDist::variance() const { return kNaN; }
double CDist::skewness() const { return kNaN; }
double CDist::kurtosis() const { return kNaN; }
double CDist::mode() const { return kNaN; }
double CDist::median() const { return kNaN; }
double CDist::pdf(double) const { return kNaN; }
double CDist::cdf(double) const { return kNaN; }
double CDist::inverseCdf(double) const { return kNaN; }
double CDist::sample(double) { return kNaN; }
bool CDist::fitFromData(std::int32_t, const double*) { return false; }
double CDist::sampleCompound(CDist*, double, double) { return kNaN; }
double CDist::sampleSum(std::int32_t, double, double) { return kNaN; }

// Kinds 4 to 6 convert exactly like 1 to 3; the shift is not added here, and isShiftedBoundKind
// tells which value the bounds limit.
void CDist::resolveBounds(BoundKind boundKind, double a, double b, double& lower,
                          double& upper) const {
  lower = 0.0;
  upper = 0.0;
  switch (boundKind) {
    case bound_kind::values:
    case bound_kind::shiftedValues:
      lower = a;
      upper = b;
      break;
    case bound_kind::stdevMultiples:
    case bound_kind::shiftedStdevMultiples: {
      const double m = mean();
      const double s = std::sqrt(variance());
      // A mean of 10 and a variance of 4 turn a = -1 and b = 2 into 8 and 14. A non-finite
      // argument, NaN included, leaves its side open, which also keeps an infinite multiple of a
      // zero stdev from giving NaN.
      lower = std::isfinite(a) ? m + a * s : -kInf;
      upper = std::isfinite(b) ? m + b * s : kInf;
      break;
    }
    case bound_kind::probabilities:
    case bound_kind::shiftedProbabilities:
      lower = std::isfinite(a) ? inverseCdf(a) : -kInf;
      upper = std::isfinite(b) ? inverseCdf(b) : kInf;
      break;
    default:
      break;
  }
}

// The negated test rejects a NaN value, since NaN fails both comparisons.
bool CDist::acceptsData(std::int32_t count, const double* values) const {
  if (!values) return true;
  for (std::int32_t i = 1; i <= count; ++i)
    if (!(domainLower <= values[i] && values[i] <= domainUpper)) return false;
  return true;
}

// Unlike acceptsData this has no null check, so a positive count needs an array.
bool CDist::dataWithinSupport(std::int32_t count, const double* values) const {
  for (std::int32_t i = 1; i <= count; ++i)
    if (values[i] < supportLower || values[i] > supportUpper) return false;
  return true;
}

void CDist::fitStatisticsText(std::wstring* out) const {
  if (!out) return;
  out->clear();
  if (!isValid()) return;
  // The labels carry their own leading comma, so a skipped statistic leaves no gap: "Fit
  // Statistics, CS=1.5, AIC=20".
  const struct {
    const wchar_t* label;
    double value;
  } items[] = {{L", CS=", fit.chiSquare},       {L", KS=", fit.kolmogorovSmirnov},
               {L", AD=", fit.andersonDarling},  {L", ML=", fit.negLogLikelihood},
               {L", AIC=", fit.aic},            {L", BIC=", fit.bic},
               {L", AICc=", fit.aicc},          {L", BICc=", fit.bicc}};
  std::wstring text;
  for (const auto& item : items)
    if (std::isfinite(item.value)) text += item.label + numberG(item.value);
  if (!text.empty()) *out = L"Fit Statistics" + text;
}

void CDist::writeFormulaText(const wchar_t* function, std::span<const double> params,
                             std::wstring* out) const {
  std::wstring arguments;
  for (std::size_t i = 0; i < params.size(); ++i)
    arguments += (i ? L", " : L"") + numberG(params[i]);
  writeFormulaCall(function, arguments, out);
}

// Function F with arguments "1, 2" and a shift of 3 gives "F(1, 2, QorShift(3))".
void CDist::writeFormulaCall(const wchar_t* function, const std::wstring& arguments,
                             std::wstring* out) const {
  if (!out) return;
  out->clear();
  if (!isValid()) return;
  std::wstring text = std::wstring(function) + L"(" + arguments;
  if (shift != 0.0) text += L", QorShift(" + numberG(shift) + L")";
  *out = text + L")";
}

// Opens the domain to the whole line and makes both counts equal, so a family with a narrower
// domain or a smaller minimum must set those after this call.
void CDist::setupBase(DistKind distKind, bool continuous, double lower, double upper,
                      std::int32_t count) {
  kind = distKind;
  isContinuous = continuous;
  domainLower = -kInf;
  domainUpper = kInf;
  supportLower = lower;
  supportUpper = upper;
  paramCount = count;
  minParamCount = count;
}

bool CDist::compoundCount(CDist* frequency, std::int32_t& count) {
  if (!frequency) return false;
  // The -1 requests a fresh uniform; truncation goes toward zero, so 3.9 gives 3.
  const double drawn = std::trunc(frequency->sample(-1.0));
  // A count that is not a number or does not fit an int gives no sum.
  if (!(drawn >= INT32_MIN && drawn <= INT32_MAX)) return false;
  count = static_cast<std::int32_t>(drawn);
  return true;
}

double CDist::compoundBySum(CDist* frequency, double deductible, double limit) {
  std::int32_t count = 0;
  if (!compoundCount(frequency, count)) return kNaN;
  return sampleSum(count, deductible, limit);
}

}  // namespace kelvo
