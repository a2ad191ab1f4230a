/*
 * Converts between interest rates, growth and time by chaining Value operations, so that the
 * amounts stay Values from argument to result. Operation results are kept as Intermediates before
 * the next operation runs, because a result may sit in scratch storage that a later one reuses;
 * the last result is copied out through the call. EFFECT and NOMINAL share an opening that must
 * finish without a result before their number of periods is usable.
 */
#include "kelvomod/functions/financial/RateConversions.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/financial/CarriedValue.h"
#include "kelvomod/functions/financial/SecurityArguments.h"
#include "kelvomod/functions/math/PowerFunctions.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>

namespace kelvo {
namespace {

// The opening of EFFECT and NOMINAL: npery an analysis form makes the call
// non-smooth and combines the rate; the dependency operations; an error
// npery; then npery must be a plain number whose whole part reaches
// least. Null with the periods n and the rate checked, else the result.
Value* openRateConversion(FunctionCall& call, const Value& rate, const Value& npery,
                          const wchar_t* name, double least, double& n) {
  if (analysisNonSmooth(npery, true, name)) {
    // Keeps the scratch Value as the starting point, then combines the rate into it; the return
    // value tells whether the result is already in the call or still in combined.
    Intermediate combined = kept(call, call.scratch);
    if (combined.analysisCombine(rate, name)) return call.result();
    return call.copyOf(combined);
  }
  if (dependenciesOfTwo(rate, npery) ||
      unionDependenciesOfArgs(1, &rate, npery.kind == kind::dependencySet))
    return call.result();
  if (npery.kind == kind::error) return call.copyOf(npery);
  double periods = 0;
  if (!readPlainNumbers(1, &npery, &periods)) return call.error(errorvalue::value);
  // A fractional count is cut before the test: 4.9 compounds 4 times, while 0.9 becomes 0 and is
  // refused when least is 1.
  n = std::trunc(periods);
  if (n < least || amountRefused(call, rate, relation::lessEqual, 0, true))
    return call.error(errorvalue::num);
  return nullptr;
}

}  // namespace

// Computes pv * rate / nper * per - pv * rate. For rate 0.1, period 1 of 4 and pv 1000 that is 25
// - 100 = -75.
Value* fnISPMT(Value* /*result*/, std::int32_t /*count*/, Value* args, Context* context) {
  FunctionCall call(context);
  const Value &rate = args[0], &per = args[1], &nper = args[2], &pv = args[3];
  Intermediate interest = kept(call, multiply(pv, rate));
  Intermediate perPeriod = kept(call, divide(interest, nper));
  Intermediate paid = kept(call, multiply(perPeriod, per));
  Intermediate whole = kept(call, interest.negate());
  return call.copyOf(add(paid, whole));
}

// Divides the logarithm of the growth by that of one period's growth: from 100 to 121 at 0.1 takes
// ln 1.21 / ln 1.1 = 2 periods. Kinds above hessian skip the sign test and go on to the
// arithmetic.
Value* fnPDURATION(Value* /*result*/, Value* rate, Value* pv, Value* fv, Context* context) {
  FunctionCall call(context);
  for (const Value* v : {rate, pv, fv})
    if (v->kind <= kind::hessian && v->compareWithNumber(0, relation::lessEqual))
      return call.error(errorvalue::num);
  Intermediate logFv = kept(call, *fnLN(nullptr, fv));
  Intermediate logPv = kept(call, *fnLN(nullptr, pv));
  Intermediate onePlus = kept(call, add(1.0, *rate));
  Intermediate logGrowth = kept(call, *fnLN(nullptr, &onePlus));
  Intermediate gain = kept(call, subtract(logFv, logPv));
  return call.copyOf(divide(gain, logGrowth));
}

// Takes the nper-th root of the growth: 100 to 121 over 2 periods gives 1.21 ^ 0.5 - 1 = 0.1. Only
// nper is tested here, which keeps the exponent 1 / nper positive.
Value* fnRRI(Value* /*result*/, Value* nper, Value* pv, Value* fv, Context* context) {
  FunctionCall call(context);
  if (nper->compareWithNumber(0, relation::lessEqual)) return call.error(errorvalue::num);
  Intermediate ratio = kept(call, divide(*fv, *pv));
  Intermediate exponent = kept(call, divide(1.0, *nper));
  Intermediate grown = kept(call, *fnPOWER(nullptr, &ratio, &exponent));
  return call.copyOf(subtract(grown, 1.0));
}

// Compounds the per-period rate over n periods: 0.1 with 2 periods gives 1.05 ^ 2 - 1 = 0.1025.
Value* fnEFFECT(Value* /*result*/, Value* nominalRate, Value* npery, Context* context) {
  FunctionCall call(context);
  double n = 0;
  if (Value* done = openRateConversion(call, *nominalRate, *npery, L"EFFECT", 1, n)) return done;
  Intermediate perPeriod = kept(call, divide(*nominalRate, n));
  Intermediate onePlus = kept(call, add(1.0, perPeriod));
  Intermediate grown = kept(call, onePlus.powReal(n));
  return call.copyOf(subtract(grown, 1.0));
}

// Undoes EFFECT for the same n: 1.1025 ^ 0.5 - 1 = 0.05, times 2, is 0.1. The opening guarantees n
// of at least 1, so 1 / n is defined.
Value* fnNOMINAL(Value* /*result*/, Value* effectRate, Value* npery, Context* context) {
  FunctionCall call(context);
  double n = 0;
  if (Value* done = openRateConversion(call, *effectRate, *npery, L"NOMINAL", 1, n)) return done;
  Intermediate onePlus = kept(call, add(1.0, *effectRate));
  Intermediate root = kept(call, onePlus.powReal(1 / n));
  Intermediate perPeriod = kept(call, subtract(root, 1.0));
  return call.copyOf(multiply(perPeriod, n));
}

// Multiplies the principal by one plus each rate in turn, so 100 with rates 0.1 and 0.2 becomes
// 110, then 132.
Value* fnFVSCHEDULE(Value* /*result*/, Value* principal, Value* schedule, Context* context) {
  FunctionCall call(context);
  Intermediate value = kept(call, *principal);
  auto compound = [&](const Value& rate) {
    // Booleans and kinds above error leave the value as it is. An error is not skipped: it enters
    // the arithmetic.
    if (rate.kind == kind::boolean || rate.kind > kind::error) return;
    Intermediate factor = kept(call, add(1.0, rate));
    value.assign(multiply(value, factor));
  };
  // An array is walked row by row; a schedule that is not an array counts as a single rate.
  if (schedule->kind == kind::array && schedule->array) {
    const ValueArray& a = *schedule->array;
    for (std::int32_t r = 0; r < a.rows; ++r)
      for (std::int32_t c = 0; c < a.columns; ++c) compound(a.at(r, c));
  } else {
    compound(*schedule);
  }
  return call.copyOf(value);
}

}  // namespace kelvo
