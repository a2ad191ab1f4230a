/*
 * Carries one database function from its arguments to the cells it works on. open must come first:
 * it builds the criteria table that the record tests read, and in a structure analysis mode it may
 * settle the result itself. After that a column is looked up and selectedCells gathers that
 * column's cells from the matching records. The database and criteria are held by reference, so
 * both must outlive the object.
 */
#include "kelvomod/functions/database/DatabaseCall.h"

#include "kelvomod/functions/frame/ArgumentList.h"
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/runtime/AnalysisLayer.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <cmath>

namespace kelvo {
namespace {

// The structure analysis modes in which the database functions report
// dependencies instead of computing: dependency list, linear coefficients,
// dependency set.
bool analysesDatabaseDependencies(const Context* context) {
  // Without a context, or with a threadCount above 0, the functions compute normally whatever the
  // mode is.
  if (!context || context->threadCount > 0) return false;
  const ValueKind mode = context->evalMode;
  return mode == kind::dimensionList || mode == kind::degreeMap || mode == kind::dependencySet;
}

// The name of the database functions in the analysis diagnostics.
constexpr const wchar_t* kDatabaseAnalysisName = L"DATABASE FUNC";

// Merges a database cell's dependence into the scratch Value s.
void mergeCellDependence(Value& s, const Value& cell) {
  // A cell has one kind, so at most one of these merges runs; a cell of any other kind leaves s as
  // it was.
  if (cell.kind == kind::degreeMap) s.analysisBinary(cell, true, kDatabaseAnalysisName);
  if (cell.kind == kind::dimensionList) s.mergeDependencies(cell);
  if (cell.kind == kind::dependencySet) s.unionDependencies(cell, true);
}

}  // namespace

DatabaseCall::DatabaseCall(FunctionCall& call, const Value& database, const Value& criteria)
    : call(call), database_(database), criteria_(criteria), table_(call.context) {}

bool DatabaseCall::open(const Value& field) {
  // The table is built before the analysis because reportDependence reads the bound columns from
  // it, and relies on both arguments being arrays.
  if (!table_.build(database_, criteria_)) {
    call.error(errorvalue::value);
    return false;
  }
  return !(analysesDatabaseDependencies(call.context) && reportDependence(field));
}

bool DatabaseCall::reportDependence(const Value& field) {
  Value& s = call.scratch;
  // The integer 0 is a neutral start: if the scratch Value has none of the three analysis kinds at
  // the end, nothing was found and the call computes normally.
  s.setInteger(0);
  openArgumentPair(field, criteria_, true, kDatabaseAnalysisName);
  const ValueArray& a = *database_.array;
  for (std::int32_t j = 0; j < table_.criteriaColumns(); ++j) {
    const std::int32_t column = table_.boundColumn(j);
    // In the linear coefficients mode a criteria header may stay unbound, with column -1, and it
    // is skipped here.
    if (column < 0 || column >= a.columns) continue;
    for (std::int32_t r = 0; r < a.rows; ++r) mergeCellDependence(s, a.at(r, column));
  }
  // The whole database joins the dependence found.
  if (s.kind == kind::degreeMap)
    analysisGather(database_);
  else if (s.kind == kind::dimensionList)
    addDependencies(database_);
  else if (s.kind == kind::dependencySet)
    s.unionDependencies(database_, false);
  else
    return false;
  return true;
}

std::int32_t DatabaseCall::fieldColumn(const Value& field) const {
  if (field.kind == kind::text) return findFieldColumn(database_, field);
  if (!isScalarNumberKind(field.kind)) return -1;
  // Column numbers count from 1: 2.9 truncates to 2 and gives index 1, while 0.5 gives -1. The
  // range is tested on the double, so a huge number never reaches the integer cast.
  const double column = std::trunc(field.number) - 1;
  const bool inside = column >= 0 && column < database_.array->columns;
  return inside ? static_cast<std::int32_t>(column) : -1;
}

std::int32_t DatabaseCall::firstCriteriaColumn() const {
  return findFieldColumn(database_, criteria_.array->at(0, 0));
}

std::vector<const Value*> DatabaseCall::selectedCells(std::int32_t column) const {
  std::vector<const Value*> cells;
  const ValueArray& a = *database_.array;
  // Row 0 holds the headers, so records start at row 1.
  for (std::int32_t r = 1; r < a.rows; ++r)
    if (table_.matchesRecord(database_, r)) cells.push_back(&a.at(r, column));
  return cells;
}

}  // namespace kelvo
