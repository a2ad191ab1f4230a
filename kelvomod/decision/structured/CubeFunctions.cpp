/*
 * Reads cubes from three sources, a block of cells, the data of a pivot table and a table of
 * records, at the current positions of their dimensions. The functions for these sources resolve
 * the dimensions, register them for setup, and then answer by evaluation mode with a list of
 * structural dimensions, a dimensioned array or one value. Where dimensionedCube returns null,
 * control falls through to the one value. The cube statistics in the dimension set are shared by
 * the calls and gather what they notice on the way.
 */
#include "kelvomod/decision/structured/CubeFunctions.h"

#include "kelvomod/decision/structured/CubeDescription.h"
#include "kelvomod/decision/structured/PivotTableAt.h"
#include "kelvomod/decision/structured/StructuredCall.h"
#include "kelvomod/derivatives/DimArrayValue.h"
#include "kelvomod/model/dimensions/Dimension.h"
#include "kelvomod/model/dimensions/DimensionSet.h"
#include "kelvomod/model/dimensions/TableIndex.h"
#include "kelvomod/model/dimensions/TableIndexRegistry.h"
#include "kelvomod/model/workbook/PivotTable.h"
#include "kelvomod/runtime/Context.h"
#include "kelvomod/runtime/DimensionListValue.h"
#include "kelvomod/runtime/FormulaEntry.h"
#include "kelvomod/runtime/FormulaTable.h"
#include "kelvomod/runtime/Value.h"
#include "kelvomod/runtime/ValueArray.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace kelvo {
namespace {

bool isCubeArray(const Value& v) {
  return v.kind == kind::array && v.array && v.array->hasStorage();
}

// Adds the dimension; false when the list has it already.
bool addCubeDimension(DimensionList& dims, Dimension* d) {
  // Compares pointers, so two arguments that lead to the same dimension count as duplicates
  // however they are written.
  if (std::find(dims.dimensions.begin(), dims.dimensions.end(), d) != dims.dimensions.end())
    return false;
  dims.dimensions.push_back(d);
  return true;
}

// The product of the dimensions' element counts, in 64 bits.
std::int64_t cubeCellCount(const DimensionList& dims) {
  std::int64_t product = 1;
  for (const Dimension* d : dims.dimensions)
    product = std::min<std::int64_t>(product * d->count, 1LL << 40);
  return product;
}

// Mode 18's check of a cube's cells: a cell that spans dimensions already
// is a cube over a cube (error 111, #N/A); a computed cell that spans none
// takes the constant-data marks off the current formula and the table.
bool cellsSpanNoDimension(StructuredCall& call, const ValueArray& cells) {
  // On false the error is already in the call's scratch Value, so the callers just return
  // call.result().
  for (std::int32_t r = 0; r < cells.rows; ++r)
    for (std::int32_t c = 0; c < cells.columns; ++c) {
      const Value& cell = cells.at(r, c);
      // Other kinds are plain data and say nothing about dimensions. In this mode a computed cell
      // shows itself by being a dimension list, even an empty one.
      if (cell.kind != kind::dimensionList || !cell.payload) continue;
      if (!static_cast<const DimensionListValue&>(*cell.payload).dimensions.empty()) {
        call.failAt(kErrorCubeOverCube, errorvalue::na);
        return false;
      }
      Context& context = *call.context;
      if (FormulaEntry* entry = currentFormulaEntry(context))
        entry->flags &= ~entryflag::constantData;
      if (context.formulaTable) context.formulaTable->constantCubeData = 0;
    }
  return true;
}

// The sparseness check, once per run while the statistics are on: more
// than a third of the cube's cells empty makes the cube sparse.
void checkSparseness(CubeStatistics& statistics, const ValueArray& cells) {
  // The flag set at the end keeps later reads from scanning the whole block again.
  if (!statistics.enabled || statistics.sparsenessChecked) return;
  std::int64_t empty = 0;
  for (std::int32_t r = 0; r < cells.rows; ++r)
    for (std::int32_t c = 0; c < cells.columns; ++c)
      if (cells.at(r, c).kind == kind::empty) ++empty;
  // The third is an integer division: of 10 cells, 10 / 3 = 3, so 4 empty cells make the cube
  // sparse and 3 do not. The cast keeps the cell count in 64 bits.
  if (empty > static_cast<std::int64_t>(cells.rows) * cells.columns / 3) statistics.sparseCube = 1;
  statistics.sparsenessChecked = 1;
}

// Notes, while the statistics are on, that a read found no value.
void noteEmptyRead(CubeStatistics& statistics) {
  if (statistics.enabled) statistics.emptyCellRead = 1;
}

// The element of a cube array at the dimensions' current position.
const Value* cubeCellAt(const ValueArray& cells, const DimensionList& dims, std::int32_t slot) {
  std::int32_t row = 0, column = 0;
  dims.cellOf(cells.columns, row, column, slot);
  // A position outside the block gives null, and each caller decides what stands for it: NaN in an
  // array, #N/A for a single value.
  if (row < 0 || row >= cells.rows || column < 0 || column >= cells.columns) return nullptr;
  return &cells.at(row, column);
}

// The element value i of a numeric dimension: lower + i (upper - lower) /
// (n - 1); the lower bound for one element.
double numericElementValue(const Dimension& d, std::int32_t i) {
  // Positions count from 0 here: bounds 0 and 1 with 5 elements give 0.25 at i = 1 and the upper
  // bound at i = 4.
  return d.count > 1 ? d.low + i * (d.high - d.low) / (d.count - 1) : d.low;
}

// A new index of the records in the context's registry; null when the
// records cannot be indexed. Building steps the dimensions through the
// records; they are put back at their current positions.
TableIndex* buildRecordIndex(Context& context, const DimensionList& dims, const ValueArray& records,
                             const Value& firstValue) {
  // The registry is made on first use, so contexts without record cubes carry none.
  if (!context.tableIndexes) context.tableIndexes = std::make_unique<TableIndexRegistry>();
  TableIndex* index = context.tableIndexes->create(nullptr);
  std::vector<std::int32_t> positions;
  for (const Dimension* d : dims.dimensions) positions.push_back(d->currentIndex(-1));
  const bool built =
      index &&
      index->buildFromRecords(&context, dims.dimensions, records,
                              firstValue.kind == kind::text ? firstValue.text.c_str() : nullptr);
  // Done whether or not the build succeeded, since a failed build may also have moved the
  // dimensions.
  for (std::size_t i = 0; i < positions.size(); ++i) dims.dimensions[i]->putIndex(positions[i], -1);
  return built ? index : nullptr;
}

Value* cubeOfOneDimension(StructuredCall& call, const Value& name) {
  Context& context = *call.context;
  Dimension* d = name.kind == kind::text ? context.dimensions->find(name.text.c_str()) : nullptr;
  if (!d) return call.error(errorvalue::na);
  // The value is computed from the bounds, which makes no sense for named elements or without a
  // finite lower bound.
  if (!d->elementNames.empty() || !std::isfinite(d->low)) return call.error(errorvalue::value);
  DimensionList dims;
  dims.dimensions.push_back(d);
  registerCubeDimensions(call, dims);
  const std::int32_t slot = call.slot();
  const std::int32_t mode = call.evalMode();
  if (mode == kind::dimensionList) {
    DimensionList structural;
    if (d->kind == dimensionkind::structural) structural.dimensions.push_back(d);
    return structuralDimensionList(call, structural);
  }
  const bool structuralOn = context.structuralDimensionsActive;
  // The array is wanted only when the dimension's kind fits the evaluation under way: structural
  // with structural evaluation on, or free parametric with it off. Otherwise the value at the
  // current position is returned.
  if (mode == kind::dimArray &&
      ((d->kind == dimensionkind::structural && structuralOn) ||
       (d->kind == dimensionkind::parametric && !d->isFixed(slot) && !structuralOn))) {
    const auto current = [&] { return numericElementValue(*d, d->currentIndex(slot)); };
    return dimensionedCube(call, dims, current, nullptr);
  }
  return call.number(numericElementValue(*d, d->currentIndex(slot)));
}

}  // namespace

