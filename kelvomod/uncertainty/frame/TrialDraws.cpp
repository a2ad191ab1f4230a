#include "kelvomod/uncertainty/frame/TrialDraws.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/distributions/base/CDist.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/functions/random/PreparedUniforms.h"
#include "kelvomod/model/variables/UncertainVar.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/uncertainty/frame/MemberHooks.h"
#include "kelvomod/uncertainty/frame/PropertySet.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

constexpr double kDrawFresh = -1.0;  // the draws take u from the generator

// The bounds of the draws for the current trial's parameters and
// properties: the truncation bounds (converted when stated as multiples or
// percentiles) and the clamp bounds of the censor.
struct TrialBounds {
  double drawLower = 0;
  double drawUpper = 0;
  double clampLower = 0;
  double clampUpper = 0;
};

// The bounds of a trial, and the variable's range and mean when a
// temporary distribution is needed. False when it cannot be made (error 2
// recorded).
bool prepareTrialBounds(const TrialDrawSetting& s, const TrialParameters& parameters,
                        const PropertySet& properties, TrialBounds& b) {
  b = {properties.truncLower, properties.truncUpper, properties.censorLower,
       properties.censorUpper};
  if (properties.truncKind <= 1 && properties.censorKind <= 1 && !s.context.registrationPass)
    return true;
  std::unique_ptr<CDist> distribution =
      makeMemberDistribution(s.member, parameters.values(), parameters.table());
  if (!distribution) {
    s.context.setError(kErrorNotEnoughMemory);
    return false;
  }
  if (properties.truncKind > 1)
    distribution->resolveBounds(properties.truncKind, properties.truncLower, properties.truncUpper,
                                b.drawLower, b.drawUpper);
  if (properties.censorKind > 1)
    distribution->resolveBounds(properties.censorKind, properties.censorLower,
                                properties.censorUpper, b.clampLower, b.clampUpper);
  if (s.variable) {
    if (s.context.registrationPass) s.variable->mean = distribution->mean();
    s.variable->clipToSupport(distribution.get(), b.drawLower, b.drawUpper, b.clampLower,
                              b.clampUpper);
  }
  return true;
}

// Every trial of a block drawn at once by the member's block draw: when
// only the uniform differs between the trials (constant parameters and
// properties, no compound sum), every trial has a prepared uniform in
// [0, 1], no truncation bound is set and the first draw is not taken alone.
// The variates are shifted and clamped as each trial's draw would be.
// False when the block draw does not apply; the trials are then drawn one
// at a time.
bool drawnAsBlock(const TrialDrawSetting& s, const PreparedUniforms& uniforms,
                  const PropertySet& properties, const TrialParameters& parameters,
                  const TrialBounds& bounds, std::int32_t count, double* out) {
  if (!s.member.drawBlock || bounds.drawLower != -PropertySet::kInf ||
      bounds.drawUpper != PropertySet::kInf)
    return false;
  const std::span<const double> u = uniforms.run(s.trial.trialOffset + 1, count);
  if (u.empty() || !std::all_of(u.begin(), u.end(), [](double x) { return x >= 0.0 && x <= 1.0; }))
    return false;
  if (!s.member.drawBlock(parameters.values(), u, out)) return false;
  const double shift = properties.shift;
  for (std::int32_t j = 0; j < count; ++j) out[j] = out[j] + shift;
  if (bounds.clampLower <= bounds.clampUpper)
    for (std::int32_t j = 0; j < count; ++j) {
      const double x = out[j] < bounds.clampLower ? bounds.clampLower : out[j];
      out[j] = x > bounds.clampUpper ? bounds.clampUpper : x;
    }
  return true;
}

}  // namespace

double meanOfTrials(const VectorValue& trials, std::int32_t n) {
  double sum = 0;
  for (std::int32_t j = 1; j <= n; ++j) sum += trials.element(j);
  return sum / n;
}

std::unique_ptr<CDist> makeMemberDistribution(const DistributionMember& member,
                                              const DistributionMember::Parameters& parameters,
                                              const DistributionTable* table) {
  if (member.makeWithTable) return table ? member.makeWithTable(parameters, *table) : nullptr;
  return member.make(parameters);
}

