/*
 * Averages or counts the cells at positions where the criteria ranges satisfy their criteria. An
 * entry function opens a ConditionalCall and returns the call's result at once when opening
 * declines. It then settles a common rows by columns shape, resolves the criteria, and lets the
 * analysis checks take the call over before averageMatches or countMatches walks the matching
 * positions. COUNTIF has a second path: as an element call of a lifted call it takes its count
 * from a memo shared by the element calls.
 */
#include "kelvomod/functions/statistics/ConditionalAveragesAndCounts.h"

#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/aggregate/CriterionTally.h"
#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/runtime/LiftedCall.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace kelvo {
namespace {

// Kinds are ruled out rather than listed, so a cell of another kind, not just a plain number,
// reaches the sum.
bool isAveraged(const Value& v) {
  return v.kind != kind::empty && v.kind != kind::boolean && v.kind != kind::text;
}

// The common top-left shape of the ranges: a scalar range makes it 1 x 1.
void narrowShape(const Value& range, std::int32_t& rows, std::int32_t& columns) {
  if (range.kind != kind::array) {
    rows = columns = 1;
    return;
  }
  // Rows and columns shrink independently: a 5 x 2 shape met by a 3 x 4 range becomes 3 x 2.
  rows = std::min(rows, rowsOf(range));
  columns = std::min(columns, columnsOf(range));
}

// The pairs of criteria range and criterion of args[first], args[first+1],
// ... (count - first arguments), narrowing the shape; false (#REF! in the
// scratch Value) for an array criterion without locations.
bool criteriaPairs(ConditionalCall& conditional, std::int32_t count, const Value* args,
                   std::int32_t first, std::int32_t& rows, std::int32_t& columns,
                   std::vector<CriteriaPair>& pairs) {
  // This pass only settles the shape; criteria are resolved in the second pass. The bound a + 1 <
  // count keeps args[a + 1] inside the argument list.
  for (std::int32_t a = first; a + 1 < count; a += 2) {
    const Value& range = args[a];
    // One scalar range fixes the shape at 1 x 1, so the ranges after it need not be looked at.
    if (range.kind != kind::array) {
      rows = columns = 1;
      break;
    }
    narrowShape(range, rows, columns);
  }
  for (std::int32_t a = first; a + 1 < count; a += 2) {
    bool located = true;
    const Value* criterion = conditional.criterionOf(args[a + 1], located);
    if (!located) {
      conditional.call.error(errorvalue::ref);
      return false;
    }
    // The pair is given the address of the argument, so args must outlive pairs.
    pairs.push_back({&args[a], criterion});
  }
  return true;
}

// The average of the values' cells at the matching positions.
Value* averageMatches(ConditionalCall& conditional, const Value& values, std::int32_t rows,
                      std::int32_t columns, const std::vector<CriteriaPair>& pairs) {
  FunctionCall& call = conditional.call;
  RunningTotal sum(call.context, Accumulation::sum);
  std::int32_t n = 0;
  const bool scalarValues = values.kind != kind::array;
  Value scratch(call.context);
  conditional.forEachMatch(rows, columns, pairs, [&](std::int32_t i, std::int32_t j) {
    const Value* cell = cellAt(values, i, j, scratch);
    // A skipped cell adds to neither the sum nor n, so it does not pull the average down: matches
    // 4, a text and 8 give 12 / 2 = 6.
    if (!cell || !isAveraged(*cell)) return false;
    sum.combine(*cell);
    ++n;
    return !scalarValues;
  });
  // This also covers matches that were all empty, boolean or text, and it must come before the
  // division by n.
  if (n < 1) return call.error(errorvalue::div0);
  return call.copyOf(divide(sum.value(), static_cast<double>(n)));
}

Value* countMatches(ConditionalCall& conditional, std::int32_t rows, std::int32_t columns,
                    const std::vector<CriteriaPair>& pairs) {
  std::int32_t n = 0;
  conditional.forEachMatch(rows, columns, pairs, [&](std::int32_t, std::int32_t) {
    ++n;
    return true;
  });
  // countInLiftedCall reads this count back from the number field of the returned Value.
  conditional.call.scratch.setInteger(n);
  return conditional.call.result();
}

// What the element calls of COUNTIF lifted over an array of criteria keep
// of their common range: its tally, and the counts of the criteria the
// tally does not answer, each scanned once.
struct CountMemo : LiftedCall::Memo {
  // The tally is built for the range of the first element call. Later calls reuse the memo without
  // comparing ranges, so they must share that range; only the criterion may differ.
  CountMemo(const Value& range, Context* context) : tally(range, context) {}
  CriterionTally tally;
  std::unordered_map<std::wstring, std::int32_t> scanned;  // by criteriaKey
};

// COUNTIF(range, criterion) as an element call of a lifted call: the
// count from the lifted call's memo, which the first element call makes.
Value* countInLiftedCall(ConditionalCall& conditional, LiftedCall& lifted, const Value& range,
                         const Value& criterion) {
  FunctionCall& call = conditional.call;
  // The cast gives null both when there is no memo yet and when the memo is of another type;
  // either way a new CountMemo takes its place.
  auto* memo = dynamic_cast<CountMemo*>(lifted.memo.get());
  if (!memo) {
    lifted.memo = std::make_unique<CountMemo>(range, call.context);
    memo = static_cast<CountMemo*>(lifted.memo.get());
  }
  // The test asks whether the tally has an answer, not whether the count is nonzero, so a count of
  // 0 is returned here too.
  if (const std::optional<std::int32_t> n = memo->tally.count(criterion)) {
    call.scratch.setInteger(*n);
    return call.result();
  }
  const std::vector<CriteriaPair> pairs{{&range, &criterion}};
  const std::wstring key = criteriaKey(pairs);
  if (const auto found = memo->scanned.find(key); found != memo->scanned.end()) {
    call.scratch.setInteger(found->second);
    return call.result();
  }
  Value* counted = countMatches(conditional, rowsOf(range), columnsOf(range), pairs);
  // The integer is kept, not the returned Value, because that is the scratch Value which later
  // calls overwrite.
  memo->scanned.emplace(key, static_cast<std::int32_t>(counted->number));
  return counted;
}

}  // namespace

