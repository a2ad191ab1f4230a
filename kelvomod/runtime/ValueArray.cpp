#include "kelvomod/runtime/ValueArray.h"

#include <new>

namespace kelvo {

namespace {
constexpr double kMostArrayBytes = 1073741824.0;
}  // namespace

bool arrayFitsMemoryCap(std::int64_t rows, std::int64_t columns) {
  return static_cast<double>(rows) * static_cast<double>(columns) *
             static_cast<double>(sizeof(Value)) <=
         kMostArrayBytes;
}

ValueArray::ValueArray(Context* context, std::int32_t rows, std::int16_t columns) {
  if (rows < 1 || columns < 1) return;
  try {
    rowData.reserve(static_cast<std::size_t>(rows));
    for (std::int32_t r = 0; r < rows; ++r) {
      rowData.push_back(std::make_unique<Value[]>(static_cast<std::size_t>(columns)));
      for (std::int16_t c = 0; c < columns; ++c) rowData.back()[c].setContext(context);
    }
  } catch (const std::bad_alloc&) {
    rowData.clear();
    return;
  }
  this->rows = rowCapacity = rows;
  this->columns = columnCapacity = columns;
}

void ValueArray::release() {
  // Each element releases what it holds as it is destroyed.
  rowData.clear();
  rowData.shrink_to_fit();
  tableCube = nullptr;
}

}  // namespace kelvo
