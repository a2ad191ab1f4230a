#include "kelvomod/uncertainty/frame/DistributionFunction.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"
#include "kelvomod/uncertainty/frame/PreparedUniforms.h"
#include "kelvomod/uncertainty/frame/PropertySet.h"
#include "kelvomod/uncertainty/frame/TrialSlot.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

constexpr double kDrawFresh = -1.0;  // the draws take u from the generator

// The parameters of a call: their values in the current trial and, for a
// trial-vector parameter, its trials.
struct ParameterValues {
  DistributionMember::Parameters values{};
  std::array<const VectorValue*, DistributionMember::kMaxParameters> perTrial{};

  bool isConstant(std::int32_t n) const {
    for (std::int32_t i = 0; i < n; ++i)
      if (perTrial[i]) return false;
    return true;
  }
  void selectAt(std::int32_t n, std::int32_t j) {
    for (std::int32_t i = 0; i < n; ++i)
      if (perTrial[i]) values[i] = perTrial[i]->element(j);
  }
};

// Reads the parameters args[0 .. n - 1]; false for a kind above 5 or a
// trial vector whose length does not fit the trials of the call. The
// parameters from n on, and trial-vector ones until a trial selects their
// element, hold the member's starting values.
bool readParameters(const DistributionMember& member, std::int32_t n, const Value* args,
                    std::int32_t count, ParameterValues& out) {
  out.values = member.startingValues;
  for (std::int32_t i = 0; i < n; ++i) {
    const Value& v = args[i];
    if (v.kind > kind::trialVector) return false;
    if (v.kind != kind::trialVector) {
      out.values[i] = v.number;
      continue;
    }
    const auto* trials = dynamic_cast<const VectorValue*>(v.payload.get());
    if (!trials || !trials->isUsable() || (count > 1 ? trials->count != count : false))
      return false;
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

// The bounds of the draws for the current trial's parameters and
// properties: the truncation bounds (converted when stated as multiples or
// percentiles) and the clamp bounds of the censor.
struct TrialBounds {
  double drawLower = 0;
  double drawUpper = 0;
  double clampLower = 0;
  double clampUpper = 0;
};

// Step b of the per-trial loop: the bounds, and the variable's range and
// mean when a temporary distribution is needed. False when it cannot be
// made (error 2 recorded).
bool prepareTrialBounds(const DistributionMember& member, const ParameterValues& parameters,
                        const PropertySet& properties, UncertainVar* variable, Context& context,
                        TrialBounds& b) {
  b = {properties.truncLower, properties.truncUpper, properties.censorLower,
       properties.censorUpper};
  if (properties.truncKind <= 1 && properties.censorKind <= 1 && !context.registrationPass)
    return true;
  std::unique_ptr<CDist> distribution = member.make(parameters.values);
  if (!distribution) {
    context.setError(kErrorNotEnoughMemory);
    return false;
  }
  if (properties.truncKind > 1)
    distribution->resolveBounds(properties.truncKind, properties.truncLower, properties.truncUpper,
                                b.drawLower, b.drawUpper);
  if (properties.censorKind > 1)
    distribution->resolveBounds(properties.censorKind, properties.censorLower,
                                properties.censorUpper, b.clampLower, b.clampUpper);
  if (variable) {
    if (context.registrationPass) variable->mean = distribution->mean();
    variable->clipToSupport(distribution.get(), b.drawLower, b.drawUpper, b.clampLower,
                            b.clampUpper);
  }
  return true;
}

// Keeps the distribution of constant parameters on the variable, once.
void keepDistribution(const DistributionMember& member, const ParameterValues& parameters,
                      UncertainVar* variable, const TrialSlot& trial, const Context& context) {
  if (!variable || variable->keptDist || variable->analysisFlag ||
      variable->dependsOnDecisionVariables)
    return;
  const bool analysisWithoutTrials =
      trial.trialCount == 0 &&
      (context.evalMode == kind::linearityNode || context.evalMode == kind::degreeMap);
  if (analysisWithoutTrials) return;
  std::unique_ptr<CDist> distribution = member.make(parameters.values);
  if (distribution && distribution->isValid()) variable->keptDist = std::move(distribution);
}

// The mean of elements 1..n, summed in index order.
double meanOfTrials(const VectorValue& trials, std::int32_t n) {
  double sum = 0;
  for (std::int32_t j = 1; j <= n; ++j) sum += trials.element(j);
  return sum / n;
}

}  // namespace

Value* runDistributionFunction(const DistributionMember& member, std::int32_t variableIndex,
                               std::int32_t argc, Value* args, Context* context) {
  FunctionCall call(context);
  if (!context) return call.error(errorvalue::value);
  Context& c = *context;
  const TrialSlot trial = currentTrialSlot(c, true);
  UncertainVar* variable = uncertainVariableAt(c, variableIndex);

  if (argc < member.minimumArguments) {
    c.setError(kErrorWrongArgumentCount, member.name);
    return call.error(errorvalue::na);
  }
  if (unionDependenciesOfArgs(argc, args, true)) return call.result();
  if (trial.trialCount == 0 &&
      (c.evalMode == kind::linearityNode || c.evalMode == kind::degreeMap) &&
      analysisOverArguments(argc, args, true, member.name)) {
    markVariableDecisionDependent(c, variableIndex);
    return call.result();
  }
  const bool registration =
      c.evalMode == kind::degreeMap && trial.trialCount > 0 && c.registrationPass;
  const std::int32_t k = member.countParameters ? member.countParameters(argc, args, registration)
                                                : member.parameterCount;
  if (registration) {
    registerUncertainVariable(c, variableIndex, member.distKind, k, argc, args, call.scratch);
    return call.result();
  }

  const std::int32_t n = std::min(k, argc);
  const bool errorsBeforeProperties =
      member.check == DistributionMember::ParameterCheck::errorsBeforeProperties;
  if (errorsBeforeProperties)
    if (const Value* error = firstErrorParameter(n, args)) return call.copyOf(*error);
  PropertySet properties;
  if (!parsePropertyArguments(c, k, argc, args, properties)) return call.error(errorvalue::value);
  bool refused = false;
  if (!errorsBeforeProperties)
    if (const Value* error = failingParameter(member, n, args, refused)) return call.copyOf(*error);

  const std::int32_t count = trial.trialCount > 0 ? trial.trialCount : 1;
  ParameterValues parameters;
  if (refused || !readParameters(member, n, args, count, parameters) ||
      !properties.perTrialLengthsFit(count))
    return call.error(errorvalue::value);
  const bool constant = parameters.isConstant(n) && properties.isConstant();
  const bool shiftedBounds = isShiftedBoundKind(properties.truncKind);

  keepDistribution(member, parameters, variable, trial, c);
  if (std::isfinite(properties.lockValue)) return call.number(properties.lockValue);

  const PreparedUniforms uniforms(c, variableIndex);
  double u = kDrawFresh;
  VectorValue* trials = nullptr;
  if (count > 1) {
    if (!call.scratch.setKindSized(kind::trialVector, count) || !call.scratch.payload)
      return call.error(errorvalue::na);
    trials = static_cast<VectorValue*>(call.scratch.payload.get());
  } else if (uniforms.exist()) {
    u = uniforms.at(std::max(1, trial.trialIndex));
  }

  CVariateGenerator& generator = *c.variateGenerator;
  TrialBounds bounds;
  const bool compound = variable && member.sum;
  for (std::int32_t j = 1; j <= count; ++j) {
    if (count > 1 && uniforms.exist()) u = uniforms.at(trial.trialOffset + j);
    if (j == 1 || !constant) {
      parameters.selectAt(n, j);
      properties.selectAt(j);
      if (!prepareTrialBounds(member, parameters, properties, variable, c, bounds))
        return call.error(errorvalue::na);
    }
    const DrawRequest draw{.lower = bounds.drawLower,
                           .upper = bounds.drawUpper,
                           .shift = properties.shift,
                           .u = u,
                           .shiftedBounds = shiftedBounds,
                           .variableIndex = variableIndex};
    double x;
    if (compound && std::isfinite(properties.compoundCount))
      x = member.sum(
          generator, parameters.values, draw,
          {variable->compoundCountIsPlain, member_hooks::truncatedCount(properties.compoundCount),
           variable->compoundDeductible, variable->compoundLimit});
    else
      x = member.draw(generator, parameters.values, draw);
    clampToBounds(bounds.clampLower, bounds.clampUpper, x);
    if (j == 1 && !c.suppressFirstDrawCapture && variable &&
        (variable->fixedValue == PropertySet::kInf || c.runKind == 10)) {
      variable->fixedValue = x;
      if (std::isfinite(x)) variable->useMode = 0;
      return call.number(x);
    }
    if (!trials) return call.number(x);
    trials->setElement(x, j);
  }
  if (count >= 2 && variable && !variable->hasFixedValue() && c.formulaTable &&
      c.formulaTable->entryIsActive(trial.entry, &c))
    return call.number(meanOfTrials(*trials, count));
  return call.result();
}

}  // namespace kelvo
