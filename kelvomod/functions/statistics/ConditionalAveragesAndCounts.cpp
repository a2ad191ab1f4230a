#include "kelvomod/functions/statistics/ConditionalAveragesAndCounts.h"

#include "kelvomod/derivatives/PayloadKernels.h"
#include "kelvomod/functions/aggregate/ConditionalCall.h"
#include "kelvomod/functions/aggregate/RunningTotal.h"
#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"

#include <algorithm>

namespace kelvo {
namespace {

bool isAveraged(const Value& v) {
  return v.kind != kind::empty && v.kind != kind::boolean && v.kind != kind::text;
}

// The common top-left shape of the ranges: a scalar range makes it 1 x 1.
void narrowShape(const Value& range, std::int32_t& rows, std::int32_t& columns) {
  if (range.kind != kind::array) {
    rows = columns = 1;
    return;
  }
  rows = std::min(rows, rowsOf(range));
  columns = std::min(columns, columnsOf(range));
}

// The pairs of criteria range and criterion of args[first], args[first+1],
// ... (count - first arguments), narrowing the shape; false (#REF! in the
// scratch Value) for an array criterion without locations.
bool criteriaPairs(ConditionalCall& conditional, std::int32_t count, const Value* args,
                   std::int32_t first, std::int32_t& rows, std::int32_t& columns,
                   std::vector<CriteriaPair>& pairs) {
  for (std::int32_t a = first; a + 1 < count; a += 2) {
    const Value& range = args[a];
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
    pairs.push_back({&args[a], criterion});
  }
  return true;
}

// The dependence of AVERAGEIF in the analysis modes: the selection of the
// range by the criterion (the whole criterion argument when it stands for
// no single criterion), completed by the average range; else the
// arguments' dimension lists or dependency sets.
bool averageIfAnalysis(ConditionalCall& conditional, std::int32_t count, const Value* args,
                       std::int32_t rows, std::int32_t columns, const Value* criterion) {
  const Value& range = args[0];
  const Value& selector = criterion ? *criterion : args[1];
  if (conditional.analysisOpened(
          analysisSelect(range, rows, columns, selector, true, L"AVERAGEIF"))) {
    if (count == 3 && conditional.call.scratch.kind != kind::linearityNode) analysisGather(args[2]);
    return true;
  }
  const bool counted = range.hasKind(kind::dependencySet) || args[1].hasKind(kind::dependencySet);
  return conditional.analysisOpened(collectArgumentDependencies(count, args) ||
                                    unionDependenciesOfArgs(count, args, counted));
}

// The dependence of AVERAGEIFS in the analysis modes: the criteria ranges
// selected by their criteria, completed by the averaged values; else the
// arguments' dimension lists or dependency sets.
bool averageIfsAnalysis(ConditionalCall& conditional, std::int32_t count, const Value* args,
                        std::int32_t rows, std::int32_t columns,
                        const std::vector<CriteriaPair>& pairs) {
  std::vector<const Value*> ranges, criteria;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    ranges.push_back(pairs[i].range);
    const Value* written = &args[2 + 2 * static_cast<std::int32_t>(i)];
    criteria.push_back(pairs[i].criterion ? pairs[i].criterion : written);
  }
  const auto p = static_cast<std::int32_t>(pairs.size());
  if (conditional.analysisOpened(analysisOverArrays(p, ranges.data(), rows, columns, p,
                                                    criteria.data(), true, L"AVERAGEIFS"))) {
    // The averaged values take part as in AVERAGEIF.
    if (conditional.call.scratch.kind != kind::linearityNode) analysisGather(args[0]);
    return true;
  }
  return conditional.analysisOpened(collectArgumentDependencies(count, args) ||
                                    unionDependenciesOfArgs(count, args, false));
}

// The average of the values' cells at the matching positions.
Value* averageMatches(ConditionalCall& conditional, const Value& values, std::int32_t rows,
                      std::int32_t columns, const std::vector<CriteriaPair>& pairs) {
  FunctionCall& call = conditional.call;
  RunningTotal sum(call.context, Accumulation::sum);
  std::int32_t n = 0;
  const bool scalarValues = values.kind != kind::array;
  conditional.forEachMatch(rows, columns, pairs, [&](std::int32_t i, std::int32_t j) {
    const Value* cell = cellAt(values, i, j);
    if (!cell || !isAveraged(*cell)) return false;
    sum.combine(*cell);
    ++n;
    return !scalarValues;
  });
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
  conditional.call.scratch.setInteger(n);
  return conditional.call.result();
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
  if (count == 3) narrowShape(values, rows, columns);
  bool located = true;
  const Value* criterion = conditional.criterionOf(args[1], located);
  if (averageIfAnalysis(conditional, count, args, rows, columns, criterion)) return call.result();
  return averageMatches(conditional, values, rows, columns, {{&range, criterion}});
}

Value* fnAVERAGEIFS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  ConditionalCall conditional(call);
  if (!conditional.open()) return call.result();
  const std::int32_t p = (count - 1) / 2;
  if (p < 1 || count != 2 * p + 1) return call.error(errorvalue::value);
  const Value& values = args[0];
  std::int32_t rows = rowsOf(values);
  std::int32_t columns = columnsOf(values);
  std::vector<CriteriaPair> pairs;
  if (!criteriaPairs(conditional, count, args, 1, rows, columns, pairs)) return call.result();
  if (averageIfsAnalysis(conditional, count, args, rows, columns, pairs)) return call.result();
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
  return countMatches(conditional, rowsOf(args[0]), columnsOf(args[0]), {{&args[0], criterion}});
}

Value* fnCOUNTIFS(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  ConditionalCall conditional(call);
  if (!conditional.open()) return call.result();
  if (conditional.analysisOpened(openArgumentList(count, args, true, L"COUNTIFS")))
    return call.result();
  if (count < 2 || count % 2 != 0) return call.error(errorvalue::value);
  std::int32_t rows = rowsOf(args[0]);
  std::int32_t columns = columnsOf(args[0]);
  std::vector<CriteriaPair> pairs;
  if (!criteriaPairs(conditional, count, args, 0, rows, columns, pairs)) return call.result();
  return countMatches(conditional, rows, columns, pairs);
}

}  // namespace kelvo