void keepDistribution(const DistributionMember& member,
                      const DistributionMember::Parameters& parameters, UncertainVar* variable,
                      const TrialSlot& trial, const Context& context,
                      const DistributionTable* table) {
  if (!variable || variable->keptDist || variable->analysisFlag ||
      variable->dependsOnDecisionVariables)
    return;
  const bool analysisWithoutTrials =
      trial.trialCount == 0 &&
      (context.evalMode == kind::linearityNode || context.evalMode == kind::degreeMap);
  if (analysisWithoutTrials) return;
  std::unique_ptr<CDist> distribution = makeMemberDistribution(member, parameters, table);
  if (distribution && distribution->isValid()) variable->keptDist = std::move(distribution);
}

Value* drawTrials(FunctionCall& call, const TrialDrawSetting& s, PropertySet& properties,
                  TrialParameters& parameters) {
  Context& c = s.context;
  const std::int32_t count = s.trial.trialCount > 0 ? s.trial.trialCount : 1;
  const bool constant = parameters.constant() && properties.isConstant();
  const bool shiftedBounds = isShiftedBoundKind(properties.truncKind);

  const PreparedUniforms uniforms(c, s.variableIndex);
  double u = kDrawFresh;
  VectorValue* trials = nullptr;
  if (count > 1) {
    if (!call.scratch.setKindSized(kind::trialVector, count) || !call.scratch.payload)
      return call.error(errorvalue::na);
    trials = static_cast<VectorValue*>(call.scratch.payload.get());
  } else if (uniforms.exist()) {
    u = uniforms.at(std::max(1, s.trial.trialIndex));
  }

  CVariateGenerator& generator = *c.variateGenerator;
  TrialBounds bounds;
  UncertainVar* variable = s.variable;
  const bool compound = variable && s.member.sum;
  const bool capturesFirstDraw = !c.suppressFirstDrawCapture && variable &&
                                 (variable->fixedValue == PropertySet::kInf || c.runKind == 10);
  // The first trial's parameters and bounds, read ahead when the block may
  // be drawn at once.
  bool firstTrialRead = false;
  bool blockDrawn = false;
  if (trials && constant && !capturesFirstDraw &&
      !(compound && std::isfinite(properties.compoundCount))) {
    if (!parameters.selectTrial(1)) return call.error(errorvalue::value);
    properties.selectAt(1);
    if (!prepareTrialBounds(s, parameters, properties, bounds)) return call.error(errorvalue::na);
    firstTrialRead = true;
    blockDrawn =
        drawnAsBlock(s, uniforms, properties, parameters, bounds, count, trials->data.get() + 1);
  }
  const TrialSelection selection = generator.trialSelection();
  for (std::int32_t j = 1; j <= count && !blockDrawn; ++j) {
    selection.select(j);
    if (count > 1 && uniforms.exist()) u = uniforms.at(s.trial.trialOffset + j);
    if ((j == 1 && !firstTrialRead) || !constant) {
      if (!parameters.selectTrial(j)) return call.error(errorvalue::value);
      properties.selectAt(j);
      if (!prepareTrialBounds(s, parameters, properties, bounds)) return call.error(errorvalue::na);
    }
    const DrawRequest draw{.lower = bounds.drawLower,
                           .upper = bounds.drawUpper,
                           .shift = properties.shift,
                           .u = u,
                           .shiftedBounds = shiftedBounds,
                           .variableIndex = s.variableIndex,
                           .table = parameters.table()};
    double x;
    if (compound && std::isfinite(properties.compoundCount))
      x = s.member.sum(
          generator, parameters.values(), draw,
          {variable->compoundCountIsPlain, member_hooks::truncatedCount(properties.compoundCount),
           variable->compoundDeductible, variable->compoundLimit});
    else
      x = s.member.draw(generator, parameters.values(), draw);
    clampToBounds(bounds.clampLower, bounds.clampUpper, x);
    if (j == 1 && capturesFirstDraw) {
      variable->setBaseValue(x);
      return call.number(x);
    }
    if (!trials) return call.number(x);
    trials->setElement(x, j);
  }
  const bool meanAllowed = variable ? !variable->hasFixedValue() : s.meanWithoutVariable;
  if (count >= 2 && meanAllowed && c.formulaTable &&
      c.formulaTable->entryIsActive(s.trial.entry, &c))
    return call.number(meanOfTrials(*trials, count));
  return call.result();
}

}  // namespace kelvo
