#include "platform/brennix/solvers/CMemoryDataFrame.h"

#include "platform/brennix/solvers/CSolverException.h"

#include <stdexcept>
#include <utility>

namespace Corvane::Data {

std::size_t CMemoryDataFrame::get_NumRows() const {
  return columns_.empty() ? 0 : columns_.front().values.size();
}

void CMemoryDataFrame::AddColumn(const std::wstring& name, std::vector<double> values) {
  if (!columns_.empty() && values.size() != get_NumRows())
    throw CSolverException(kSolverErrorBadArgument,
                           L"Column '" + name + L"' differs in length from the frame's columns.");
  columns_.push_back(Column{name, std::move(values)});
}

void CMemoryDataFrame::RemoveColumn(std::size_t i) {
  if (i >= columns_.size()) throw std::out_of_range("CMemoryDataFrame::RemoveColumn");
  columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace Corvane::Data
