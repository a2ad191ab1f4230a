// Lifting: a function that understands only scalars evaluated once per
// trial of its trial-vector arguments, or once per element of its
// dimensioned-array arguments; and the evaluator's tests of which functions
// it lifts over array arguments.
#include "kelvomod/derivatives/DimArrayLifting.h"
#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/formula/CFunctionTable.h"
#include "kelvomod/formula/LiftingCodes.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/CodeBlock.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Symbol.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>
#include <span>

namespace kelvo {
namespace {

// The most elements an array argument of a lifted call may have.
constexpr std::int32_t kLiftedArrayLimit = 100;

// Whether ranges run upwards without overlapping, as inRanges looks them up.
constexpr bool ascending(std::span<const lifting::CodeRange> ranges) {
  for (std::size_t k = 0; k < ranges.size(); ++k)
    if (ranges[k].first > ranges[k].last || (k > 0 && ranges[k - 1].last >= ranges[k].first))
      return false;
  return true;
}
// The binary search in inRanges gives right answers only on sorted, disjoint ranges, so a table
// edited out of order stops the build. Two ranges that share an end fail too: 5 to 9 followed by 9
// to 12 is refused because 9 >= 9.
static_assert(ascending(lifting::kWholeArrayCodes) && ascending(lifting::kVectorLiftedCodes));

// By binary search: the dispatcher asks at every call.
bool inRanges(BuiltinCode code, std::span<const lifting::CodeRange> ranges) {
  // Finds the first range that starts above the code, so only the range before it can hold the
  // code. With ranges 10 to 20 and 30 to 40, code 25 stops at the second, and the test against 20
  // then fails. A code below the first range has no range before it.
  const auto after = std::upper_bound(
      ranges.begin(), ranges.end(), code,
      [](BuiltinCode c, const lifting::CodeRange& r) { return c < r.first; });
  return after != ranges.begin() && code <= std::prev(after)->last;
}

// Sample t (1-based) of a trial vector; NaN past its end.
double sample(const Value& vector, std::int32_t t) {
  const auto* payload = static_cast<const VectorValue*>(vector.payload.get());
  // A vector without a payload reads as NaN as well, so a short or empty argument spoils single
  // trials and does not stop the lift.
  if (!payload || t < 1 || t > payload->count) return std::numeric_limits<double>::quiet_NaN();
  return payload->element(t);
}

// Counts a lifted call in progress for as long as it runs.
class LiftInProgress {
 public:
  explicit LiftInProgress(std::int32_t& depth) : depth_(depth) { ++depth_; }
  ~LiftInProgress() { --depth_; }
  // A copy would lower the depth a second time for one increment.
  LiftInProgress(const LiftInProgress&) = delete;
  LiftInProgress& operator=(const LiftInProgress&) = delete;

