#pragma once
// The arguments of a table update as the caller hands them over, turned
// into the names and cells the database takes. A null name is an empty
// name, a null cell pointer an empty cell.

#include "platform/falwick/ObjectMatrix.h"

#include <string>
#include <vector>

namespace AmbrellInterface {

// The cell type codes a caller uses.
enum CellType : int { Int32Cell = 6, DoubleCell = 11, TextCell = 14 };

struct UpdateRequest {
  int rowCount;
  int columnCount;
  const wchar_t** columns;
  const int* columnTypes;
  int keyColumnCount;
  const wchar_t** keyColumns;
  const void** cells;  // rowCount * columnCount pointers, row-major
};

// Each throws std::invalid_argument for a negative count, or a null array
// where the counts need one.
std::vector<std::wstring> columnNames(const UpdateRequest& request);
std::vector<std::wstring> keyColumnNames(const UpdateRequest& request);
Falwick::ObjectMatrix cellMatrix(const UpdateRequest& request);

}  // namespace AmbrellInterface
