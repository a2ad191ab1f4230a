/*
 * Carries a generator call from its arguments to one number or a trial vector. A call goes first
 * to generatorCallSettled, which answers it without drawing when no trials run and the analysis
 * takes it, or when the registration pass only needs the variable recorded. Otherwise
 * GeneratorParameters checks the arguments and keeps each as a plain number or a pointer to a
 * per-trial vector, while GeneratorTrials supplies the trial count, the uniform numbers and the
 * output vector. Parameters must be read with that same trial count, since it decides which
 * vectors fit.
 */
#include "kelvomod/uncertainty/generators/GeneratorTrials.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/distributions/base/CVariateGenerator.h"
#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValuePredicates.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace kelvo {

void registerGeneratedVariable(Context& context, std::int32_t variableIndex, DistKind distKind,
                               std::int32_t variableType, bool withCell, std::int32_t argc,
                               const Value* args, Value& scratch) {
  if (context.model) {
    std::vector<const Value*> pointers;
    for (std::int32_t i = 0; i < argc; ++i) pointers.push_back(&args[i]);
    const bool degreeMap = argumentsHaveKind(static_cast<std::int16_t>(std::min<std::int32_t>(
                                                 argc, std::numeric_limits<std::int16_t>::max())),
                                             pointers.data(), kind::degreeMap);
    const Symbol* symbol = withCell ? context.currentSymbol() : nullptr;
    const CellRef* cell = symbol && symbol->value.location ? symbol->value.location.get() : nullptr;
    context.model->registry().setOrigin(variableIndex, distKind, variableType, degreeMap ? 1 : 0,
                                        cell);
  }
  scratch.setKind(kind::degreeMap);
}

bool generatorCallSettled(FunctionCall& call, Context& c, const TrialSlot& trial, DistKind distKind,
                          std::int32_t variableIndex, std::int32_t argc, const Value* args,
                          bool oneArgument, bool compatibility) {
  // A one-argument member has only args[0] analysed, the others all argc arguments. The argc test
  // comes first, so a call without arguments may pass a null args.
  if (trial.trialCount == 0 && argc > 0 &&
      (oneArgument ? analysisNonSmooth(args[0], true, nullptr)
                   : analysisOverArguments(argc, args, true, nullptr)))
    return true;
  if (c.evalMode == kind::degreeMap && trial.trialCount > 0 && c.registrationPass) {
    registerGeneratedVariable(c, variableIndex, distKind,
                              compatibility ? kCompatibilityVariable : kGeneratorVariable,
                              compatibility, argc, args, call.scratch);
    return true;
  }
  return false;
}

Value* GeneratorParameters::read(FunctionCall& call, std::int32_t n, const Value* args,
                                 std::int32_t trials) {
  for (std::int32_t i = 0; i < n; ++i) {
    const Value& v = args[i];
    // Tested before the range of kinds, so that an error argument is passed on as itself instead
    // of becoming #NUM!.
    if (v.kind == kind::error) return call.copyOf(v);
    if (v.kind > kind::trialVector || !readOne(i, v, trials)) return call.error(errorvalue::num);
  }
  return nullptr;
}

bool GeneratorParameters::readOne(std::int32_t i, const Value& v, std::int32_t trials) {
  if (i < 0 || i >= kMax) return false;
  const auto k = static_cast<std::size_t>(i);
  // Cleared first because at() prefers perTrial_: a vector left from an earlier read of i would
  // hide the new plain number.
  perTrial_[k] = nullptr;
  plain_[k] = v.number;
  if (v.kind != kind::trialVector) return true;
  const auto* vector = dynamic_cast<const VectorValue*>(v.payload.get());
  if (!vector || !trialVectorFits(*vector, trials)) return false;
  perTrial_[k] = vector;
  return true;
}

double GeneratorParameters::at(std::int32_t i, std::int32_t j) const {
  const auto k = static_cast<std::size_t>(i);
  return perTrial_[k] ? perTrial_[k]->element(j) : plain_[k];
}

// A trial count of 0 still gives one draw. With a count of 1 and trial index 7, uniform() reads
// prepared number 7 whatever j is; with a count of 1000 it reads number j.
GeneratorTrials::GeneratorTrials(const Context& context, const TrialSlot& trial,
                                 std::int32_t variableIndex)
    : uniforms_(context, variableIndex, true),
      streams_(context.variateGenerator->trialStreams.get()),
      count_(trial.trialCount > 0 ? trial.trialCount : 1),
      single_(trial.trialIndex > 1 ? trial.trialIndex : 1) {}

VectorValue* GeneratorTrials::openTrialVector(Value& scratch) const {
  if (!scratch.setKindSized(kind::trialVector, count_) || !scratch.payload) return nullptr;
  return static_cast<VectorValue*>(scratch.payload.get());
}

void GeneratorTrials::putTrial(VectorValue& vector, std::int32_t j, double x) {
  vector.setElement(x, j);
}

}  // namespace kelvo
