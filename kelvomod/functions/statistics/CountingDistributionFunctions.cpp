// The counting functions on plain numbers: the binomial and hypergeometric
// probabilities, the critical binomial value, PERMUT and PERMUTATIONA.
#include "kelvomod/distributions/families/DiscreteCountMath.h"
#include "kelvomod/functions/statistics/DistributionArguments.h"
#include "kelvomod/functions/statistics/DistributionFunctions.h"
#include "kelvomod/numeric/special/GammaFunctions.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo {
namespace {

// Counts at or above this give #NUM!.
constexpr double kCountLimit = 2147483647.0;

// The default of an optional argument that stands for another one.
constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();

// A NaN fails both comparisons and so is not a probability.
bool isProbabilityValue(double p) { return p >= 0 && p <= 1; }

// The probability of k successes in trials (the mass with cumulative
// clear, else P(X <= k)).
Value* binomialResult(FunctionCall& call, double trials, double p, double k, bool cumulative) {
  // The record must be complete before evaluatedResult runs the callback, which writes the value
  // through out and returns the evaluation status.
  BinomialMath record;
  record.prob = p;
  record.trials = trials;
  record.cumulative = cumulative ? 1 : 0;
  return evaluatedResult(call, [&](double* out) { return record.cdf(k, out); });
}

// A whole-number count: an integer Value below the 32-bit limit, else a
// number; #NUM! when it is not finite.
Value* countResult(FunctionCall& call, double x) {
  // Comes before the cast because infinity and NaN have no integer form. An overflowing power or
  // exponential in the callers ends here as #NUM!.
  if (!std::isfinite(x)) return call.error(errorvalue::num);
  // The cast relies on this upper limit; 2147483647 itself already goes out as a number. There is
  // no lower check, so x must not be below the 32-bit range.
  if (x < kCountLimit) {
    call.scratch.setInteger(static_cast<std::int32_t>(x));
    return call.result();
  }
  return call.number(x);
}

// The opening of PERMUT and PERMUTATIONA: their own range checks; null
// when n and k are valid.
Value* selectionArguments(FunctionCall& call, double n, double k, double& cutN, double& cutK) {
  // The limit is tested on the arguments as given, before truncation.
  if (n >= kCountLimit || k >= kCountLimit) return call.error(errorvalue::num);
  cutN = truncated(n);
  cutK = truncated(k);
  // Must stand before the range check, which would refuse n = 0. Choosing nothing from nothing
  // counts as one way, so n = 0.9 with k = 0.2 also gives 1.
  if (cutN == 0 && cutK == 0) return countResult(call, 1);
  if (n <= 0 || k < 0 || n < k) return call.error(errorvalue::num);
  return nullptr;
}

}  // namespace

Value* fnBINOMDIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(ctx, count, args, L"BINOMDIST", 4, std::array<double, 4>{0, 0, 0, 0},
                          [](FunctionCall& call, const std::array<double, 4>& a) {
                            const double k = a[0], n = a[1], p = a[2];
                            if (k >= kCountLimit || n >= kCountLimit)
                              return call.error(errorvalue::num);
                            // The record gets the whole number of trials: n = 10.7 counts as 10.
                            const double trials = std::floor(n);
                            if (a[3] != 0) {
                              // The cumulative form refuses a k outside 0 to n with #NUM!, whereas
                              // the mass form below answers 0 for a k outside the possible range.
                              if (n < 0 || k < 0 || k > n || !isProbabilityValue(p))
                                return call.error(errorvalue::num);
                              // Without any chance of success X is 0, so P(X <= k) is 1 for every
                              // k accepted above.
                              if (p == 0) return call.number(1);
                              return binomialResult(call, trials, p, k, true);
                            }
                            if (k > trials || k < 0) return call.number(0);
                            return binomialResult(call, trials, p, k, false);
                          });
}

