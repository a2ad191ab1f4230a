// MAXIFS and MINIFS.
#include "kelvomod/functions/statistics/ConditionalExtremes.h"

#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/statistics/RunningExtreme.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {
namespace {

bool isTakenByExtreme(const Value& v) {
  return v.kind != kind::empty && v.kind != kind::boolean && v.kind != kind::text;
}

// Serves both functions, with e choosing the direction. The checks run in a fixed order, and the
// first that applies decides the result: pending reference, argument count, shapes, criteria,
// analysis. Only then are the matches walked.
Value* conditionalExtreme(const Extreme& e, const wchar_t* name, std::int32_t count, Value* args,
                          Context* ctx) {
  FunctionCall call(ctx);
  ConditionalCall conditional(call);
  if (!conditional.open()) return call.result();
  if (const Value* pending = ConditionalCall::pendingReference(count, args))
    return call.copyOf(*pending);
  // One extreme range plus p pairs is needed: count 3 gives p = 1 and passes, count 4 also gives p
  // = 1 but fails the second test.
  const std::int32_t p = (count - 1) / 2;
  if (p < 1 || count != 2 * p + 1) return call.error(errorvalue::value);
  const Value& extremeRange = args[0];
  const std::int32_t rows = rowsOf(extremeRange);
  const std::int32_t columns = columnsOf(extremeRange);
  std::vector<CriteriaPair> pairs;
  pairs.reserve(static_cast<std::size_t>(p));
  // All shapes are compared before any criterion is resolved, so a shape mismatch wins over a
  // criterion without locations. Nothing is narrowed here, unlike in AVERAGEIFS.
  for (std::int32_t k = 0; k < p; ++k) {
    const Value& range = args[1 + 2 * k];
    if (rowsOf(range) != rows || columnsOf(range) != columns) return call.error(errorvalue::value);
  }
  for (std::int32_t k = 0; k < p; ++k) {
    bool located = true;
    const Value* criterion = conditional.criterionOf(args[2 + 2 * k], located);
    if (!located) return call.error(errorvalue::ref);
    pairs.push_back({&args[1 + 2 * k], criterion});
  }
  if (conditional.criteriaAnalysis(count, args, rows, columns, pairs, name)) return call.result();
  RunningExtreme m(call.context, e);
  const bool scalarRange = extremeRange.kind != kind::array;
  Value scratch(call.context);
  conditional.forEachMatch(rows, columns, pairs, [&](std::int32_t i, std::int32_t j) {
    const Value* cell = cellAt(extremeRange, i, j, scratch);
    if (!cell || !isTakenByExtreme(*cell)) return false;
    m.take(*cell);
    return !scalarRange;
  });
  // tookAny is also false when positions matched but held only texts, booleans or empty cells, so
  // that case gives 0 as well.
  if (!m.tookAny()) {
    call.scratch.setInteger(0);
    return call.result();
  }
  return call.copyOf(m.value());
}

}  // namespace

Value* fnMAXIFS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return conditionalExtreme(kMaximum, L"MAXIFS", count, args, ctx);
}

Value* fnMINIFS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  return conditionalExtreme(kMinimum, L"MINIFS", count, args, ctx);
}

}  // namespace kelvo
