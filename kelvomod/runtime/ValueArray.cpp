#include "kelvomod/runtime/ValueArray.h"

#include "kelvomod/numeric/memory/HugePageBlock.h"

#include <algorithm>
#include <new>

namespace kelvo {

namespace {
constexpr double kMostArrayBytes = 1073741824.0;

// rows x columns Values bound to the context, row by row.
std::vector<std::unique_ptr<Value[]>> makeElementRows(Context* context, std::int32_t rows,
                                                      std::int16_t columns) {
  std::vector<std::unique_ptr<Value[]>> made;
  made.reserve(static_cast<std::size_t>(rows));
  for (std::int32_t r = 0; r < rows; ++r) {
    made.push_back(std::make_unique<Value[]>(static_cast<std::size_t>(columns)));
    for (std::int16_t c = 0; c < columns; ++c) made.back()[c].setContext(context);
  }
  return made;
}
}  // namespace

bool arrayFitsMemoryCap(std::int64_t rows, std::int64_t columns, ValueArray::Form form) {
  const std::size_t elementBytes =
      form == ValueArray::Form::packedNumbers ? sizeof(double) : sizeof(Value);
  return static_cast<double>(rows) * static_cast<double>(columns) *
             static_cast<double>(elementBytes) <=
         kMostArrayBytes;
}

ValueArray::ValueArray(Context* context, std::int32_t rows, std::int16_t columns, Form form)
    : context_(context) {
  if (rows < 1 || columns < 1) return;
  if (form == Form::packedNumbers) {
    packed = tryAllocateZeroedNumbers(static_cast<std::size_t>(rows) *
                                      static_cast<std::size_t>(columns));
    if (!packed) return;
  } else {
    try {
      rowData = makeElementRows(context, rows, columns);
    } catch (const std::bad_alloc&) {
      return;
    }
  }
  this->rows = rowCapacity = rows;
  this->columns = columnCapacity = columns;
}

void ValueArray::unpack() const {
  // A packed array may be far larger than its element Values are allowed
  // to be: refused before any Value is made.
  if (!arrayFitsMemoryCap(rowCapacity, columnCapacity)) throw std::bad_alloc();
  std::vector<std::unique_ptr<Value[]>> made =
      makeElementRows(context_, rowCapacity, columnCapacity);
  for (std::int32_t r = 0; r < rowCapacity; ++r) {
    const double* numbers = packedRow(r);
    for (std::int16_t c = 0; c < columnCapacity; ++c) made[r][c].setNumber(numbers[c]);
  }
  rowData = std::move(made);
  packed.reset();
}

bool ValueArray::packIfPlainNumbers() {
  if (packed) return true;
  if (rowData.empty()) return false;
  const auto isPlainNumber = [](const Value& v) {
    return v.kind == kind::number && !v.array && !v.linked && !v.location && !v.binding &&
           !v.declaredType;
  };
  for (std::int32_t r = 0; r < rowCapacity; ++r)
    if (!std::all_of(rowData[r].get(), rowData[r].get() + columnCapacity, isPlainNumber))
      return false;
  std::unique_ptr<double[]> numbers =
      tryAllocateZeroedNumbers(static_cast<std::size_t>(rowCapacity) * columnCapacity);
  if (!numbers) return false;
  for (std::int32_t r = 0; r < rowCapacity; ++r)
    for (std::int16_t c = 0; c < columnCapacity; ++c)
      numbers[static_cast<std::size_t>(r) * columnCapacity + c] = rowData[r][c].number;
  rowData.clear();
  rowData.shrink_to_fit();
  packed = std::move(numbers);
  return true;
}

void ValueArray::release() {
  // Each element releases what it holds as it is destroyed.
  rowData.clear();
  rowData.shrink_to_fit();
  packed.reset();
  tableCube = nullptr;
}

}  // namespace kelvo
