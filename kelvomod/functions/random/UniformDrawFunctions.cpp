// RAND and RANDBETWEEN: one draw, or one draw per trial when a pass of
// several trials is evaluated at once (a trial vector).
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/functions/random/PreparedUniforms.h"
#include "kelvomod/functions/random/RandomFunctions.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/UncertainVarTable.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/TrialInfo.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <cmath>

namespace kelvo {
namespace {

// drawUniform draws its own u for any u outside [0, 1].
constexpr double kUniformDrawFresh = -1;

// A bound of the draw for trial j (from 1): a trial vector's element j (its
// first for a single draw), else the number itself.
double boundInTrial(const Value &bound, std::int32_t j) {
  if (bound.kind != kind::trialVector) return bound.number;
  const auto *trials = dynamic_cast<const VectorValue *>(bound.payload.get());
  if (!trials || trials->count < 1) return std::nan("");
  return trials->element(j <= trials->count ? j : 1);
}

// The draws of a call site from its stream: a trial vector of n draws when
// the calling thread evaluates a pass of n > 1 trials, else one number.
// Trial j takes the uniform number prepared for the call's entry at j (a
// single draw at the current trial), a fresh one when none is prepared.
Value *drawAtCallSite(FunctionCall &call, std::int32_t instance, const Value *bottom,
                      const Value *top, bool integer) {
  if (!call.context) return call.error(errorvalue::value);
  CVariateGenerator &generator = *call.context->variateGenerator;
  const PreparedUniforms prepared(*call.context, instance);
  const TrialPosition trial = call.context->trialInfo().at(call.context->threadIndex());
  const std::int32_t n = trial.trialCount;
  const TrialSelection selection = generator.trialSelection();
  const auto draw = [&](std::int32_t j) {
    const double a = bottom ? boundInTrial(*bottom, j) : 0;
    const double b = top ? boundInTrial(*top, j) : 1;
    const std::int32_t position = n > 1 ? j : std::max(1, trial.currentTrial);
    const double u = prepared.exist() ? prepared.at(position) : kUniformDrawFresh;
    selection.select(j);
    return generator.drawUniform(a, b, integer, u, instance);
  };
  if (n > 1) {
    if (!call.scratch.setKindSized(kind::trialVector, n) || !call.scratch.payload)
      return call.error(errorvalue::na);
    auto &draws = static_cast<VectorValue &>(*call.scratch.payload);
    for (std::int32_t j = 1; j <= n; ++j) draws.setElement(draw(j), j);
    return call.result();
  }
  const double x = draw(1);
  return std::isfinite(x) ? call.number(x) : call.error(errorvalue::num);
}

// The structure analysis of a simulation model (mode 20 in the registration
// pass over trials): the call marks its entry instead of drawing (its
// distribution code, family 1 and whether a bound depends on decision
// variables) and its result is an empty degree map.
bool markedForStructure(FunctionCall &call, std::int32_t instance, std::int32_t code,
                        std::uint8_t depends) {
  Context *c = call.context;
  if (!c || c->evalMode != kind::degreeMap || !c->registrationPass ||
      c->trialInfo().trialCount(c->threadIndex()) <= 0)
    return false;
  if (c->model) c->model->registry().setOrigin(instance, code, 1, depends, nullptr);
  call.scratch.setKind(kind::degreeMap);
  return true;
}

constexpr std::int32_t kRandCode = 51;
constexpr std::int32_t kRandBetweenCode = 24;

}  // namespace

Value *fnRAND(Value * /*result*/, std::int32_t instance, Context *ctx) {
  FunctionCall call(ctx);
  if (markedForStructure(call, instance, kRandCode, 0)) return call.result();
  return drawAtCallSite(call, instance, nullptr, nullptr, false);
}

Value *fnRANDBETWEEN(Value * /*result*/, std::int32_t instance, Value *bottom, Value *top) {
  FunctionCall call(*bottom);
  // Outside a pass of trials the analysis modes ask for the bounds'
  // dependence.
  const bool outsideTrials = call.context && currentTrialSlot(*call.context, false).trialCount == 0;
  if (outsideTrials && openArgumentPair(*bottom, *top, true, L"RANDBETWEEN")) return call.result();
  const bool dependent = bottom->hasKind(kind::degreeMap) || top->hasKind(kind::degreeMap);
  if (markedForStructure(call, instance, kRandBetweenCode, dependent ? 1 : 0)) return call.result();
  if (bottom->kind == kind::error) return call.copyOf(*bottom);
  if (top->kind == kind::error) return call.copyOf(*top);
  const auto usable = [](const Value &v) {
    return isScalarNumberKind(v.kind) || v.kind == kind::trialVector;
  };
  if (!usable(*bottom) || !usable(*top)) return call.error(errorvalue::num);
  if (bottom->kind != kind::trialVector && top->kind != kind::trialVector &&
      bottom->number > top->number)
    return call.error(errorvalue::num);
  return drawAtCallSite(call, instance, bottom, top, true);
}

}  // namespace kelvo
