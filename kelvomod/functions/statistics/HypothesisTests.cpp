// CHITEST, CONFIDENCE, CONFIDENCE.T, FTEST, PROB, TTEST and ZTEST.
#include "kelvomod/functions/statistics/HypothesisTests.h"

#include "kelvomod/distributions/special/ErfStatus.h"
#include "kelvomod/distributions/special/IncompleteGammaSeries.h"
#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/statistics/DistributionArguments.h"
#include "kelvomod/numeric/special/IncompleteBetaFraction.h"
#include "kelvomod/numeric/special/StatusWrappers.h"
#include "kelvomod/numeric/special/StudentHelpers.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>
#include <initializer_list>

namespace kelvo {
namespace {

// The collector's failure as the call's result; null when it succeeded.
Value* collectorFailure(FunctionCall& call, const Value* status) {
  // The status is dereferenced, so a collector has to return a Value on success too.
  return status->kind == kind::error ? call.copyOf(*status) : nullptr;
}

// Scalar arguments tested one after the other: an error is passed on, a
// kind above the numbers gives #VALUE!.
Value* scalarsInTurn(FunctionCall& call, std::initializer_list<const Value*> args) {
  // The order of the list decides what is reported: a text before an error gives #VALUE!, an error
  // before a text gives that error.
  for (const Value* v : args) {
    if (v->kind == kind::error) return call.copyOf(*v);
    if (!isPlainNumber(*v)) return call.error(errorvalue::value);
  }
  return nullptr;
}

// The opening of CONFIDENCE and CONFIDENCE.T: the list shape's analysis,
// the three scalars in turn and their ranges; n comes back cut.
Value* confidenceArguments(FunctionCall& call, std::int32_t count, const Value* args, double& alpha,
                           double& sd, double& n) {
  // CONFIDENCE.T comes through here as well and so shares this diagnostic name.
  if (openArgumentList(count, args, true, L"CONFIDENCE")) return call.result();
  if (count < 3) return call.error(errorvalue::value);
  if (Value* refused = scalarsInTurn(call, {&args[0], &args[1], &args[2]})) return refused;
  alpha = args[0].number;
  sd = args[1].number;
  n = args[2].number;
  // The range is tested on n as given and the cut follows: 1.9 passes and becomes 1, 0.9 is
  // refused.
  if (alpha <= 0 || alpha >= 1 || sd <= 0 || n < 1) return call.error(errorvalue::num);
  n = truncated(n);
  return nullptr;
}

// The regularised incomplete beta as a test probability; #NUM! when it fails.
Value* betaProbability(FunctionCall& call, double a, double b, double x, double scale) {
  double p = 0;
  if (!incompleteBeta(a, b, x, p)) return call.error(errorvalue::num);
  // The callers' scale picks the tails: 1 keeps the two-tailed probability, 0.5 halves it for one
  // tail.
  return finiteResult(call, p * scale);
}

// A sample's mean and variance (NaN where they do not exist).
struct SampleMoments {
  double mean;
  double variance;
};

SampleMoments momentsOf(FunctionCall& call, const NumberList& list) {
  // The same count goes to both statistics, so mean and variance describe the same numbers.
  const std::int32_t n = numberCount(list);
  return {trialMean(call.context, n, list.data(), false),
          trialVariance(call.context, n, list.data(), false)};
}

}  // namespace

Value* fnCHITEST(Value* /*result*/, Value* actual, Value* expected, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* answer = openAnalysisPair(call, *actual, *expected, L"CHITEST")) return answer;
  NumberList a, e;
  if (Value* failed =
          collectorFailure(call, collectNumberPairs(*actual, *expected, 0, a, e, call.context)))
    return failed;
  double chi = 0;
  // Number lists are read from index 1 up to and including the count. Actual 10 and 20 against
  // expected 15 and 15 give 25/15 + 25/15, about 3.33.
  for (std::int32_t i = 1; i <= numberCount(a); ++i) chi += (a[i] - e[i]) * (a[i] - e[i]) / e[i];
  double df = 0;
  if (actual->kind == kind::array) {
    const double r = rowsOf(*actual), c = columnsOf(*actual);
    // A single column or row has its length less one, a table the product of both: 5 by 1 gives 4,
    // 3 by 4 gives 2 * 3 = 6. Without the first two cases the product would be 0 for any single
    // row or column.
    df = c == 1 ? r - 1 : r == 1 ? c - 1 : (r - 1) * (c - 1);
  }
  // The chi-square upper tail is the upper incomplete gamma function at half the degrees of
  // freedom and half the statistic. For df = 1 and 3.33 that is about 0.068.
  return evaluatedResult(call, [&](double* p) { return gammaUpperStatus(df / 2, chi / 2, *p); });
}

