#include "kelvomod/functions/lookup/GroupByFunction.h"

#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/functions/logical/AppliedFunction.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/SortKeyOrder.h"
#include "kelvomod/runtime/ComparisonOperators.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/RuntimeOperators.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"
#include "kelvomod/runtime/ValueConversion.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kelvo {
namespace {

// Argument positions.
constexpr std::int32_t kRowFields = 0;
constexpr std::int32_t kValues = 1;
constexpr std::int32_t kFunction = 2;
constexpr std::int32_t kFieldHeaders = 3;
constexpr std::int32_t kTotalDepth = 4;
constexpr std::int32_t kSortOrder = 5;
constexpr std::int32_t kFilter = 6;
constexpr std::int32_t kFieldRelationship = 7;

bool isGroupByArray(const Value& v) { return v.kind == kind::array && v.array; }

bool isAbsent(std::int32_t count, const Value* args, std::int32_t i) {
  return i >= count || args[i].kind == kind::missing;
}

// An optional number argument cut toward zero, or its default.
std::int32_t optionOf(std::int32_t count, const Value* args, std::int32_t i,
                      std::int32_t fallback) {
  return isAbsent(count, args, i) ? fallback : truncateToInt(args[i].number);
}

// The kinds every argument must have; errors are refused as well.
bool argumentKindsFit(std::int32_t count, const Value* args) {
  if (count < 3 || !isGroupByArray(args[kRowFields]) || !isGroupByArray(args[kValues]))
    return false;
  const ValueKind f = args[kFunction].kind;
  if (!isScalarNumberKind(f) && f != kind::text && f != kind::array) return false;
  for (const std::int32_t i : {kFieldHeaders, kTotalDepth, kSortOrder, kFieldRelationship})
    if (i < count && !isScalarNumberKind(args[i].kind)) return false;
  return isAbsent(count, args, kFilter) || isGroupByArray(args[kFilter]);
}

// The options past the argument check.
struct GroupByOptions {
  std::int32_t keyColumns = 0;  // C
  std::int32_t totalDepth = 1;
  std::int32_t sortOrder = 1;
  bool headerRow = false;    // the first row is a header, kept out of the groups
  bool showHeaders = false;  // the result starts with a header row
  bool generatedHeaders = false;
};

// The header decision of field_headers: absent, automatic (a text among the
// first row of values); 1 and 3 a header row, 2 and 3 a header shown.
void decideHeaders(std::int32_t count, const Value* args, GroupByOptions& options) {
  if (isAbsent(count, args, kFieldHeaders)) {
    const ValueArray& values = *args[kValues].array;
    for (std::int32_t j = 0; j < values.columns; ++j)
      options.headerRow = options.headerRow || values.at(0, j).kind == kind::text;
    return;
  }
  const std::int32_t code = truncateToInt(args[kFieldHeaders].number);
  options.headerRow = code == 1 || code == 3;
  options.showHeaders = code == 2 || code == 3;
  options.generatedHeaders = code == 2;
}

// The unsupported options: error 320 with the option's name, located at the
// calling formula. False when one was met.
bool optionsSupported(FunctionCall& call, std::int32_t count, const Value* args,
                      const GroupByOptions& options) {
  const wchar_t* detail = nullptr;
  if (args[kFunction].kind == kind::array)
    detail = L"GROUPBY(function)";
  else if (std::abs(options.totalDepth) != 1)
    detail = L"GROUPBY(total_depth)";
  else if (options.keyColumns >= 2 && options.sortOrder != 1)
    detail = L"GROUPBY(sort_order)";
  else if (!isAbsent(count, args, kFieldRelationship))
    detail = L"GROUPBY(field_relationship)";
  if (!detail) return true;
  if (call.context) call.context->setErrorForSymbol(kErrorPartiallySupported, detail, call.current);
  return false;
}

// The data rows that the filter keeps (all without a filter), in order;
// false when the filter does not fit.
bool keptDataRows(std::int32_t count, const Value* args, const GroupByOptions& options,
                  std::vector<std::int32_t>& kept) {
  const std::int32_t rows = args[kRowFields].array->rows;
  const std::int32_t first = options.headerRow ? 1 : 0;
  if (isAbsent(count, args, kFilter)) {
    for (std::int32_t r = first; r < rows; ++r) kept.push_back(r);
    return true;
  }
  const ValueArray& filter = *args[kFilter].array;
  // A filter one row shorter than the table leaves out the header row.
  const std::int32_t offset = filter.rows == rows ? 0 : 1;
  if (filter.columns != 1 ||
      (filter.rows != rows && !(options.headerRow && filter.rows == rows - 1)))
    return false;
  for (std::int32_t i = 0; i < filter.rows; ++i)
    if (filter.at(i, 0).kind != kind::boolean) return false;
  for (std::int32_t r = first; r < rows; ++r)
    if (filter.at(r - offset, 0).number != 0) kept.push_back(r);
  return true;
}

// Whether two data rows have keys that compare equal column by column.
bool sameKeys(const ValueArray& keys, std::int32_t a, std::int32_t b) {
  for (std::int32_t j = 0; j < keys.columns; ++j) {
    const Value& equal = compareEqual(keys.at(a, j), keys.at(b, j));
    if (equal.kind != kind::boolean || equal.number == 0) return false;
  }
  return true;
}

// The groups of equal keys in order of first appearance: the data rows of
// each, in order.
std::vector<std::vector<std::int32_t>> groupRows(const ValueArray& keys,
                                                 const std::vector<std::int32_t>& rows) {
  std::vector<std::vector<std::int32_t>> groups;
  std::vector<bool> assigned(rows.size(), false);
  for (std::size_t s = 0; s < rows.size(); ++s) {
    if (assigned[s]) continue;
    std::vector<std::int32_t>& group = groups.emplace_back(1, rows[s]);
    for (std::size_t t = s + 1; t < rows.size(); ++t)
      if (!assigned[t] && sameKeys(keys, rows[s], rows[t])) {
        assigned[t] = true;
        group.push_back(rows[t]);
      }
  }
  return groups;
}

// The function over values column v of the given data rows, handed over as
// one n-by-1 array, into out. False when the array cannot be had.
bool aggregateColumn(FunctionCall& call, const AppliedFunction& function, const ValueArray& values,
                     std::int32_t v, const std::vector<std::int32_t>& rows, Value& out) {
  CallArguments column(call.context, 1);
  if (!makeResultArray(call, column[0], static_cast<std::int64_t>(rows.size()), 1)) return false;
  for (std::size_t i = 0; i < rows.size(); ++i)
    column[0].array->at(static_cast<std::int32_t>(i), 0).assign(values.at(rows[i], v));
  function.apply(1, column.data(), out);
  return true;
}

// The header texts: generated ("Row Field 1", ..., "Value 1", ...) or the
// first rows of row_fields and values as texts.
std::vector<std::wstring> headerTexts(const ValueArray& keys, const ValueArray& values,
                                      bool generated) {
  std::vector<std::wstring> texts;
  for (std::int32_t j = 0; j < keys.columns; ++j)
    texts.push_back(generated ? L"Row Field " + std::to_wstring(j + 1)
                              : worksheetText(keys.at(0, j)));
  for (std::int32_t j = 0; j < values.columns; ++j)
    texts.push_back(generated ? L"Value " + std::to_wstring(j + 1)
                              : worksheetText(values.at(0, j)));
  return texts;
}

// The order of the groups: by their keys, column by column (sort_order
// ±1), or by result column |sort_order|, in the order of SortKeyOrder.h,
// ascending, or descending for a negative sort_order; equal keys keep
// their order of first appearance.
std::vector<std::size_t> sortedGroups(const ValueArray& keys,
                                      const std::vector<std::vector<std::int32_t>>& groups,
                                      const std::vector<Value>& entries, std::int32_t valueColumns,
                                      std::int32_t sortOrder) {
  const std::int32_t column = std::abs(sortOrder);
  const bool ascending = sortOrder > 0;
  const auto before = [&](std::size_t a, std::size_t b) {
    if (column != 1) {
      const std::size_t at = static_cast<std::size_t>(column - 2);
      return sortsBefore(entries[a * static_cast<std::size_t>(valueColumns) + at],
                         entries[b * static_cast<std::size_t>(valueColumns) + at], ascending);
    }
    for (std::int32_t j = 0; j < keys.columns; ++j) {
      const Value& x = keys.at(groups[a].front(), j);
      const Value& y = keys.at(groups[b].front(), j);
      if (sortsBefore(x, y, ascending)) return true;
      if (sortsBefore(y, x, ascending)) return false;
    }
    return false;
  };
  std::vector<std::size_t> order(groups.size());
  for (std::size_t g = 0; g < order.size(); ++g) order[g] = g;
  std::stable_sort(order.begin(), order.end(), before);
  return order;
}

// The groups with their entries (entries[g * V + c], the function over the
// group's rows of values column c) and the totals (totals[c], the function
// over all kept rows of column c).
struct GroupResults {
  std::vector<std::vector<std::int32_t>> groups;
  std::vector<Value> entries;
  std::vector<Value> totals;
};

// Fills the entries and totals; false when an argument array cannot be had
// (the call's result is set).
bool aggregateGroups(FunctionCall& call, const AppliedFunction& function, const ValueArray& values,
                     const std::vector<std::int32_t>& rows, GroupResults& results) {
  const auto v = static_cast<std::size_t>(values.columns);
  results.entries = std::vector<Value>(results.groups.size() * v);
  results.totals = std::vector<Value>(v);
  for (std::size_t c = 0; c < v; ++c) {
    const auto column = static_cast<std::int32_t>(c);
    for (std::size_t g = 0; g < results.groups.size(); ++g) {
      Value& entry = results.entries[g * v + c];
      entry.setContext(call.context);
      if (!aggregateColumn(call, function, values, column, results.groups[g], entry)) return false;
    }
    results.totals[c].setContext(call.context);
    if (!aggregateColumn(call, function, values, column, rows, results.totals[c])) return false;
  }
  return true;
}

// The result: the header row when shown, the total row ("Total", then the
// totals) first or last, the groups in sorted order (their first row's keys,
// then their entries, divided by the column's total for PERCENTOF).
Value* groupTableResult(FunctionCall& call, const ValueArray& keys, const ValueArray& values,
                        const GroupByOptions& options, const GroupResults& results,
                        bool percentOf) {
  const std::vector<std::size_t> order =
      sortedGroups(keys, results.groups, results.entries, values.columns, options.sortOrder);
  const auto v = static_cast<std::size_t>(values.columns);
  Value table(call.context);
  const std::int64_t rows =
      (options.showHeaders ? 1 : 0) + static_cast<std::int64_t>(results.groups.size()) + 1;
  if (!makeResultArray(call, table, rows, std::int64_t{keys.columns} + values.columns))
    return call.result();
  ValueArray& out = *table.array;
  std::int32_t r = 0;
  if (options.showHeaders) {
    const std::vector<std::wstring> texts = headerTexts(keys, values, options.generatedHeaders);
    for (std::size_t j = 0; j < texts.size(); ++j)
      out.at(r, static_cast<std::int32_t>(j)).setString(texts[j]);
    ++r;
  }
  const auto totalRow = [&](std::int32_t at) {
    out.at(at, 0).setString(L"Total");
    for (std::size_t c = 0; c < v; ++c)
      out.at(at, keys.columns + static_cast<std::int32_t>(c)).assign(results.totals[c]);
  };
  if (options.totalDepth < 0) totalRow(r++);
  for (const std::size_t g : order) {
    for (std::int32_t j = 0; j < keys.columns; ++j)
      out.at(r, j).assign(keys.at(results.groups[g].front(), j));
    for (std::size_t c = 0; c < v; ++c) {
      const Value& entry = results.entries[g * v + c];
      out.at(r, keys.columns + static_cast<std::int32_t>(c))
          .assign(percentOf ? divide(entry, results.totals[c]) : entry);
    }
    ++r;
  }
  if (options.totalDepth > 0) totalRow(r);
  return call.copyOf(table);
}

}  // namespace

