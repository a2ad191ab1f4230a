/*
 * Evaluates IF number by number when the condition holds several. Each branch is first reduced to
 * one number or to a pointer into its own payload. One pass over the condition then finds which
 * branches are taken, and a taken branch that does not fit refuses the call before any result
 * element is written. The result starts as a copy of the condition in the call's scratch value,
 * and a second pass overwrites its numbers.
 */
#include "kelvomod/functions/logical/TrialConditionChoice.h"

#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/numeric/NonFinite.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/ErrorCode.h"
#include "kelvomod/runtime/Value.h"

#include <cmath>

namespace kelvo {

namespace {

// One branch read trial by trial: a scalar gives its number to every
// trial, a payload of the condition's kind and size its own element.
class TrialBranch {
 public:
  TrialBranch(const Value& branch, const Value& condition) {
    if (isScalarNumberKind(branch.kind) && branch.kind != kind::missing) {
      scalar_ = true;
      number_ = branch.number;
      return;
    }
    // Leaving here without elements keeps fits() false, and at() must then not be called.
    if (branch.kind != condition.kind || !branch.payload || !condition.payload) return;
    if (condition.kind == kind::trialVector) {
      const auto& own = static_cast<const VectorValue&>(*branch.payload);
      const auto& shape = static_cast<const VectorValue&>(*condition.payload);
      // Trials lie at 1..count in the data, so the shift lets at() count from 0.
      if (own.count == shape.count) elements_ = own.data.get() + 1;
    } else {
      const auto& own = static_cast<const DimArrayValue&>(*branch.payload);
      const auto& shape = static_cast<const DimArrayValue&>(*condition.payload);
      if (own.sameShape(shape)) elements_ = own.data.get();
    }
  }
  bool fits() const { return scalar_ || elements_; }
  // Element i, counted from 0.
  double at(std::int32_t i) const { return scalar_ ? number_ : elements_[i]; }

 private:
  bool scalar_ = false;
  double number_ = 0.0;
  // Points into the branch's payload without owning it, so the branch must outlive this object.
  const double* elements_ = nullptr;
};

}  // namespace

Value* vectorEvaluationRefused(FunctionCall& call) {
  call.recordError(kErrorVectorEvaluation);
  return call.error(errorvalue::na);
}

Value* chooseByTrials(FunctionCall& call, std::int32_t count, const Value* args) {
  const Value& condition = args[0];
  if (count < 3 || !condition.payload) return vectorEvaluationRefused(call);
  const TrialBranch whenTrue(args[1], condition);
  const TrialBranch whenFalse(args[2], condition);
  const bool vector = condition.kind == kind::trialVector;
  const std::int32_t n = condition.payload->size();
  const double* tests = vector ? static_cast<const VectorValue&>(*condition.payload).data.get() + 1
                               : static_cast<const DimArrayValue&>(*condition.payload).data.get();
  // A branch that no trial takes may be of any kind.
  bool anyTrue = false;
  bool anyFalse = false;
  for (std::int32_t i = 0; i < n; ++i) {
    // NaN compares unequal to 0 and would otherwise count as a true trial.
    if (std::isnan(tests[i])) continue;
    (tests[i] != 0 ? anyTrue : anyFalse) = true;
  }
  if ((anyTrue && !whenTrue.fits()) || (anyFalse && !whenFalse.fits()))
    return vectorEvaluationRefused(call);
  // The copy supplies the kind, the shape and the NaN trials that the loop below skips.
  call.scratch.assign(condition);
  if (call.scratch.kind != condition.kind || !call.scratch.payload)
    return call.error(errorvalue::na);
  double* out = vector ? static_cast<VectorValue&>(*call.scratch.payload).data.get() + 1
                       : static_cast<DimArrayValue&>(*call.scratch.payload).data.get();
  for (std::int32_t i = 0; i < n; ++i) {
    if (std::isnan(tests[i])) continue;  // the error inside the trial stays
    // Tests {1, 0, NaN} with the branches 5 and {7, 8, 9} give {5, 8, NaN}.
    out[i] = tests[i] != 0 ? whenTrue.at(i) : whenFalse.at(i);
  }
  return call.result();
}

}  // namespace kelvo
