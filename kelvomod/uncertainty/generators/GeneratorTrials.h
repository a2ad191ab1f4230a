#pragma once
// The shared steps of the gen_ generators: the analysis without trials, the
// registration pass, the argument checks and the draws, one number or one
// per trial as a trial vector, each at the variable's prepared uniform
// number j (never shifted by the trial offset).

#include "kelvomod/distributions/base/DistKind.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/functions/random/PreparedUniforms.h"
#include "kelvomod/numeric/random/TrialSelection.h"

#include <array>
#include <cstdint>

namespace kelvo {

class Context;
class Value;
class VectorValue;

// The variable types of the variables that the gen_ and the compatibility
// generators define.
inline constexpr std::int32_t kGeneratorVariable = 2;
inline constexpr std::int32_t kCompatibilityVariable = 3;

// Records the kind on the variable (the variable type, whether an argument
// is a degree map and, with withCell, the cell of the symbol being
// evaluated; without, the defining cell is left as it is) and makes scratch
// an empty degree map.
void registerGeneratedVariable(Context& context, std::int32_t variableIndex, DistKind distKind,
                               std::int32_t variableType, bool withCell, std::int32_t argc,
                               const Value* args, Value& scratch);

// The analysis without trials (over every argument, or over the one
// argument of a one-argument member) and the registration pass (a gen_
// variable, or with compatibility a compatibility one). True when they gave
// the call's result, which is then in call.
bool generatorCallSettled(FunctionCall& call, Context& context, const TrialSlot& trial,
                          DistKind distKind, std::int32_t variableIndex, std::int32_t argc,
                          const Value* args, bool oneArgument, bool compatibility = false);

// The parameters of a call, each one number or, for a trial-vector
// argument, one per trial.
class GeneratorParameters {
 public:
  static constexpr std::int32_t kMax = 7;  // cb.beta2: four parameters, two bounds, a shift

  // Checks args[0 .. n - 1] in order: an error value is passed on, a kind
  // above 5, or a trial vector that does not hold one element per trial,
  // gives #NUM!. Null when every one passed; otherwise the call's result.
  Value* read(FunctionCall& call, std::int32_t n, const Value* args, std::int32_t trials);
  // Reads v (of kind 5 or below) as parameter i; false for a trial vector
  // that does not hold one element per trial, or i beyond kMax.
  bool readOne(std::int32_t i, const Value& v, std::int32_t trials);
  // Parameter i in trial j.
  double at(std::int32_t i, std::int32_t j) const;
  // Parameter i made a plain number for every trial.
  void set(std::int32_t i, double x) {
    plain_[static_cast<std::size_t>(i)] = x;
    perTrial_[static_cast<std::size_t>(i)] = nullptr;
  }

 private:
  std::array<const VectorValue*, kMax> perTrial_{};
  std::array<double, kMax> plain_{};
};

// The trials of a call and their uniform numbers.
class GeneratorTrials {
 public:
  GeneratorTrials(const Context& context, const TrialSlot& trial, std::int32_t variableIndex);

  std::int32_t count() const { return count_; }
  // The prepared number of trial j, or -1 (draw from the generator).
  double uniform(std::int32_t j) const { return uniforms_.at(count_ > 1 ? j : single_); }

  // Draws x = draw(j, u) for every trial into the call's result: a number
  // for one trial, else a trial vector (#N/A when it cannot be made).
  template <class Draw>
  Value* draw(FunctionCall& call, Draw drawTrial) const {
    VectorValue* vector = nullptr;
    if (count_ > 1 && !(vector = openTrialVector(call.scratch))) return call.error(errorvalue::na);
    const TrialSelection selection(streams_);
    if (!vector) {
      selection.select(1);
      return call.number(drawTrial(1, uniform(1)));
    }
    for (std::int32_t j = 1; j <= count_; ++j) {
      selection.select(j);
      putTrial(*vector, j, drawTrial(j, uniform(j)));
    }
    return call.result();
  }

 private:
  VectorValue* openTrialVector(Value& scratch) const;
  static void putTrial(VectorValue& vector, std::int32_t j, double x);

  PreparedUniforms uniforms_;
  TrialStreams* streams_;  // the fresh uniforms of trial j's draws; null outside trials
  std::int32_t count_;
  std::int32_t single_;
};

}  // namespace kelvo