Value* QorCube(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  StructuredCall call(context);
  if (!context) return call.error(errorvalue::na);
  // A single text is the name of a numeric dimension, whose own values form the cube; other calls
  // need a block of cells followed by dimension names.
  if (count == 1 && args[0].kind == kind::text) return cubeOfOneDimension(call, args[0]);
  if (count < 2 || !isCubeArray(args[0])) return call.error(errorvalue::na);

  DimensionList dims;
  for (std::int32_t i = 1; i < count; ++i) {
    Dimension* d =
        args[i].kind == kind::text ? context->dimensions->find(args[i].text.c_str()) : nullptr;
    // An argument that names no dimension is passed over rather than refused. The cell count then
    // lacks its factor, which the shape check below can catch.
    if (d && !addCubeDimension(dims, d))
      return call.failAt(kErrorDuplicateDimension, errorvalue::na);
  }
  if (dims.dimensions.empty()) return call.error(errorvalue::na);
  const ValueArray& cells = *args[0].array;
  // Only the number of cells is compared: dimensions of 2, 3 and 4 elements need 24 cells, be they
  // 6 by 4 or 24 by 1.
  if (static_cast<std::int64_t>(cells.rows) * cells.columns != cubeCellCount(dims))
    return call.failAt(kErrorCubeShape, errorvalue::na);
  // Placed after the checks so that a cube refused for its names or shape leaves no dependence
  // behind.
  registerCubeDimensions(call, dims);
  CubeStatistics& statistics = context->dimensions->cubeStatistics;
  checkSparseness(statistics, cells);

  const std::int32_t slot = call.slot();
  const std::int32_t mode = call.evalMode();
  if (mode == kind::dimensionList)
    return cellsSpanNoDimension(call, cells) ? structuralDimensionList(call, dims) : call.result();
  if (mode == kind::dimArray) {
    const auto current = [&] {
      const Value* cell = cubeCellAt(cells, dims, slot);
      return cell ? cubeNumberOf(*cell, slot) : std::nan("");
    };
    // Appends row by row, the order in which dimensionedCube hands the values on as array data.
    const std::function<bool(std::vector<double>&)> all = [&](std::vector<double>& values) {
      for (std::int32_t r = 0; r < cells.rows; ++r)
        for (std::int32_t c = 0; c < cells.columns; ++c)
          values.push_back(cubeNumberOf(cells.at(r, c), slot));
      return true;
    };
    if (Value* v = dimensionedCube(call, dims, current, &all)) return v;
  }
  const Value* cell = cubeCellAt(cells, dims, slot);
  if (!cell) return call.error(errorvalue::na);
  // The empty cell is noted for the statistics and still returned as it is.
  if (cell->kind == kind::empty) noteEmptyRead(statistics);
  return call.copyOf(*cell);
}

