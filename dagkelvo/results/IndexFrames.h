#pragma once
// The index part of a result table: which run, which trial or percentile and
// which cell of a dimensioned element each row belongs to. The results
// documents append the value columns.

#include "dagkelvo/results/ResultIndex.h"
#include "platform/pellum/DataFrame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace DAG::Kelvo {

// A dimension of an element: its name and the names of its elements.
struct ElementDimension {
  std::wstring name;
  std::vector<std::wstring> elements;
};

// What the index of one element's result table is built from.
struct IndexShape {
  // The element's cells; a dimensioned element's cells run through its
  // dimensions with the last one fastest.
  std::int32_t size = 1;
  std::vector<ElementDimension> dimensions;
  // The problem's optimizations or simulations, those executed (status not
  // -10) and the current one (0-based).
  std::int32_t runs = 1;
  std::int32_t executed = 1;
  std::int32_t current = 0;
};

enum IndexFrameKind : std::int32_t {
  IndexFrameKind_Trials = 1,
  IndexFrameKind_Percentiles = 2,
  IndexFrameKind_Statistics = 3,
};

// size × executed rows, block by block: "optimizationIndex" (more than one
// run), then one text column per dimension; the dimension columns are the
// index columns.
Vexaro::DataFrame optimizationIndexFrame(const IndexShape& shape);

// size × executed × valuesPerCell rows; within a run's block by value
// number, within that by cell: "simulationIndex" (more than one run),
// "Trial" or "Percentile" (kinds 1 and 2), then the dimension columns or,
// without dimensions and with more than one cell, "Dimension" (kinds 1 and
// 2). All its columns are index columns.
Vexaro::DataFrame simulationIndexFrame(const IndexShape& shape, IndexFrameKind kind,
                                       std::int32_t valuesPerCell);

// The names of the dimension elements of flat cell index cell.
std::vector<std::wstring> dimensionElementNames(const IndexShape& shape, std::int64_t cell);

// Appends values (one per cell) as the last column, named statistic, and
// records the column under tableName in the result index.
void appendStatisticColumn(Vexaro::DataFrame& table, const std::vector<double>& values,
                           const std::wstring& statistic, ResultIndex& resultIndex,
                           const std::wstring& tableName);

}  // namespace DAG::Kelvo
