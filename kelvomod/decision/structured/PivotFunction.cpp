#include "kelvomod/decision/structured/IndexedTable.h"
#include "kelvomod/decision/structured/StructuredCall.h"
#include "kelvomod/decision/structured/TableQueryFunctions.h"
#include "kelvomod/functions/frame/ResultArray.h"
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
// name that is no field of the table or a field named twice.
bool markPivotFields(TableQuery& query, const Value& names, std::vector<TableField*>& fields) {
  std::vector<const Value*> cells;
  if (names.kind == kind::text) cells.push_back(&names);
  if (names.kind == kind::array)
    for (std::int32_t j = 0; j < names.array->columns; ++j) cells.push_back(&names.array->at(0, j));
  for (const Value* cell : cells) {
    TableField* field = cell->kind == kind::text ? query.find(cell->text) : nullptr;
    if (!TableQuery::fix(field)) return false;
    fields.push_back(field);
  }
  return true;
}

// The grid: row r, column c the record of the r-th combination of the row
// fields and the c-th of the column fields, or the integer 0.
Value* pivotGrid(StructuredCall& call, Value& table, const TableIndex& index, TableQuery& query,
                 const std::vector<TableField*>& columnFields,
                 const std::vector<TableField*>& rowFields) {
  std::int32_t columns = 0, rows = 0, cells = 0;
  if (!combinationCount(columnFields, columns) || !combinationCount(rowFields, rows) ||
      !combinationCount(query.all(), cells) || static_cast<std::int64_t>(rows) * columns != cells)
    return call.failAtLine(kErrorPivotArguments, errorvalue::value);
  if (!makeResultArray(call, rows, columns)) return call.result();
  const FieldOdometer rowIt(rowFields, query.slot);
  const FieldOdometer columnIt(columnFields, query.slot);
  std::int32_t r = 0;
  do {
    columnIt.reset();
    std::int32_t c = 0;
    do {
      Value& cell = call.scratch.array->at(r, c++);
      if (const Value* v = recordValueAt(table, index, query.slot))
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

  TableQuery query(*index, context->threadIndex());
  std::vector<TableField*> columnFields, rowFields;
  return markPivotFields(query, args[1], columnFields) &&
                 markPivotFields(query, args[2], rowFields) && query.allFixed()
             ? pivotGrid(call, args[0], *index, query, columnFields, rowFields)
             : call.failAtLine(kErrorPivotArguments, errorvalue::value);
}

}  // namespace kelvo