Value* QorPivotCube(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  StructuredCall call(context);
  if (!context || count < 1) return call.error(errorvalue::na);
  const PivotTable* pivot = pivotTableAt(*context, args[0]);
  if (!pivot) {
    // The error is placed at the first argument, the cell expected to lie in a pivot table, rather
    // than at the function.
    context->setErrorAt(kErrorPivotTableUse, nullptr, args[0].location.get());
    return call.error(errorvalue::na);
  }
  DimensionList dims;
  std::vector<const std::wstring*> fields;
  // The data are held row by row, the innermost (last) field varying
  // fastest: the column fields come first, from the last to the first, then
  // the row fields.
  for (std::int32_t i = pivot->colCount(); i >= 1; --i) fields.push_back(pivot->colName(i));
  // With column fields C1 and C2 and row fields R1 and R2, the list becomes C2, C1, R2, R1.
  for (std::int32_t i = pivot->rowCount(); i >= 1; --i) fields.push_back(pivot->rowName(i));
  for (const std::wstring* field : fields) {
    Dimension* d = context->dimensions->find(field->c_str());
    // Unlike QorCube, a field without a dimension ends the call, as the data could not be
    // addressed without it.
    if (!d) return call.failAt(kErrorPivotDimensionUndefined, errorvalue::na);
    dims.dimensions.push_back(d);
  }
  if (dims.dimensions.empty() || pivot->data.empty() || pivot->dataColumns < 1)
    return call.error(errorvalue::na);

  // Setup needs the dependences, not the value, so the first data number serves as the result; the
  // check above ensures that there is one. This return comes before the mode tests, so they are
  // not reached in setup without trials.
  if (call.inSetup() && call.trialCount() == 0) {
    registerCubeDimensions(call, dims);
    return call.number(pivot->data[0]);
  }
  const std::int32_t slot = call.slot();
  const auto dataAt = [&]() {
    std::int32_t row = 0, column = 0;
    dims.cellOf(pivot->dataColumns, row, column, slot);
    // Turns the cell position back into a place in the flat data: with 4 data columns, row 2 and
    // column 1 give 2 * 4 + 1 = 9. The product is formed in 64 bits, and a place outside the data
    // reads as NaN.
    const std::int64_t at = static_cast<std::int64_t>(row) * pivot->dataColumns + column;
    return at >= 0 && at < static_cast<std::int64_t>(pivot->data.size())
               ? pivot->data[static_cast<std::size_t>(at)]
               : std::nan("");
  };
  const std::int32_t mode = call.evalMode();
  if (mode == kind::dimensionList) return structuralDimensionList(call, dims);
  if (mode == kind::dimArray) {
    const std::function<bool(std::vector<double>&)> all = [&](std::vector<double>& values) {
      values = pivot->data;
      return true;
    };
    if (Value* v = dimensionedCube(call, dims, dataAt, &all)) return v;
  }
  return call.number(dataAt());
}

