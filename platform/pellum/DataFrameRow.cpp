/*
 * Takes one row out of a frame and swaps whole rows, positions included.
 */
#include "platform/pellum/DataFrameRow.h"

#include <utility>

namespace Vexaro {

DataFrameRow::DataFrameRow(const DataFrame& frame, std::size_t position)
    : position_(position),
      cells_(frame(IntVector{static_cast<std::int32_t>(position)}, Util::all)) {
  // Gives the single row its name from the frame, which getRowName later reads at row 0.
  cells_.setRowNames(StringVector{frame.getRowName(position)});
}

void DataFrameRow::swap(DataFrameRow& other) noexcept {
  std::swap(position_, other.position_);
  cells_.swap(other.cells_);
}

}  // namespace Vexaro