 private:
  std::int32_t& depth_;
};

// The current Symbol's repeat flag for the thread slot: set while a lifted
// call runs its second and later steps.
void setRepeatFlag(Symbol* current, std::int32_t slot, std::int32_t flag) {
  CodeBlock* block = current ? current->definition.get() : nullptr;
  if (!block) return;
  block->runMarker = flag;
  block->setSlotRunMarker(slot, flag);
}

}  // namespace

bool CFunctionTable::liftsArrays(BuiltinCode code) {
  return code > 0 && !inRanges(code, lifting::kWholeArrayCodes);
}

bool CFunctionTable::readsArraysInPlace(BuiltinCode code) {
  // QorCorrMatrix: every member of a group of n variables names the whole
  // n x n matrix. SUMPRODUCT reads its ranges element by element.
  constexpr BuiltinCode kCorrMatrix = 1352;
  constexpr BuiltinCode kSumProduct = 53;
  return code == kCorrMatrix || code == kSumProduct;
}

// The mask is valid whatever is returned: 1 lets a position be lifted, 0 keeps its argument whole.
// The return value only tells whether the code has an entry of its own. Negative positions are
// skipped, so an entry of 0, 2, -1 clears positions 0 and 2.
bool CFunctionTable::liftedArguments(BuiltinCode code, LiftMask& mask) {
  mask.fill(1);
  for (const lifting::WholeArgumentPositions& entry : lifting::kWholeArgumentPositions) {
    if (entry.code != code) continue;
    for (std::int8_t position : entry.positions)
      if (position >= 0) mask[static_cast<std::size_t>(position)] = 0;
    return true;
  }
  return false;
}

bool CFunctionTable::liftsOverVectors(BuiltinCode code) {
  return inRanges(code, lifting::kVectorLiftedCodes);
}

// Copies the arguments that stay the same over all steps; those of kind skipped are left for the
// caller to fill at each step. The caller must hold a LiftInProgress already, since the depth
// chooses the array, and must keep own alive as long as the scratch is used.
Value* CFunctionTable::liftedScratch(std::int32_t count, Value* args, ValueKind skipped,
                                     Value& result, std::unique_ptr<Value[]>& own) {
  Value* scratch = nullptr;
  // Depth 1 is the outermost lift. A lift started from inside another's step takes an array of its
  // own, so that it cannot overwrite arguments the outer lift needs for its next steps.
  if (liftDepth_ <= 1) {
    scratch = context->argumentArray(count);
  } else {
    own = std::make_unique<Value[]>(static_cast<std::size_t>(std::max(count, 1)));
    for (std::int32_t i = 0; i < count; ++i) own[i].setContext(context);
    scratch = own.get();
  }
  if (!scratch) return nullptr;
  for (std::int32_t i = 0; i < count; ++i) {
    const Value& arg = args[i];
    // Multiplied in 64 bits so that large dimensions cannot overflow: 10 x 10 passes, 101 x 1 is
    // refused.
    if (arg.kind == kind::array && arg.array &&
        static_cast<std::int64_t>(arg.array->rows) * arg.array->columns > kLiftedArrayLimit) {
      context->setErrorForSymbol(kErrorVectorEvaluation, nullptr, context->currentSymbol());
      result.setInteger(0);
      return nullptr;
    }
    if (arg.kind != skipped) scratch[i].assign(arg);
    // Locations are carried over for skipped arguments too, and a location left in the scratch by
    // earlier use is dropped when the argument has none.
    if (arg.location) {
      if (!scratch[i].location) scratch[i].location = std::make_unique<CellLocation>();
      scratch[i].location->assign(*arg.location);
    } else {
      scratch[i].location.reset();
    }
  }
  return scratch;
}

// Runs the function once on the prepared scratch. True means value holds the step's number or NaN;
// false means the whole lift ends and result already holds what the caller returns.
bool CFunctionTable::liftedStep(BuiltinCode code, std::int32_t count, Value* scratch,
                                std::int32_t instance, std::int32_t step, Value& result,
                                double& value) {
  Value* unused = nullptr;
  Symbol* current = nullptr;
  const std::int32_t slot = context->threadScratch(&unused, &current);
  Value local(context);
  if (step > 1) setRepeatFlag(current, slot, 1);
  invoke(code, count, scratch, instance, local, nullptr);
  if (step > 1) setRepeatFlag(current, slot, 0);
  // Relies on the order of the kind constants: kinds below trialVector are read through their
  // number.
  if (local.kind < kind::trialVector) {
    value = local.number;
    return true;
  }
  if (local.kind == kind::error) {
    // This error alone is handed on as the result of the whole call; any other costs only its own
    // step, which becomes NaN.
    if (errorValueFromNumber(local.number) == errorvalue::dyn) {
      result.assign(local);
      return false;
    }
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  context->setErrorForSymbol(kErrorVectorEvaluation, nullptr, current);
  result.setInteger(0);
  return false;
}

bool CFunctionTable::liftOverTrials(BuiltinCode code, std::int32_t count, Value* args,
                                    std::int32_t instance, Value& result, std::int32_t threadSlot) {
  const std::int32_t trials = context->trialInfo().trialCount(threadSlot);
  // Must come before liftedScratch, which reads the depth.
  const LiftInProgress lifting(liftDepth_);
  std::unique_ptr<Value[]> own;
  Value* scratch = liftedScratch(count, args, kind::trialVector, result, own);
  if (!scratch) return false;
  if (!result.setKindSized(kind::trialVector, std::max(trials, 0))) return false;
  for (std::int32_t t = 1; t <= trials; ++t) {
    for (std::int32_t i = 0; i < count; ++i) {
      const Value& arg = args[i];
      // Read from args at each trial, since the scratch holds only the last trial's number. For a
      // vector 2, 5 and a scalar 3 the function sees (2, 3), then (5, 3).
      if (arg.kind == kind::trialVector) scratch[i].setNumber(sample(arg, t));
      if (arg.kind != kind::array || !arg.array || !scratch[i].array) continue;
      for (std::int32_t r = 0; r < arg.array->rows; ++r)
        for (std::int32_t c = 0; c < arg.array->columns; ++c)
          if (arg.array->at(r, c).kind == kind::trialVector)
            scratch[i].array->at(r, c).setNumber(sample(arg.array->at(r, c), t));
    }
    double value = 0;
    if (!liftedStep(code, count, scratch, instance, t, result, value)) return false;
    // The cast holds because liftedStep changes result only when it returns false, and the loop
    // has then been left.
    static_cast<VectorValue&>(*result.payload).setElement(value, t);
  }
  return true;
}

bool CFunctionTable::liftOverDimensions(BuiltinCode code, std::int32_t count, Value* args,
                                        std::int32_t instance, Value& result,
                                        std::int32_t threadSlot) {
  const LiftInProgress lifting(liftDepth_);
  std::unique_ptr<Value[]> own;
  Value* scratch = liftedScratch(count, args, kind::dimArray, result, own);
  if (!scratch) return false;
  if (!result.setKind(kind::dimArray)) return false;
  // The callback only evaluates the scratch as it stands for a step; a false from liftedStep has
  // already set result.
  return walkDimensionCombinations(
      *context, count, args, scratch, threadSlot, result, [&](std::int32_t step, double& value) {
        return liftedStep(code, count, scratch, instance, step, result, value);
      });
}

}  // namespace kelvo
