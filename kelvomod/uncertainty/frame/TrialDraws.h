#pragma once
// The draws of a distribution call once its arguments are read: one number,
// or one per trial as a trial vector, each at its prepared uniform number,
// within the truncation and clamped to the censor, with the first-draw
// capture and the mean of a live formula's trials. The distribution
// functions and the alternate-parameter entries share it; they differ in
// where each trial's parameters come from.

#include "kelvomod/uncertainty/frame/DistributionMember.h"

#include <cstdint>
#include <memory>

namespace kelvo {

class CDist;
class Context;
class FunctionCall;
class Value;
class VectorValue;
struct PropertySet;
struct TrialSlot;
struct UncertainVar;

// The parameters of each trial of a call.
class TrialParameters {
 public:
  // Whether every trial has the parameters of the first.
  virtual bool constant() const = 0;
  // Moves to trial j (asked for trial 1, then for every trial unless the
  // parameters and properties are constant): values() then holds its
  // parameters. False ends the call with #VALUE!.
  virtual bool selectTrial(std::int32_t j) = 0;

  const DistributionMember::Parameters& values() const { return values_; }
  // The value table of the call (null: the member has none); it is the
  // same in every trial.
  const DistributionTable* table() const { return table_; }

 protected:
  ~TrialParameters() = default;
  DistributionMember::Parameters values_{};
  const DistributionTable* table_ = nullptr;
};

// What the draws of a call work with.
struct TrialDrawSetting {
  Context& context;
  const DistributionMember& member;  // its class, draw and sum
  std::int32_t variableIndex;        // 0: none
  UncertainVar* variable;            // null: none
  const TrialSlot& trial;
  // A live formula's trials become their mean also without a variable
  // record (with one, unless it has a fixed value).
  bool meanWithoutVariable = false;
};

// Draws the call's result into call's scratch Value and returns it.
Value* drawTrials(FunctionCall& call, const TrialDrawSetting& setting, PropertySet& properties,
                  TrialParameters& parameters);

// The mean of elements 1..n, summed in index order.
double meanOfTrials(const VectorValue& trials, std::int32_t n);

// The member's class built from the parameters and the table.
std::unique_ptr<CDist> makeMemberDistribution(const DistributionMember& member,
                                              const DistributionMember::Parameters& parameters,
                                              const DistributionTable* table);

// Keeps the distribution of the parameters on the variable, once: when the
// variable has none yet, its parameters do not depend on decision variables,
// the call is not an analysis without trials, and the distribution is valid.
void keepDistribution(const DistributionMember& member,
                      const DistributionMember::Parameters& parameters, UncertainVar* variable,
                      const TrialSlot& trial, const Context& context,
                      const DistributionTable* table = nullptr);

}  // namespace kelvo
