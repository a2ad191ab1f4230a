// SUMIF and SUMIFS.
#include "kelvomod/functions/aggregate/ConditionalSums.h"

#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>

namespace kelvo {
namespace {

// The test excludes kinds instead of listing the numeric ones, so an error passes it and reaches
// the total.
bool isAddedToSum(const Value& v) {
  return v.kind != kind::empty && v.kind != kind::boolean && v.kind != kind::text;
}

// Adds the sum range's values at the matching cells; the sum as result.
Value* sumMatches(ConditionalCall& conditional, const Value& sumRange, std::int32_t rows,
                  std::int32_t columns, const std::vector<CriteriaPair>& pairs) {
  FunctionCall& call = conditional.call;
  RunningTotal total(call.context, Accumulation::sum);
  const bool scalarSum = sumRange.kind != kind::array;
  // One scratch Value is handed to cellAt for all the matches, so a cell is tested and combined
  // before the next one is read.
  Value scratch(call.context);
  conditional.forEachMatch(rows, columns, pairs, [&](std::int32_t i, std::int32_t j) {
    const Value* cell = cellAt(sumRange, i, j, scratch);
    if (!cell || !isAddedToSum(*cell)) return false;
    total.combine(*cell);
    // The callback gives true just for an added cell of an array sum range; a skipped cell or a
    // scalar sum range gives false.
    return !scalarSum;
  });
  // The total is a local of this function, so its value has to be copied into the call's result
  // before returning.
  return call.copyOf(total.value());
}

}  // namespace

Value* fnSUMIF(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  ConditionalCall conditional(call);
  if (!conditional.open()) return call.result();
  // This test comes before the reads of args[0] and args[1] below.
  if (count < 2) return call.error(errorvalue::value);
  if (const Value* pending = ConditionalCall::pendingReference(count, args))
    return call.copyOf(*pending);
  const Value& range = args[0];
  const std::int32_t rows = rowsOf(range);
  const std::int32_t columns = columnsOf(range);
  const bool withSumRange = count >= 3;
  // Without a third argument the tested range is itself summed.
  const Value& sumRange = withSumRange ? args[2] : range;
  // The scan takes its size from the range: for a 5 x 2 range, a 4 x 2 sum range fails here, while
  // of a 6 x 3 one the top-left 5 x 2 is read.
  if (withSumRange && sumRange.kind == kind::array &&
      (rowsOf(sumRange) < rows || columnsOf(sumRange) < columns)) {
    call.recordErrorAtSymbol(kErrorIncompatibleRanges);
    return call.error(errorvalue::value);
  }
  bool located = true;
  const Value* criterion = conditional.criterionOf(args[1], located);
  if (conditional.selectionAnalysis(count, args, rows, columns, criterion, L"SUMIF"))
    return call.result();
  return sumMatches(conditional, sumRange, rows, columns, {{&range, criterion}});
}

Value* fnSUMIFS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  ConditionalCall conditional(call);
  if (!conditional.open()) return call.result();
  if (const Value* pending = ConditionalCall::pendingReference(count, args))
    return call.copyOf(*pending);
  // Five arguments give p = 2 and 2 * 2 + 1 = 5, which passes; four give p = 1 and 3, which is
  // refused, as is a lone sum range with p = 0.
  const std::int32_t p = (count - 1) / 2;
  if (p < 1 || count != 2 * p + 1) return call.error(errorvalue::value);
  const Value& sumRange = args[0];
  std::int32_t rows = rowsOf(sumRange);
  std::int32_t columns = columnsOf(sumRange);
  std::vector<CriteriaPair> pairs;
  pairs.reserve(static_cast<std::size_t>(p));
  for (std::int32_t k = 0; k < p; ++k) {
    const Value& range = args[1 + 2 * k];
    // One criteria range that is no array reduces the scan to a single cell, whatever the sizes of
    // the others, and the ranges after it are not measured.
    if (range.kind != kind::array) {
      rows = columns = 1;
      break;
    }
    // A 10 x 1 sum range with criteria ranges of 8 x 1 and 12 x 1 is scanned over 8 x 1.
    rows = std::min(rows, rowsOf(range));
    columns = std::min(columns, columnsOf(range));
  }
  for (std::int32_t k = 0; k < p; ++k) {
    bool located = true;
    const Value* criterion = conditional.criterionOf(args[2 + 2 * k], located);
    if (!located) return call.error(errorvalue::ref);
    // A pair holds pointers, not copies, so args must stay in place until the scan ends.
    pairs.push_back({&args[1 + 2 * k], criterion});
  }
  if (conditional.criteriaAnalysis(count, args, rows, columns, pairs, L"SUMIFS"))
    return call.result();
  return sumMatches(conditional, sumRange, rows, columns, pairs);
}

}  // namespace kelvo
