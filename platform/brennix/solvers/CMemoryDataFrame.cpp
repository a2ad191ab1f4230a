/*
 * Keeps an in-memory table's columns equal in length to its row count. Adding a value-holding
 * column and replacing a column's values both compare lengths first, and a mismatch throws before
 * any column changes.
 */
#include "platform/brennix/solvers/CMemoryDataFrame.h"

#include "platform/brennix/solvers/CSolverException.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Corvane::Data {

std::size_t valueCount(const ColumnValues& values) {
  return std::visit([](const auto& block) { return block.size(); }, values);
}

void CMemoryDataFrame::checkLength(const std::wstring& name, const ColumnValues& values) {
  const std::size_t count = valueCount(values);
  // A frame created with 5 rows refuses a first column of 4 values. Only one with neither columns
  // nor rows takes its count from the column.
  if (columns_.empty() && rows_ == 0) {
    rows_ = count;
    return;
  }
  if (count != rows_)
    throw CSolverException(kSolverErrorBadArgument,
                           L"Column '" + name + L"' differs in length from the frame's rows.");
}

void CMemoryDataFrame::set_ColumnInternalValues(std::size_t i, ColumnValues values) {
  Column& column = columns_.at(i);
  if (valueCount(values) != rows_)
    throw CSolverException(
        kSolverErrorBadArgument,
        L"Column '" + column.name + L"' differs in length from the frame's rows.");
  column.values = std::move(values);
}

// An index column plus one value column gives true, two value columns give false, and a frame
// without columns gives true.
bool CMemoryDataFrame::get_IsSingleValued() const {
  return std::count_if(columns_.begin(), columns_.end(),
                       [](const Column& c) { return c.primaryIndex == -1; }) <= 1;
}

void CMemoryDataFrame::AddColumn(const std::wstring& name, std::vector<double> values) {
  AddColumn(name, DFDataType_HasValues | DFDataType_Double, std::move(values));
}

void CMemoryDataFrame::AddColumn(const std::wstring& name, std::int32_t dataType,
                                 ColumnValues values) {
  // Without the bit the length is neither checked nor used to set the row count.
  if (dataType & DFDataType_HasValues) checkLength(name, values);
  columns_.push_back(Column{name, dataType, std::move(values), -1});
}

void CMemoryDataFrame::RemoveColumn(std::size_t i) {
  if (i >= columns_.size()) throw std::out_of_range("CMemoryDataFrame::RemoveColumn");
  // The row count and the other columns' primary index positions stay as they were, even when the
  // last column goes.
  columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace Corvane::Data