Value* fnAVERAGEIF(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  ConditionalCall conditional(call);
  if (!conditional.open()) return call.result();
  if (count < 2 || count > 3) return call.error(errorvalue::value);
  const Value& range = args[0];
  std::int32_t rows = rowsOf(range);
  std::int32_t columns = columnsOf(range);
  const Value& values = count == 3 ? args[2] : range;
  // With a 10 x 1 range and a 4 x 1 average range only the first four rows are tested and
  // averaged.
  if (count == 3) narrowShape(values, rows, columns);
  bool located = true;
  const Value* criterion = conditional.criterionOf(args[1], located);
  if (conditional.selectionAnalysis(count, args, rows, columns, criterion, L"AVERAGEIF"))
    return call.result();
  return averageMatches(conditional, values, rows, columns, {{&range, criterion}});
}

Value* fnAVERAGEIFS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  ConditionalCall conditional(call);
  if (!conditional.open()) return call.result();
  // Integer division finds the number of pairs and the second test rejects an unpaired argument:
  // count 5 gives p = 2 and 2 * 2 + 1 = 5, while count 4 gives p = 1 and 3 differs from 4.
  const std::int32_t p = (count - 1) / 2;
  if (p < 1 || count != 2 * p + 1) return call.error(errorvalue::value);
  const Value& values = args[0];
  std::int32_t rows = rowsOf(values);
  std::int32_t columns = columnsOf(values);
  std::vector<CriteriaPair> pairs;
  // Pairs start at index 1, after the average range. On false the error is already in the scratch
  // Value, so it is returned as it stands.
  if (!criteriaPairs(conditional, count, args, 1, rows, columns, pairs)) return call.result();
  if (conditional.criteriaAnalysis(count, args, rows, columns, pairs, L"AVERAGEIFS"))
    return call.result();
  return averageMatches(conditional, values, rows, columns, pairs);
}

Value* fnCOUNTIF(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  ConditionalCall conditional(call);
  if (!conditional.open()) return call.result();
  if (count != 2) return call.error(errorvalue::value);
  if (conditional.analysisOpened(openArgumentList(count, args, true, L"COUNTIF")))
    return call.result();
  bool located = true;
  const Value* criterion = conditional.criterionOf(args[1], located);
  // The memo path is taken only when criterionOf handed back the argument itself; a criterion
  // replaced by another Value goes through the ordinary scan.
  if (LiftedCall* lifted = LiftedCall::around(args, 0); lifted && criterion == &args[1])
    return countInLiftedCall(conditional, *lifted, args[0], *criterion);
  return countMatches(conditional, rowsOf(args[0]), columnsOf(args[0]), {{&args[0], criterion}});
}

Value* fnCOUNTIFS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  ConditionalCall conditional(call);
  if (!conditional.open()) return call.result();
  // This runs before the argument count is checked, so a call taken over here returns without that
  // check.
  if (conditional.analysisOpened(openArgumentList(count, args, true, L"COUNTIFS")))
    return call.result();
  if (count < 2 || count % 2 != 0) return call.error(errorvalue::value);
  // criteriaPairs visits this first range again from index 0, which changes nothing, as the
  // minimum of a size with itself is that size.
  std::int32_t rows = rowsOf(args[0]);
  std::int32_t columns = columnsOf(args[0]);
  std::vector<CriteriaPair> pairs;
  if (!criteriaPairs(conditional, count, args, 0, rows, columns, pairs)) return call.result();
  return countMatches(conditional, rows, columns, pairs);
}

}  // namespace kelvo
