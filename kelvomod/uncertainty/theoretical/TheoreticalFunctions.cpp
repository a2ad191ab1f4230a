/*
 * Reports properties of the distribution kept on an uncertain variable, such as its mean, a
 * percentile or a cumulative probability, without using simulated data. Each worksheet function
 * passes its own name to theoreticalValue, which finds the matching row in kProperties, checks the
 * arguments, looks up the variable and calls the row's reader. A distribution must already be kept
 * on the variable, or the answer is #N/A.
 */
#include "kelvomod/uncertainty/theoretical/TheoreticalFunctions.h"

#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/AsciiCase.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/simulation/UncertainVarLookup.h"

#include <cmath>

namespace kelvo {
namespace {

// The readers share one signature so that the table can hold them all; those that need no number
// ignore the second parameter.
double theoKurtosis(const CDist& d, double) { return d.kurtosis(); }
double theoMax(const CDist& d, double) { return d.supportUpper; }
double theoMean(const CDist& d, double) { return d.mean(); }
double theoMedian(const CDist& d, double) { return d.median(); }
double theoMin(const CDist& d, double) { return d.supportLower; }
double theoMode(const CDist& d, double) { return d.mode(); }
// An infinite end makes the range infinite, which theoreticalValue turns into #N/A.
double theoRange(const CDist& d, double) { return d.supportUpper - d.supportLower; }
double theoSkewness(const CDist& d, double) { return d.skewness(); }
double theoStdDev(const CDist& d, double) { return std::sqrt(d.variance()); }
double theoVariance(const CDist& d, double) { return d.variance(); }
double theoPtoX(const CDist& d, double p) { return d.inverseCdf(p); }
// q is the probability above the result, so 0.05 asks for the 0.95 point of the cumulative curve.
double theoQtoX(const CDist& d, double q) { return d.inverseCdf(1 - q); }
double theoXtoP(const CDist& d, double x) { return d.cdf(x); }
double theoXtoQ(const CDist& d, double x) { return 1 - d.cdf(x); }
double theoXtoY(const CDist& d, double x) { return d.pdf(x); }

// The flag tells whether a second, numeric argument is required. Some names share a reader:
// QorTheoPercentile and QorTheoPtoX both use theoPtoX.
constexpr TheoreticalProperty kProperties[] = {
    {L"QorTheoKurtosis", false, theoKurtosis},  {L"QorTheoMax", false, theoMax},
    {L"QorTheoMean", false, theoMean},          {L"QorTheoMedian", false, theoMedian},
    {L"QorTheoMin", false, theoMin},            {L"QorTheoMode", false, theoMode},
    {L"QorTheoPercentile", true, theoPtoX},     {L"QorTheoPercentileD", true, theoQtoX},
    {L"QorTheoRange", false, theoRange},        {L"QorTheoSkewness", false, theoSkewness},
    {L"QorTheoStdDev", false, theoStdDev},      {L"QorTheoTarget", true, theoXtoP},
    {L"QorTheoTargetD", true, theoXtoQ},        {L"QorTheoVariance", false, theoVariance},
    {L"QorTheoPtoX", true, theoPtoX},           {L"QorTheoQtoX", true, theoQtoX},
    {L"QorTheoXtoP", true, theoXtoP},           {L"QorTheoXtoQ", true, theoXtoQ},
    {L"QorTheoXtoY", true, theoXtoY},
};

// The common steps: settings present, the second argument a number (for
// two-argument members), the variable's kept distribution, a finite value.
Value* theoreticalValue(Context* ctx, std::int32_t count, const Value* args,
                        const wchar_t* function) {
  // Dereferenced without a test, so every name passed in must have a row in kProperties.
  const TheoreticalProperty& property = *theoreticalProperty(function);
  FunctionCall call(ctx);
  if (!ctx->simulation) return call.error(errorvalue::na);
  double x = 0;
  if (property.takesNumber) {
    // Checked before the variable is looked up, so a missing or non-numeric second argument gives
    // #VALUE! even when the variable is unknown.
    if (count < 2 || args[1].kind > kind::number) return call.error(errorvalue::value);
    x = args[1].number;
  }
  if (count < 1 || !ctx->model) return call.error(errorvalue::na);
  const UncertainVar* variable = ctx->model->uncertainVarAt(uncertainVarIndexOf(ctx, args[0]));
  if (!variable || !variable->keptDist) return call.error(errorvalue::na);
  const double y = property.read(*variable->keptDist, x);
  // Catches NaN and infinity alike, for example the square root of a negative variance or an
  // unbounded maximum.
  if (!std::isfinite(y)) return call.error(errorvalue::na);
  return call.number(y);
}

}  // namespace

// Returns the first row whose name matches, ignoring ASCII case, or null. The row has static
// storage, so the pointer stays valid.
const TheoreticalProperty* theoreticalProperty(std::wstring_view function) {
  for (const TheoreticalProperty& property : kProperties)
    if (equalsIgnoringAsciiCase(property.function, function)) return &property;
  return nullptr;
}

// The name serves as both the C++ function and the lookup key: QorTheoMean passes L"QorTheoMean".
#define KELVO_THEORETICAL_FUNCTION(Name)                                     \
  Value* Name(Value*, std::int32_t count, Value* args, Context* ctx) {       \
    return theoreticalValue(ctx, count, args, L## #Name);                    \
  }

// A function added here needs a row of the same name in kProperties.
KELVO_THEORETICAL_FUNCTION(QorTheoKurtosis)
KELVO_THEORETICAL_FUNCTION(QorTheoMax)
KELVO_THEORETICAL_FUNCTION(QorTheoMean)
KELVO_THEORETICAL_FUNCTION(QorTheoMedian)
KELVO_THEORETICAL_FUNCTION(QorTheoMin)
KELVO_THEORETICAL_FUNCTION(QorTheoMode)
KELVO_THEORETICAL_FUNCTION(QorTheoPercentile)
KELVO_THEORETICAL_FUNCTION(QorTheoPercentileD)
KELVO_THEORETICAL_FUNCTION(QorTheoRange)
KELVO_THEORETICAL_FUNCTION(QorTheoSkewness)
KELVO_THEORETICAL_FUNCTION(QorTheoStdDev)
KELVO_THEORETICAL_FUNCTION(QorTheoTarget)
KELVO_THEORETICAL_FUNCTION(QorTheoTargetD)
KELVO_THEORETICAL_FUNCTION(QorTheoVariance)
KELVO_THEORETICAL_FUNCTION(QorTheoPtoX)
KELVO_THEORETICAL_FUNCTION(QorTheoQtoX)
KELVO_THEORETICAL_FUNCTION(QorTheoXtoP)
KELVO_THEORETICAL_FUNCTION(QorTheoXtoQ)
KELVO_THEORETICAL_FUNCTION(QorTheoXtoY)

#undef KELVO_THEORETICAL_FUNCTION

}  // namespace kelvo
