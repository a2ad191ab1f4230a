// FORMULATEXT: the formula texts of referenced cells, from the host
// workbook.
#include "kelvomod/functions/frame/FunctionCall.h"
#include "kelvomod/functions/frame/ResultArray.h"
#include "kelvomod/functions/lookup/LookupArguments.h"
#include "kelvomod/functions/lookup/ReferenceFunctions.h"
#include "kelvomod/model/workbook/CWorkbookModel.h"
#include "kelvomod/runtime/CWorkbookLink.h"
#include "kelvomod/runtime/CellLocation.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <string>

namespace kelvo {
namespace {

// The formula text of the cell (row, column) of the reference's sheet into
// entry; #N/A when the workbook gives no text or the text is no formula.
void formulaTextOfCell(Context* ctx, const CellLocation& reference, std::int32_t row,
                       std::int32_t column, Value& entry) {
  CellLocation cell;
  cell.assignCell(reference);
  cell.row = cell.lastRow = row;
  cell.column = cell.lastColumn = static_cast<std::int16_t>(column);
  std::wstring text;
  if (ctx && ctx->workbook && ctx->workbook->cellFormulaText(cell, text) &&
      CWorkbookModel::isFormulaText(text, nullptr))
    entry.setString(text);
  else
    entry.setError(errorvalue::na);
}

}  // namespace

Value* fnFORMULATEXT(Value* /*result*/, Value* reference) {
  FunctionCall call(*reference);
  const CellLocation* at = reference->location.get();
  if (!at) return call.error(errorvalue::value);
  const std::int32_t rows = at->lastRow - at->row + 1;
  const std::int32_t columns = at->lastColumn - at->column + 1;
  if ((rows <= 1 && columns <= 1) || !evaluatesAsArrayFormula(call)) {
    formulaTextOfCell(call.context, *at, at->row, at->column, call.scratch);
    return call.result();
  }
  Value texts(call.context);
  if (!makeResultArray(call, texts, rows, columns)) return call.result();
  for (std::int32_t i = 0; i < rows; ++i)
    for (std::int32_t j = 0; j < columns; ++j)
      formulaTextOfCell(call.context, *at, at->row + i, at->column + j, texts.array->at(i, j));
  return call.copyOf(texts);
}

}  // namespace kelvo