Value* fnCONFIDENCE(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  double alpha = 0, sd = 0, n = 0;
  if (Value* decided = confidenceArguments(call, count, args, alpha, sd, n)) return decided;
  double z = 0;
  // Half of 1 - alpha lies on each side of the mean, so alpha = 0.05 asks for the 0.975 quantile,
  // about 1.96. With sd = 2.5 and n = 50 the half width is about 0.693.
  if (normalStdInvClamped((1 - alpha) * 0.5 + 0.5, &z) != kEvalOk)
    return call.error(errorvalue::num);
  return finiteResult(call, sd / std::sqrt(n) * z);
}

Value* fnCONFIDENCE_T(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  double alpha = 0, sd = 0, n = 0;
  if (Value* decided = confidenceArguments(call, count, args, alpha, sd, n)) return decided;
  // One observation leaves no degree of freedom for Student's t. As n is already cut, a given 1.9
  // ends here too.
  if (n == 1) return call.error(errorvalue::div0);
  return finiteResult(call, confidenceHalfWidthT(alpha, n, sd));
}

Value* fnFTEST(Value* /*result*/, Value* array1, Value* array2, Context* ctx) {
  FunctionCall call(ctx);
  if (Value* answer = openAnalysisPair(call, *array1, *array2, L"FTEST")) return answer;
  NumberList a, b;
  // The arrays are collected separately, so their lengths may differ; a failure in array1 is
  // reported first.
  if (Value* failed = collectorFailure(call, collectNumbers(*array1, 0, a, call.context, false, 0)))
    return failed;
  if (Value* failed = collectorFailure(call, collectNumbers(*array2, 0, b, call.context, false, 0)))
    return failed;
  const double na = numberCount(a), nb = numberCount(b);
  if (na < 2 || nb < 2) return call.error(errorvalue::div0);
  const double va = momentsOf(call, a).variance, vb = momentsOf(call, b).variance;
  // NaN is tested before the finiteness check, which would also catch it and answer #NUM! instead
  // of #DIV/0!.
  if (std::isnan(va) || std::isnan(vb)) return call.error(errorvalue::div0);
  if (!std::isfinite(va) || !std::isfinite(vb)) return call.error(errorvalue::num);
  // The larger variance goes on top and its degrees of freedom go with it. Variances 4 and 9 from
  // 5 and 8 numbers give f = 2.25, d1 = 7, d2 = 4.
  const bool firstLarger = vb < va;
  const double f = firstLarger ? va / vb : vb / va;
  const double d1 = firstLarger ? na - 1 : nb - 1;
  const double d2 = firstLarger ? nb - 1 : na - 1;
  double p = 0;
  // The upper tail of F written as an incomplete beta; for the numbers above its last argument is
  // 4 / (7 * 2.25 + 4), about 0.203.
  if (!incompleteBeta(d2 / 2, d1 / 2, d2 / (d1 * f + d2), p)) return call.error(errorvalue::num);
  const double twoSided = 2 * p;
  // Doubling a tail above one half would exceed 1, so the other tail is doubled instead: p = 0.6
  // gives 1.2 and then 0.8.
  return finiteResult(call, twoSided > 1 ? 2 - twoSided : twoSided);
}

Value* fnPROB(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"PROB")) return call.result();
  if (count < 3) return call.error(errorvalue::value);
  // Without an upper limit, or with a missing one, both limits are equal and only values exactly
  // equal to lower count.
  const bool withUpper = count >= 4 && args[3].kind != kind::missing;
  if (Value* refused = scalarsInTurn(call, {&args[2]})) return refused;
  if (withUpper)
    if (Value* refused = scalarsInTurn(call, {&args[3]})) return refused;
  const double lower = args[2].number;
  const double upper = withUpper ? args[3].number : lower;
  NumberList xs, ps;
  if (Value* failed =
          collectorFailure(call, collectNumberPairs(args[0], args[1], 5, xs, ps, call.context)))
    return failed;
  double total = 0;
  for (std::int32_t i = 1; i <= numberCount(ps); ++i) {
    if (ps[i] < 0 || ps[i] > 1) return call.error(errorvalue::num);
    total += ps[i];
  }
  // The tolerance allows for rounded probabilities: three times 0.3333333 passes, three times
  // 0.333333 is off by 0.000001 and gives #NUM!.
  if (std::fabs(total - 1) > 0.0000003) return call.error(errorvalue::num);
  double within = 0;
  // Both limits are included. A lower limit above the upper one matches nothing and gives 0.
  for (std::int32_t i = 1; i <= numberCount(xs); ++i)
    if (lower <= xs[i] && xs[i] <= upper) within += ps[i];
  return finiteResult(call, within);
}