Value* fnBINOM_DIST_RANGE(Value* /*result*/, std::int32_t count, Value* args) {
  // There is no context parameter, so it is taken from the first argument, or is null when the
  // list is empty.
  Context* context = count > 0 ? args[0].context : nullptr;
  return distributionList(
      context, count, args, L"BINOM.DIST.RANGE", 3, std::array<double, 4>{0, 0, 0, kAbsent},
      [](FunctionCall& call, const std::array<double, 4>& a) {
        const double trials = truncated(a[0]), p = a[1], s = truncated(a[2]);
        // Without a fourth argument the range shrinks to the single count s, which then takes the
        // mass path below.
        const double s2 = std::isnan(a[3]) ? s : truncated(a[3]);
        // The checks see truncated counts, so s2 = 3.9 with 3 trials is accepted as 3. The bounds
        // must also be in order, s not above s2.
        if (!isProbabilityValue(p) || trials < 0 || s < 0 || s2 < 0 || s > trials || s2 > trials ||
            s > s2 || trials >= kCountLimit)
          return call.error(errorvalue::num);
        if (s == s2) return binomialResult(call, trials, p, s, false);
        BinomialMath record;
        record.prob = p;
        record.trials = trials;
        double upper = 0, lower = 0;
        // The range is P(X <= s2) - P(X <= s - 1), so that s itself stays included. For 2 trials,
        // p = 0.5, s = 1 and s2 = 2 this is 1 - 0.25 = 0.75. When s is 0 the second evaluation is
        // skipped and lower stays 0, which avoids asking for a count of -1.
        if (record.cdf(s2, &upper) != kEvalOk || (s > 0 && record.cdf(s - 1, &lower) != kEvalOk))
          return call.error(errorvalue::num);
        return finiteResult(call, upper - lower);
      });
}

Value* fnCRITBINOM(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(
      ctx, count, args, L"CRITBINOM", 3, std::array<double, 3>{0, 0, 0},
      [](FunctionCall& call, const std::array<double, 3>& a) {
        const double trials = a[0], p = a[1], alpha = a[2];
        // The limits 0 and 1 are excluded for both p and alpha. Trials are tested before
        // truncation, so -0.5 is refused and does not become 0.
        if (trials < 0 || trials >= kCountLimit || alpha <= 0 || alpha >= 1 || p <= 0 || p >= 1)
          return call.error(errorvalue::num);
        BinomialMath record;
        record.prob = p;
        record.trials = truncated(trials);
        return evaluatedResult(call, [&](double* out) { return record.quantile(alpha, out); });
      });
}

Value* fnHYPGEOMDIST(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return distributionList(
      ctx, count, args, L"HYPGEOMDIST", 4, std::array<double, 5>{0, 0, 0, 0, 0},
      [](FunctionCall& call, const std::array<double, 5>& a) {
        const double k = a[0], n = a[1], successes = a[2], population = a[3];
        // The lower bound on k comes from the failures running out: drawing 8 from 10 with 5
        // successes leaves at most 5 failures, so k is at least 8 - 10 + 5 = 3. The upper bound is
        // min(8, 5) = 5.
        if (std::max({k, n, successes, population}) >= kCountLimit || k < 0 || population < 0 ||
            n < 0 || n > population || successes < 0 || successes > population ||
            k > std::min(n, successes) || k < std::max(0.0, n - population + successes))
          return call.error(errorvalue::num);
        HyperGeoMath record;
        record.trials = n;
        record.successes = successes;
        record.population = population;
        // The fifth argument is optional and defaults to 0, which selects the mass.
        record.cumulative = a[4] != 0 ? 1 : 0;
        return evaluatedResult(call, [&](double* out) { return record.cdf(k, out); });
      });
}

Value* fnPERMUT(Value* /*result*/, Value* n, Value* k, Context* ctx) {
  FunctionCall call(ctx);
  // A non-null return is the finished result. Only after it is null are the number fields of n and
  // k read.
  if (Value* decided = openDistributionPairInTurn(call, *n, *k, L"PERMUT")) return decided;
  double cutN = 0, cutK = 0;
  if (Value* decided = selectionArguments(call, n->number, k->number, cutN, cutK)) return decided;
  // Computes n! / (n - k)! as a difference of log gammas, so large factorials need not be formed
  // themselves. For n = 5 and k = 2 it is 120 / 6 = 20; adding 0.5 and flooring removes the
  // rounding error of the exponential.
  return countResult(call,
                     std::floor(std::exp(logGamma(cutN + 1) - logGamma(cutN - cutK + 1)) + 0.5));
}

Value* fnPERMUTATIONA(Value* /*result*/, Value* n, Value* k) {
  FunctionCall call(*n);
  if (Value* decided = openDistributionPairInTurn(call, *n, *k, L"PERMUTATIONA")) return decided;
  double cutN = 0, cutK = 0;
  if (Value* decided = selectionArguments(call, n->number, k->number, cutN, cutK)) return decided;
  // Each of the k picks has all n choices, so n = 3 and k = 2 give 9. A power too large for a
  // double becomes infinite, which countResult turns into #NUM!.
  return countResult(call, std::trunc(std::pow(cutN, cutK)));
}

}  // namespace kelvo