Value* QorTableCube(Value* /*result*/, Value* records, Value* values, Context* context) {
  StructuredCall call(context);
  // Records and values must run side by side, one value per record row, because a row found in the
  // records is used directly as the row in the values.
  if (!context || !isCubeArray(*records) || !isCubeArray(*values) || values->array->columns != 1 ||
      values->array->rows != records->array->rows)
    return call.error(errorvalue::ref);
  ValueArray& table = *records->array;
  const ValueArray& cells = *values->array;
  DimensionList dims;
  // Row 0 of the records holds the dimension names, one per column.
  for (std::int32_t j = 0; j < table.columns; ++j) {
    const Value& head = table.at(0, j);
    Dimension* d = head.kind == kind::text ? context->dimensions->find(head.text.c_str()) : nullptr;
    if (d && !addCubeDimension(dims, d))
      return call.failAt(kErrorDuplicateDimension, errorvalue::na);
  }
  // A heading that names no dimension was skipped above, so a list shorter than the column count
  // reveals it.
  if (static_cast<std::int32_t>(dims.dimensions.size()) != table.columns)
    return call.failAt(kErrorCubeShape, errorvalue::na);
  registerCubeDimensions(call, dims);

  const std::int32_t mode = call.evalMode();
  // Answered before the index is looked at, since the list of dimensions needs no record lookup.
  if (mode == kind::dimensionList)
    return cellsSpanNoDimension(call, cells) ? structuralDimensionList(call, dims) : call.result();
  // Building goes through the records, so the index is kept with the array, and later evaluations
  // over the same array reuse it.
  if (!table.tableCube) {
    TableIndex* index = buildRecordIndex(*context, dims, table, cells.at(0, 0));
    if (!index) return call.failAt(kErrorTableCubeRecords, errorvalue::na);
    table.tableCube = index;
  }
  const TableIndex& index = *table.tableCube;
  CubeStatistics& statistics = context->dimensions->cubeStatistics;
  if (statistics.enabled) statistics.tableCubeUsed = 1;
  const std::int32_t slot = call.slot();
  if (mode == kind::dimArray) {
    const auto current = [&] {
      // Row 0 is the heading, so a valid record row is above 0. A combination without a record
      // contributes 0, where QorCube gives NaN for a cell it cannot reach.
      const std::int32_t row = index.rowOf(slot);
      return row > 0 && row < cells.rows ? cubeNumberOf(cells.at(row, 0), slot) : 0.0;
    };
    if (Value* v = dimensionedCube(call, dims, current, nullptr)) return v;
  }
  const std::int32_t row = index.rowOf(slot);
  // Same rule as in the array: a missing record reads as 0, here noted in the statistics as an
  // empty read.
  if (row <= 0 || row >= cells.rows) {
    noteEmptyRead(statistics);
    call.scratch.setInteger(0);
    return call.result();
  }
  return call.copyOf(cells.at(row, 0));
}

Value* QorCubeOutput(Value* /*result*/, std::int32_t count, Value* args, Context* context) {
  StructuredCall call(context);
  // Passes its first argument through unchanged; further arguments are ignored, and a call without
  // arguments gives 0.
  if (count > 0) return call.copyOf(args[0]);
  call.scratch.setInteger(0);
  return call.result();
}

}  // namespace kelvo
