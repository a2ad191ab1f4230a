/*
 * Runs one call of a table-defined distribution. It settles the early cases, parses the
 * properties, reads the bounds, collects the table, and passes the result to keepDistribution and
 * then to drawTrials. The table is collected once, while TableBounds swaps in the bounds of the
 * selected trial. The table, its lists and the sort index are locals handed on by pointer, so they
 * have to stay in place until the draws are done. The first check that fails decides which error
 * is returned.
 */
#include "kelvomod/uncertainty/tables/TableDistributionFunction.h"

#include "kelvomod/derivatives/VectorValue.h"
#include "kelvomod/functions/arguments/NumberCollectors.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/TrialSlot.h"
#include "kelvomod/numeric/linalg/IndexSort.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/uncertainty/frame/DistributionFunction.h"
#include "kelvomod/uncertainty/frame/PropertySet.h"
#include "kelvomod/uncertainty/frame/TrialDraws.h"
#include "kelvomod/uncertainty/registration/VariableRegistration.h"

#include <array>
#include <cmath>
#include <vector>

namespace kelvo {
namespace {

constexpr CollectMode kTableCollectMode = 0;

// The bounds of a table call, trial by trial, and its table.
class TableBounds final : public TrialParameters {
 public:
  // Only the address is kept, so the caller can construct the bounds first and fill in the table
  // afterwards.
  explicit TableBounds(const DistributionTable& table) { table_ = &table; }

  bool constant() const override {
    for (const VectorValue* trials : perTrial)
      if (trials) return false;
    return true;
  }
  // Overwrites only the bounds given as trial vectors. With a plain 0 for min and a trial vector
  // for max, values_[0] stays 0 and values_[1] changes with j.
  bool selectTrial(std::int32_t j) override {
    for (std::size_t i = 0; i < perTrial.size(); ++i)
      if (perTrial[i]) values_[i] = perTrial[i]->element(j);
    return true;
  }

  // Reads bound i from its argument; false for a kind the bound refuses.
  bool read(std::size_t i, const Value& argument, const TableMember& member, std::int32_t count) {
    const Value* v = &argument;
    if (v->kind == kind::array && member.arrayBoundFirstElement) {
      if (!v->array || !v->array->hasStorage() || v->array->rows < 1 || v->array->columns < 1)
        return false;
      v = &v->array->at(0, 0);
    }
    if (v->kind > kind::trialVector) return false;
    if (v->kind != kind::trialVector) {
      values_[i] = v->number;
      return true;
    }
    const auto* trials = dynamic_cast<const VectorValue*>(v->payload.get());
    if (!trials || !trialVectorFits(*trials, count)) return false;
    // This number stands until selectTrial runs, and keepDistribution reads the bounds before
    // that.
    values_[i] = member.arrayBoundFirstElement ? v->number : DistributionMember::kNaN;
    // Borrowed from the argument's payload, so the arguments must outlive the draws.
    perTrial[i] = trials;
    return true;
  }

 private:
  std::array<const VectorValue*, DistributionMember::kMaxParameters> perTrial{};
};

}  // namespace

Value* runTableDistributionFunction(const TableMember& member, std::int32_t variableIndex,
                                    std::int32_t argc, Value* args, Context* context) {
  FunctionCall call(context);
  if (!context) return call.error(errorvalue::value);
  Context& c = *context;
  const TrialSlot trial = currentTrialSlot(c, true);
  UncertainVar* variable = uncertainVariableAt(c, variableIndex);
  std::int32_t k = 0;
  // From here on k splits the arguments: properties are parsed from k on, and the table is the
  // last one or two arguments before it.
  if (distributionCallSettled(member.row, variableIndex, argc, args, c, trial, call, k))
    return call.result();

  PropertySet properties;
  if (!parsePropertyArguments(c, k, argc, args, properties)) return call.error(errorvalue::value);
  // An error argument is passed on as it is, before read could turn it into #VALUE!. Members
  // without bounds leave errors to the collectors.
  if (member.boundCount > 0)
    for (std::int32_t i = 0; i < k; ++i)
      if (args[i].kind == kind::error) return call.copyOf(args[i]);

  const std::int32_t count = trial.trialCount > 0 ? trial.trialCount : 1;
  DistributionTable table;
  TableBounds bounds(table);
  for (std::int32_t i = 0; i < member.boundCount; ++i)
    if (!bounds.read(static_cast<std::size_t>(i), args[i], member, count))
      return call.error(errorvalue::value);

  NumberList first;
  NumberList second;
  if (member.form == TableMember::Form::pairs) {
    Value* status =
        collectNumberPairs(args[k - 2], args[k - 1], kTableCollectMode, first, second, &c);
    if (status->kind == kind::error) return status;
    table.values = first.data();
    table.weights = second.data();
  } else {
    Value* status = collectNumbers(args[k - 1], kTableCollectMode, first, &c, false, 0);
    if (status->kind == kind::error) return status;
    // An empty list leaves nothing to draw from.
    if (numberCount(first) == 0) return call.error(errorvalue::div0);
    (member.listHoldsWeights ? table.weights : table.values) = first.data();
  }
  table.count = numberCount(first);

  std::vector<std::int32_t> sortIndex;
  if (member.sorted) {
    // The table counts from 1, so three values need four index entries.
    sortIndex.resize(static_cast<std::size_t>(table.count) + 1);
    if (!quickSortIndex(table.count, table.values, sortIndex.data()))
      return call.error(errorvalue::na);
    table.sortIndex = sortIndex.data();
  }

  if (!properties.perTrialLengthsFit(count)) return call.error(errorvalue::value);
  // Kept before the lock is tested, so a locked call still records its distribution.
  keepDistribution(member.row, bounds.values(), variable, trial, c, &table);
  if (std::isfinite(properties.lockValue)) return call.number(properties.lockValue);
  return drawTrials(call, {c, member.row, variableIndex, variable, trial}, properties, bounds);
}

}  // namespace kelvo