Value* fnTTEST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"TTEST")) return call.result();
  if (count < 4) return call.error(errorvalue::value);
  if (Value* refused = scalarsInTurn(call, {&args[2], &args[3]})) return refused;
  // Both codes are cut before they are compared, so tails = 2.7 means 2.
  const double tails = truncated(args[2].number);
  const double type = truncated(args[3].number);
  if ((tails != 1 && tails != 2) || (type != 1 && type != 2 && type != 3))
    return call.error(errorvalue::num);
  NumberList a, b;
  // The paired test needs a[i] and b[i] to belong together, so both lists are filled in one pass;
  // the other types collect each sample by itself.
  const Value* status = type == 1 ? collectNumberPairs(args[0], args[1], 0, a, b, call.context)
                                  : collectNumbers(args[0], 0, a, call.context, false, 0);
  if (Value* failed = collectorFailure(call, status)) return failed;
  if (type != 1)
    if (Value* failed =
            collectorFailure(call, collectNumbers(args[1], 0, b, call.context, false, 0)))
      return failed;
  const SampleMoments ma = momentsOf(call, a), mb = momentsOf(call, b);
  if (std::isnan(ma.mean) || std::isnan(mb.mean)) return call.error(errorvalue::div0);
  // Only two absent variances give #DIV/0! here. If just one is NaN, the finiteness loop below
  // answers #NUM!.
  if (type != 1 && std::isnan(ma.variance) && std::isnan(mb.variance))
    return call.error(errorvalue::div0);
  for (double v : {ma.mean, mb.mean, ma.variance, mb.variance})
    if (!std::isfinite(v)) return call.error(errorvalue::num);
  const double na = numberCount(a), nb = numberCount(b);
  double df = 0, s2 = 0;
  if (type == 1) {
    double c = 0;
    for (std::int32_t i = 1; i <= numberCount(a); ++i) c += (b[i] - mb.mean) * (a[i] - ma.mean);
    df = na - 1;
    // The variance of the differences over the number of pairs, taken from the covariance c / df.
    // Variances 4 and 9 with covariance 5 and 12 pairs give (4 + 9 - 10) / 12 = 0.25.
    s2 = (ma.variance + mb.variance - 2 * c / df) / na;
  } else if (type == 2) {
    df = na + nb - 2;
    // Equal variances are assumed: both are pooled, weighted by their degrees of freedom, then
    // scaled for the difference of two means.
    s2 = ((nb - 1) * mb.variance + (na - 1) * ma.variance) / df * (1 / nb + 1 / na);
  } else {
    const double sa = ma.variance / na, sb = mb.variance / nb;
    s2 = sa + sb;
    // The Welch-Satterthwaite degrees of freedom, left unrounded. With sa = sb = 1 and five
    // numbers each this is 4 / (0.25 + 0.25) = 8.
    df = (sa + sb) * (sa + sb) / (sb * sb / (nb - 1) + sa * sa / (na - 1));
  }
  const double t = (ma.mean - mb.mean) / std::sqrt(s2);
  // Only t squared enters, so the order of the samples does not matter. Equal means with a
  // positive s2 give t = 0 and a beta argument of 1, hence 1 for two tails and 0.5 for one.
  return betaProbability(call, df / 2, 0.5, df / (t * t + df), tails == 1 ? 0.5 : 1);
}

Value* fnZTEST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (openArgumentList(count, args, true, L"ZTEST")) return call.result();
  if (count < 2) return call.error(errorvalue::value);
  const bool withSigma = count >= 3 && args[2].kind != kind::missing;
  if (Value* refused = scalarsInTurn(call, {&args[1]})) return refused;
  if (withSigma)
    if (Value* refused = scalarsInTurn(call, {&args[2]})) return refused;
  NumberList list;
  if (Value* failed =
          collectorFailure(call, collectNumbers(args[0], 0, list, call.context, false, 0)))
    return failed;
  const std::int32_t n = numberCount(list);
  const double mean = trialMean(call.context, n, list.data(), false);
  const double s = withSigma ? args[2].number : trialStdev(call.context, n, list.data(), false);
  if (n == 0) return call.error(errorvalue::na);
  // A single number gives #DIV/0! even when sigma was supplied.
  if (n == 1 || std::isnan(s)) return call.error(errorvalue::div0);
  // A zero deviation passes here; the division below then makes w infinite or NaN, which gives
  // #NUM!.
  if (s < 0 || !std::isfinite(s)) return call.error(errorvalue::num);
  // Dividing z by the square root of 2 fits it to erf, so that 0.5 - 0.5 * erf(w) is the normal
  // upper tail: z = 0 gives 0.5 and z = 1.96 about 0.025.
  const double w = (mean - args[1].number) / (s / std::sqrt(n)) / std::sqrt(2.0);
  if (!std::isfinite(w)) return call.error(errorvalue::num);
  double e = 0;
  erfStatus(w, &e);
  return finiteResult(call, 0.5 - 0.5 * e);
}

}  // namespace kelvo
