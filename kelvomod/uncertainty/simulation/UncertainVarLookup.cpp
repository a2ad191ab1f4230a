/*
 * Turns an argument into a registry index, by name for a text and by defining cell otherwise.
 */
#include "kelvomod/uncertainty/simulation/UncertainVarLookup.h"

#include "kelvomod/model/variables/CModel.h"
#include "kelvomod/model/variables/UncertainVarTable.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"

namespace kelvo {

std::int32_t uncertainVarIndexOf(const Context* context, const Value& value) {
  if (!context || !context->model) return 0;
  const UncertainVarTable& table = context->model->registry();
  if (value.kind == kind::text) return table.indexOfName(value.text);
  const CellLocation* cell = value.location.get();
  // Sheet, row and column count from 1, and the range must start and end in the same cell: a range
  // over rows 2 to 3 gives 0.
  const bool oneCell = cell && cell->sheet > 0 && cell->row > 0 && cell->column > 0 &&
                       cell->lastRow == cell->row && cell->lastColumn == cell->column;
  return oneCell ? table.indexOfCell(cell->sheet, cell->row, cell->column, cell->book) : 0;
}

}  // namespace kelvo
