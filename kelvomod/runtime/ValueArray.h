#pragma once
// The elements of an array Value (kind 27): rows x columns Values, stored as
// rowCapacity rows of columnCapacity Values each. Every allocated element is
// a Value bound to the owner's context, also beyond `rows` and `columns`.

#include "kelvomod/runtime/Value.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo {

// The table-cube record that the table-cube function builds from an array's
// rows and caches on it; it belongs to the context's registry.
class TableIndex;

// Whether an array of rows x columns element Values stays within the cap
// of 1 GiB that one array may take. Memory is handed out lazily, so a
// larger array would not fail to allocate but end the process when its
// elements are filled.
bool arrayFitsMemoryCap(std::int64_t rows, std::int64_t columns);

struct ValueArray {
  // Allocates rows x columns empty Values bound to the context and sets both
  // counts and both capacities. When the storage cannot be had, nothing stays
  // allocated and rowData is empty (test hasStorage).
  ValueArray(Context* context, std::int32_t rows, std::int16_t columns);
  ~ValueArray() { release(); }
  ValueArray(const ValueArray&) = delete;
  ValueArray& operator=(const ValueArray&) = delete;

  bool hasStorage() const { return !rowData.empty(); }
  // Element (r, c), 0-based; r below rowCapacity, c below columnCapacity.
  Value& at(std::int32_t r, std::int32_t c) { return rowData[r][c]; }
  const Value& at(std::int32_t r, std::int32_t c) const { return rowData[r][c]; }

  // Releases every allocated element, frees the rows and nulls tableCube.
  void release();

  std::int32_t rows = 0;
  std::int32_t rowCapacity = 0;
  std::int16_t columns = 0;
  std::int16_t columnCapacity = 0;
  std::vector<std::unique_ptr<Value[]>> rowData;
  TableIndex* tableCube = nullptr;  // the table index of a table value; not owned, copies share it
};

}  // namespace kelvo
