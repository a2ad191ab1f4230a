/*
 * Finds the pivot table at a cell's location, giving null when the workbook or a valid location is
 * absent.
 */
#include "kelvomod/decision/structured/PivotTableAt.h"

#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

PivotTable* pivotTableAt(Context& context, const Value& cell) {
  if (!context.workbook || !cell.location || !cell.location->isValid()) return nullptr;
  bool known = false;
  // The read below is the fallback, made only when this lookup gives null.
  PivotTable* table = context.workbook->findRangeTable(*cell.location, known);
  return table ? table : context.workbook->readRangeTable(*cell.location);
}

}  // namespace kelvo
