/*
 * Turns the raw arrays of an update request into owned name lists and a matrix of typed cells.
 * Counts are checked before any array is read, and a violation is thrown for the caller to report.
 */
#include "bridge/shim/UpdateCells.h"

#include <cstdint>
#include <stdexcept>

namespace AmbrellInterface {
namespace {

std::vector<std::wstring> namesOf(const wchar_t** names, int count, const char* what) {
  if (count < 0)
    throw std::invalid_argument(std::string("The number of ") + what + " is negative.");
  if (count > 0 && !names)
    throw std::invalid_argument(std::string("The ") + what + " are missing.");
  std::vector<std::wstring> list;
  list.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) list.emplace_back(names[i] ? names[i] : L"");
  return list;
}

Falwick::Value cellValue(int type, const void* cell) {
  // A null pointer is an empty cell whatever its column's type, so this comes before the type
  // decides how the pointer is read.
  if (!cell) return std::monostate();
  switch (type) {
    case Int32Cell: return *static_cast<const std::int32_t*>(cell);
    case DoubleCell: return *static_cast<const double*>(cell);
    case TextCell: return std::wstring(static_cast<const wchar_t*>(cell));
    // A cell with an unknown type code becomes empty, and its pointer is never read.
    default: return std::monostate();
  }
}

}  // namespace

std::vector<std::wstring> columnNames(const UpdateRequest& request) {
  return namesOf(request.columns, request.columnCount, "columns");
}

std::vector<std::wstring> keyColumnNames(const UpdateRequest& request) {
  return namesOf(request.keyColumns, request.keyColumnCount, "key columns");
}

Falwick::ObjectMatrix cellMatrix(const UpdateRequest& request) {
  if (request.rowCount < 0 || request.columnCount < 0)
    throw std::invalid_argument("The numbers of rows and columns must not be negative.");
  Falwick::ObjectMatrix matrix{request.rowCount, request.columnCount, {}};
  const std::size_t count =
      static_cast<std::size_t>(request.rowCount) * static_cast<std::size_t>(request.columnCount);
  // With no rows or no columns there are no cells, so null arrays are accepted.
  if (count > 0 && (!request.cells || !request.columnTypes))
    throw std::invalid_argument("The cells are missing.");
  matrix.cells.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    // Cells lie row by row, so the remainder is the column: with 3 columns, k = 7 is row 2, column
    // 1, counted from 0. Zero columns make count 0, so the division is never reached.
    const int type = request.columnTypes[k % static_cast<std::size_t>(request.columnCount)];
    matrix.cells.push_back(cellValue(type, request.cells[k]));
  }
  return matrix;
}

}  // namespace AmbrellInterface
