/*
 * Builds the row labels of result tables, column by column, for blocks of rows that repeat once
 * per executed run. Both frame functions work out the row count, append the run column and then
 * the finer ones, and keep a names list in step with the columns for setNames at the end. Value
 * columns added afterwards must follow the same row order. Integer and statistic columns take
 * their storage from largeBlock, since they can be long.
 */
#include "dagkelvo/results/IndexFrames.h"

#include "dagkelvo/results/LargeBlock.h"

#include <numeric>

namespace DAG::Kelvo {
namespace {

// Clamps a negative count to zero, so that it cannot turn into a huge row number when converted.
std::size_t count(std::int32_t value) { return value > 0 ? static_cast<std::size_t>(value) : 0; }

// The run number of each row: the current run's when one run was executed,
// else the block's.
Vexaro::IntVector runColumn(const IndexShape& shape, std::size_t blockRows) {
  // With blockRows 2, three executed runs give 1 1 2 2 3 3; a single executed run with current 2
  // gives 3 3.
  std::vector<std::int32_t> values = largeBlock<std::int32_t>(blockRows * count(shape.executed));
  for (std::int32_t e = 0; e < shape.executed; ++e)
    values.insert(values.end(), blockRows, shape.executed == 1 ? shape.current + 1 : e + 1);
  return Vexaro::IntVector(std::move(values));
}

// One text column per dimension: the element names of row r's cell, where
// the cells repeat every `size` rows.
std::vector<Vexaro::StringVector> dimensionColumns(const IndexShape& shape, std::size_t rows) {
  const std::size_t size = count(shape.size);
  std::vector<Vexaro::StringVector> columns(shape.dimensions.size(),
                                            Vexaro::StringVector(rows));
  // Each cell's names are worked out once and then written at stride size: with size 4 and 12
  // rows, cell 1 fills rows 1, 5 and 9. A size of 0 skips the loop, so the stride is never 0.
  for (std::size_t k = 0; k < size && k < rows; ++k) {
    const std::vector<std::wstring> names =
        dimensionElementNames(shape, static_cast<std::int64_t>(k));
    for (std::size_t d = 0; d < columns.size(); ++d)
      for (std::size_t r = k; r < rows; r += size) columns[d][r] = names[d];
  }
  return columns;
}

void appendDimensions(Vexaro::DataFrame& table, Vexaro::StringVector& names,
                      const IndexShape& shape, std::size_t rows) {
  std::vector<Vexaro::StringVector> columns = dimensionColumns(shape, rows);
  for (std::size_t d = 0; d < columns.size(); ++d) {
    table.append(Vexaro::DataFrameColumn(shape.dimensions[d].name, std::move(columns[d])));
    names.push_back(shape.dimensions[d].name);
  }
}

void setNames(Vexaro::DataFrame& table, const Vexaro::StringVector& names,
              const Vexaro::StringVector& index) {
  table.setColNames(names);
  table.setIndexedColNames(index);
}

}  // namespace

std::vector<std::wstring> dimensionElementNames(const IndexShape& shape, std::int64_t cell) {
  std::vector<std::wstring> names(shape.dimensions.size());
  // Peels off the last dimension first: for extents 2 and 3, cell 4 gives 4 % 3 = 1 in the last,
  // then 4 / 3 = 1 in the first, so both get their second element.
  for (std::size_t d = shape.dimensions.size(); d-- > 0;) {
    const auto& elements = shape.dimensions[d].elements;
    // A dimension without elements keeps a blank name; going on would divide by zero.
    if (elements.empty()) continue;
    const auto extent = static_cast<std::int64_t>(elements.size());
    names[d] = elements[static_cast<std::size_t>(cell % extent)];
    cell /= extent;
  }
  return names;
}

Vexaro::DataFrame optimizationIndexFrame(const IndexShape& shape) {
  Vexaro::DataFrame table;
  Vexaro::StringVector names;
  const std::size_t size = count(shape.size);
  // Tests runs, not executed: a problem with several runs keeps the column even when just one was
  // executed.
  if (shape.runs > 1) {
    table.append(Vexaro::DataFrameColumn(L"optimizationIndex", runColumn(shape, size)));
    names.push_back(L"optimizationIndex");
  }
  appendDimensions(table, names, shape, size * count(shape.executed));
  // The run column stays out of the index columns here, unlike in simulationIndexFrame.
  Vexaro::StringVector index;
  for (const auto& dimension : shape.dimensions) index.push_back(dimension.name);
  setNames(table, names, index);
  return table;
}

Vexaro::DataFrame simulationIndexFrame(const IndexShape& shape, IndexFrameKind kind,
                                       std::int32_t valuesPerCell) {
  Vexaro::DataFrame table;
  Vexaro::StringVector names;
  const std::size_t size = count(shape.size);
  const std::size_t values = count(valuesPerCell);
  const std::size_t block = size * values;
  const std::size_t rows = block * count(shape.executed);
  if (shape.runs > 1) {
    table.append(Vexaro::DataFrameColumn(L"simulationIndex", runColumn(shape, block)));
    names.push_back(L"simulationIndex");
  }
  const bool numbered = kind == IndexFrameKind_Trials || kind == IndexFrameKind_Percentiles;
  if (numbered && rows > 0) {
    // Written in one pass, block by block: each value number for every cell.
    std::vector<std::int32_t> numbers = largeBlock<std::int32_t>(rows);
    // With 2 cells, 3 values and one run this gives 1 1 2 2 3 3.
    for (std::int32_t f = 0; f < shape.executed; ++f)
      for (std::size_t t = 0; t < values; ++t)
        numbers.insert(numbers.end(), size, static_cast<std::int32_t>(t) + 1);
    const wchar_t* name = kind == IndexFrameKind_Trials ? L"Trial" : L"Percentile";
    table.append(Vexaro::DataFrameColumn(name, Vexaro::IntVector(std::move(numbers))));
    names.push_back(name);
  }
  if (!shape.dimensions.empty()) {
    appendDimensions(table, names, shape, rows);
  } else if (numbered && size > 1 && rows > 0) {
    // One block's cell numbers, copied block after block.
    std::vector<std::int32_t> block(size);
    // rows is a multiple of size, so the copying stops exactly at rows: 2 cells and 6 rows give 1
    // 2 1 2 1 2.
    std::iota(block.begin(), block.end(), 1);
    std::vector<std::int32_t> cells = largeBlock<std::int32_t>(rows);
    while (cells.size() < rows) cells.insert(cells.end(), block.begin(), block.end());
    table.append(Vexaro::DataFrameColumn(L"Dimension", Vexaro::IntVector(std::move(cells))));
    names.push_back(L"Dimension");
  }
  setNames(table, names, names);
  return table;
}

void appendStatisticColumn(Vexaro::DataFrame& table, const std::vector<double>& values,
                           const std::wstring& statistic, ResultIndex& resultIndex,
                           const std::wstring& tableName) {
  std::vector<double> column = largeBlock<double>(values.size());
  // Fits the reserved room, so the block is not allocated again.
  column.assign(values.begin(), values.end());
  table.append(Vexaro::DataFrameColumn(statistic, Vexaro::Vector(std::move(column))));
  resultIndex[tableName].insert(statistic);
}

}  // namespace DAG::Kelvo
