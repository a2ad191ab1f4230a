/*
 * Runs the statistics functions that return a single statistic, each described by a
 * StatisticMember. statisticOpeningSteps first handles the evaluation modes that need no number:
 * dependency lists, structure analysis and registration. Only when it returns false are parameters
 * read, then the referenced output asked, and last the statistic computed from the argument's own
 * numbers. Every stage leaves its answer in the thread's scratch Value or goes through the
 * FunctionCall, and the first stage to answer ends the call.
 */
#include "kelvomod/uncertainty/statistics/StatisticFunction.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/statistics/ReferencedOutput.h"

#include <cmath>

namespace kelvo {
namespace {

bool isStructureAnalysisMode(ValueKind mode) {
  return mode == kind::linearityNode || mode == kind::degreeMap;
}

// The analysis helper's answer in modes 19 and 20 without trials.
bool analysisAnswers(StatisticMember::Analysis analysis, std::int32_t argc, const Value* args,
                     const wchar_t* name, Value& scratch) {
  switch (analysis) {
    case StatisticMember::Analysis::arguments:
      return analysisOverArguments(argc, args, true, name);
    case StatisticMember::Analysis::nonSmooth:
      return analysisNonSmooth(args[0], true, name);
    case StatisticMember::Analysis::smooth:
      return analysisMarkNamed(args[0], name);
    case StatisticMember::Analysis::linear:
      // A linearity node is carried as it is; linear coefficients are
      // gathered unchanged.
      if (args[0].hasKind(kind::linearityNode)) {
        if (&args[0] != &scratch) scratch.assign(args[0]);
        return true;
      }
      return analysisGather(args[0]);
  }
  return false;
}

}  // namespace

// In modes outside this list the stored output is not consulted and the statistic comes from the
// argument's own numbers.
bool readsReferencedOutput(ValueKind mode) {
  return mode == kind::number || mode == kind::trialVector || mode == kind::dimArray ||
         mode == kind::gradient || mode == kind::hessian;
}

// Registration needs a positive trial count, whereas the analysis helpers run only at a count of
// zero, so the two steps cannot both apply.
bool isStatisticRegistration(Context& c) {
  return c.evalMode == kind::degreeMap && c.registrationPass &&
         currentTrialSlot(c, false).trialCount > 0;
}

bool statisticOpeningSteps(Context& c, std::int32_t argc, Value* args, const wchar_t* name,
                           StatisticMember::Analysis analysis, TrialStatistic registered,
                           bool dependencyListStep) {
  Value* scratch = nullptr;
  c.threadScratch(&scratch);
  if (dependencyListStep && c.evalMode == kind::dimensionList) {
    // The outcome is not checked: the step ends the call either way, with whatever the scratch
    // Value then holds.
    referenceDependencyList(c, args[0]);
    return true;
  }
  if (unionDependenciesOfArgs(argc, args, true)) return true;
  const TrialSlot trial = currentTrialSlot(c, false);
  // When the helper gives no answer, the function goes on to compute a number.
  if (trial.trialCount == 0 && isStructureAnalysisMode(c.evalMode) &&
      analysisAnswers(analysis, argc, args, name, *scratch))
    return true;
  if (isStatisticRegistration(c)) {
    // Nothing is computed in this pass; 0 is a placeholder, and #REF! shows that the request could
    // not be registered.
    if (registerStatisticRequest(c, args[0], registered) < 0)
      scratch->setError(errorvalue::ref);
    else
      scratch->setInteger(0);
    return true;
  }
  return false;
}

Value* runStatisticFunction(const StatisticMember& member, std::int32_t argc, Value* args,
                            Context* context) {
  FunctionCall call(context);
  if (!context || argc < 1) return call.error(errorvalue::value);
  Context& c = *context;
  if (statisticOpeningSteps(c, argc, args, member.name, member.analysis, member.statistic, true))
    return call.result();

  StatisticParameters p;
  // Parameters come before the output, so a bad one decides the result even if stored trials
  // exist. The registration pass has already returned by now and does not check them.
  if (member.read) {
    const ParameterVerdict verdict = member.read(argc, args, p);
    if (verdict.passedOn) return call.copyOf(*verdict.passedOn);
    if (verdict.refusal != 0) return call.error(verdict.refusal);
  }
  if (member.outputInGradientMode && c.evalMode == kind::gradient) return call.copyOf(args[0]);
  // True also covers a refused statistic, whose #REF! is then returned.
  if (readsReferencedOutput(c.evalMode) &&
      referenceStatistic(c, args[0], member.statistic, p.x, p.a, p.b))
    return call.result();

  NumberList values;
  if (collectNumbers(args[0], 0, values, context, true, 0)->kind == kind::error)
    return call.result();
  const double s = trialStatistic(context, member.statistic, numberCount(values), values.data(),
                                  p.x, p.a, p.b, false);
  if (std::isfinite(s)) return call.number(s);
  // NaN as substitute means there is none. With a substitute of 1, an infinite statistic gives 1
  // in the two structure modes and the member's error value in any other.
  if (isStructureAnalysisMode(c.evalMode) && !std::isnan(member.substitute))
    return call.number(member.substitute);
  return call.error(member.notFinite);
}

}  // namespace kelvo
