/*
 * Runs a distribution call in fixed stages, with the member row supplying what differs between
 * functions. distributionCallSettled handles argument count, dependencies, analysis and
 * registration, and may end the call there. Otherwise the properties are parsed, the parameters
 * are checked and read into ParameterValues, and the distribution is kept before a lock value or
 * drawTrials gives the result. The order of the checks decides which error wins when several
 * arguments are bad.
 */
#include "kelvomod/uncertainty/frame/DistributionFunction.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/frame/PropertySet.h"
#include "kelvomod/uncertainty/frame/TrialDraws.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// The parameters of a call: their values in the current trial and, for a
// trial-vector parameter, its trials.
class ParameterValues final : public TrialParameters {
 public:
  explicit ParameterValues(std::int32_t n) : n_(n) {}

  bool constant() const override {
    for (std::int32_t i = 0; i < n_; ++i)
      if (perTrial[i]) return false;
    return true;
  }
  // Trials are counted from 1. Only the trial-vector parameters change; the others keep the value
  // that readParameters stored.
  bool selectTrial(std::int32_t j) override {
    for (std::int32_t i = 0; i < n_; ++i)
      if (perTrial[i]) values_[i] = perTrial[i]->element(j);
    return true;
  }
  DistributionMember::Parameters& mutableValues() { return values_; }

  // Borrowed from the payloads of the call's arguments, so these must outlive this object. A null
  // entry marks a parameter that is the same in every trial.
  std::array<const VectorValue*, DistributionMember::kMaxParameters> perTrial{};

 private:
  std::int32_t n_;
};

// Reads the parameters args[0 .. n - 1]; false for a kind above 5 or a
// trial vector whose length does not fit the trials of the call. The
// parameters from n on, and trial-vector ones until a trial selects their
// element, hold the member's starting values.
bool readParameters(const DistributionMember& member, std::int32_t n, const Value* args,
                    std::int32_t count, ParameterValues& out) {
  // Starting values go in first, so a parameter the call leaves out needs no further handling.
  out.mutableValues() = member.startingValues;
  for (std::int32_t i = 0; i < n; ++i) {
    const Value& v = args[i];
    if (v.kind > kind::trialVector) return false;
    if (v.kind != kind::trialVector) {
      out.mutableValues()[i] = v.number;
      continue;
    }
    // A missing payload and one of another class both give null here, and both are refused.
    const auto* trials = dynamic_cast<const VectorValue*>(v.payload.get());
    if (!trials || !trialVectorFits(*trials, count)) return false;
    out.perTrial[i] = trials;
  }
  return true;
}

const Value* firstErrorParameter(std::int32_t n, const Value* args) {
  for (std::int32_t i = 0; i < n; ++i)
    if (args[i].kind == kind::error) return &args[i];
  return nullptr;
}

// The error value among the parameters that the member's checks after the
// properties pass on; null when none does, `refused` then telling whether a
// parameter of a kind above 5 failed before any error value.
const Value* failingParameter(const DistributionMember& member, std::int32_t n, const Value* args,
                              bool& refused) {
  refused = false;
  // A kind above 5 is left to readParameters here, so a later error value still wins over it. With
  // a kind above 5 first and an error second, this branch passes the error on, while eachInTurn
  // sets refused and the call gives #VALUE!.
  if (member.check != DistributionMember::ParameterCheck::eachInTurn)
    return firstErrorParameter(n, args);
  for (std::int32_t i = 0; i < n; ++i) {
    if (args[i].kind == kind::error) return &args[i];
    if (args[i].kind > kind::trialVector) {
      refused = true;
      return nullptr;
    }
  }
  return nullptr;
}

}  // namespace

bool distributionCallSettled(const DistributionMember& member, std::int32_t variableIndex,
                             std::int32_t argc, Value* args, Context& c, const TrialSlot& trial,
                             FunctionCall& call, std::int32_t& parameterCount) {
  if (argc < member.minimumArguments) {
    c.setError(kErrorWrongArgumentCount, member.name);
    call.error(errorvalue::na);
    return true;
  }
  if (!member.skipsDependencyUnion && unionDependenciesOfArgs(argc, args, true)) return true;
  // Analysis needs a trial count of 0 and registration one above 0, so a call in degreeMap mode
  // can take only one of these two paths.
  if (trial.trialCount == 0 &&
      (c.evalMode == kind::linearityNode || c.evalMode == kind::degreeMap) &&
      analysisOverArguments(argc, args, true, member.name)) {
    markVariableDecisionDependent(c, variableIndex);
    return true;
  }
  const bool registration =
      c.evalMode == kind::degreeMap && trial.trialCount > 0 && c.registrationPass;
  // Set only after the earlier exits, so the caller may rely on it only when false is returned.
  parameterCount = member.countParameters ? member.countParameters(argc, args, registration)
                                          : member.parameterCount;
  if (registration) {
    registerUncertainVariable(c, variableIndex, member.distKind, parameterCount, argc, args,
                              call.scratch);
    return true;
  }
  return false;
}

Value* runDistributionFunction(const DistributionMember& member, std::int32_t variableIndex,
                               std::int32_t argc, Value* args, Context* context) {
  FunctionCall call(context);
  // Must come before the first use of the context, which the lines below dereference.
  if (!context) return call.error(errorvalue::value);
  Context& c = *context;
  const TrialSlot trial = currentTrialSlot(c, true);
  UncertainVar* variable = uncertainVariableAt(c, variableIndex);
  std::int32_t k = 0;
  if (distributionCallSettled(member, variableIndex, argc, args, c, trial, call, k))
    return call.result();

  // k stays the position of the first property, while n limits reading to the arguments present:
  // with k = 3 and argc = 2, two are read and the third parameter keeps its starting value.
  const std::int32_t n = std::min(k, argc);
  const bool errorsBeforeProperties =
      member.check == DistributionMember::ParameterCheck::errorsBeforeProperties;
  if (errorsBeforeProperties)
    if (const Value* error = firstErrorParameter(n, args)) return call.copyOf(*error);
  PropertySet properties;
  // A malformed property gives #VALUE! here, ahead of an error among the parameters, unless the
  // member had those passed on above.
  if (!parsePropertyArguments(c, k, argc, args, properties)) return call.error(errorvalue::value);
  bool refused = false;
  if (!errorsBeforeProperties)
    if (const Value* error = failingParameter(member, n, args, refused)) return call.copyOf(*error);

  const std::int32_t count = trial.trialCount > 0 ? trial.trialCount : 1;
  ParameterValues parameters(n);
  if (refused || !readParameters(member, n, args, count, parameters) ||
      !properties.perTrialLengthsFit(count))
    return call.error(errorvalue::value);

  // Comes before the lock test, so a locked call reaches this step too.
  keepDistribution(member, parameters.values(), variable, trial, c);
  // Only a finite lock value replaces the draws; NaN or an infinity lets them run.
  if (std::isfinite(properties.lockValue)) return call.number(properties.lockValue);
  return drawTrials(call, {c, member, variableIndex, variable, trial}, properties, parameters);
}

}  // namespace kelvo
