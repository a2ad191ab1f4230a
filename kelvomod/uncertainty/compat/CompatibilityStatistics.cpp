// The statistic and query functions of the compatibility family.
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/numeric/statistics/TrialOrderStatistics.h"
#include "kelvomod/numeric/statistics/TrialStatistics.h"
#include "kelvomod/numeric/statistics/WorksheetOrderStatistics.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValuePredicates.h"
#include "kelvomod/uncertainty/compat/CompatibilityFunctions.h"

#include <cmath>
#include <vector>

namespace kelvo {
namespace {

using CompatStatistic = double (*)(Context* c, const TrialSlot& trial, std::int32_t n,
                                   const double* values, double x);

// All three conditions must hold: the degree-map mode, a run with trials, and the registration
// flag. Both the statistics and fnCB_ITERATIONSFN use this test to give a placeholder result
// instead of their normal answer.
bool compatRegistrationPass(const Context& c, const TrialSlot& trial) {
  return c.evalMode == kind::degreeMap && trial.trialCount > 0 && c.registrationPass;
}

// The common steps: the analysis without trials, the registration pass
// (an empty degree map when an argument is one, else 0), the second
// argument x (an error passed on, kind 5 or above #NUM!) and the numbers of
// the first; a statistic that is not finite gives #NUM!.
Value* runCompatStatistic(std::int32_t argc, Value* args, Context* context,
                          CompatStatistic statistic) {
  FunctionCall call(context);
  // Two arguments are required because args[1] is read below without a further check.
  if (!context || argc < 2) return call.error(errorvalue::value);
  Context& c = *context;
  const TrialSlot trial = currentTrialSlot(c, false);
  if (trial.trialCount == 0 && analysisOverArguments(argc, args, true, nullptr))
    return call.result();
  // Returns before the arguments are examined, so an error in one of them is not passed on during
  // this pass.
  if (compatRegistrationPass(c, trial)) {
    std::vector<const Value*> pointers;
    // argumentsHaveKind takes an array of pointers, while args is a plain array of values.
    for (std::int32_t i = 0; i < argc; ++i) pointers.push_back(&args[i]);
    if (argumentsHaveKind(static_cast<std::int16_t>(argc), pointers.data(), kind::degreeMap))
      call.scratch.setKind(kind::degreeMap);
    else
      call.scratch.setInteger(0);
    return call.result();
  }
  const Value& second = args[1];
  // The second argument is checked before the first is collected, so when both hold errors the
  // second one's is returned.
  if (second.kind == kind::error) return call.copyOf(second);
  // x has to be a single number; a trial vector is refused here and not evaluated per trial.
  if (second.kind >= kind::trialVector) return call.error(errorvalue::num);
  NumberList numbers;
  Value* status = collectNumbers(args[0], 0, numbers, &c, true, 0);
  // The status may be null, and one that is not an error does not stop the call.
  if (status && status->kind == kind::error) return call.copyOf(*status);
  const double x = statistic(&c, trial, numberCount(numbers), numbers.data(), second.number);
  // The statistics report failure by returning NaN, and this is the one place that turns it into
  // #NUM!. An infinite result ends the same way.
  return std::isfinite(x) ? call.number(x) : call.error(errorvalue::num);
}

double compatPercentile(Context* c, const TrialSlot&, std::int32_t n, const double* v, double p) {
  // The range test is negated so that a NaN fraction is refused as well. 0 and 1 themselves are
  // allowed.
  if (n < 1 || !(p >= 0 && p <= 1)) return std::nan("");
  return trialPercentile(c, n, v, p, false);
}

double compatCertainty(Context* c, const TrialSlot&, std::int32_t n, const double* v, double t) {
  // The target is not range-checked here; only an empty list is caught beforehand.
  return n < 1 ? std::nan("") : trialPercentRank(c, n, v, t, 3);
}

// The statistic of the index (truncated toward zero); NaN for an index
// that names none.
double compatForecastStatistic(Context* c, const TrialSlot& trial, std::int32_t n, const double* v,
                               double index) {
  // Guards the casts below: NaN and huge values would be undefined to convert. The limit only has
  // to lie above the largest index in the switch, 13.
  if (!(std::fabs(index) < 64)) return std::nan("");
  // Index 1 is the exception because it does not look at the numbers, so it still answers for an
  // empty list. Truncation applies here too: 1.9 counts as 1.
  if (n < 1 && static_cast<std::int32_t>(index) != 1) return std::nan("");
  switch (static_cast<std::int32_t>(index)) {
    case 1:
      // The trial count of the run, not the number of values collected.
      return trial.trialCount;
    case 2:
      return trialMean(c, n, v, false);
    case 4:
      return trialMode(c, n, v, false);
    case 5:
      return trialStdev(c, n, v, false);
    case 6:
      return trialVariance(c, n, v, false);
    case 7:
      return trialSkewness(c, n, v, false);
    case 8:
      return trialKurtosis(c, n, v, false);
    case 10:
      return trialMin(c, n, v, false);
    case 11:
      return trialMax(c, n, v, false);
    case 12:
      // The width of the range: values from 3 to 10 give 7.
      return trialMax(c, n, v, false) - trialMin(c, n, v, false);
    case 13:
      return trialStdErr(c, n, v, false);
    default:
      // Indices in the gaps, such as 0, 3 and 9, end here and reach the caller as #NUM!.
      return std::nan("");
  }
}

}  // namespace

Value* fnCB_GETASSUMPERCENTFN(Value*, std::int32_t argc, Value* args, Context* context) {
  return runCompatStatistic(argc, args, context, compatPercentile);
}
Value* fnCB_GETCERTAINTYFN(Value*, std::int32_t argc, Value* args, Context* context) {
  return runCompatStatistic(argc, args, context, compatCertainty);
}
// Gives the same calculation as fnCB_GETASSUMPERCENTFN; the two differ in name only.
Value* fnCB_GETFOREPERCENTFN(Value*, std::int32_t argc, Value* args, Context* context) {
  return runCompatStatistic(argc, args, context, compatPercentile);
}
Value* fnCB_GETFORESTATFN(Value*, std::int32_t argc, Value* args, Context* context) {
  return runCompatStatistic(argc, args, context, compatForecastStatistic);
}

// Gives #NAME? whatever the arguments are, even during the registration pass.
Value* fnCB_GETRUNPREFSFN(Value*, std::int32_t, Value*, Context* context) {
  FunctionCall call(context);
  return call.error(errorvalue::name);
}

Value* fnCB_ITERATIONSFN(Value*, std::int32_t, Value*, Context* context) {
  FunctionCall call(context);
  // The context is tested first because the right-hand side dereferences it. Outside the
  // registration pass, or without a context, the answer is #NAME?.
  if (context && compatRegistrationPass(*context, currentTrialSlot(*context, false))) {
    call.scratch.setInteger(0);
    return call.result();
  }
  return call.error(errorvalue::name);
}

}  // namespace kelvo