Value* fnGROUPBY(Value* /*result*/, std::int32_t count, Value* args, Context* ctx) {
  FunctionCall call(ctx);
  if (!argumentKindsFit(count, args)) return call.error(errorvalue::value);
  const ValueArray& keys = *args[kRowFields].array;
  const ValueArray& values = *args[kValues].array;
  GroupByOptions options;
  options.keyColumns = keys.columns;
  options.totalDepth = optionOf(count, args, kTotalDepth, 1);
  options.sortOrder = optionOf(count, args, kSortOrder, 1);
  const std::int64_t width = std::int64_t{keys.columns} + values.columns;
  if (values.rows != keys.rows || options.totalDepth == 0 ||
      std::abs(std::int64_t{options.totalDepth}) > keys.columns || options.sortOrder == 0 ||
      std::abs(std::int64_t{options.sortOrder}) > width)
    return call.error(errorvalue::value);
  if (!optionsSupported(call, count, args, options)) return call.error(errorvalue::value);
  decideHeaders(count, args, options);

  AppliedFunction function(ctx);
  const Value& f = args[kFunction];
  if (isScalarNumberKind(f.kind) && f.number >= 1) {
    if (const ErrorValueCode refusal = function.useLambda(f.number)) return call.error(refusal);
  } else {
    function.useName(f.kind == kind::text ? f.text : std::wstring());
  }
  std::vector<std::int32_t> rows;
  if (!keptDataRows(count, args, options, rows) || rows.empty())
    return call.error(errorvalue::value);

  GroupResults results;
  results.groups = groupRows(keys, rows);
  if (!aggregateGroups(call, function, values, rows, results)) return call.result();
  return groupTableResult(call, keys, values, options, results, function.isName(L"PERCENTOF"));
}

}  // namespace kelvo
