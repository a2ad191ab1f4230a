#include "kelvomod/decision/structured/IndexedTable.h"
#include "kelvomod/decision/structured/StructuredCall.h"
#include "kelvomod/decision/structured/TableQueryFunctions.h"
#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/model/dimensions/IndexSet.h"
#include "kelvomod/model/dimensions/MultiIndex.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <string>
#include <vector>

namespace kelvo {
namespace {

bool isPivotFieldArgument(const Value& v) {
  return (v.kind == kind::array && v.array) || v.kind == kind::text || v.kind == kind::missing;
}

// The fields an argument names (the texts of an array's first row, one
// text, or none for the missing argument), each marked fixed; false for a
// name that is no field of the index or a field named twice.
bool markPivotFields(Context& context, TableIndex& index, const Value& names, std::int32_t slot,
                     std::vector<IndexSet*>& fields) {
  std::vector<const Value*> cells;
  if (names.kind == kind::text) cells.push_back(&names);
  if (names.kind == kind::array)
    for (std::int32_t j = 0; j < names.array->columns; ++j) cells.push_back(&names.array->at(0, j));
  for (const Value* cell : cells) {
    IndexSet* field = cell->kind == kind::text ? fieldNamed(context, cell->text) : nullptr;
    if (!field || !index.markFixed(field, slot)) return false;
    fields.push_back(field);
  }
  return true;
}

// The grid: row r, column c the record of the r-th combination of the row
// fields and the c-th of the column fields, or the integer 0.
Value* pivotGrid(StructuredCall& call, Value& table, TableIndex& index,
                 const std::vector<IndexSet*>& columnFields,
                 const std::vector<IndexSet*>& rowFields, std::int32_t slot) {
  std::int32_t columns = 0, rows = 0, cells = 0;
  if (!combinationCount(columnFields, columns) || !combinationCount(rowFields, rows) ||
      !combinationCount(index.indexSets, cells) ||
      static_cast<std::int64_t>(rows) * columns != cells)
    return call.failAtLine(kErrorPivotArguments, errorvalue::value);
  if (!makeResultArray(call, rows, columns)) return call.result();
  MultiIndex rowIt, columnIt;
  rowIt.init(rowFields, slot);
  std::int32_t r = 0;
  do {
    columnIt.init(columnFields, slot);
    std::int32_t c = 0;
    do {
      Value& cell = call.scratch.array->at(r, c++);
      if (const Value* v = recordValueAt(table, index, slot))
        cell.assign(*v);
      else
        cell.setInteger(0);
    } while (columnIt.advance());
    ++r;
  } while (rowIt.advance());
  return call.result();
}

}  // namespace

Value* PIVOT(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  StructuredCall call(context);
  if (count < 3 || !isPivotFieldArgument(args[1]) || !isPivotFieldArgument(args[2]))
    return call.failAtLine(kErrorPivotArguments, errorvalue::value);
  TableIndex* index = fieldIndexOf(args[0]);
  if (!index || !context) return call.failAtLine(kErrorInconsistentTable, errorvalue::na);

  const std::int32_t slot = context->threadIndex();
  index->clearMarks(slot);
  std::vector<IndexSet*> columnFields, rowFields;
  Value* out = markPivotFields(*context, *index, args[1], slot, columnFields) &&
                       markPivotFields(*context, *index, args[2], slot, rowFields) &&
                       index->allFixed(slot)
                   ? pivotGrid(call, args[0], *index, columnFields, rowFields, slot)
                   : call.failAtLine(kErrorPivotArguments, errorvalue::value);
  index->clearMarks(slot);
  return out;
}

}  // namespace kelvo
